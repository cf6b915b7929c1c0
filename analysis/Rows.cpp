/*
 * Builds lines of separated text about names, in pieces that append to one string. RowHeader gives
 * the column names; for a row the caller writes the name, then calls AppendRowTail and
 * AppendSoundColumns in that order, the last ending the line. Each field puts its separator in
 * front of itself, so the pieces join without a test for first or last. The column order is kept
 * by hand in the header and in both appenders, and has to change in them together.
 */
#include "Rows.h"

#include <array>
#include <charconv>

#include "Cp950.h"
#include "Luck.h"
#include "Readings.h"

namespace analysis {
namespace {

constexpr const char *kGridColumns[kGridCount] = {"heaven", "ground", "person", "total", "outer"};

void AppendNumber(std::string &out, std::int32_t number) {
    // The longest 32-bit number, -2147483648, takes 11 characters, so the conversion cannot run
    // out of room and its error code is not read.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

}  // namespace

// Converted once; an analysis's element is its digit's, so rows are written from the digits.
std::string_view Utf8ElementOfDigit(std::int32_t digit) {
    // Built on the first call and kept until the program ends, so the views returned into these
    // strings stay valid for callers.
    static const auto elements = [] {
        std::array<std::string, 10> names;
        for (int d = 0; d < 10; ++d) names[d] = Utf8FromCp950(ElementOfDigit(d));
        return names;
    }();
    return digit >= 0 && digit < 10 ? std::string_view(elements[digit]) : std::string_view();
}

std::string RowHeader(char separator) {
    std::string header = "name";
    for (const char *count : {"surname_strokes", "given1_strokes", "given2_strokes"}) (header += separator) += count;
    // The suffix is the outer loop: five numbers, then five digits, elements and grades, as
    // AppendRowTail writes them. With the name, three counts and eight last columns that makes 32.
    for (const char *suffix : {"", "_digit", "_element", "_grade"}) {
        for (const char *grid : kGridColumns) (header += separator).append(grid).append(suffix);
    }
    for (const char *column : {"sancai", "sancai_grade", "lucky_grids", "zhuyin", "tones", "levels", "polyphonic",
                               "unfortunate_word"})
        (header += separator) += column;
    return header += '\n';
}

void AppendRowTail(std::string &out, const NameAnalysis &analysis, char separator) {
    for (const std::int32_t strokes : {analysis.SurnameStrokes, analysis.Given1Strokes, analysis.Given2Strokes})
        AppendNumber(out += separator, strokes);
    for (const std::int32_t grid : analysis.Grids) AppendNumber(out += separator, grid);
    for (const std::int32_t digit : analysis.Digits) AppendNumber(out += separator, digit);
    for (const std::int32_t digit : analysis.Digits) (out += separator) += Utf8ElementOfDigit(digit);
    const auto grade = [&](std::optional<Grade> grade) {
        // Written before the test, so that a missing grade still holds its column and later fields
        // do not shift.
        out += separator;
        if (grade) out += Utf8NameOf(*grade);  // empty: no grade
    };
    for (const std::int32_t grid : analysis.Grids) grade(GradeOfNumber(grid));
    const SanCai sanCai = SanCaiOf(analysis);
    (out += separator) += Utf8NameOf(sanCai);
    grade(sanCai.grade);
    AppendNumber(out += separator, LuckyGridCount(analysis));
}

void AppendSoundColumns(std::string &out, std::u32string_view name, char separator) {
    (out += separator) += ReadingsText(name);
    (out += separator) += TonesText(name);
    (out += separator) += LevelsText(name);
    (out += separator) += PolyphonicText(name);
    (out += separator) += Readings::Shared().UnfortunateWord(name);
    out += '\n';
}

}  // namespace analysis
