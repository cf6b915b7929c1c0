#include "UserFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <random>

namespace analysis::user_files {
namespace {

constexpr std::string_view kTemporaryMark = ".norvessa-";
constexpr std::size_t kRandomLength = 6;

// A descriptor closed on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

std::filesystem::path FolderOf(const std::filesystem::path &path) {
    const std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// The temporary's name for a file: hidden, marked as ours, random.
std::string TemporaryName(const std::filesystem::path &path) {
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
    std::string name = "." + path.filename().string() + std::string(kTemporaryMark);
    for (std::size_t i = 0; i < kRandomLength; ++i) name += kLetters[letter(random)];
    return name;
}

void SyncFolder(const std::filesystem::path &folder) {
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(fd.get());
}

// The file's own permissions where it is there; else none, the umask's from its making.
std::optional<mode_t> ModeOf(const std::filesystem::path &path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode)) return file.st_mode & 07777;
    return std::nullopt;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A regular file of the user's own, of at most `largest` bytes, opened: its
// descriptor, and what fstat says of it; else -1, and why not in result.
int OpenOwn(const std::filesystem::path &path, std::size_t largest, struct stat &file, ReadResult &result) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        result.refusal = errno == ENOENT ? Refusal::Missing : Refusal::Unreadable;
        result.error = errno;
        return -1;
    }
    // Non-blocking, so that a FIFO's open never waits for a writer; the kind
    // of file is then asked of what was opened, not of the name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.error = errno;
        result.refusal = errno == ENOENT && S_ISLNK(link.st_mode) ? Refusal::DanglingLink : Refusal::Unreadable;
        return -1;
    }
    if (::fstat(fd, &file) != 0) {
        result.error = errno;
        result.refusal = Refusal::Unreadable;
        ::close(fd);
        return -1;
    }
    if (S_ISDIR(file.st_mode))
        result.refusal = Refusal::Folder;
    else if (!S_ISREG(file.st_mode))
        result.refusal = Refusal::NotRegular;
    else if (file.st_uid != ::geteuid() || link.st_uid != ::geteuid())
        result.refusal = Refusal::OthersFile;
    else if (static_cast<std::uintmax_t>(file.st_size) > largest)
        result.refusal = Refusal::TooLarge;
    if (result.refusal != Refusal::None) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

ReadResult ReadOwn(const std::filesystem::path &path, std::size_t largest) {
    ReadResult result;
    struct stat file {};
    const Descriptor fd(OpenOwn(path, largest, file, result));
    if (!fd) return result;

    // Read to the end, a file that grows meanwhile no further than the
    // largest: a byte more than its size, so that the read that finds the
    // end needs no larger buffer.
    std::string text(static_cast<std::size_t>(file.st_size) + 1, '\0');
    std::size_t at = 0;
    for (;;) {
        if (at == text.size()) {
            if (text.size() > largest) {
                result.refusal = Refusal::TooLarge;
                return result;
            }
            text.resize(std::max<std::size_t>(text.size() * 2, 4096));
        }
        const ssize_t got = ::read(fd.get(), text.data() + at, text.size() - at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.error = errno;
            result.refusal = Refusal::Unreadable;
            return result;
        }
        if (got == 0) break;
        at += static_cast<std::size_t>(got);
    }
    if (at > largest) {
        result.refusal = Refusal::TooLarge;
        return result;
    }
    text.resize(at);
    result.text = std::move(text);
    return result;
}

MappedFile MapOwn(const std::filesystem::path &path, std::size_t largest) {
    MappedFile mapped;
    ReadResult why;
    struct stat file {};
    const Descriptor fd(OpenOwn(path, largest, file, why));
    mapped.refusal = why.refusal;
    mapped.error = why.error;
    if (!fd || file.st_size == 0) return mapped;
    const auto size = static_cast<std::size_t>(file.st_size);
    void *at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (at == MAP_FAILED) {
        mapped.error = errno;
        mapped.refusal = Refusal::Unreadable;
        return mapped;
    }
    mapped.mapping = std::shared_ptr<const void>(at, [size](const void *start) { ::munmap(const_cast<void *>(start), size); });
    mapped.bytes = {static_cast<const char *>(at), size};
    return mapped;
}

Refusal MayWrite(const std::filesystem::path &path) {
    // The folder, or the nearest of its parents that is there, where the
    // missing ones would be made: the user's own, or a shared one such as /tmp
    // where each keeps to their own files.
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(FolderOf(path), error);
    struct stat there {};
    while (::stat(folder.c_str(), &there) != 0 && folder.has_relative_path()) folder = folder.parent_path();
    const bool shared = (there.st_mode & S_ISVTX) && (there.st_mode & S_IWOTH);
    if (there.st_uid != ::geteuid() && !shared) return Refusal::OthersFolder;
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) return Refusal::None;  // a new file
    if (link.st_uid != ::geteuid()) return Refusal::OthersFile;
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) return Refusal::None;  // a dangling link of the user's: replaced
    if (S_ISDIR(file.st_mode)) return Refusal::Folder;
    if (!S_ISREG(file.st_mode)) return Refusal::NotRegular;
    if (file.st_uid != ::geteuid()) return Refusal::OthersFile;
    return Refusal::None;
}

WriteResult WriteWhole(const std::filesystem::path &path, std::string_view text) {
    WriteResult result;
    const std::filesystem::path folder = FolderOf(path);
    if ((result.refusal = MayWrite(path)) != Refusal::None) return result;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);

    // Made anew, never opened where something stands already, with the
    // file's own permissions where it is there.
    const std::optional<mode_t> mode = ModeOf(path);
    std::filesystem::path temporary;
    int made = -1;
    for (int attempt = 0; made < 0 && attempt < 100; ++attempt) {
        temporary = folder / TemporaryName(path);
        made = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode ? 0600 : 0666);
        if (made < 0 && errno != EEXIST) break;
    }
    if (made < 0) {
        result.error = errno;
        result.refusal = Refusal::NotWritten;
        return result;
    }
    const Descriptor fd(made);
    if (!WriteAll(fd.get(), text) || (mode && ::fchmod(fd.get(), *mode) != 0) || ::fsync(fd.get()) != 0 ||
        ::rename(temporary.c_str(), path.c_str()) != 0) {
        result.error = errno;
        result.refusal = Refusal::NotWritten;
        ::unlink(temporary.c_str());
        return result;
    }
    SyncFolder(folder);
    return result;
}

bool IsLeftover(const std::filesystem::path &path, std::string_view name) {
    const std::string prefix = "." + path.filename().string() + std::string(kTemporaryMark);
    if (name.size() != prefix.size() + kRandomLength || !name.starts_with(prefix)) return false;
    for (const char c : name.substr(prefix.size())) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letter) return false;
    }
    return true;
}

void RemoveLeftovers(const std::filesystem::path &path, std::chrono::seconds age) {
    std::error_code error;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (std::filesystem::directory_iterator entry(FolderOf(path), error), end; !error && entry != end;
         entry.increment(error)) {
        if (!IsLeftover(path, entry->path().filename().string())) continue;
        struct stat left {};
        if (::lstat(entry->path().c_str(), &left) != 0 || !S_ISREG(left.st_mode) || left.st_uid != ::geteuid()) continue;
        std::error_code timeError;
        const auto modified = std::filesystem::last_write_time(entry->path(), timeError);
        if (!timeError && now - modified > age) std::filesystem::remove(entry->path(), timeError);
    }
}

}  // namespace analysis::user_files
