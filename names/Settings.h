#pragma once
// What norvessa-names' options set: which names, what they must be, and how
// they are written.

#include <optional>
#include <string>
#include <vector>

#include "Candidates.h"
#include "Characters.h"
#include "Formats.h"
#include "Grids.h"
#include "Romanization.h"
#include "Strokes.h"

namespace names {

// What the names must be: the filters of a query, as the finder asks them
// (its lists are the command's own). Two elements asked of one grid keep no
// name at all.
struct Filters {
    analysis::CandidateQuery query;
    bool contradictory = false;

    // By the counts alone, as every name of the same counts passes or not.
    bool Passes(const analysis::NameAnalysis &analysis) const {
        return !contradictory && query.filter.Passes(analysis);
    }
};

struct Settings {
    std::vector<std::string> names;  // the arguments' names; none: the input's lines
    Filters filters;
    analysis::GridNaming naming = analysis::GridNaming::Window;
    analysis::RomanizationSystem romanization = analysis::RomanizationSystem::Pinyin;  // of the romanization field
    Format format = Format::Tsv;
    bool texts = false;      // with JSON, the explanation texts
    bool countOnly = false;  // how many pass, not the names
    analysis::StrokeStandard standard = analysis::StrokeStandard::Big5;
    std::optional<Characters> characters;  // as the standard analyses them
    std::optional<analysis::CandidateQuery>
        query;  // the names that --surname searches, its filters with its lists
    std::optional<analysis::CandidateColumn> sort;  // the query's order, else its lists'
    std::vector<std::string> notes;  // lines for standard error before the names, each a note
};

}  // namespace names
