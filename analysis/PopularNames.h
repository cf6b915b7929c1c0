#pragma once
// 菜市場名: the given names that most people of Taiwan bear, the ten most
// common of each sex for each decade of birth and of all years, with how many
// bear each. Only these are known: a name not among them is not said to be
// rare. This project's own data (data/popular-names.tsv), made into a table
// of the program when it is built; its figures are the Ministry of the
// Interior's, to be credited wherever they are shown (kPopularNamesCredit).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "NameCharacters.h"

namespace analysis {

inline constexpr std::string_view kPopularNamesCredit = "內政部戶政司《全國姓名統計分析》112年版";

// One line of the table: a given name among the most common of a sex and decade.
struct PopularName {
    char32_t first, second;
    std::uint16_t bornFrom, bornTo;  // the decade of birth; 0, 0 for all years
    Lean sex;                        // Male or Female
    std::uint8_t rank;               // 1 for the most common
    std::uint32_t people;            // how many bear it
};

// Every line, by the name's code points, the years of all first, then by decade.
std::span<const PopularName> PopularNames();
// The lines of a given name of two characters, or of one where second is 0
// (傑, 梅, 雪); none where it is not among the most common.
std::span<const PopularName> PopularLinesOf(char32_t first, char32_t second);
inline bool IsPopular(char32_t first, char32_t second) { return !PopularLinesOf(first, second).empty(); }
// Whether some popular given name begins with the character: most do not,
// and a row asks no more of them.
bool BeginsPopularName(char32_t first);
// The sex of a common given name that the lists of one sex alone hold
// (秀英 and 佳穎 girls', 子恩 and 家豪 boys'), whatever its characters lean
// to; of one character where second is 0 (玉 a girl's, 傑 a boy's); none
// for any other name.
std::optional<Lean> CommonNameSex(char32_t first, char32_t second = 0);

// A line as the name's field says it, in UTF-8: "2011–2020 年出生女性第 1 名，2,421 人",
// "不分年代男性第 1 名，14,038 人". The field joins a name's lines with "；".
std::string PopularLineText(const PopularName &line);

}  // namespace analysis
