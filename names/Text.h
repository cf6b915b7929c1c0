#pragma once
// The texts of norvessa-names' messages: what the user typed, quoted so that
// no input can move a terminal's cursor, and the error a wrong option throws.

#include <stdexcept>
#include <string>
#include <string_view>

namespace names {

inline constexpr const char *kProgram = "norvessa-names";

// An option or argument that is wrong: its message is said, and the exit status
// is 2.
class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A text quoted for a message, its control characters escaped; invalid UTF-8
// shows as U+FFFD.
std::string Quoted(std::string_view text);
// A line of input as an error quotes it: its first few dozen characters, and
// how long it was when it is longer, however long that is.
std::string QuotedLine(std::string_view text);
// A message that may hold what the user typed, its control characters
// escaped: one line, and nothing a terminal would act on.
std::string Printable(std::string_view message);

std::string Lower(std::string_view text);
bool IsUtf8(std::string_view text);
// Without the blanks around it.
std::string_view Trimmed(std::string_view text);

}  // namespace names
