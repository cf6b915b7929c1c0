// The analysis, name by name, over a fixed seeded set of names from the
// frequently-used block, each figure beside the floor it is read against.

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <unicode/ucnv.h>
#include <opencc/SimpleConverter.hpp>

#include "Candidates.h"
#include "CharTw.h"
#include "Classics.h"
#include "Cp950.h"
#include "DetailedExplanation.h"
#include "Grids.h"
#include "Luck.h"
#include "InputText.h"
#include "SimpleExplanation.h"
#include "Strokes.h"

namespace {

using analysis::Big5Code;

// Codes of the frequently-used block A440–C67E whose trail bytes Big5 uses.
std::vector<Big5Code> FrequentCodes() {
    std::vector<Big5Code> codes;
    for (unsigned code = 0xA440; code <= 0xC67E; ++code) {
        const unsigned trail = code & 0xFF;
        if ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE)) codes.push_back(code);
    }
    return codes;
}

// A power of two, so that stepping through the names costs next to nothing.
constexpr std::size_t kNames = 4096;

struct Name {
    std::array<std::string, 3> big5;
    std::u16string utf16;
};

const std::vector<Name> &Names() {
    static const std::vector<Name> names = [] {
        const std::vector<Big5Code> codes = FrequentCodes();
        std::mt19937 random(20261216);
        std::uniform_int_distribution<std::size_t> pick(0, codes.size() - 1);
        std::vector<Name> made(kNames);
        for (Name &name : made) {
            for (std::string &character : name.big5) {
                const Big5Code code = codes[pick(random)];
                character = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            }
            name.utf16 = analysis::Utf16FromCp950(name.big5[0] + name.big5[1] + name.big5[2]);
        }
        return made;
    }();
    return names;
}

// The names' analyses, and their 總格 numbers (up to about 100).
const std::vector<analysis::NameAnalysis> &Analyses() {
    static const std::vector<analysis::NameAnalysis> analyses = [] {
        std::vector<analysis::NameAnalysis> made;
        for (const Name &name : Names()) made.push_back(analysis::AnalyseName(name.big5[0], name.big5[1], name.big5[2]));
        return made;
    }();
    return analyses;
}

const std::vector<std::int32_t> &Totals() {
    static const std::vector<std::int32_t> totals = [] {
        std::vector<std::int32_t> made;
        for (const analysis::NameAnalysis &name : Analyses()) made.push_back(name.Grids[analysis::Index(analysis::GridKind::Total)]);
        return made;
    }();
    return totals;
}

// Times one call of measure on each item in turn, for as long as the benchmark runs.
template <typename Item, typename Measure>
void OnEach(benchmark::State &state, const std::vector<Item> &items, Measure measure) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(measure(items[i++ % kNames]));
}

// The code of a name's surname character.
Big5Code SurnameCode(const Name &name) {
    const std::string &text = name.big5[0];
    return static_cast<Big5Code>(static_cast<unsigned char>(text[0]) * 256u +
                                 static_cast<unsigned char>(text[1]));
}

// Floor: what any lookup must do at least, one read of a 64 K byte table.
void TableRead(benchmark::State &state) {
    std::array<std::uint8_t, 0x10000> table{};
    for (const analysis::StrokeRun &run : analysis::StrokeRuns()) {
        for (unsigned code = run.first; code <= run.last; ++code)
            table[code] = static_cast<std::uint8_t>(run.strokes);
    }
    OnEach(state, Names(), [&table](const Name &name) { return table[SurnameCode(name)]; });
}
BENCHMARK(TableRead);

void GetStrokeCount(benchmark::State &state) {
    OnEach(state, Names(), [](const Name &name) { return analysis::GetStrokeCount(name.big5[0]); });
}
BENCHMARK(GetStrokeCount);

// The same character counted by 康熙, from its Unicode code point.
void KangXiStrokes(benchmark::State &state) {
    OnEach(state, Names(), [](const Name &name) { return analysis::KangXiStrokes(name.utf16[0]); });
}
BENCHMARK(KangXiStrokes);

// What a naive implementation does: try each run in turn.
void LinearSearchOfRuns(benchmark::State &state) {
    OnEach(state, Names(), [](const Name &name) {
        const Big5Code code = SurnameCode(name);
        for (const analysis::StrokeRun &run : analysis::StrokeRuns()) {
            if (code >= run.first && code <= run.last) return run.strokes;
        }
        return 0;
    });
}
BENCHMARK(LinearSearchOfRuns);

// The luck of a grid number against a read of a table of 82 grades: each
// name's 總格, the grid that reaches past 81 first.
void GradeTableRead(benchmark::State &state) {
    std::array<std::uint8_t, 82> grades{};
    for (std::int32_t number = 1; number <= 81; ++number)
        grades[static_cast<std::size_t>(number)] = static_cast<std::uint8_t>(*analysis::GradeOfNumber(number));
    OnEach(state, Totals(), [&grades](std::int32_t total) { return grades[static_cast<std::size_t>(total % 82)]; });
}
BENCHMARK(GradeTableRead);

void GradeOfNumber(benchmark::State &state) {
    OnEach(state, Totals(), [](std::int32_t total) { return analysis::GradeOfNumber(total); });
}
BENCHMARK(GradeOfNumber);

void SanCaiOf(benchmark::State &state) {
    OnEach(state, Analyses(), [](const analysis::NameAnalysis &name) { return analysis::SanCaiOf(name).grade; });
}
BENCHMARK(SanCaiOf);

void AnalyseName(benchmark::State &state) {
    OnEach(state, Names(),
           [](const Name &name) { return analysis::AnalyseName(name.big5[0], name.big5[1], name.big5[2]); });
}
BENCHMARK(AnalyseName);

// Floor of the explanations: what returning their texts costs at least, a copy
// of as many texts of the same lengths.
template <auto Texts>
void CopyOfTexts(benchmark::State &state) {
    const std::vector<std::string> texts = Texts(analysis::ComputeGrids(4, 3, 8));
    for (auto _ : state) benchmark::DoNotOptimize(std::vector<std::string>(texts));
}
BENCHMARK(CopyOfTexts<analysis::SimpleExplanationTexts>)->Name("CopyOfFiveTexts");
BENCHMARK(CopyOfTexts<analysis::DetailedExplanationTexts>)->Name("CopyOfThreeTexts");

template <auto Texts>
void ExplanationTexts(benchmark::State &state) {
    std::vector<analysis::NameAnalysis> analyses;
    for (const Name &name : Names())
        analyses.push_back(analysis::AnalyseName(name.big5[0], name.big5[1], name.big5[2]));
    OnEach(state, analyses, Texts);
}
BENCHMARK(ExplanationTexts<analysis::SimpleExplanationTexts>)->Name("SimpleExplanationTexts");
BENCHMARK(ExplanationTexts<analysis::DetailedExplanationTexts>)->Name("DetailedExplanationTexts");

// The names as whole Big5 texts.
const std::vector<std::string> &Big5Names() {
    static const std::vector<std::string> big5 = [] {
        std::vector<std::string> joined;
        for (const Name &name : Names()) joined.push_back(name.big5[0] + name.big5[1] + name.big5[2]);
        return joined;
    }();
    return big5;
}

UConverter *OpenCp950() {
    UErrorCode status = U_ZERO_ERROR;
    return ucnv_open("windows-950", &status);
}

// One name into code page 950 through ICU alone.
int32_t IcuFromUChars(UConverter *converter, const std::u16string &text) {
    char bytes[16];
    UErrorCode status = U_ZERO_ERROR;
    return ucnv_fromUChars(converter, bytes, sizeof bytes, reinterpret_cast<const UChar *>(text.data()),
                           static_cast<int32_t>(text.size()), &status);
}

// Floor of the conversions: ICU itself, with a converter kept open.
void IcuFromUChars(benchmark::State &state) {
    UConverter *converter = OpenCp950();
    OnEach(state, Names(), [converter](const Name &name) { return IcuFromUChars(converter, name.utf16); });
    ucnv_close(converter);
}
BENCHMARK(IcuFromUChars);

void IcuToUChars(benchmark::State &state) {
    UConverter *converter = OpenCp950();
    OnEach(state, Big5Names(), [converter](const std::string &text) {
        UChar units[16];
        UErrorCode status = U_ZERO_ERROR;
        return ucnv_toUChars(converter, units, 16, text.data(), static_cast<int32_t>(text.size()), &status);
    });
    ucnv_close(converter);
}
BENCHMARK(IcuToUChars);

// How the conversion was made before: a converter opened for every call.
void IcuOpenedEachCall(benchmark::State &state) {
    OnEach(state, Names(), [](const Name &name) {
        UConverter *converter = OpenCp950();
        const int32_t length = IcuFromUChars(converter, name.utf16);
        ucnv_close(converter);
        return length;
    });
}
BENCHMARK(IcuOpenedEachCall);

void Cp950FromUtf16(benchmark::State &state) {
    OnEach(state, Names(), [](const Name &name) { return analysis::Cp950FromUtf16(name.utf16); });
}
BENCHMARK(Cp950FromUtf16);

void Utf16FromCp950(benchmark::State &state) {
    OnEach(state, Big5Names(), [](const std::string &text) { return analysis::Utf16FromCp950(text); });
}
BENCHMARK(Utf16FromCp950);

// A Big5 name through the replacement: the plain conversion does it all.
void Cp950FromInputOfBig5(benchmark::State &state) {
    OnEach(state, Names(), [](const Name &name) { return analysis::Cp950FromInput(name.utf16); });
}
BENCHMARK(Cp950FromInputOfBig5);

// Floor of the first call: OpenCC reading its s2tw tables, and nothing else.
void OpenCcOpen(benchmark::State &state) {
    for ([[maybe_unused]] auto _ : state) {
        opencc::SimpleConverter converter("s2tw.json");
        benchmark::DoNotOptimize(converter.Convert("陈"));
    }
}
BENCHMARK(OpenCcOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// A simplified name, the first time: the tables are read.
void Cp950FromInputFirstCall(benchmark::State &state) {
    for ([[maybe_unused]] auto _ : state) {
        analysis::TraditionalForms forms;
        benchmark::DoNotOptimize(analysis::Cp950FromInput(u"陈张刘", forms));
    }
}
BENCHMARK(Cp950FromInputFirstCall)->Unit(benchmark::kMillisecond)->Iterations(5);

// And every later time.
void Cp950FromInputLaterCalls(benchmark::State &state) {
    analysis::TraditionalForms forms;
    analysis::Cp950FromInput(u"陈张刘", forms);
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(analysis::Cp950FromInput(u"陈张刘", forms));
}
BENCHMARK(Cp950FromInputLaterCalls);

}  // namespace


// 出處: a pair looked up in the index of the classics, against a probe of a
// hash table of the same pairs, half of them there and half not.
namespace {

struct Pairs {
    std::vector<std::pair<char32_t, char32_t>> looked;
    std::unordered_map<std::uint64_t, std::uint32_t> hashed;
};

const Pairs &ClassicPairs() {
    static const Pairs pairs = [] {
        const analysis::Classics &classics = analysis::Classics::Shared();
        Pairs made;
        const std::vector<Big5Code> codes = FrequentCodes();
        std::mt19937 random(20261217);
        std::uniform_int_distribution<std::size_t> pick(0, codes.size() - 1);
        const auto character = [&] {
            const Big5Code code = codes[pick(random)];
            return static_cast<char32_t>(analysis::Utf16FromCp950(std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}).front());
        };
        // Every pair of the frequently used block's characters as the index holds it.
        for (const Big5Code code : codes) {
            const char32_t first = analysis::Utf16FromCp950(std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}).front();
            for (const char32_t second : classics.SecondsAfter(first))
                made.hashed.emplace(std::uint64_t{first} << 32 | second, static_cast<std::uint32_t>(classics.LinesOf(first, second).size()));
        }
        while (made.looked.size() < kNames) {
            const char32_t first = character();
            const std::vector<char32_t> seconds = classics.SecondsAfter(first);
            if (made.looked.size() % 2 == 1)
                made.looked.emplace_back(first, character());
            else if (!seconds.empty())
                made.looked.emplace_back(first, seconds[pick(random) % seconds.size()]);
        }
        return made;
    }();
    return pairs;
}

void ClassicsLookup(benchmark::State &state) {
    const analysis::Classics &classics = analysis::Classics::Shared();
    const Pairs &pairs = ClassicPairs();
    std::size_t at = 0;
    for ([[maybe_unused]] auto _ : state) {
        const auto &[first, second] = pairs.looked[at++ & (kNames - 1)];
        benchmark::DoNotOptimize(classics.LinesOf(first, second).size());
    }
}
BENCHMARK(ClassicsLookup);

void HashProbe(benchmark::State &state) {
    const Pairs &pairs = ClassicPairs();
    std::size_t at = 0;
    for ([[maybe_unused]] auto _ : state) {
        const auto &[first, second] = pairs.looked[at++ & (kNames - 1)];
        const auto found = pairs.hashed.find(std::uint64_t{first} << 32 | second);
        benchmark::DoNotOptimize(found == pairs.hashed.end() ? 0u : found->second);
    }
}
BENCHMARK(HashProbe);

// A search of both pools of name characters for a boy, against the same
// search for either sex: 性別 takes out characters, then the pairs of a
// girl's common name (秀英), at little more than the search it narrows.
void PoolSearch(benchmark::State &state, analysis::SexWanted sex) {
    analysis::CandidateQuery query;
    query.surname = U'王';
    query.first = query.second = analysis::NameCharacterPool(query.standard);
    query.firstPooled = query.secondPooled = true;
    query.sex = sex;
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(analysis::Candidates(query).Size());
}
BENCHMARK_CAPTURE(PoolSearch, PoolSearchOfABoy, analysis::SexWanted::Male)->Name("PoolSearchOfABoy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PoolSearch, PoolSearchOfEitherSex, analysis::SexWanted::Any)
    ->Name("PoolSearchOfEitherSex")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
