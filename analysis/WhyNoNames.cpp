#include "WhyNoNames.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <utility>

namespace analysis {
namespace {

using Kind = NoNamesReason::Kind;

// The distinct counts among the characters, kept to those wanted; an empty wanted list lets all
// through. As a set it keeps the pairs below few: 20 counts in each position make 400 pairs,
// however many characters share them.
std::set<int> CountsOf(const std::vector<char32_t> &characters, StrokeStandard standard, const std::vector<int> &wanted) {
    std::set<int> counts;
    for (const char32_t character : characters) {
        const int count = CountStrokes(character, standard).strokes;
        if (wanted.empty() || std::find(wanted.begin(), wanted.end(), count) != wanted.end()) counts.insert(count);
    }
    return counts;
}

NoNamesReason Because(Kind kind) {
    NoNamesReason reason;
    reason.kind = kind;
    return reason;
}

bool Finds(const CandidateQuery &query) { return Candidates(query).Size() > 0; }

// A position that the lists leave no character at, or none of the counts
// wanted; else each position's counts. A single given name has no second
// position, its counts the one 0 that stands for none.
std::optional<NoNamesReason> EmptyPosition(const CandidateQuery &query, std::set<int> (&counts)[2]) {
    NoNamesReason reason;
    const std::vector<int> *wanted[] = {&query.filter.firstStrokes, &query.filter.secondStrokes};
    reason.line = query.fromLine != nullptr;
    counts[1] = {0};
    for (int at = 0; at < (query.single ? 1 : 2); ++at) {
        const ListedPosition position = ListPosition(query, ListedCharacters(query, at + 1), query.Pooled(at + 1));
        reason.position = at + 1;
        if (position.emptiedBy) {
            reason.kind = Kind::EmptyPosition;
            reason.emptied = *position.emptiedBy;
            return reason;
        }
        counts[at] = CountsOf(position.characters, query.standard, *wanted[at]);
        if (counts[at].empty()) {
            reason.kind = Kind::NoStrokes;
            return reason;
        }
    }
    return std::nullopt;
}

// A choice of the lists' (性別 first), taken back alone, lets some name
// through: what it takes out, characters or pairs, was all that made one.
std::optional<NoNamesReason> TakenOut(const CandidateQuery &query) {
    const std::pair<ListStage, std::function<bool(CandidateQuery &)>> kChoices[] = {
        {ListStage::Sex, [](CandidateQuery &q) { return std::exchange(q.sex, SexWanted::Any) != SexWanted::Any; }},
        {ListStage::Excluded, [](CandidateQuery &q) { return !std::exchange(q.excluded, {}).empty(); }},
        {ListStage::Unfit, [](CandidateQuery &q) { return std::exchange(q.noUnfit, false); }},
        {ListStage::Sounds, [](CandidateQuery &q) { return !std::exchange(q.excludedSounds, {}).empty(); }},
    };
    for (const auto &[stage, takeBack] : kChoices) {
        CandidateQuery other = query;
        if (takeBack(other) && Finds(other)) {
            NoNamesReason taken = Because(Kind::TakenOut);
            taken.emptied = stage;
            return taken;
        }
    }
    return std::nullopt;
}

// The analyses of the names of these counts that pass the filter, each
// counted as its shape counts it: the surname's counts, one or two, and a
// second given count of 0 for a single given name.
std::vector<NameAnalysis> Passing(const NameFilter &filter, const std::vector<std::int32_t> &surname,
                                  const std::set<int> (&counts)[2]) {
    std::vector<NameAnalysis> analyses;
    for (const int a : counts[0]) {
        for (const int b : counts[1]) {
            const std::int32_t given[] = {a, b};
            const NameAnalysis analysis = ComputeShapedGrids(surname, std::span(given, b ? 2 : 1)).grids;
            if (filter.Passes(analysis)) analyses.push_back(analysis);
        }
    }
    return analyses;
}

// No name of these counts passes the filters of the grids, which follow from
// the counts: the filter that, taken back alone, lets some pass.
NoNamesReason OfTheGrids(const CandidateQuery &query, const std::vector<std::int32_t> &surname, const std::set<int> (&counts)[2]) {
    const auto passing = [&](const NameFilter &filter) { return Passing(filter, surname, counts); };
    NoNamesReason reason;
    for (std::size_t grid = 0; grid < kGridCount; ++grid) {
        reason.grid = static_cast<GridKind>(grid);
        NameFilter without = query.filter;
        without.elements[grid].reset();
        if (query.filter.elements[grid] && !passing(without).empty()) {
            reason.kind = Kind::Element;
            return reason;
        }
        without = query.filter;
        without.lucky[grid] = false;
        if (query.filter.lucky[grid] && !passing(without).empty()) {
            reason.kind = Kind::Lucky;
            return reason;
        }
    }
    NameFilter without = query.filter;
    without.sanCai = SanCaiWanted::Any;
    if (const std::vector<NameAnalysis> left = passing(without); query.filter.sanCai != SanCaiWanted::Any && !left.empty()) {
        reason.kind = Kind::SanCai;
        const SanCai first = SanCaiOf(left.front());
        if (std::all_of(left.begin(), left.end(), [&](const NameAnalysis &analysis) {
                return SanCaiOf(analysis).elements == first.elements;
            }))
            reason.only = first;
        return reason;
    }
    // No filter of the grids alone: the characters that a choice took out had the counts.
    return TakenOut(query).value_or(reason);
}

// The grids leave names: how they sound, or a choice of the lists', leaves none.
NoNamesReason OfTheNames(const CandidateQuery &query) {
    CandidateQuery other = query;
    other.tones = ToneRule::Any;
    if (query.tones != ToneRule::Any && Finds(other)) return Because(Kind::Tones);
    other = query;
    other.noUnfortunateWords = false;
    if (query.noUnfortunateWords && Finds(other)) return Because(Kind::Puns);
    other = query;
    other.notPopular = false;
    if (query.notPopular && Finds(other)) return Because(Kind::Popular);
    other = query;
    other.withSource = false;
    if (query.withSource && Finds(other)) return Because(Kind::Source);
    if (const std::optional<NoNamesReason> taken = TakenOut(query)) return *taken;
    if (query.fromLine) return Because(Kind::Line);
    return {};
}

}  // namespace

NoNamesReason WhyNoNames(const CandidateQuery &query) {
    std::vector<std::int32_t> surname;
    for (const char32_t character : {query.surname, query.surname2}) {
        if (character) surname.push_back(CountStrokes(character, query.standard).strokes);
    }
    if (!query.surname || std::count(surname.begin(), surname.end(), 0) > 0) return Because(Kind::NoSurname);
    std::set<int> counts[2];
    if (const std::optional<NoNamesReason> empty = EmptyPosition(query, counts)) return *empty;
    if (Passing(query.filter, surname, counts).empty()) return OfTheGrids(query, surname, counts);
    return OfTheNames(query);
}

}  // namespace analysis
