#pragma once
// A row of names as text: the columns of norvessa-names' TSV, which the finder
// also exports, as tab- or comma-separated values in UTF-8, one line a name.

#include <string>
#include <string_view>

#include "Grids.h"

namespace analysis {

// The element of a units digit in UTF-8.
std::string_view Utf8ElementOfDigit(std::int32_t digit);

// The header line, with its line end.
std::string RowHeader(char separator);
// What follows a name on its line: the counts, grids, digits and elements;
// then each grid's grade (吉 半吉 凶, empty for none), 三才 and its grade, how
// many grids are lucky.
void AppendRowTail(std::string &out, const NameAnalysis &analysis, char separator);
// Then how the name sounds: its 注音, tones, 平仄, 多音字 and the unfortunate
// word it sounds like (empty for none); and the line end.
void AppendSoundColumns(std::string &out, std::u32string_view name, char separator);

}  // namespace analysis
