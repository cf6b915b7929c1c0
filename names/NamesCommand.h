#pragma once
// norvessa-names: the analysis of many candidate names at once, from the
// command line, as aligned text, tab-separated values or JSON Lines.

#include <iosfwd>
#include <string>
#include <vector>

namespace names {

struct Streams {
    std::istream &in;
    std::ostream &out;
    std::ostream &err;
    bool outIsTerminal = false;  // a terminal gets the table unless told otherwise
};

// Runs the program on its arguments (without the program's own name) and
// returns its exit status: 0, 1 when some name could not be analysed, 2 for a
// usage error.
int Run(const std::vector<std::string> &arguments, Streams streams);

}  // namespace names
