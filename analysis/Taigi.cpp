#include "Taigi.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "Cp950.h"
#include "TaigiReadingsTable.h"

namespace analysis {

namespace {

// The first of the entries of these kinds, or of those that fit the gloss
// among them first; null for none.
const TaigiEntry *FirstOf(std::span<const TaigiEntry> entries, std::initializer_list<TaigiKind> kinds,
                          bool fittingFirst = false) {
    const auto ofKinds = [&](const TaigiEntry &entry) { return std::ranges::find(kinds, entry.kind) != kinds.end(); };
    if (fittingFirst)
        for (const TaigiEntry &entry : entries)
            if (entry.fitsGloss && ofKinds(entry)) return &entry;
    const auto found = std::ranges::find_if(entries, ofKinds);
    return found == entries.end() ? nullptr : &*found;
}

// The standard form that a character the dictionary lacks is read by, from
// Unihan's variants and the project's judgements; 0 for none.
char32_t StandardFormOf(char32_t character) {
    const auto *found = std::ranges::lower_bound(taigi_readings::kVariants, character, {},
                                                 &taigi_readings::Variant::character);
    return found == std::end(taigi_readings::kVariants) || found->character != character ? 0 : found->standard;
}

// A character's readings, or those of its standard form where the dictionary lacks it.
struct EntriesFound {
    std::span<const TaigiEntry> entries;
    char32_t standard = 0;
};
EntriesFound EntriesFor(char32_t character) {
    const std::span<const TaigiEntry> own = TaigiEntriesOf(character);
    if (!own.empty()) return {own};
    const char32_t standard = StandardFormOf(character);
    return standard == 0 ? EntriesFound{} : EntriesFound{TaigiEntriesOf(standard), standard};
}

TaigiCharacter Read(char32_t character, const TaigiEntry *entry, bool asNamesAreRead) {
    TaigiCharacter read;
    read.character = character;
    read.entry = entry;
    const EntriesFound found = EntriesFor(character);
    read.entries = found.entries;
    read.standard = found.standard;
    if (entry) {
        read.reading = entry->reading;
        read.asNamesAreRead = asNamesAreRead;
    }
    return read;
}

// A surname's character: its reading as a surname, its 白讀 or its one
// reading; else, not as names are read, its 文讀 or any other.
TaigiCharacter ReadSurname(char32_t character) {
    const std::span<const TaigiEntry> entries = EntriesFor(character).entries;
    if (const TaigiEntry *entry = FirstOf(entries, {TaigiKind::Surname}); entry) return Read(character, entry, true);
    if (const TaigiEntry *entry = FirstOf(entries, {TaigiKind::Colloquial}); entry) return Read(character, entry, true);
    if (const TaigiEntry *entry = FirstOf(entries, {TaigiKind::Unsplit}); entry) return Read(character, entry, true);
    return Read(character, FirstOf(entries, {TaigiKind::Literary, TaigiKind::Substitute, TaigiKind::Second}), false);
}

// A given character: its 文讀 or its one reading, that of its gloss where it
// has several; else, not as names are read, its first 替 or 白 reading, or a
// 又音. A reading as a surname is no given name's.
TaigiCharacter ReadGiven(char32_t character) {
    const std::span<const TaigiEntry> entries = EntriesFor(character).entries;
    if (const TaigiEntry *entry = FirstOf(entries, {TaigiKind::Literary, TaigiKind::Unsplit}, true); entry)
        return Read(character, entry, true);
    if (const TaigiEntry *entry = FirstOf(entries, {TaigiKind::Substitute, TaigiKind::Colloquial}); entry)
        return Read(character, entry, false);
    return Read(character, FirstOf(entries, {TaigiKind::Second}), false);
}

// A syllable with its first letter made a capital, or not.
void AppendSyllable(std::string &text, std::string_view syllable, bool capital) {
    if (syllable.empty()) return;
    std::int32_t at = 0;
    UChar32 first = 0;
    U8_NEXT(syllable.data(), at, static_cast<std::int32_t>(syllable.size()), first);
    if (first < 0) return;
    text += Utf8(static_cast<char32_t>(capital ? u_toupper(first) : u_tolower(first)));
    text += syllable.substr(static_cast<std::size_t>(at));
}

// The same syllable but for the capital of its first letter (Tân and tân).
bool SameButForCapital(std::string_view a, std::string_view b) {
    std::string lowerA;
    std::string lowerB;
    AppendSyllable(lowerA, a, false);
    AppendSyllable(lowerB, b, false);
    return lowerA == lowerB;
}

const taigi_readings::Compound *CompoundOf(char32_t first, char32_t second) {
    const auto key = [](const taigi_readings::Compound &row) { return std::pair(row.first, row.second); };
    const std::pair wanted(first, second);
    const auto *found = std::ranges::lower_bound(taigi_readings::kCompounds, wanted, {}, key);
    return found == std::end(taigi_readings::kCompounds) || key(*found) != wanted ? nullptr : found;
}

}  // namespace

std::string_view Utf8NameOf(TaigiKind kind) {
    switch (kind) {
    case TaigiKind::Literary: return "文讀";
    case TaigiKind::Colloquial: return "白讀";
    case TaigiKind::Unsplit: return "一";
    case TaigiKind::Substitute: return "替代字";
    case TaigiKind::Second: return "又音";
    case TaigiKind::Surname: return "姓";
    }
    return {};
}

std::span<const TaigiEntry> TaigiEntriesOf(char32_t character) {
    const auto *found = std::ranges::lower_bound(taigi_readings::kCharacters, character, {},
                                                 &taigi_readings::Rows::character);
    if (found == std::end(taigi_readings::kCharacters) || found->character != character) return {};
    return std::span(taigi_readings::kEntries).subspan(found->first, found->count);
}

std::vector<const TaigiEntry *> OtherTaigiReadings(const TaigiCharacter &character) {
    std::vector<const TaigiEntry *> others;
    for (const TaigiEntry &entry : character.entries) {
        const auto same = [&](const TaigiEntry *other) { return SameButForCapital(entry.reading, other->reading); };
        if ((character.entry && SameButForCapital(entry.reading, character.reading)) || std::ranges::any_of(others, same))
            continue;
        others.push_back(&entry);
    }
    return others;
}

TaigiCharacter TaigiSurnameCharacterOf(std::u32string_view surname, std::size_t at) {
    if (at >= surname.size() || surname.size() > 2) return {};
    if (const taigi_readings::Compound *compound = surname.size() == 2 ? CompoundOf(surname[0], surname[1]) : nullptr) {
        TaigiCharacter read = Read(surname[at], &taigi_readings::kEntries[compound->entry], true);
        read.reading = at == 0 ? compound->firstSyllable : compound->secondSyllable;
        return read;
    }
    return ReadSurname(surname[at]);
}

TaigiCharacter TaigiGivenCharacterOf(char32_t character) { return ReadGiven(character); }

std::string TaigiSyllableText(const TaigiCharacter &character, bool capital) {
    // A compound surname's syllable is a part of its row's reading, not the whole.
    if (character.entry && character.reading != character.entry->reading) return std::string(character.reading);
    std::string text;
    AppendSyllable(text, character.reading, capital);
    return text;
}

TaigiName TaigiNameOf(std::u32string_view surname, std::u32string_view given) {
    TaigiName name;
    if (surname.empty() || surname.size() > 2 || given.empty() || given.size() > 2) return name;
    std::string text;
    bool complete = true;
    const auto add = [&](const TaigiCharacter &character, bool capital, std::string_view before) {
        text += before;
        AppendSyllable(text, character.reading, capital);
        complete = complete && !character.reading.empty();
        name.characters[name.size++] = character;
    };
    if (const taigi_readings::Compound *compound = surname.size() == 2 ? CompoundOf(surname[0], surname[1]) : nullptr) {
        // Read as the dictionary writes it: the second capitalised too where two families are joined (張簡 Tiunn-Kán).
        const TaigiEntry *entry = &taigi_readings::kEntries[compound->entry];
        TaigiCharacter first = Read(surname[0], entry, true);
        TaigiCharacter second = Read(surname[1], entry, true);
        first.reading = compound->firstSyllable;
        second.reading = compound->secondSyllable;
        name.characters = {first, second};
        name.size = 2;
        text = entry->reading;
        complete = true;
    } else {
        for (std::size_t at = 0; at < surname.size(); ++at) add(ReadSurname(surname[at]), at == 0, at == 0 ? "" : "-");
    }
    for (std::size_t at = 0; at < given.size(); ++at) add(ReadGiven(given[at]), at == 0, at == 0 ? " " : "-");
    if (complete) name.text = std::move(text);
    return name;
}

}  // namespace analysis
