#pragma once
// 複姓: the surnames of two characters (歐陽, 張簡), so that a name's surname
// is known to be both of its first characters. This project's own table
// (data/compound-surnames.tsv), made into a table of the program when it is
// built; the rows of the 臺灣台語常用詞辭典's 附錄 are the Ministry of
// Education's (CC BY-ND 3.0 TW), to be credited wherever they are shown
// (kCompoundSurnamesCredit).

#include <span>
#include <string_view>

namespace analysis {

inline constexpr std::string_view kCompoundSurnamesCredit = "教育部《臺灣台語常用詞辭典》";

// A two-character surname of the table (data/compound-surnames.tsv).
struct CompoundSurname {
    char32_t first, second;
    std::string_view zhuyin;  // its reading as a surname, two syllables with tones, a space between: "ㄡ ㄧㄤˊ"
    std::string_view source;  // where the table has it from, as the table says
};
// The table's surname of these two characters, or null.
const CompoundSurname *CompoundSurnameOf(char32_t first, char32_t second);
// Every row, in the table's order.
std::span<const CompoundSurname> CompoundSurnames();

}  // namespace analysis
