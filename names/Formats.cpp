#include "Formats.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <map>
#include <unordered_map>
#include <utility>
#include <nlohmann/json.hpp>
#include <ostream>

#include "Cp950.h"
#include "DetailedExplanation.h"
#include "Luck.h"
#include "Readings.h"
#include "Rows.h"
#include "SimpleExplanation.h"

namespace names {
namespace {

using analysis::kGridCount;
using analysis::NameAnalysis;

constexpr std::size_t kFlushAt = 1 << 16;

using analysis::Utf8;
using analysis::Utf8ElementOfDigit;

// An explanation text in UTF-8 with LF line ends; each of the few texts is
// converted once.
const std::string &Utf8Text(const std::string &big5) {
    static std::map<std::string, std::string> texts;
    auto [at, added] = texts.try_emplace(big5);
    if (added) {
        for (const char c : analysis::Utf8FromCp950(big5)) {
            if (c != '\r') at->second += c;
        }
    }
    return at->second;
}

class TsvWriter : public RowWriter {
public:
    explicit TsvWriter(std::ostream &out) : RowWriter(out) {}

    void Header() override { buffer_ += analysis::RowHeader('\t'); }

    void Row(std::string_view name, const NameAnalysis &analysis, RowCache &cache) override {
        buffer_ += name;
        // What follows the name depends on the stroke counts alone.
        if (cache.size == 0) {
            const std::string tail = Tail(analysis);
            if (tail.size() > sizeof cache.text) {
                buffer_ += tail;
                analysis::AppendSoundColumns(buffer_, analysis::Utf32FromUtf8(name), '\t');
                return Written();
            }
            cache.size = static_cast<std::uint8_t>(tail.copy(cache.text, sizeof cache.text));
        }
        buffer_.append(cache.text, cache.size);
        analysis::AppendSoundColumns(buffer_, analysis::Utf32FromUtf8(name), '\t');
        Written();
    }

private:
    static std::string Tail(const NameAnalysis &analysis) {
        std::string tail;
        analysis::AppendRowTail(tail, analysis, '\t');
        return tail;
    }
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

void AppendNumber(std::string &out, std::int32_t number) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

// A name in JSON. As analysed it is valid UTF-8 without control characters
// (they become "?"), so only quotes and backslashes need escaping.
void AppendJsonString(std::string &out, std::string_view text) {
    out += '"';
    if (std::none_of(text.begin(), text.end(),
                     [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; })) {
        (out += text) += '"';
        return;
    }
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

// JSON Lines, written as nlohmann-json writes each row, by parts: all but the
// name and the 康熙 counts follow from the stroke counts, so each analysis's
// parts are made once, and each character's 康熙 count once.
class JsonWriter : public RowWriter {
public:
    JsonWriter(std::ostream &out, bool texts, analysis::StrokeStandard standard)
        : RowWriter(out), texts_(texts), standard_(standard) {}

    void Row(std::string_view name, const NameAnalysis &analysis, RowCache &cache) override {
        if (cache.head == 0) {
            const Parts parts = PartsOf(analysis);
            if (std::max(parts.strokes.size(), parts.rest.size()) > UINT16_MAX) throw std::length_error("a JSON row");
            cache.at = static_cast<std::uint32_t>(store_.size());
            cache.head = static_cast<std::uint16_t>(parts.strokes.size());
            cache.tail = static_cast<std::uint16_t>(parts.rest.size());
            (store_ += parts.strokes) += parts.rest;
        }
        const std::string_view head(store_.data() + cache.at, cache.head);
        const std::string_view tail(store_.data() + cache.at + cache.head, cache.tail);
        buffer_ += R"({"name":)";
        AppendJsonString(buffer_, name);
        buffer_ += head;
        if (standard_ == analysis::StrokeStandard::KangXi) {
            buffer_ += R"(,"kangxi":[)";
            bool first = true;
            for (int32_t at = 0; at < static_cast<int32_t>(name.size());) {
                UChar32 c;
                U8_NEXT(name.data(), at, static_cast<int32_t>(name.size()), c);
                if (!std::exchange(first, false)) buffer_ += ',';
                buffer_ += KangXiCount(static_cast<char32_t>(c));
            }
            buffer_ += ']';
        }
        buffer_ += tail;
        AppendSounds(name);
        Written();
    }

private:
    void AppendSounds(std::string_view name) {
        const std::u32string characters = analysis::Utf32FromUtf8(name);
        buffer_ += R"(,"zhuyin":)";
        AppendJsonString(buffer_, analysis::ReadingsText(characters));
        buffer_ += R"(,"tones":)";
        AppendJsonString(buffer_, analysis::TonesText(characters));
        buffer_ += R"(,"levels":)";
        AppendJsonString(buffer_, analysis::LevelsText(characters));
        buffer_ += R"(,"polyphonic":)";
        AppendJsonString(buffer_, analysis::PolyphonicText(characters));
        buffer_ += R"(,"unfortunate_word":)";
        if (const std::string_view word = analysis::Readings::Shared().UnfortunateWord(characters); !word.empty())
            AppendJsonString(buffer_, word);
        else
            buffer_ += "null";
        buffer_ += "}\n";
    }

    struct Parts {
        std::string strokes;  // from the standard to the counts
        std::string rest;     // the grids on, up to the sounds
    };

    Parts PartsOf(const NameAnalysis &analysis) const {
        // Written by hand: a search meets tens of thousands of count triples.
        Parts parts;
        parts.strokes = R"(,"strokes_standard":")";
        parts.strokes += analysis::NameOf(standard_);
        parts.strokes += R"(","strokes":{"surname":)";
        AppendNumber(parts.strokes, analysis.SurnameStrokes);
        parts.strokes += R"(,"given1":)";
        AppendNumber(parts.strokes, analysis.Given1Strokes);
        parts.strokes += R"(,"given2":)";
        AppendNumber(parts.strokes, analysis.Given2Strokes);
        parts.strokes += '}';
        const auto object = [&](const char *key, auto value) {
            (parts.rest += R"(,")") += key;
            parts.rest += R"(":{)";
            for (const GridName &grid : kGridNames) {
                if (grid.grid != analysis::GridKind::Heaven) parts.rest += ',';
                ((parts.rest += '"') += grid.english) += R"(":)";
                value(analysis::Index(grid.grid));
            }
            parts.rest += '}';
        };
        object("grids", [&](std::size_t grid) { AppendNumber(parts.rest, analysis.Grids[grid]); });
        object("digits", [&](std::size_t grid) { AppendNumber(parts.rest, analysis.Digits[grid]); });
        object("elements", [&](std::size_t grid) {
            ((parts.rest += '"') += Utf8ElementOfDigit(analysis.Digits[grid])) += '"';
        });
        const auto grade = [&](std::optional<analysis::Grade> grade) {
            if (grade)
                ((parts.rest += '"') += analysis::Utf8NameOf(*grade)) += '"';
            else
                parts.rest += "null";
        };
        object("grades", [&](std::size_t grid) { grade(analysis::GradeOfNumber(analysis.Grids[grid])); });
        const analysis::SanCai sanCai = analysis::SanCaiOf(analysis);
        ((parts.rest += R"(,"sancai":{"elements":")") += analysis::Utf8NameOf(sanCai)) += R"(","grade":)";
        grade(sanCai.grade);
        parts.rest += R"(},"lucky_grids":)";
        AppendNumber(parts.rest, analysis::LuckyGridCount(analysis));
        if (texts_) {
            const auto texts = [&](const char *key, const std::vector<std::string> &big5) {
                nlohmann::json array = nlohmann::json::array();
                for (const std::string &text : big5) array.push_back(Utf8Text(text));
                ((parts.rest += R"(,")") += key) += R"(":)";
                parts.rest += array.dump();
            };
            texts("simple_texts", analysis::SimpleExplanationTexts(analysis));
            texts("detailed_texts", analysis::DetailedExplanationTexts(analysis));
        }
        return parts;
    }

    const std::string &KangXiCount(char32_t character) {
        auto [at, added] = kangXi_.try_emplace(character);
        if (added) at->second = KangXiCountOf(character).dump();
        return at->second;
    }

    bool texts_;
    analysis::StrokeStandard standard_;
    // Each analysis's parts, one after the other, in the order first met: rows
    // copy them from one place.
    std::string store_;
    std::unordered_map<char32_t, std::string> kangXi_;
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
    explicit TableWriter(std::ostream &out) : RowWriter(out) {}

    void Header() override {
        Cells({"姓名", "姓", "名一", "名二", kGridNames[0].chinese, kGridNames[1].chinese,
               kGridNames[2].chinese, kGridNames[3].chinese, kGridNames[4].chinese, "天格吉凶", "地格吉凶",
               "人格吉凶", "總格吉凶", "外格吉凶", "三才", "吉數", "注音", "聲調", "多音", "諧音"});
    }

    void Row(std::string_view name, const NameAnalysis &analysis, RowCache &) override {
        std::array<std::string, kColumns> cells;
        cells[0] = name;
        cells[1] = std::to_string(analysis.SurnameStrokes);
        cells[2] = std::to_string(analysis.Given1Strokes);
        cells[3] = std::to_string(analysis.Given2Strokes);
        for (std::size_t grid = 0; grid < kGridCount; ++grid) {
            cells[4 + grid] = std::to_string(analysis.Grids[grid]);
            cells[4 + grid] += ' ';
            cells[4 + grid] += Utf8ElementOfDigit(analysis.Digits[grid]);
            if (const std::optional<analysis::Grade> grade = analysis::GradeOfNumber(analysis.Grids[grid]))
                cells[9 + grid] = analysis::Utf8NameOf(*grade);
        }
        cells[14] = analysis::Utf8TextOf(analysis::SanCaiOf(analysis));
        cells[15] = std::to_string(analysis::LuckyGridCount(analysis));
        const std::u32string characters = analysis::Utf32FromUtf8(name);
        cells[16] = analysis::ReadingsText(characters);
        cells[17] = analysis::TonesText(characters) + ' ' + analysis::LevelsText(characters);
        cells[18] = analysis::PolyphonicText(characters);
        cells[19] = analysis::Readings::Shared().UnfortunateWord(characters);
        std::array<std::string_view, kColumns> views;
        std::copy(cells.begin(), cells.end(), views.begin());
        Cells(views);
        Written();
    }

private:
    // The name, the counts, the grids, their grades, 三才 and 吉數; then 注音, tones, 多音字 and 諧音.
    static constexpr std::size_t kColumns = 4 + 2 * kGridCount + 2 + 4;
    // Wide enough for three wide characters, two-digit counts, "144 火", the
    // headings of the grades, "土金木 半吉", three readings and "2-4-2 平仄平".
    static constexpr int kWidths[kColumns] = {6, 4, 4, 4, 6, 6, 6, 6, 6, 8, 8, 8, 8, 8, 11, 4, 20, 12, 16, 6};

    void Cells(const std::array<std::string_view, kColumns> &cells) {
        std::size_t column = 0;
        for (const std::string_view cell : cells) {
            buffer_ += cell;
            if (column + 1 < kColumns)
                buffer_.append(std::max(0, kWidths[column] - DisplayWidth(cell)) + 2, ' ');
            ++column;
        }
        // Empty cells at the end leave no blanks behind.
        buffer_.erase(buffer_.find_last_not_of(' ') + 1);
        buffer_ += '\n';
    }
};

}  // namespace

RowWriter::RowWriter(std::ostream &out) : out_(out) {}
RowWriter::~RowWriter() = default;

std::unique_ptr<RowWriter> RowWriter::Create(Format format, bool texts, analysis::StrokeStandard standard,
                                             std::ostream &out) {
    switch (format) {
        case Format::Table: return std::make_unique<TableWriter>(out);
        case Format::Json: return std::make_unique<JsonWriter>(out, texts, standard);
        case Format::Tsv: break;
    }
    return std::make_unique<TsvWriter>(out);
}

void RowWriter::Written() {
    if (buffer_.size() >= kFlushAt) Flush();
}

void RowWriter::Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    out_.flush();
    buffer_.clear();
}

}  // namespace names
