#include "Formats.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <map>
#include <optional>
#include <unordered_map>
#include <span>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>
#include <ostream>

#include "CharacterNotes.h"
#include "Cp950.h"
#include "DetailedExplanation.h"
#include "Luck.h"
#include "Readings.h"
#include "NameFields.h"
#include "SimpleExplanation.h"

namespace names {
namespace {


constexpr std::size_t kFlushAt = 1 << 16;

using analysis::Utf8;

// An explanation text in UTF-8 with LF line ends; each of the few texts is
// converted once by each thread that writes rows.
const std::string &Utf8Text(const std::string &big5) {
    thread_local std::map<std::string, std::string> texts;
    auto [at, added] = texts.try_emplace(big5);
    if (added) {
        for (const char c : analysis::Utf8FromCp950(big5)) {
            if (c != '\r') at->second += c;
        }
    }
    return at->second;
}

using analysis::Field;
using analysis::FieldInfo;
using analysis::NameRow;

// The fields that follow the name and the counts alone, and those after them
// that follow from its characters (how it sounds, what they mean): found
// once, for every row reads them.
std::span<const FieldInfo> StrokesOnlyFields() {
    static const std::span<const FieldInfo> run = [] {
        const auto fields = analysis::Fields();
        const auto first = std::find_if(fields.begin(), fields.end(), [](const FieldInfo &info) { return info.strokesOnly; });
        const auto last = std::find_if(first, fields.end(), [](const FieldInfo &info) { return !info.strokesOnly; });
        return std::span<const FieldInfo>(first, last);
    }();
    return run;
}
std::span<const FieldInfo> CharacterFields() {
    static const std::span<const FieldInfo> rest(StrokesOnlyFields().data() + StrokesOnlyFields().size(),
                                                 analysis::Fields().data() + analysis::kFieldCount);
    return rest;
}
// Those of them that TSV writes: all but those of JSON alone, which stand last.
std::span<const FieldInfo> TsvCharacterFields() {
    static const std::span<const FieldInfo> rest = CharacterFields().first(static_cast<std::size_t>(
        std::find_if(CharacterFields().begin(), CharacterFields().end(), [](const FieldInfo &info) { return info.jsonOnly; }) -
        CharacterFields().begin()));
    return rest;
}

class TsvWriter : public RowWriter {
public:
    void Header() override { buffer_ += analysis::RowHeader('\t', naming_); }

    void Row(const NameRow &row, RowCache &cache) override {
        analysis::AppendText(buffer_, Field::Name, row);
        // What follows the name depends on the stroke counts alone.
        if (cache.head == 0) {
            const std::size_t start = store_.size();
            analysis::AppendTexts(store_, StrokesOnlyFields(), row, '\t');
            Keep(cache, start, store_.size() - start, 0);
        }
        buffer_.append(store_.data() + cache.at, cache.head);
        // Of one surname and two given characters, as most are: each field
        // of its characters' pieces alone put side by side here.
        if (row.Shape() == analysis::NameShape::SingleDouble && row.Characters().size() == 3) {
            CharacterTexts(row);
        } else {
            analysis::AppendTexts(buffer_, TsvCharacterFields(), row, '\t');
        }
        buffer_ += '\n';
        Written();
    }

private:
    using Piece = analysis::CharacterParts::Piece;
    using Parts = std::array<const analysis::CharacterParts *, 3>;

    // Each field as the fields' table writes it, those of pieces alone with
    // one check for room and copies of a fixed size (a row of TSV is some
    // forty pieces).
    void CharacterTexts(const NameRow &row) {
        const Parts parts = {&row.PartAt(0), &row.PartAt(1), &row.PartAt(2)};
        for (const FieldInfo &info : TsvCharacterFields()) {
            switch (info.field) {
                case Field::Zhuyin: Pieces(parts, Piece::Reading, 0, {}); break;
                case Field::Tones: Pieces(parts, Piece::Tone, 0, {}); break;
                case Field::Levels: Pieces(parts, Piece::Level, 0, {}); break;
                case Field::Polyphonic: Pieces(parts, Piece::OtherReadings, 0, analysis::kBetweenNotes); break;
                case Field::Meanings: Pieces(parts, Piece::Gloss, 1, analysis::kBetweenNotes); break;
                case Field::Unfit: Pieces(parts, Piece::WhyUnfit, 1, analysis::kBetweenNotes); break;
                case Field::Romanization: Romanization(parts, row.Romanization()); break;
                case Field::Taigi: Taigi(parts); break;
                default: analysis::AppendText(buffer_ += '\t', info.field, row); break;
            }
        }
    }

    // After a tab, the pieces of the characters from that place on, between
    // each two that are there.
    void Pieces(const Parts &parts, Piece piece, std::size_t from, std::string_view between) {
        char *out = buffer_.Reserve(1 + parts[0]->PieceOf(piece).size() + parts[1]->PieceOf(piece).size() +
                                    parts[2]->PieceOf(piece).size() + 2 * between.size() + analysis::TextBuffer::kPadding);
        *out++ = '\t';
        bool first = true;
        for (std::size_t at = from; at < parts.size(); ++at) {
            const std::string_view text = parts[at]->PieceOf(piece);
            if (text.empty()) continue;
            if (!std::exchange(first, false)) analysis::TextBuffer::Put(out, between);
            analysis::TextBuffer::PutPadded(out, text);
        }
        buffer_.Wrote(out);
    }

    // After a tab, "CHEN, CHIH-HAO".
    void Romanization(const Parts &parts, analysis::RomanizationSystem system) {
        const std::array texts = {parts[0]->SpellingIn(system), parts[1]->SpellingIn(system), parts[2]->SpellingIn(system)};
        char *out = buffer_.Reserve(4 + texts[0].size() + texts[1].size() + texts[2].size() + analysis::TextBuffer::kPadding);
        *out++ = '\t';
        analysis::TextBuffer::PutPadded(out, texts[0]);
        *out++ = ',';
        *out++ = ' ';
        analysis::TextBuffer::PutPadded(out, texts[1]);
        *out++ = '-';
        analysis::TextBuffer::PutPadded(out, texts[2]);
        buffer_.Wrote(out);
    }

    // After a tab, "Tân Tsì-hô": the surname and the given name each with a
    // capital; empty where a character has no syllable.
    void Taigi(const Parts &parts) {
        if (std::any_of(parts.begin(), parts.end(), [](const auto *part) { return part->PieceOf(Piece::Taigi).empty(); })) {
            buffer_ += '\t';
            return;
        }
        const std::array texts = {parts[0]->PieceOf(Piece::TaigiHead), parts[1]->PieceOf(Piece::TaigiHead),
                                  parts[2]->PieceOf(Piece::Taigi)};
        char *out = buffer_.Reserve(3 + texts[0].size() + texts[1].size() + texts[2].size() + analysis::TextBuffer::kPadding);
        *out++ = '\t';
        analysis::TextBuffer::PutPadded(out, texts[0]);
        *out++ = ' ';
        analysis::TextBuffer::PutPadded(out, texts[1]);
        *out++ = '-';
        analysis::TextBuffer::PutPadded(out, texts[2]);
        buffer_.Wrote(out);
    }

    std::string store_;
};

// How a character was counted in 康熙: its radical's full form, that form's
// strokes and the residual; or that it counts as a numeral.
nlohmann::ordered_json KangXiCountOf(char32_t character) {
    const analysis::StrokeCount count = CountStrokes(character, analysis::StrokeStandard::KangXi);
    nlohmann::ordered_json entry = {{"character", Utf8(character)}};
    if (count.basis == analysis::StrokeCount::Basis::Radical) {
        entry["radical"] = Utf8(count.radical);
        entry["radical_strokes"] = count.radicalStrokes;
        entry["residual"] = count.residual;
    } else if (count.basis == analysis::StrokeCount::Basis::Numeral) {
        entry["numeral"] = true;
    }
    return entry;
}

// Whether a text holds what JSON escapes: a quote, a backslash or a control
// character. Eight bytes at a time, for a row of JSON is some hundred and
// seventy bytes and few of them need it.
bool NeedsEscaping(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const auto has = [](std::uint64_t word, unsigned char byte) {
        const std::uint64_t x = word ^ (kOnes * byte);
        return ((x - kOnes) & ~x & kHighs) != 0;
    };
    const auto needs = [&](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        // A byte below 0x20 is one whose top three bits are clear.
        return ((word - kOnes * 0x20) & ~word & kHighs) != 0 || has(word, '"') || has(word, '\\');
    };
    if (text.size() < 8)
        return std::any_of(text.begin(), text.end(),
                           [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        if (needs(at)) return true;
    }
    // The last few bytes, in the word that ends the text.
    return at < text.size() && needs(text.size() - 8);
}

// A text that holds what JSON escapes, in quotes, each such byte escaped.
template <typename Text>
void AppendEscapedJsonString(Text &out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            (out += '\\') += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// A field's value in JSON, from its text, written in place: escaped only
// where it holds what JSON escapes, which few texts do.
template <typename Text>
void AppendJsonValue(Text &out, const FieldInfo &info, const NameRow &row) {
    if (info.jsonType == analysis::JsonType::Json) return analysis::AppendText(out, info.field, row);
    const std::size_t start = out.size();
    if (info.jsonType == analysis::JsonType::Number) {
        analysis::AppendText(out, info.field, row);
        if (out.size() == start) out += "null";
        return;
    }
    out += '"';
    analysis::AppendText(out, info.field, row);
    if (out.size() == start + 1 && info.jsonType == analysis::JsonType::StringOrNull) {
        out.resize(start);
        out += "null";
        return;
    }
    const std::string_view text(out.data() + start + 1, out.size() - start - 1);
    if (NeedsEscaping(text)) {
        const std::string raw(text);
        out.resize(start);
        AppendEscapedJsonString(out, raw);
        return;
    }
    out += '"';
}

// Fields as JSON members, each after a comma: those of one group in an object
// of its own. What stands before each value (",\"zhuyin\":" or
// ",\"grids\":{\"heaven\":") and whether its group closes after it are made
// once, for a writer writes them for a million rows.
class JsonMembers {
public:
    JsonMembers(std::vector<FieldInfo> members, analysis::GridNaming naming) : fields_(std::move(members)) {
        const std::span<const FieldInfo> fields = fields_;
        for (std::size_t at = 0; at < fields.size(); ++at) {
            const FieldInfo &info = fields[at];
            std::string head;
            if (!info.jsonGroup.empty() && (at == 0 || fields[at - 1].jsonGroup != info.jsonGroup))
                ((head += R"(,")") += info.jsonGroup) += R"(":{)";
            else
                head += ',';
            ((head += '"') += analysis::InfoOf(analysis::NamedAs(info.field, naming)).jsonKey) += R"(":)";
            heads_.push_back(std::move(head));
            closes_.push_back(!info.jsonGroup.empty() &&
                              (at + 1 == fields.size() || fields[at + 1].jsonGroup != info.jsonGroup));
        }
    }

    template <typename Text>
    void Append(Text &out, const NameRow &row) const {
        for (std::size_t at = 0; at < fields_.size(); ++at) {
            out += heads_[at];
            AppendJsonValue(out, fields_[at], row);
            if (closes_[at]) out += '}';
        }
    }

private:
    std::vector<FieldInfo> fields_;
    std::vector<std::string> heads_;
    std::vector<bool> closes_;
};

// JSON Lines, written as nlohmann-json writes each row, by parts: all but the
// name, the 康熙 counts and the sounds follow from the stroke counts, so each
// analysis's parts are made once, and each character's 康熙 count once.
class JsonWriter : public RowWriter {
public:
    JsonWriter(bool texts, analysis::StrokeStandard standard) : texts_(texts), standard_(standard) {}

    void Row(const NameRow &row, RowCache &cache) override {
        if (!members_) members_.emplace(naming_);
        if (cache.head == 0) KeepParts(row, cache);
        const std::string_view head(store_.data() + cache.at, cache.head);
        const std::string_view tail(store_.data() + cache.at + cache.head, cache.tail);
        buffer_ += R"({"name":)";
        AppendJsonValue(buffer_, analysis::InfoOf(Field::Name), row);
        buffer_ += head;
        if (standard_ == analysis::StrokeStandard::KangXi) {
            buffer_ += R"(,"kangxi":[)";
            bool first = true;
            for (const char32_t character : row.Characters()) {
                if (!std::exchange(first, false)) buffer_ += ',';
                buffer_ += KangXiCount(character);
            }
            buffer_ += ']';
        }
        buffer_ += tail;
        members_->characters.Append(buffer_, row);
        buffer_ += "}\n";
        Written();
    }

private:
    // The members of each run of fields: the counts' group (the second
    // surname character's after the first's), then the 康熙 counts where they
    // are asked for, then the rest that follows from the counts, and those of
    // the characters.
    struct Members {
        explicit Members(analysis::GridNaming naming)
            : counts(Counts(), naming),
              rest(Of(StrokesOnlyFields().subspan(CountsEnd())), naming),
              characters(Characters(), naming) {}
        static std::vector<FieldInfo> Of(std::span<const FieldInfo> fields) { return {fields.begin(), fields.end()}; }
        static std::vector<FieldInfo> Counts() {
            std::vector<FieldInfo> fields = Of(StrokesOnlyFields().first(CountsEnd()));
            fields.insert(fields.begin() + 1, analysis::InfoOf(Field::Surname2Strokes));
            return fields;
        }
        static std::vector<FieldInfo> Characters() {
            std::vector<FieldInfo> fields = Of(CharacterFields());
            std::erase_if(fields, [](const FieldInfo &info) { return info.field == Field::Surname2Strokes; });
            return fields;
        }
        static std::size_t CountsEnd() {
            const std::span<const FieldInfo> fields = StrokesOnlyFields();
            return static_cast<std::size_t>(std::find_if(fields.begin(), fields.end(), [&](const FieldInfo &info) {
                                                return info.jsonGroup != fields.front().jsonGroup;
                                            }) - fields.begin());
        }
        JsonMembers counts, rest, characters;
    };

    // What every row of the same counts shares, in two parts, from the
    // standard to the counts and from the grids on, written into the store.
    void KeepParts(const NameRow &row, RowCache &cache) {
        const std::size_t start = store_.size();
        ((store_ += R"(,"strokes_standard":")") += analysis::NameOf(standard_)) += '"';
        members_->counts.Append(store_, row);
        const std::size_t middle = store_.size();
        members_->rest.Append(store_, row);
        if (texts_) {
            const auto texts = [&](const char *key, const std::vector<std::string> &big5) {
                nlohmann::json array = nlohmann::json::array();
                for (const std::string &text : big5) array.push_back(Utf8Text(text));
                ((store_ += R"(,")") += key) += R"(":)";
                store_ += array.dump();
            };
            texts("simple_texts", analysis::SimpleExplanationTexts(row.Analysis()));
            texts("detailed_texts", analysis::DetailedExplanationTexts(row.Analysis()));
        }
        Keep(cache, start, middle - start, store_.size() - middle);
    }

    const std::string &KangXiCount(char32_t character) {
        auto [at, added] = kangXi_.try_emplace(character);
        if (added) at->second = KangXiCountOf(character).dump();
        return at->second;
    }

    bool texts_;
    analysis::StrokeStandard standard_;
    std::string store_;
    std::unordered_map<char32_t, std::string> kangXi_;
    std::optional<Members> members_;
};

// Columns as a terminal shows them: a wide (CJK) character takes two cells.
int DisplayWidth(std::string_view utf8) {
    int width = 0;
    for (int32_t at = 0; at < static_cast<int32_t>(utf8.size());) {
        UChar32 c;
        U8_NEXT(utf8.data(), at, static_cast<int32_t>(utf8.size()), c);
        const auto eastAsian = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
        width += eastAsian == U_EA_WIDE || eastAsian == U_EA_FULLWIDTH ? 2 : 1;
    }
    return width;
}

class TableWriter : public RowWriter {
public:
    void Header() override {
        cells_.clear();
        for (const analysis::ViewColumn &column : Columns()) cells_.emplace_back(Named(analysis::InfoOf(column.field)).heading);
        Cells();
    }

    void Row(const NameRow &row, RowCache &) override {
        cells_.resize(Columns().size());
        for (std::size_t at = 0; at < cells_.size(); ++at) {
            cells_[at].clear();
            analysis::AppendText(cells_[at], Columns()[at], row);
        }
        Cells();
        Written();
    }

private:
    static const std::vector<analysis::ViewColumn> &Columns() { return analysis::ColumnsOf(analysis::View::Table); }

    void Cells() {
        line_.clear();
        for (std::size_t column = 0; column < cells_.size(); ++column) {
            line_ += cells_[column];
            if (column + 1 < cells_.size())
                line_.append(std::max(0, analysis::InfoOf(Columns()[column].field).cells - DisplayWidth(cells_[column])) + 2,
                             ' ');
        }
        // Empty cells at the end leave no blanks behind.
        line_.erase(line_.find_last_not_of(' ') + 1);
        (buffer_ += line_) += '\n';
    }

    std::vector<std::string> cells_;
    std::string line_;
};

}  // namespace

RowWriter::~RowWriter() = default;

std::unique_ptr<RowWriter> RowWriter::Create(Format format, bool texts, analysis::StrokeStandard standard,
                                             std::ostream &out, analysis::GridNaming naming) {
    return Create(format, texts, standard, [&out](analysis::TextBuffer &rows) {
        out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
        out.flush();
    }, naming);
}

std::unique_ptr<RowWriter> RowWriter::Create(Format format, bool texts, analysis::StrokeStandard standard, Sink sink,
                                             analysis::GridNaming naming) {
    std::unique_ptr<RowWriter> writer;
    switch (format) {
        case Format::Table: writer = std::make_unique<TableWriter>(); break;
        case Format::Json: writer = std::make_unique<JsonWriter>(texts, standard); break;
        case Format::Tsv: writer = std::make_unique<TsvWriter>(); break;
    }
    writer->naming_ = naming;
    writer->sink_ = std::move(sink);
    return writer;
}

void RowWriter::Keep(RowCache &cache, std::size_t at, std::size_t head, std::size_t tail) {
    if (at > UINT32_MAX || head == 0 || std::max(head, tail) > UINT16_MAX) throw std::length_error("a row's parts");
    cache.at = static_cast<std::uint32_t>(at);
    cache.head = static_cast<std::uint16_t>(head);
    cache.tail = static_cast<std::uint16_t>(tail);
}

void RowWriter::Written() {
    if (buffer_.size() >= kFlushAt) Flush();
}

void RowWriter::Flush() {
    sink_(buffer_);
    buffer_.clear();
}

}  // namespace names
