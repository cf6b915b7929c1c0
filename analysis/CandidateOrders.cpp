// The orders that take more than a value a row: 推薦's rows that say one
// syllable twice and its first page, and the names with a source first.

#include <algorithm>
#include <numeric>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "Candidates.h"
#include "NameCharacters.h"

namespace analysis {

// 推薦's rows of a first whose second says the first's syllable again, in
// any tone: 承城 ㄔㄥˊ ㄔㄥˊ, and 浩豪 ㄏㄠˋ ㄏㄠˊ, which a parent hears as a
// stammer. They are odd, as a misplaced character is: of a first's seconds,
// those of its own syllable, few, leave its group's runs for the odd value
// beside theirs (oddStep further on), each first's in moved, in list order.
Candidates::Ranked Candidates::ApartBySyllable(CandidateOrder &order, const Runs &runs,
                                               const std::vector<std::uint32_t> &groupOf, const ValueOfPair &value,
                                               int values, int oddStep) const {
    std::vector<std::vector<std::uint32_t>> &byValue_ = order.byValue_;
    std::unordered_map<int, std::vector<std::uint32_t>> secondsOfSound;  // by syllable
    const auto soundOf = [&](char32_t character) { return SoundOf(character).second; };
    for (std::uint32_t i = 0; i < second_.size(); ++i) {
        if (const int sound = soundOf(second_[i])) secondsOfSound[sound].push_back(i);
    }
    std::vector<std::uint32_t> moved;
    std::vector<int> movedValues;
    std::vector<std::size_t> movedEnds(first_.size());
    for (std::uint32_t f = 0; f < first_.size(); ++f) {
        const auto same = secondsOfSound.find(soundOf(first_[f]));
        if (same != secondsOfSound.end()) {
            const std::vector<std::uint32_t> &passing = Passing(f);
            for (const std::uint32_t s : same->second) {
                const int was = value(groupOf[f], s);
                if (was / oddStep % 2 || !std::binary_search(passing.begin(), passing.end(), s)) continue;
                moved.push_back(s);
                movedValues.push_back(was + oddStep);
            }
        }
        movedEnds[f] = moved.size();
    }
    byValue_.push_back(std::move(moved));
    const std::vector<std::uint32_t> &movedSeconds = byValue_.back();

    // Each first's runs of seconds by value, its moved seconds taken out of
    // them and put among its seconds of their own value, in list order.
    struct Entry {
        int value;
        Segment segment;
        bool operator<(const Entry &other) const {
            return value != other.value ? value < other.value : *segment.seconds < *other.segment.seconds;
        }
    };
    std::vector<Entry> entries, own;
    std::size_t runCount = 3 * movedSeconds.size();  // a moved second adds at most three entries
    for (std::uint32_t f = 0; f < first_.size(); ++f) runCount += runs[groupOf[f]].size();
    entries.reserve(runCount);
    for (std::uint32_t f = 0; f < first_.size(); ++f) {
        const std::uint32_t g = groupOf[f];
        const std::size_t from = f ? movedEnds[f - 1] : 0, to = movedEnds[f];
        own.clear();
        const std::vector<std::pair<int, std::uint32_t>> &run = runs[g];
        std::size_t runsOwn = 0;  // of f's moved seconds, those put in a run of their value
        for (std::size_t r = 0; r < run.size(); ++r) {
            const int v = run[r].first;
            const std::uint32_t *at = byValue_[g].data() + run[r].second;
            const std::uint32_t *const end =
                byValue_[g].data() + (r + 1 < run.size() ? run[r + 1].second : byValue_[g].size());
            // The run split where a moved second leaves it or comes in.
            for (std::size_t m = from; m < to; ++m) {
                const bool leaves = movedValues[m] - oddStep == v, comes = movedValues[m] == v;
                if (!leaves && !comes) continue;
                const std::uint32_t *const out = std::lower_bound(at, end, movedSeconds[m]);
                if (out > at) own.push_back({v, {f, at, static_cast<std::uint32_t>(out - at)}});
                at = leaves ? out + 1 : out;
                if (comes) {
                    own.push_back({v, {f, &movedSeconds[m], 1}});
                    ++runsOwn;
                }
            }
            if (end > at) own.push_back({v, {f, at, static_cast<std::uint32_t>(end - at)}});
        }
        if (runsOwn < to - from) {  // the others, of values its group has no run of
            for (std::size_t m = from; m < to; ++m) {
                const auto has = [&](const std::pair<int, std::uint32_t> &one) { return one.first == movedValues[m]; };
                if (std::none_of(run.begin(), run.end(), has)) own.push_back({movedValues[m], {f, &movedSeconds[m], 1}});
            }
        }
        if (to > from) std::sort(own.begin(), own.end());
        entries.insert(entries.end(), own.begin(), own.end());
    }
    // Value by value, the firsts in list order.
    std::vector<std::size_t> at(static_cast<std::size_t>(values) + 1);
    for (const Entry &entry : entries) ++at[static_cast<std::size_t>(entry.value) + 1];
    for (std::size_t key = 0; key < static_cast<std::size_t>(values); ++key) at[key + 1] += at[key];
    std::vector<Segment> segments(entries.size());
    std::vector<int> keys(entries.size());
    for (const Entry &entry : entries) {
        const std::size_t place = at[static_cast<std::size_t>(entry.value)]++;
        segments[place] = entry.segment;
        keys[place] = entry.value;
    }
    return {std::move(segments), std::move(keys)};
}

namespace {

// A first character of names ranked alike, as the first page takes them:
// its segments [begin, end) of these, its index, how many seconds it has
// among them and has left, how name-like it is, and the seconds it took.
struct First {
    std::size_t begin, end;
    std::uint32_t index, size, left;
    int likeness;
    std::vector<std::uint32_t> took;
};

template <typename Segment>  // CandidateOrder's, which only Candidates may name
std::vector<First> FirstsOf(const std::vector<Segment> &segments, std::size_t at, std::size_t end,
                            const std::vector<char32_t> &characters) {
    std::vector<First> firsts;
    for (std::size_t i = at; i < end;) {
        First first{i, i, segments[i].first, 0, 0, NameLikeness(characters[segments[i].first]), {}};
        for (; first.end < end && segments[first.end].first == segments[i].first; ++first.end)
            first.size += segments[first.end].size;
        first.left = first.size;
        firsts.push_back(first);
        i = first.end;
    }
    return firsts;
}

// A first's seconds that it did not take, in list order, as segments.
template <typename Segment>
void AppendNotTaken(const std::vector<Segment> &segments, First &first, std::vector<Segment> &rest) {
    std::sort(first.took.begin(), first.took.end());
    for (std::size_t i = first.begin; i < first.end; ++i) {
        const Segment &segment = segments[i];
        const std::uint32_t *from = segment.seconds, *const end = segment.seconds + segment.size;
        for (auto took = std::lower_bound(first.took.begin(), first.took.end(), *from);
             took != first.took.end() && *took <= *(end - 1); ++took) {
            const std::uint32_t *const out = std::lower_bound(from, end, *took);
            if (out > from) rest.push_back({segment.first, from, static_cast<std::uint32_t>(out - from)});
            from = out + 1;
        }
        if (end > from) rest.push_back({segment.first, from, static_cast<std::uint32_t>(end - from)});
    }
}

}  // namespace

// How the first page varies. Names ranked alike (of one value) are taken in
// rounds: round r = 0, 1, 2 ... gives each of their first characters that
// has seconds left one of its seconds. A round takes those firsts by how
// often the page has shown each so far (fewest first), then the more
// name-like (NameLikeness), then in list order. A first whose k seconds
// among them are s[0] .. s[k-1] in list order takes, of those it has not
// taken yet, the one this round has given least often (to any first), then
// the one the page has shown least often, then the more name-like, and of
// those the first met going round s from s[r mod k]: s[r mod k], s[r mod k
// + 1] ... s[k-1], s[0] ... A first whose second would so be shown a
// fourth time (kShownEnough) sits the round out, unless no first of these
// names can take one in the round without sitting out: then each takes the
// one it would. So no second repeats within a round while the first has
// one left that the round has not given, a character shown by a
// better-ranked name waits its turn, a page of firsts that each have one
// second does not show it on every row while others remain, and firsts of
// the same seconds take them each one further on: 林 with 勝 富 … and 仁
// 天 文 gives 林勝仁 林富天 … in the first round, 林勝天 林富文 … in the
// next. Only the first
// kVariedRows rows are so taken, so that the order costs no memory a row:
// the rest keep list order, and of the names ranked alike where those rows
// end, those not yet taken follow in list order.
std::vector<Candidates::Segment> Candidates::Varied(CandidateOrder &order, const Ranked &ranked) const {
    const std::vector<Segment> &segments = ranked.segments;
    const std::vector<int> &keys = ranked.values;
    constexpr std::uint32_t kShownEnough = 3;
    std::vector<std::uint32_t> shown, shownFirsts;  // the rows taken: their seconds, and firsts
    std::vector<std::uint32_t> given(second_.size()), secondShown(second_.size()), firstShown(first_.size());
    std::vector<std::uint8_t> secondLikeness(second_.size());
    for (std::size_t s = 0; s < second_.size(); ++s) secondLikeness[s] = static_cast<std::uint8_t>(NameLikeness(second_[s]));
    std::unordered_set<std::uint64_t> taken;  // a first's index << 32 | a second's
    const auto pair = [](std::uint32_t f, std::uint32_t s) { return std::uint64_t{f} << 32 | s; };
    std::vector<Segment> rest;
    std::size_t at = 0;
    while (at < segments.size() && shown.size() < kVariedRows) {
        std::size_t end = at;
        while (end < segments.size() && keys[end] == keys[at]) ++end;
        std::vector<First> firsts = FirstsOf(segments, at, end, first_);
        std::size_t rows = 0;
        for (const First &first : firsts) rows += first.size;
        const std::size_t wanted = shown.size() + std::min(rows, kVariedRows - shown.size());
        std::vector<std::uint32_t> touched, turn(firsts.size());
        for (std::uint32_t round = 0; shown.size() < wanted; ++round) {
            std::iota(turn.begin(), turn.end(), 0);
            std::stable_sort(turn.begin(), turn.end(), [&](std::uint32_t x, std::uint32_t y) {
                const First &a = firsts[x], &b = firsts[y];
                return std::tie(firstShown[a.index], a.likeness) < std::tie(firstShown[b.index], b.likeness);
            });
            // A first takes its second, unless that would show it a fourth
            // time (it may wait): then it waits for a round in which no
            // first can take one without so waiting.
            const auto take = [&](First &first, bool mayWait) {
                const std::uint32_t f = first.index;
                std::size_t piece = first.begin;
                std::uint32_t offset = round % first.size, best = 0;
                std::tuple<std::uint32_t, std::uint32_t, std::uint8_t> fewest{UINT32_MAX, 0, 0}, none{0, 0, 0};
                while (offset >= segments[piece].size) offset -= segments[piece++].size;
                for (std::uint32_t step = 0; step < first.size && fewest != none; ++step) {
                    const std::uint32_t second = segments[piece].seconds[offset];
                    const auto rank = std::tuple(given[second], secondShown[second], secondLikeness[second]);
                    if (rank < fewest && !taken.count(pair(f, second))) {
                        best = second;
                        fewest = rank;
                    }
                    if (++offset == segments[piece].size) {
                        offset = 0;
                        if (++piece == first.end) piece = first.begin;
                    }
                }
                if (mayWait && secondShown[best] >= kShownEnough) return false;
                taken.insert(pair(f, best));
                first.took.push_back(best);
                touched.push_back(best);
                ++given[best];
                ++secondShown[best];
                ++firstShown[f];
                --first.left;
                shown.push_back(best);
                shownFirsts.push_back(f);
                return true;
            };
            bool took = false;
            for (const std::uint32_t next : turn) {
                if (firsts[next].left && shown.size() < wanted) took = take(firsts[next], true) || took;
            }
            for (const std::uint32_t next : turn) {
                if (!took && firsts[next].left && shown.size() < wanted) take(firsts[next], false);
            }
            for (const std::uint32_t second : touched) given[second] = 0;
            touched.clear();
        }
        // Where the rows end within these, the rest of them in list order.
        if (shown.size() == kVariedRows) {
            for (First &first : firsts) AppendNotTaken(segments, first, rest);
        }
        at = end;
    }
    rest.insert(rest.end(), segments.begin() + static_cast<std::ptrdiff_t>(at), segments.end());
    // The rows taken, a run of one first's at a time.
    order.byValue_.push_back(std::move(shown));
    const std::vector<std::uint32_t> &rows = order.byValue_.back();
    std::vector<Segment> varied;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!varied.empty() && varied.back().first == shownFirsts[i]) ++varied.back().size;
        else varied.push_back({shownFirsts[i], &rows[i], 1});
    }
    varied.insert(varied.end(), rest.begin(), rest.end());
    return varied;
}

std::vector<Candidates::Segment> Candidates::BySource(CandidateOrder &order) const {
    // The names with a source, each first's few in list order, then the rest:
    // the runs of each first's list between those, pointing into the list.
    const Classics &classics = Classics::Shared();
    std::vector<std::vector<std::uint32_t>> &byValue_ = order.byValue_;
    byValue_.assign(first_.size(), {});
    std::vector<Segment> with, without;
    for (std::uint32_t f = 0; f < first_.size(); ++f) {
        const std::vector<std::uint32_t> &seconds = Passing(f);
        std::vector<std::uint32_t> &sourced = byValue_[f];
        std::size_t run = 0;
        for (std::size_t at = 0; at < seconds.size(); ++at) {
            // A single given character's only source is the line it is taken from.
            if (single_ ? !fromLine_ : !classics.Has(first_[f], second_[seconds[at]])) continue;
            sourced.push_back(seconds[at]);
            if (at > run) without.push_back({f, seconds.data() + run, static_cast<std::uint32_t>(at - run)});
            run = at + 1;
        }
        if (seconds.size() > run) without.push_back({f, seconds.data() + run, static_cast<std::uint32_t>(seconds.size() - run)});
        if (!sourced.empty()) with.push_back({f, sourced.data(), static_cast<std::uint32_t>(sourced.size())});
    }
    with.insert(with.end(), without.begin(), without.end());
    return with;
}

}  // namespace analysis
