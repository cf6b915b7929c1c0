#include "Formats.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>

#include "Cp950.h"
#include "DetailedExplanation.h"
#include "Rows.h"
#include "SimpleExplanation.h"

namespace names {
namespace {

using analysis::kGridCount;
using analysis::NameAnalysis;

constexpr std::size_t kFlushAt = 1 << 16;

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
                return Written();
            }
            cache.size = static_cast<std::uint8_t>(tail.copy(cache.text, sizeof cache.text));
        }
        buffer_.append(cache.text, cache.size);
        Written();
    }

private:
    static std::string Tail(const NameAnalysis &analysis) {
        std::string tail;
        analysis::AppendRowTail(tail, analysis, '\t');
        return tail;
    }
};

std::string Utf8(char32_t character) {
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, character);
    return {bytes, static_cast<std::size_t>(length)};
}

// How each character of a name was counted in 康熙: its radical's full form,
// that form's strokes and the residual; or that it counts as a numeral.
nlohmann::ordered_json KangXiCounts(std::string_view name) {
    nlohmann::ordered_json counts = nlohmann::ordered_json::array();
    for (int32_t at = 0; at < static_cast<int32_t>(name.size());) {
        UChar32 c;
        U8_NEXT(name.data(), at, static_cast<int32_t>(name.size()), c);
        const auto character = static_cast<char32_t>(c);
        const analysis::StrokeCount count = CountStrokes(character, analysis::StrokeStandard::KangXi);
        nlohmann::ordered_json entry = {{"character", Utf8(character)}};
        if (count.basis == analysis::StrokeCount::Basis::Radical) {
            entry["radical"] = Utf8(count.radical);
            entry["radical_strokes"] = count.radicalStrokes;
            entry["residual"] = count.residual;
        } else if (count.basis == analysis::StrokeCount::Basis::Numeral) {
            entry["numeral"] = true;
        }
        counts.push_back(entry);
    }
    return counts;
}

class JsonWriter : public RowWriter {
public:
    JsonWriter(std::ostream &out, bool texts, analysis::StrokeStandard standard)
        : RowWriter(out), texts_(texts), standard_(standard) {}

    void Row(std::string_view name, const NameAnalysis &analysis, RowCache &) override {
        nlohmann::ordered_json row;
        row["name"] = name;
        row["strokes_standard"] = analysis::NameOf(standard_);
        row["strokes"] = {{"surname", analysis.SurnameStrokes},
                          {"given1", analysis.Given1Strokes},
                          {"given2", analysis.Given2Strokes}};
        if (standard_ == analysis::StrokeStandard::KangXi) row["kangxi"] = KangXiCounts(name);
        for (const GridName &grid : kGridNames) {
            const std::size_t at = analysis::Index(grid.grid);
            row["grids"][grid.english] = analysis.Grids[at];
            row["digits"][grid.english] = analysis.Digits[at];
            row["elements"][grid.english] = Utf8ElementOfDigit(analysis.Digits[at]);
        }
        if (texts_) {
            row["simple_texts"] = nlohmann::ordered_json::array();
            for (const std::string &text : analysis::SimpleExplanationTexts(analysis)) {
                row["simple_texts"].push_back(Utf8Text(text));
            }
            row["detailed_texts"] = nlohmann::ordered_json::array();
            for (const std::string &text : analysis::DetailedExplanationTexts(analysis)) {
                row["detailed_texts"].push_back(Utf8Text(text));
            }
        }
        buffer_ += row.dump();
        buffer_ += '\n';
        Written();
    }

private:
    bool texts_;
    analysis::StrokeStandard standard_;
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
               kGridNames[2].chinese, kGridNames[3].chinese, kGridNames[4].chinese});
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
        }
        std::array<std::string_view, kColumns> views;
        std::copy(cells.begin(), cells.end(), views.begin());
        Cells(views);
        Written();
    }

private:
    static constexpr std::size_t kColumns = 4 + kGridCount;
    // Wide enough for three wide characters, two-digit counts and "144 火".
    static constexpr int kWidths[kColumns] = {6, 4, 4, 4, 6, 6, 6, 6, 6};

    void Cells(const std::array<std::string_view, kColumns> &cells) {
        std::size_t column = 0;
        for (const std::string_view cell : cells) {
            buffer_ += cell;
            if (column + 1 < kColumns)
                buffer_.append(std::max(0, kWidths[column] - DisplayWidth(cell)) + 2, ' ');
            ++column;
        }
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
