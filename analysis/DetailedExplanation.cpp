/*
 * Compares the heaven grid's element name in turn with the person, ground and outer names, and
 * lets each result pick one of the three texts in that relation's table row. The order of the rows
 * is therefore the order of the output. The UTF-8 table is converted to Big5 once, on first use,
 * and later calls copy from the converted texts.
 */
#include "DetailedExplanation.h"

#include <algorithm>
#include <array>

#include "Cp950.h"

namespace analysis {
namespace {

// The heaven grid's element name against the other grid's.
struct RelationTexts {
    GridKind other;
    const char *greater;
    const char *less;
    const char *equal;
};

// clang-format off
constexpr RelationTexts kRelations[] = {
    {GridKind::Person,
     "●很聽長輩的話，孝順父母。\r\n"
     "\r\n"
     "●在公司上班，能得到長官、上司之賞識與提拔，昇遷管道暢通。故可稱之為有『上司緣』的人。\r\n",
     "●父母親管教嚴厲。\r\n"
     "\r\n"
     "●在公司上班，所遇到的主管，大多賦予其相當的壓力，『做對是應該，做錯是活該』，昇遷管道滯塞不前。\r\n",
     "●一般而言，此人與父母長輩或長官上司之間，並無太突出的好壞力量表現，但整體上彼此間的關係尚稱良好，溝通管道亦順暢。\r\n"},
    {GridKind::Ground,
     "●子女較聽他的話，較喜歡與他在一起。\r\n"
     "\r\n"
     "●在公司上班，能得到部屬之支持與助力，有利工作上的表現，故可稱之為有『下屬緣』的人。\r\n",
     "●子女對他叛逆心較重。\r\n"
     "\r\n"
     "●在公司上班，部屬常與他有意見不合，甚至陽奉陰違或陷害都有可能發生。\r\n",
     "●一般而言，此人與子女或部屬之間，並無太突出的好壞力量表現，但整體上彼此間的關係尚稱良好，溝通管道亦順暢。\r\n"},
    {GridKind::Outer,
     "●能得到配偶的關心與照顧。\r\n"
     "\r\n"
     "●在外只要有需要，朋友皆會主動幫忙，故較能受到眾人之支持，成就事業。\r\n",
     "●對配偶以『管教』的態度相處，故時有爭吵。\r\n"
     "\r\n"
     "●在外比較不主動關心別人的事務。甚至在與陌生人初識時，內心先設有一道防線，需待他人表示友善後，才逐漸將防線去除。\r\n",
     // The last text of the explanation: no bullet, no final line break.
     "一般而言，此人與配偶或朋友之間，並無太突出的好壞力量表現，但整體上彼此間的關係尚稱良好，溝通管道亦順暢。"},
};
// clang-format on

struct Big5Relation {
    std::string greater, less, equal;
};

const std::array<Big5Relation, std::size(kRelations)> &Big5Relations() {
    // Runs on the first call only; the static lasts until the program ends, so the returned
    // reference stays valid.
    static const auto relations = [] {
        std::array<Big5Relation, std::size(kRelations)> big5;
        for (std::size_t i = 0; i < big5.size(); ++i) {
            big5[i] = {Cp950FromUtf8(kRelations[i].greater), Cp950FromUtf8(kRelations[i].less),
                       Cp950FromUtf8(kRelations[i].equal)};
        }
        return big5;
    }();
    return relations;
}

}  // namespace

// Bytes are compared unsigned because char may be signed: 土 is A4 67 and 木 is A4 EC, and a signed
// EC would be negative and put 木 first.
std::strong_ordering CompareElementNames(std::string_view a, std::string_view b) {
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) <=> static_cast<unsigned char>(y);
    });
}

std::vector<std::string> DetailedExplanationTexts(const NameAnalysis &analysis) {
    const std::string &heaven = analysis.Elements[Index(GridKind::Heaven)];
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < std::size(kRelations); ++i) {
        const Big5Relation &big5 = Big5Relations()[i];
        const auto order = CompareElementNames(heaven, analysis.Elements[Index(kRelations[i].other)]);
        // Heaven 木 against person 土 is greater, so the person row's first text is added; two empty
        // names count as equal.
        texts.push_back(std::is_gt(order) ? big5.greater : std::is_lt(order) ? big5.less : big5.equal);
    }
    return texts;
}

}  // namespace analysis
