#pragma once
// A growing run of text for the writers of many rows: the few operations of
// std::string that the field texts use, each small enough to be inlined, for
// a row of norvessa-names is some forty appends.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace analysis {

class TextBuffer {
public:
    TextBuffer() = default;
    // Moved whole: what it held goes with it, and it is left empty.
    TextBuffer(TextBuffer &&other) noexcept { *this = std::move(other); }
    TextBuffer &operator=(TextBuffer &&other) noexcept {
        data_ = std::move(other.data_);
        end_ = std::exchange(other.end_, nullptr);
        limit_ = std::exchange(other.limit_, nullptr);
        return *this;
    }
    TextBuffer(const TextBuffer &) = delete;
    TextBuffer &operator=(const TextBuffer &) = delete;
    ~TextBuffer() = default;

    TextBuffer &operator+=(char c) {
        Room(1);
        *end_++ = c;
        return *this;
    }
    TextBuffer &operator+=(std::string_view text) { return append(text.data(), text.size()); }
    TextBuffer &append(const char *text, std::size_t size) {
        Room(size);
        Copy(end_, text, size);
        end_ += size;
        return *this;
    }
    TextBuffer &append(std::size_t count, char c) {
        Room(count);
        std::memset(end_, c, count);
        end_ += count;
        return *this;
    }

    // Room for size more bytes, written through the pointer it gives with
    // Put, then ended with Wrote: a row's many small pieces checked for room once.
    char *Reserve(std::size_t size) {
        Room(size);
        return end_;
    }
    static void Put(char *&at, std::string_view text) {
        Copy(at, text.data(), text.size());
        at += text.size();
    }
    // The same of a text followed by kPadding more bytes that may be read
    // (as CharacterParts' pieces are), into room reserved with kPadding more:
    // copied 16 bytes at a time whatever its size, writing past its end what
    // the next piece overwrites. A test of a piece's size, which changes from
    // row to row, is mispredicted often and costs more than the copy.
    static constexpr std::size_t kPadding = 16;
    static void PutPadded(char *&at, std::string_view text) {
        for (std::size_t done = 0; done < text.size(); done += kPadding) std::memcpy(at + done, text.data() + done, kPadding);
        at += text.size();
    }
    void Wrote(char *end) { end_ = end; }

    // What it holds, whole, without a copy; it is left empty, with room for as much again.
    TextBuffer Take() {
        TextBuffer taken(std::move(*this));
        Grow(static_cast<std::size_t>(taken.limit_ - taken.data_.get()) / 2);
        return taken;
    }

    const char *data() const { return data_.get(); }
    std::size_t size() const { return static_cast<std::size_t>(end_ - data_.get()); }
    bool empty() const { return end_ == data_.get(); }
    std::string_view View() const { return {data(), size()}; }
    void clear() { end_ = data_.get(); }
    // Back to an earlier size.
    void resize(std::size_t size) { end_ = data_.get() + size; }

private:
    // Most pieces are a few bytes ("平", "2", "ㄓㄨㄥ"): copied by two
    // overlapping moves of a fixed size, not a call of memcpy.
    [[gnu::always_inline]] static void Copy(char *to, const char *from, std::size_t size) {
        if (size >= 8 && size <= 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4 && size < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else if (size > 16) {
            std::memcpy(to, from, size);
        } else {
            for (std::size_t at = 0; at < size; ++at) to[at] = from[at];
        }
    }
    void Room(std::size_t size) {
        if (static_cast<std::size_t>(limit_ - end_) < size) Grow(size);
    }
    [[gnu::noinline]] void Grow(std::size_t size) {
        const std::size_t used = this->size(), capacity = std::max<std::size_t>(2 * (used + size), 256);
        std::unique_ptr<char[]> grown(new char[capacity]);
        if (used) std::memcpy(grown.get(), data_.get(), used);
        data_ = std::move(grown);
        end_ = data_.get() + used;
        limit_ = data_.get() + capacity;
    }

    std::unique_ptr<char[]> data_;
    char *end_ = nullptr, *limit_ = nullptr;
};

}  // namespace analysis
