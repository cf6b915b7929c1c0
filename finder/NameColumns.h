#pragma once
// The columns that show a name: its counts, its grids (number, element,
// grade), 三才 and 吉數, and how it sounds (注音, tones, 諧音), headed as
// norvessa-names' table heads them. The results and the shortlist both show
// them; each cell is made from the name when it is shown.

#include <QString>
#include <QVariant>

#include "Candidates.h"

namespace name_columns {

inline constexpr int kCount = 14;
inline constexpr int kName = 0, kFirstGrid = 4, kSanCai = 9, kLuckyGrids = 10, kReadings = 11, kTones = 12, kPun = 13;

// A column's header text, tooltip and first sort order.
QVariant HeaderData(int column, int role);
// A cell: its text, alignment and, for 注音, the other readings as a tooltip.
QVariant Data(const analysis::Candidate &candidate, int column, int role);

// The name's three characters.
QString NameOf(const analysis::Candidate &candidate);
// A name of three characters, counted in that standard.
analysis::Candidate CandidateOf(const QString &name, analysis::StrokeStandard standard);

}  // namespace name_columns
