#include "Classics.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CharacterNotes.h"
#include "Checksum.h"

namespace analysis {
namespace {

static_assert(std::endian::native == std::endian::little, "the index is read as little-endian words");

constexpr std::string_view kMagic = "norvessa-classics 3\n";
static_assert(kMagic.size() % 4 == 0);
// The magic, the checksum of all that follows it (two words), then the counts.
constexpr std::size_t kChecksumWord = kMagic.size() / 4, kHeaderWords = kChecksumWord + 2 + 6;
// Far more than the index will ever be (3.8 MB): a larger file is none.
constexpr std::size_t kLargestIndex = std::size_t{64} << 20;

// Word `field` of row `row` in a table of rows `Width` words wide.
template <std::size_t Width>
std::uint32_t Cell(std::span<const std::uint32_t> table, std::size_t row, std::size_t field = 0) {
    return table[Width * row + field];
}

// Fibonacci hashing: the top bits of the product spread the keys.
constexpr std::uint64_t Hash(std::uint64_t key) { return key * 0x9E3779B97F4A7C15ull; }

// A key's two bits in a table of so many bits, both in one word: a pair in no
// phrase finds one of two clear far more often than one bit, for the same
// single read, and so seldom looks in the slots, which are not in the cache.
struct PresentBits {
    std::size_t word;
    std::uint64_t mask;
};
constexpr PresentBits PresentBitsOf(std::uint64_t key, unsigned bits) {
    const std::uint64_t hash = Hash(key);
    return {static_cast<std::size_t>(hash >> (64 - bits + 6)),
            std::uint64_t{1} << (hash >> (64 - bits) & 63) | std::uint64_t{1} << (hash >> (58 - bits) & 63)};
}

std::string ProgramFolder() {
    std::string path(4096, '\0');
    const ssize_t size = readlink("/proc/self/exe", path.data(), path.size());
    if (size <= 0) return {};
    path.resize(static_cast<std::size_t>(size));
    return path.substr(0, path.rfind('/'));
}

}  // namespace

bool IsHan(char32_t c) {
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

std::string SourceText(const ClassicLine &line) {
    std::string text;
    text.append("《").append(line.title).append("》「").append(line.phrase).append("」");
    return text;
}

std::string SentenceText(const ClassicLine &line) {
    // Characters counted by their first bytes; the phrase lies within the sentence.
    const auto characters = [](std::string_view text) {
        return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    const auto byteOf = [](std::string_view text, std::size_t character) {
        std::size_t at = 0;
        for (std::size_t seen = 0; at < text.size(); ++at) {
            if ((text[at] & 0xC0) != 0x80 && seen++ == character) break;
        }
        return at;
    };
    std::string_view sentence = line.sentence.empty() ? line.phrase : line.sentence;
    const std::size_t total = characters(sentence);
    std::size_t from = 0, to = total;
    if (total > kSentenceCharacters) {
        const std::size_t phraseAt = characters(sentence.substr(0, static_cast<std::size_t>(line.phrase.data() - sentence.data())));
        const std::size_t phrase = characters(line.phrase);
        // The phrase in the middle of what is shown, as far as the sentence allows.
        const std::size_t room = kSentenceCharacters - std::min(phrase, kSentenceCharacters);
        from = std::min(phraseAt - std::min(phraseAt, room / 2), total - kSentenceCharacters);
        to = from + kSentenceCharacters;
    }
    std::string text;
    text.append("《").append(line.title).append("》「");
    if (from > 0) text += "…";
    text.append(sentence.substr(byteOf(sentence, from), byteOf(sentence, to) - byteOf(sentence, from)));
    if (to < total) text += "…";
    return text += "」";
}

std::string Classics::DefaultPath() {
    if (const char *set = std::getenv("NORVESSA_CLASSICS_INDEX"); set && *set) return set;
    const std::string folder = ProgramFolder();
    if (!folder.empty()) {
        std::string beside = folder + "/../share/norvessa/classics.index";
        if (access(beside.c_str(), F_OK) == 0) return beside;
    }
    return "/usr/share/norvessa/classics.index";
}

namespace {

struct SharedIndex {
    const Classics *index = nullptr;  // lives as long as the program
    std::string error;
};

const SharedIndex &Loaded() {
    static const SharedIndex loaded = [] {
        SharedIndex shared;
        try {
            shared.index = new Classics(Classics::DefaultPath());
        } catch (const ClassicsError &e) {
            shared.error = e.what();
        }
        return shared;
    }();
    return loaded;
}

}  // namespace

const Classics &Classics::Shared() {
    if (!Loaded().index) throw ClassicsError(Loaded().error);
    return *Loaded().index;
}

const Classics *Classics::IfReadable() { return Loaded().index; }

Classics::Classics(const std::string &path) {
    const auto fail = [&](const std::string &why) {
        return ClassicsError("the index of the classics " + path + " " + why + " (reinstall norvessa)");
    };
    // Opened without waiting on a FIFO or a device, and read only where it is
    // a regular file of a size an index can have: the index is installed by
    // root for every user, so whose it is tells nothing.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw fail(std::string("cannot be read: ") + std::strerror(errno));
    const struct Closed {
        int fd;
        ~Closed() { close(fd); }
    } closed{fd};
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) throw fail("is not a regular file");
    if (status.st_size > static_cast<off_t>(kLargestIndex)) throw fail("is too large to be an index");
    if (status.st_size < static_cast<off_t>(kHeaderWords * 4)) throw fail("is not an index");
    const auto bytes = static_cast<std::size_t>(status.st_size);
    // Mapped, not copied: the pages past the end of the file read as zeros.
    void *mapped = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) throw fail(std::string("cannot be read: ") + std::strerror(errno));
    mapping_ = std::shared_ptr<const void>(mapped, [bytes](const void *at) { munmap(const_cast<void *>(at), bytes); });
    words_ = {static_cast<const std::uint32_t *>(mapped), (bytes + 3) / 4};
    const std::string_view file(reinterpret_cast<const char *>(words_.data()), bytes);
    if (!file.starts_with(kMagic)) {
        const bool ours = file.starts_with(kMagic.substr(0, kMagic.find(' ') + 1));
        throw fail(ours ? "is of another version of norvessa" : "is not an index");
    }
    // Checked whole before any count or phrase of it is taken: damage in a
    // phrase's text is no source.
    std::uint64_t checksum = 0;
    std::memcpy(&checksum, words_.data() + kChecksumWord, 8);
    if (Checksum(file.substr(kChecksumWord * 4 + 8)) != checksum) throw fail("is cut short or corrupt");

    const std::uint32_t *header = words_.data() + kChecksumWord + 2;
    const std::uint32_t titleCount = header[0];
    lineCount_ = header[1];
    firstCount_ = header[2];
    pairCount_ = header[3];
    const std::uint32_t occurrenceCount = header[4], textBytes = header[5];
    // Each table in turn, checked to fit before it is taken.
    std::size_t at = kHeaderWords;
    const auto table = [&](std::uint64_t words) {
        if (words > words_.size() - at) throw fail("is cut short or corrupt");
        std::span<const std::uint32_t> taken(words_.data() + at, static_cast<std::size_t>(words));
        at += static_cast<std::size_t>(words);
        return taken;
    };
    titles_ = table(2ull * titleCount);
    lines_ = table(3ull * lineCount_);
    firsts_ = table(2ull * (firstCount_ + 1ull));
    pairs_ = table(2ull * (pairCount_ + 1ull));
    occurrences_ = table(occurrenceCount);
    if (bytes - at * 4 != textBytes) throw fail("is cut short or corrupt");
    text_ = std::string_view(reinterpret_cast<const char *>(words_.data() + at), textBytes);

    // What a lookup relies on, so that a corrupt file is told, not read past its end.
    const auto textFits = [&](std::uint32_t offset, std::uint32_t bytes) { return offset <= textBytes && bytes <= textBytes - offset; };
    for (std::uint32_t t = 0; t < titleCount; ++t) {
        if (!textFits(Cell<2>(titles_, t), Cell<2>(titles_, t, 1))) throw fail("is corrupt");
    }
    for (std::uint32_t l = 0; l < lineCount_; ++l) {
        if (Cell<3>(lines_, l) >= titleCount || !textFits(Cell<3>(lines_, l, 1), Cell<3>(lines_, l, 2))) throw fail("is corrupt");
    }
    // Each table's runs begin in order and end at the next table's size; the
    // firsts ascend, and so do the seconds of each first.
    const auto runsFit = [](std::span<const std::uint32_t> rows, std::uint32_t count, std::uint32_t next) {
        for (std::uint32_t r = 0; r < count; ++r) {
            if (Cell<2>(rows, r, 1) > Cell<2>(rows, r + 1, 1)) return false;
        }
        return rows[1] == 0 && Cell<2>(rows, count, 1) == next;
    };
    if (!runsFit(firsts_, firstCount_, pairCount_) || !runsFit(pairs_, pairCount_, occurrenceCount)) throw fail("is corrupt");
    for (std::uint32_t f = 0; f < firstCount_; ++f) {
        if (f > 0 && Cell<2>(firsts_, f - 1) >= Cell<2>(firsts_, f)) throw fail("is corrupt");
        for (std::uint32_t p = Cell<2>(firsts_, f, 1) + 1; p < Cell<2>(firsts_, f + 1, 1); ++p) {
            if (Cell<2>(pairs_, p - 1) >= Cell<2>(pairs_, p)) throw fail("is corrupt");
        }
    }
    for (const std::uint32_t entry : occurrences_) {
        if ((entry & kLineBits) >= lineCount_) throw fail("is corrupt");
    }

}

void Classics::MakeTable() const {
    // At most half full: a probe rarely looks past its first slot or two.
    slotBits_ = 4;
    while ((std::size_t{1} << slotBits_) < 2 * std::size_t{pairCount_}) ++slotBits_;
    slotKeys_.assign(std::size_t{1} << slotBits_, 0);
    slotPairs_.assign(slotKeys_.size(), 0);
    present_.assign((std::size_t{1} << kPresentBits) / 64, 0);
    for (std::uint32_t f = 0; f < firstCount_; ++f) {
        for (std::uint32_t p = Cell<2>(firsts_, f, 1); p < Cell<2>(firsts_, f + 1, 1); ++p) {
            const std::uint64_t key = KeyOf(Cell<2>(firsts_, f), Cell<2>(pairs_, p));
            std::size_t slot = SlotOf(key);
            while (slotKeys_[slot] != 0) slot = (slot + 1) & (slotKeys_.size() - 1);
            slotKeys_[slot] = key;
            slotPairs_[slot] = p;
            const PresentBits bits = PresentBitsOf(key, kPresentBits);
            present_[bits.word] |= bits.mask;
        }
    }
    tabled_.store(true, std::memory_order_release);
}

std::size_t Classics::SlotOf(std::uint64_t key) const { return static_cast<std::size_t>(Hash(key) >> (64 - slotBits_)); }

namespace {

// The marks that end a sentence, and the closing quotes that stay with one.
constexpr std::string_view kSentenceEnds[] = {"。", "！", "？"}, kClosingQuotes[] = {"」", "』", "”", "’"};

// The bytes of the mark of these that stands at a place of the text, 0 for none.
std::size_t MarkAt(std::string_view text, std::size_t at, std::span<const std::string_view> marks) {
    for (const std::string_view mark : marks) {
        if (text.substr(at).starts_with(mark)) return mark.size();
    }
    return 0;
}

// The sentence of the text's bytes [begin, end): from the mark that ends the
// sentence before it to the next, its closing quote with it, within the
// line the index writes each title's text on.
std::string_view SentenceAround(std::string_view text, std::size_t begin, std::size_t end) {
    const auto endsBefore = [&](std::size_t at) {
        return text[at - 1] == '\n' || std::any_of(std::begin(kSentenceEnds), std::end(kSentenceEnds), [&](std::string_view mark) {
                   return at >= mark.size() && text.substr(at - mark.size(), mark.size()) == mark;
               });
    };
    while (begin > 0 && !endsBefore(begin)) --begin;
    while (const std::size_t quote = MarkAt(text, begin, kClosingQuotes)) begin += quote;
    while (end < text.size() && text[end] != '\n' && MarkAt(text, end, kSentenceEnds) == 0) ++end;
    end += MarkAt(text, end, kSentenceEnds);
    while (const std::size_t quote = MarkAt(text, end, kClosingQuotes)) end += quote;
    return text.substr(begin, end - begin);
}

}  // namespace

ClassicLine Classics::Line(std::uint32_t entry) const {
    const std::uint32_t number = entry & kLineBits, title = Cell<3>(lines_, number);
    const std::uint32_t at = Cell<3>(lines_, number, 1), bytes = Cell<3>(lines_, number, 2);
    return {text_.substr(Cell<2>(titles_, title), Cell<2>(titles_, title, 1)), text_.substr(at, bytes),
            SentenceAround(text_, at, at + bytes)};
}

std::pair<std::uint32_t, std::uint32_t> Classics::PairsOf(char32_t first) const {
    std::uint32_t low = 0, high = firstCount_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (Cell<2>(firsts_, middle) < first) low = middle + 1;
        else high = middle;
    }
    if (low == firstCount_ || Cell<2>(firsts_, low) != first) return {0, 0};
    return {Cell<2>(firsts_, low, 1), Cell<2>(firsts_, low + 1, 1)};
}

std::optional<std::uint32_t> Classics::PairOf(char32_t first, char32_t second) const {
    const auto [begin, end] = PairsOf(first);
    std::uint32_t low = begin, high = end;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (Cell<2>(pairs_, middle) < second) low = middle + 1;
        else high = middle;
    }
    if (low == end || Cell<2>(pairs_, low) != second) return std::nullopt;
    return low;
}

std::span<const std::uint32_t> Classics::LinesOf(char32_t first, char32_t second) const {
    std::optional<std::uint32_t> pair;
    const bool tabled = tabled_.load(std::memory_order_acquire);
    if (!tabled && searches_.fetch_add(1, std::memory_order_relaxed) < kSearchesBeforeTable) {
        pair = PairOf(first, second);
    } else {
        if (!tabled) std::call_once(tableMade_, [this] { MakeTable(); });
        const std::uint64_t key = KeyOf(first, second);
        if (const PresentBits bits = PresentBitsOf(key, kPresentBits); (present_[bits.word] & bits.mask) != bits.mask) return {};
        for (std::size_t slot = SlotOf(key); slotKeys_[slot] != 0 && !pair; slot = (slot + 1) & (slotKeys_.size() - 1)) {
            if (slotKeys_[slot] == key) pair = slotPairs_[slot];
        }
    }
    if (!pair) return {};
    return occurrences_.subspan(Cell<2>(pairs_, *pair, 1), Cell<2>(pairs_, *pair + 1, 1) - Cell<2>(pairs_, *pair, 1));
}

std::vector<char32_t> Classics::SecondsAfter(char32_t first) const {
    const auto [begin, end] = PairsOf(first);
    std::vector<char32_t> seconds;
    seconds.reserve(end - begin);
    for (std::uint32_t p = begin; p < end; ++p) {
        if (Honours(occurrences_[Cell<2>(pairs_, p, 1)])) seconds.push_back(Cell<2>(pairs_, p));
    }
    return seconds;
}

std::optional<std::uint32_t> Classics::LineHolding(std::u32string_view text) const {
    std::string utf8;
    for (const char32_t c : text) AppendUtf8(utf8, c);
    if (text.size() == 1) {
        for (std::uint32_t line = 0; line < lineCount_; ++line) {
            if (Line(line).phrase.find(utf8) != std::string_view::npos) return line;
        }
        return std::nullopt;
    }
    // The pair's lines stand best first: the first in the works' rank is the least.
    std::optional<std::uint32_t> first;
    for (const std::uint32_t entry : LinesOf(text[0], text[1])) {
        if (Line(entry).phrase.find(utf8) != std::string_view::npos) first = std::min(first.value_or(entry & kLineBits), entry & kLineBits);
    }
    return first;
}

FromLine::Problem FromLine::ProblemOf(std::u32string_view text) {
    if (text.size() > kMostCharacters) return Problem::TooLong;
    return std::any_of(text.begin(), text.end(), IsHan) ? Problem::None : Problem::NoHan;
}

FromLine::FromLine(std::u32string_view text) {
    if (ProblemOf(text) != Problem::None) throw std::invalid_argument("not a line to take names from");
    std::u32string run;
    for (const char32_t c : text) {
        if (IsHan(c)) {
            run += c;
        } else if (!run.empty()) {
            phrases_.push_back(std::move(run));
            run.clear();
        }
    }
    if (!run.empty()) phrases_.push_back(std::move(run));
}

std::u32string FromLine::Characters() const {
    std::u32string characters;
    for (const std::u32string &phrase : phrases_) {
        for (const char32_t c : phrase) {
            if (characters.find(c) == std::u32string::npos) characters += c;
        }
    }
    return characters;
}

const std::u32string *FromLine::PhraseOf(char32_t first, char32_t second) const {
    for (const std::u32string &phrase : phrases_) {
        const std::size_t at = phrase.find(first);
        if (at != std::u32string::npos && phrase.find(second, at + 1) != std::u32string::npos) return &phrase;
    }
    return nullptr;
}

std::vector<char32_t> FromLine::SecondsAfter(char32_t first) const {
    std::vector<char32_t> seconds;
    for (const std::u32string &phrase : phrases_) {
        const std::size_t at = phrase.find(first);
        if (at == std::u32string::npos) continue;
        for (std::size_t next = at + 1; next < phrase.size(); ++next) {
            if (std::find(seconds.begin(), seconds.end(), phrase[next]) == seconds.end()) seconds.push_back(phrase[next]);
        }
    }
    return seconds;
}

std::string FromLine::SourceOf(char32_t first, char32_t second, const Classics *classics) const {
    const std::u32string *phrase = PhraseOf(first, second);
    if (!phrase) return {};
    if (classics) {
        if (const std::optional<std::uint32_t> line = classics->LineHolding(*phrase)) return SourceText(classics->Line(*line));
    }
    std::string text = "「";
    for (const char32_t c : *phrase) AppendUtf8(text, c);
    return text + "」";
}

}  // namespace analysis
