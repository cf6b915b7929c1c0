#pragma once
// Why a search finds no name: the one choice that leaves nothing, found by
// taking the choices back one at a time, so that the finder and
// norvessa-names can say which to change. Each words it its own way.

#include <optional>

#include "Candidates.h"

namespace analysis {

struct NoNamesReason {
    enum class Kind {
        NoSurname,      // none, or one the standard cannot count
        EmptyPosition,  // a given position has no character left: see emptied
        NoStrokes,      // a position's characters have none of the counts wanted
        Element,        // no pair of counts gives grid that element
        Lucky,          // none makes grid a lucky number
        SanCai,         // none has the 三才 wanted: see only
        Tones,          // the names there are do not follow the tone rule
        Puns,           // each sounds like an unfortunate word
        Popular,        // each is a common given name
        Source,         // none has a source in the classics
        TakenOut,       // what a choice of the lists' takes out is all that made names: see emptied
        Line,           // the line gives no pair that passes: its phrases' pairs are all there are
        Together,       // no one choice: the filters together leave none
    };
    // What emptied a position: it lists nothing, or every character it lists
    // is excluded, unfit, suits the other sex, or sounds like an excluded one.
    // For TakenOut, the choice that took out the characters, or for 性別 the
    // pairs too (a common name of the other sex), without which there are names.
    using Emptied = ListStage;

    Kind kind = Kind::Together;
    int position = 0;  // EmptyPosition and NoStrokes: 1 or 2
    bool line = false;  // EmptyPosition and NoStrokes: the position lists the line's characters (取自詩句)
    Emptied emptied = Emptied::Nothing;
    GridKind grid = GridKind::Heaven;  // Element and Lucky
    std::optional<SanCai> only;        // SanCai: the one 三才 every name has, where they share one
};

// Of a query that found no name.
NoNamesReason WhyNoNames(const CandidateQuery &query);

}  // namespace analysis
