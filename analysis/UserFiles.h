#pragma once
// What the programs keep for their user (the readings cache, the finder's
// settings and shortlist) is read and written here alone, so that nothing
// kept can hang, crash or fool a program, or harm a file that is not its own:
//
// - a file is read only where it is a regular file of the user's own, no
//   larger than its kind can be, opened so that no FIFO or device is ever
//   waited on or read through;
// - a file is written whole, through a temporary of the programs' own name
//   beside it (".NAME.norvessa-XXXXXX", a name no person gives a copy),
//   synced and renamed over it, the folder synced, and never where the file
//   or its folder is another user's, whoever runs the program;
// - what a write cut short by a crash left behind is removed by that name
//   alone: any other file beside it, a user's backup among them, stays.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace analysis::user_files {

// Why a file was not read, or not written.
enum class Refusal {
    None,
    Missing,        // there is no such file (nor a link of that name)
    DanglingLink,   // a link to nothing
    Folder,         // a folder, not a file
    NotRegular,     // a device, a FIFO or a socket
    OthersFile,     // another user's file, or a link to one
    OthersFolder,   // the folder is another user's
    TooLarge,       // larger than its kind can be
    Unreadable,     // the system refused it: error tells why
    NotWritten,     // the system refused the write: error tells why
};

struct ReadResult {
    std::optional<std::string> text;  // nothing where refused
    Refusal refusal = Refusal::None;
    int error = 0;  // errno, where the system refused
};

// The whole of a regular file of the user's own, of at most `largest` bytes.
// A file that grows or shrinks while read is read as far as it goes, never
// past `largest`.
ReadResult ReadOwn(const std::filesystem::path &path, std::size_t largest);

// The same file, of the same checks, mapped and read in place at the size it
// had when opened (a program that cuts it meanwhile, in place and not by a
// rename as WriteWhole writes, makes reading past its new end fail): a
// program reads only the pages it asks for. Empty bytes for an empty file.
struct MappedFile {
    std::shared_ptr<const void> mapping;  // unmapped with its last copy
    std::string_view bytes;
    Refusal refusal = Refusal::None;
    int error = 0;
};
MappedFile MapOwn(const std::filesystem::path &path, std::size_t largest);

// Why a file could not be written there (OthersFile, OthersFolder, Folder,
// NotRegular), or None where it may be. Its folder, or where the folder is
// missing the nearest parent that is there, must be the user's own, or
// shared as /tmp is (sticky and open to all).
Refusal MayWrite(const std::filesystem::path &path);

struct WriteResult {
    Refusal refusal = Refusal::None;
    int error = 0;  // errno, where the system refused: ENOSPC for a full disk
    explicit operator bool() const { return refusal == Refusal::None; }
};

// Writes the text whole in place of the file, or leaves the file as it was,
// with no temporary left behind. The folder is made where it is missing.
WriteResult WriteWhole(const std::filesystem::path &path, std::string_view text);

// Whether a name beside the file is one of WriteWhole's temporaries for it.
bool IsLeftover(const std::filesystem::path &path, std::string_view name);

// Removes WriteWhole's temporaries for that file that are older than `age`
// (a younger one may be another program's write under way).
void RemoveLeftovers(const std::filesystem::path &path, std::chrono::seconds age);

}  // namespace analysis::user_files
