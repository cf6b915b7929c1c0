#pragma once
// norvessa-names' options, each unit an option or a few that go together:
// its help, its checks and what it sets.

#include <memory>

#include "Settings.h"

namespace CLI {
class App;
}

namespace names {

class Options {
public:
    // Adds every option to the app with its help, in the order the help lists
    // them.
    explicit Options(CLI::App &app);
    ~Options();
    Options(const Options &) = delete;
    Options &operator=(const Options &) = delete;

    // Once the app has parsed the arguments: checks each option and sets what
    // it says, those that others read first. A UsageError where one is wrong.
    void Set(Settings &settings) const;

private:
    struct Units;
    std::unique_ptr<Units> units_;
};

}  // namespace names
