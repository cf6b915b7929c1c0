#pragma once
// The columns that show a name in the finder, the results and the shortlist
// alike: the finder's view of the name's fields (NameFields.h), each column
// named by the field it shows first. Each cell is made from the name when it
// is shown.

#include <QString>
#include <QVariant>

#include "Candidates.h"
#include "NameFields.h"

namespace name_columns {

// How the finder names the grids, its views and page alike: as Taiwan's
// 姓名學 does (GridNaming::Common) unless the user chose the window's naming.
analysis::GridNaming Naming();
void SetNaming(analysis::GridNaming naming);

int Count();
// The column that shows that field first, or -1.
int ColumnOf(analysis::Field field);
analysis::Field FieldOf(int column);

// A column's header text (its field's heading in the naming), tooltip and first sort order.
QVariant HeaderData(int column, int role);
// A cell: its text, alignment and, for 注音, the other readings as a tooltip.
QVariant Data(const analysis::NameRow &row, int column, int role);

// The name's three characters.
QString NameOf(const analysis::Candidate &candidate);
// A candidate's fields.
inline analysis::NameRow RowOf(const analysis::Candidate &candidate) {
    return {{candidate.characters.data(), candidate.characters.size()}, candidate.analysis};
}
// A name of three characters, counted in that standard.
analysis::NameRow RowOf(const QString &name, analysis::StrokeStandard standard);

}  // namespace name_columns
