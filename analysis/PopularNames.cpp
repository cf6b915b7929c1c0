/*
 * Looks up given names in fixed tables of popular names and words a line of them for display. The
 * lookups return spans into those tables, so nothing is copied, and an unlisted name gives an
 * empty span. CommonNameSex builds on PopularLinesOf, while BeginsPopularName searches the main
 * table itself.
 */
#include "PopularNames.h"

#include <algorithm>
#include <utility>

#include "PopularNamesTable.h"

namespace analysis {
namespace {

void AppendNumber(std::string &out, unsigned number) {
    const std::string digits = std::to_string(number);
    for (std::size_t at = 0; at < digits.size(); ++at) {
        // A comma goes in wherever a multiple of three digits is left, never in front: 12345 gets
        // one at index 2, giving "12,345".
        if (at > 0 && (digits.size() - at) % 3 == 0) out += ',';
        out += digits[at];
    }
}

}  // namespace

std::span<const PopularName> PopularNames() { return popular_names::kPopularNames; }

std::span<const PopularName> PopularLinesOf(char32_t first, char32_t second) {
    // A zero second character means a one-character name, kept in its own table; its lines must
    // stand together, as the run ends at the first other character.
    if (second == 0) {
        const std::span<const PopularName> singles = popular_names::kOneCharacterNames;
        const auto begin = std::find_if(singles.begin(), singles.end(), [&](const PopularName &line) { return line.first == first; });
        return {begin, std::find_if(begin, singles.end(), [&](const PopularName &line) { return line.first != first; })};
    }
    const std::span<const PopularName> lines = PopularNames();
    const std::pair name(first, second);
    // Needs the table sorted by first, then second character.
    auto begin = std::lower_bound(lines.begin(), lines.end(), name, [](const PopularName &line, const auto &wanted) {
        return std::pair(line.first, line.second) < wanted;
    });
    auto end = begin;
    while (end != lines.end() && end->first == first && end->second == second) ++end;
    return {begin, end};
}

bool BeginsPopularName(char32_t first) {
    const std::span<const PopularName> lines = PopularNames();
    const auto at = std::lower_bound(lines.begin(), lines.end(), first,
                                     [](const PopularName &line, char32_t wanted) { return line.first < wanted; });
    return at != lines.end() && at->first == first;
}

std::optional<Lean> CommonNameSex(char32_t first, char32_t second) {
    const std::span<const PopularName> lines = PopularLinesOf(first, second);
    if (lines.empty()) return std::nullopt;
    const Lean sex = lines.front().sex;
    // Lines that disagree give the same nullopt as an unlisted name.
    if (std::any_of(lines.begin(), lines.end(), [&](const PopularName &line) { return line.sex != sex; })) return std::nullopt;
    return sex;
}

std::string PopularLineText(const PopularName &line) {
    std::string out;
    // A bornFrom of 0 marks a line for all years, and bornTo is then ignored.
    if (line.bornFrom == 0)
        out += "不分年代";
    else
        out.append(std::to_string(line.bornFrom)).append("–").append(std::to_string(line.bornTo)).append(" 年出生");
    out += line.sex == Lean::Male ? "男性第 " : "女性第 ";
    AppendNumber(out, line.rank);
    out += " 名，";
    AppendNumber(out, line.people);
    out += " 人";
    return out;
}

}  // namespace analysis
