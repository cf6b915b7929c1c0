#pragma once
// The columns that show a name in the finder, the results and the shortlist
// alike: the finder's view of the name's fields (NameFields.h), each column
// named by the field it shows first. Each cell is made from the name when it
// is shown.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Candidates.h"
#include "NameFields.h"

namespace name_columns {

// How the finder names the grids, its views and page alike: as Taiwan's
// 姓名學 does (GridNaming::Common) unless the user chose the window's naming.
analysis::GridNaming Naming();
void SetNaming(analysis::GridNaming naming);
// The system the finder's views spell a name's 外文拼音 in (漢語拼音 unless
// the user chose another); each row shown is set to it, an export and the
// printed page are handed it.
analysis::RomanizationSystem Romanization();
void SetRomanization(analysis::RomanizationSystem system);

int Count();
// The column that shows that field first, or -1.
int ColumnOf(analysis::Field field);
analysis::Field FieldOf(int column);

// A column's header text (its field's heading in the naming), tooltip and first sort order.
QVariant HeaderData(int column, int role);
// A cell: its text, alignment and, for 注音, the other readings as a tooltip.
QVariant Data(const analysis::NameRow &row, int column, int role);

// 諧音 as its cell says it: the Mandarin word, then the 台語 one after 台語：
// ("臭屁", "臭屁　台語：漏屎", "台語：漏屎"); empty for none.
QString PunText(const analysis::NameRow &row);
// The name's characters, two to four.
QString NameOf(const analysis::Candidate &candidate);
// A 單姓雙名 candidate's fields, its analysis as decided.
inline analysis::NameRow RowOf(const analysis::Candidate &candidate) {
    return {{candidate.characters.data(), candidate.characters.size()}, candidate.analysis};
}
// A name of two to four characters, counted in that standard, the surname of
// its first surnameSize.
analysis::NameRow RowOf(const QString &name, analysis::StrokeStandard standard, std::size_t surnameSize = 1);

// The standards' names as the finder shows them: "Big5 筆畫", "康熙筆畫".
QString StandardText(analysis::StrokeStandard standard);

// The finder's own columns, beside the name's: described as a field is, by
// its key (the settings keep a column's width by it), heading, tooltip and
// widest text.
enum class Own : std::uint8_t { Mark, Note, Standard };
struct OwnInfo {
    Own own;
    std::string_view key, heading, tooltip, widest;
};
const OwnInfo &InfoOf(Own own);

// A column of a view: one of the finder's own, or the name's column that
// shows that field first.
struct Column {
    std::optional<Own> own;
    analysis::Field field = analysis::Field::Name;  // where it is not one of its own
};

// A view's columns, each a row: a column is added to a view as a row of its map.
class ColumnMap {
public:
    explicit ColumnMap(std::vector<Column> columns) : columns_(std::move(columns)) {}

    int Count() const { return static_cast<int>(columns_.size()); }
    const Column &At(int column) const { return columns_[static_cast<std::size_t>(column)]; }
    // Where that column stands, or -1.
    int Of(Own own) const;
    int Of(analysis::Field field) const;
    // A column's key, as the settings know it.
    QString Key(int column) const;
    // A column's widest text, where it is the view's own or a field's.
    std::string_view Widest(int column) const;
    // A column's header: the name's column's, or its own heading and tooltip.
    QVariant HeaderData(int column, int role) const;
    // A cell of the name's columns; nothing for the view's own, which it fills.
    QVariant Data(const analysis::NameRow &row, int column, int role) const;

private:
    std::vector<Column> columns_;
};

// The results: ☆, then every column of the name.
const ColumnMap &ResultsColumns();
// The shortlist: 姓名, 附註, 筆畫標準, then the rest of the name's columns.
const ColumnMap &ShortlistColumns();
// The printed page: what it tells beside a name, each line headed as the field table heads its column.
const std::vector<analysis::Field> &PageFields();
// A field's heading as the finder shows it, in its naming.
QString HeadingOf(analysis::Field field);

}  // namespace name_columns
