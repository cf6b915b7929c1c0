#pragma once
// The lines of an input handled side by side: batches of lines go to a few
// workers, each with a handler of its own, and what a handler writes of a
// batch to its out and err streams reaches the real streams in the input's
// order, as one handler reading every line would have written it: rows and
// error lines interleaved as they were written, each stream flushed where
// the other takes over.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "TextBuffer.h"

namespace names {

class LineHandler {
public:
    virtual ~LineHandler() = default;
    // One line, without its line end, numbered from 1.
    virtual void Line(std::size_t number, std::string_view line) = 0;
    // The end of a batch: writes out whatever it still holds.
    virtual void Drain() = 0;
};

// Where one worker's handler writes: its rows a buffer at a time, which
// rows takes whole, and anything else to out and err.
struct HandlerOutput {
    std::function<void(analysis::TextBuffer &)> rows;
    std::ostream &out;
    std::ostream &err;
};
using MakeLineHandler = std::function<std::unique_ptr<LineHandler>(const HandlerOutput &output)>;
// Told of a handler that has no more lines, to take what it counted.
using HandlerDone = std::function<void(const LineHandler &handler)>;

// Every line of in, through handlers made by make, at most workers of them
// at once; a worker starts only when there is a batch for it. Each handler,
// once the input has no more lines for it, is given to done, one at a time,
// and freed on its own worker's thread, beside the others: a worker's
// tables take a while to free.
void HandleLinesInOrder(std::istream &in, std::ostream &out, std::ostream &err, const MakeLineHandler &make,
                        std::size_t workers, const HandlerDone &done);

}  // namespace names
