#include <unistd.h>

#include <exception>
#include <iostream>

#include "NamesCommand.h"
#include "Readings.h"

int main(int argc, char *argv[]) {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);  // reading a line need not flush what was written
    // What libchewing gives is kept in the user's cache for the next run.
    analysis::Readings::WriteCache(true);
    try {
        return names::Run({argv + 1, argv + argc},
                          {std::cin, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1});
    } catch (const std::exception &error) {
        std::cerr << "norvessa-names: " << error.what() << '\n';
        return 1;
    }
}
