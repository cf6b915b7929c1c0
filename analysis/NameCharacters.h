#pragma once
// The characters of given names: those that names given in Taiwan use, each
// with what it means, whether it leans to boys or girls, how often real
// names use it, its era, its place in a name and how a name reads it; and
// those unfit for a name, each with its kind. Both tables are this
// project's own data (data/name-characters.tsv and
// data/unfit-characters.tsv, whose heads say where they come from), made
// into a table of the program when it is built.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace analysis {

// A character's lean in given names.
enum class Lean : std::uint8_t { Any, Male, Female };  // 皆可, 男, 女
// Where a character of the table was found: in the given names of the 2014
// election's candidates (its uses counted there), or judged one that names
// given today use though those names barely do.
enum class NameSource : std::uint8_t { Candidates, Today };
// A character's era in given names: names given today use it, it belongs to
// every era, or mostly to a grandparent's time (勝 發 淑 芬).
enum class NameEra : std::uint8_t { Today, Every, Past };  // 今, 各代, 昔
// Where names put it: first (天 佑), second (恩 廷), or either.
enum class NamePlace : std::uint8_t { First, Second, Either };  // 首, 末, 皆

struct NameCharacter {
    char32_t character;
    int uses;                // among the 39,075 characters of the candidates' given names
    std::string_view gloss;  // in UTF-8: "志向、抱負"
    Lean lean;
    NameSource source;
    bool commonToday;        // in one of the ten most common names of a decade of birth since 1991
    NameEra era;
    NamePlace place;
    // Its reading in a name, that of its gloss, where that is not its
    // everyday one (朝 "ㄓㄠ" as in 朝陽); else empty. In UTF-8, as Reading::Text writes it.
    std::string_view reading;
};

// Why a character is unfit for a name.
enum class UnfitKind : std::uint8_t { Death, Illness, Filth, Lowliness, Crime, Misfortune, Vermin, Other };

struct UnfitCharacter {
    char32_t character;
    UnfitKind kind;
    std::string_view reason;  // in UTF-8: "糞便"
};

// Every row, by code point.
std::span<const NameCharacter> NameCharacters();
std::span<const UnfitCharacter> UnfitCharacters();
// A character's row; null for one not in the table.
const NameCharacter *NameCharacterOf(char32_t character);
const UnfitCharacter *UnfitCharacterOf(char32_t character);

// How name-like a character is, 0 the most, 4 the least: 0 for a character
// of today's common names or one that a hundred of the candidates' names use
// (芯 and 妍 rank with 文 and 雄, though the candidates, born long before,
// barely use them), 1 for twenty uses or one judged common in names given
// today, 2 for five, 3 for any other character of the table, 4 for one not in it.
constexpr int kNameLikenesses = 5;
int NameLikeness(char32_t character);

// As a name shows them, in UTF-8: "皆可", "男", "女"; "死喪", "疾病" ...
std::string_view Utf8NameOf(Lean lean);
std::string_view Utf8NameOf(UnfitKind kind);
// Why a character is unfit, as a tooltip says it: its kind, then its reason in brackets.
std::string Utf8WhyUnfit(const UnfitCharacter &unfit);

// The lean of a name's two given characters together: the one that is not
// 皆可, or both's where they agree; mixed where one leans to boys and the
// other to girls. A character not in the table has no lean of its own, and
// the name takes the other's; unknown where neither is in it.
enum class NameLean : std::uint8_t { Any, Male, Female, Mixed, Unknown };  // Lean's first three, then these
static_assert(static_cast<int>(NameLean::Female) == static_cast<int>(Lean::Female));
NameLean LeanOfGivenName(const NameCharacter *first, const NameCharacter *second);
NameLean LeanOfGivenName(Lean first, Lean second);
// A given name's lean, as its 性別 says it: a common name of one sex that
// sex's (PopularNames.h: 秀英 女, though both its characters are 皆可), any
// other its characters' together.
NameLean LeanOfGivenName(char32_t first, char32_t second);
// "皆可", "男", "女", "男女不一"; "" for unknown.
std::string_view Utf8NameOf(NameLean lean);

}  // namespace analysis
