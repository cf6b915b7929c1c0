#include "NameColumns.h"

#include <algorithm>
#include <optional>

#include "Classics.h"
#include "NameCharacters.h"
#include "PopularNames.h"
#include "Taigi.h"

namespace name_columns {
namespace {

using analysis::Field;

const std::vector<analysis::ViewColumn> &Columns() { return analysis::ColumnsOf(analysis::View::Finder); }

QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

analysis::GridNaming shownNaming = analysis::GridNaming::Common;
analysis::RomanizationSystem shownRomanization = analysis::RomanizationSystem::Pinyin;

// A grid's column: its field and the grid, where it is one.
std::optional<analysis::GridKind> GridOf(Field field) {
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
        if (analysis::GridField(static_cast<analysis::GridKind>(grid)) == field) return static_cast<analysis::GridKind>(grid);
    }
    return std::nullopt;
}

}  // namespace

analysis::GridNaming Naming() { return shownNaming; }
void SetNaming(analysis::GridNaming naming) { shownNaming = naming; }
analysis::RomanizationSystem Romanization() { return shownRomanization; }
void SetRomanization(analysis::RomanizationSystem system) { shownRomanization = system; }

int Count() { return static_cast<int>(Columns().size()); }

int ColumnOf(Field field) { return analysis::ColumnOf(analysis::View::Finder, field); }

Field FieldOf(int column) { return Columns()[static_cast<std::size_t>(column)].field; }

QVariant HeaderData(int column, int role) {
    if (column < 0 || column >= Count()) return {};
    const analysis::FieldInfo &info = analysis::InfoOf(FieldOf(column));
    const std::optional<analysis::GridKind> grid = GridOf(info.field);
    switch (role) {
        case Qt::DisplayRole: return Text(analysis::InfoOf(analysis::NamedAs(info.field, shownNaming)).heading);
        // A first click on 三才, 吉數 or 諧音 ranks the best first, whatever the
        // style's habit: 吉 before 凶, the most lucky grids first, no unfortunate word first.
        case Qt::InitialSortOrderRole: return info.bestFirst ? QVariant(Qt::AscendingOrder) : QVariant();
        // A grid says what it sums; 三才 names its grids as the headers do.
        case Qt::ToolTipRole:
            if (grid) return Text(analysis::GridSum(*grid, shownNaming)) + "；" + Text(info.tooltip);
            if (info.field == Field::SanCai && shownNaming == analysis::GridNaming::Common)
                return "三才：天格、人格、地格之五行與其吉凶";
            // 外文拼音 names the system its cells are spelt in.
            if (info.field == Field::Romanization)
                return Text(info.heading) + "（" + Text(analysis::Utf8NameOf(shownRomanization)) + "）：" + Text(info.tooltip);
            return info.tooltip.empty() ? QVariant() : QVariant(Text(info.tooltip));
        default: return {};
    }
}

namespace {

QVariant CellData(const analysis::NameRow &row, int column, int role) {
    const Field field = FieldOf(column);
    if (role == Qt::TextAlignmentRole)
        return field == Field::Name ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    if (role == Qt::ToolTipRole && field == Field::Zhuyin) {
        const std::string others = analysis::TextOf(Field::Polyphonic, row);
        return others.empty() ? QVariant() : QVariant("多音字　" + QString::fromStdString(others));
    }
    // 台語讀音: each character's other readings, as 注音's 多音字, and which is
    // not read as names are (莉 by its 替代字 reading, not a 文讀), read by
    // its standard form as the dictionary lacks it (堃 by 坤), or not at all.
    if (role == Qt::ToolTipRole && field == Field::Taigi) {
        const analysis::TaigiName name =
            analysis::TaigiNameOf(row.Characters().substr(0, row.SurnameSize()), row.Given());
        QStringList others, said;
        for (std::size_t at = 0; at < name.size; ++at) {
            const analysis::TaigiCharacter &character = name.characters.at(at);
            const QString written = QString::fromUcs4(&character.character, 1);
            // A surname is read as a surname or by its 白讀, a given name by its 文讀.
            const QString notAsNamesAre = at < row.SurnameSize() ? "，不是姓氏的讀音" : "，不是文讀";
            QStringList readings;
            for (const analysis::TaigiEntry *entry : analysis::OtherTaigiReadings(character))
                readings << Text(entry->reading) + "（" + Text(analysis::Utf8NameOf(entry->kind)) + "）";
            if (!readings.isEmpty()) others << written + "：" + readings.join("、");
            const QString kind =
                character.entry && !character.asNamesAreRead ? Text(analysis::Utf8NameOf(character.entry->kind)) : QString();
            if (character.entry && character.standard != 0)
                said << written + "：教育部辭典未收此字，依其正字「" + QString::fromUcs4(&character.standard, 1) + "」讀" +
                            kind + " " + Text(character.reading) + (kind.isEmpty() ? "" : notAsNamesAre);
            else if (character.entries.empty() || character.standard != 0)
                said << written + "：教育部辭典未收此字";
            else if (!character.entry)
                said << written + "：辭典無此字的讀音";
            else if (!character.asNamesAreRead)
                said << written + "：讀" + kind + " " + Text(character.reading) + notAsNamesAre;
        }
        if (!others.isEmpty()) said.prepend("其他讀音　" + others.join("；"));
        return said.isEmpty() ? QVariant() : QVariant(said.join('\n'));
    }
    // An unfit character (a generation character kept, or one let in) says why.
    if (role == Qt::ToolTipRole && field == Field::Name) {
        QStringList unfit;
        for (const char32_t character : row.Given()) {
            if (const analysis::UnfitCharacter *found = analysis::UnfitCharacterOf(character))
                unfit << QString::fromUcs4(&character, 1) + "：不宜用字，" + QString::fromStdString(analysis::Utf8WhyUnfit(*found));
        }
        return unfit.isEmpty() ? QVariant() : QVariant(unfit.join('\n'));
    }
    // 菜市場名: the first line in the cell, the years of all where it has one;
    // every line in the tooltip, with whose figures they are.
    if (field == Field::Popular && (role == Qt::ToolTipRole || role == Qt::DisplayRole)) {
        const std::u32string_view given = row.Given();
        const std::span<const analysis::PopularName> lines =
            given.empty() ? std::span<const analysis::PopularName>()
                          : analysis::PopularLinesOf(given[0], given.size() > 1 ? given[1] : 0);
        if (lines.empty()) return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
        if (role == Qt::DisplayRole)
            return QString::fromStdString(analysis::PopularLineText(lines.front())) + (lines.size() > 1 ? "…" : "");
        QStringList said{"菜市場名："};
        for (const analysis::PopularName &line : lines) said << QString::fromStdString(analysis::PopularLineText(line));
        return said.join('\n') + "\n資料：" + Text(analysis::kPopularNamesCredit);
    }
    // 出處: every phrase that holds the two, the first ten, each in its
    // sentence: those that honour the name first, then the others, said to be so.
    if (role == Qt::ToolTipRole && field == Field::Source && !row.TakenFrom()) {
        const analysis::NameSources sources = analysis::SourcesOf(row, analysis::kSourcesListed);
        if (sources.first.empty()) return {};
        QStringList said{sources.first.front().honours ? "出處：" : "見於（句意不宜取名，不算出處）："};
        for (const analysis::ClassicSource &source : sources.first)
            said << QString::fromStdString(source.sentence) + (source.honours ? "" : "（句意不宜取名）");
        if (sources.count > analysis::kSourcesListed) said << QString("……共 %1 處").arg(sources.count);
        return said.join('\n');
    }
    if (role == Qt::ToolTipRole && field == Field::Meanings) {
        const std::string meanings = analysis::TextOf(Field::Meanings, row);
        return meanings.empty() ? QVariant() : QVariant(QString::fromStdString(meanings));
    }
    // 性別 of given characters that the table has no lean for: 不明, saying
    // why, though the field itself stays empty.
    if (field == Field::Sex && (role == Qt::DisplayRole || role == Qt::ToolTipRole) && !row.Given().empty() &&
        analysis::TextOf(Field::Sex, row).empty()) {
        if (role == Qt::DisplayRole) return QString("不明");
        const std::u32string_view given = row.Given();
        QStringList quoted;
        for (const char32_t character : given) quoted << "「" + QString::fromUcs4(&character, 1) + "」";
        return QString("名字用字表沒有%1的性別傾向（男、女或皆可），無從判斷").arg(quoted.join("和"));
    }
    // 諧音: the Mandarin word, then the 台語 one after 台語：; the tooltip
    // tells the 台語 word's 臺羅 and meaning, and the reading it is heard in.
    if (field == Field::UnfortunateWord && (role == Qt::DisplayRole || role == Qt::ToolTipRole)) {
        if (role == Qt::DisplayRole) return PunText(row);
        const analysis::TaigiUnfortunateWord *taigi = row.TaigiPun();
        if (!taigi) return {};
        return "台語「" + Text(taigi->word) + "」" + Text(taigi->taigi) + "：" + Text(taigi->meaning) +
               "；名字的台語讀音為 " + Text(analysis::TextOf(Field::Taigi, row)) + "，不計聲調";
    }
    if (role != Qt::DisplayRole) return {};
    std::string text;
    if (field == Field::Zhuyin)
        text = analysis::MarkedReadingsText(row);
    else
        analysis::AppendText(text, Columns()[static_cast<std::size_t>(column)], row);
    // Numbers as numbers, for a view or a test that reads them so; a count a
    // name of its shape has not (a single given name's second) stays empty.
    if (analysis::InfoOf(field).jsonType == analysis::JsonType::Number && !text.empty() &&
        Columns()[static_cast<std::size_t>(column)].parts.size() == 1)
        return std::stoi(text);
    return QString::fromStdString(text);
}

}  // namespace

// Every cell's whole text in its tooltip, where it has nothing more to say;
// what more it says, to a screen reader too.
QVariant Data(const analysis::NameRow &row, int column, int role) {
    if (column < 0 || column >= Count()) return {};
    if (role == Qt::AccessibleDescriptionRole) return CellData(row, column, Qt::ToolTipRole);
    if (role != Qt::ToolTipRole) return CellData(row, column, role);
    if (QVariant more = CellData(row, column, Qt::ToolTipRole); more.isValid()) {
        // 台語讀音's readings are told after the name's own, which a narrow column cuts short.
        const QString text = CellData(row, column, Qt::DisplayRole).toString();
        if (FieldOf(column) != Field::Taigi || text.isEmpty()) return more;
        return text + '\n' + more.toString();
    }
    const QString text = CellData(row, column, Qt::DisplayRole).toString();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString PunText(const analysis::NameRow &row) {
    QString text = Text(row.UnfortunateWord());
    if (const analysis::TaigiUnfortunateWord *taigi = row.TaigiPun())
        text += (text.isEmpty() ? "台語：" : "　台語：") + Text(taigi->word);
    return text;
}

QString NameOf(const analysis::Candidate &candidate) {
    return QString::fromStdU32String(candidate.Name());
}

analysis::NameRow RowOf(const QString &name, analysis::StrokeStandard standard, std::size_t surnameSize) {
    std::u32string characters;
    for (const uint character : name.toUcs4()) characters += static_cast<char32_t>(character);
    return {characters, standard, surnameSize};
}

namespace {

constexpr std::string_view kBig5Text = "Big5 筆畫", kKangXiText = "康熙筆畫";

// In the order of Own.
constexpr OwnInfo kOwn[] = {
    {.own = Own::Mark, .key = "mark", .heading = "候選",
     .tooltip = "★ 為已列入候選名單。按此欄標題回到推薦的順序：吉數多者在前，其次三才較佳（吉、半吉、凶），"
                "其次聲調（平仄相間，再來避免三字同調），其次名字二字較像人名者（以較不像的一字計；"
                "近年常見名字的字與文、雄同列），最後依字碼",
     .widest = "名一"},
    {.own = Own::Note, .key = "note", .heading = "附註", .tooltip = "", .widest = "一一一一一一一一一一一一"},
    {.own = Own::Standard, .key = "standard", .heading = "筆畫標準", .tooltip = "", .widest = kBig5Text},
};

// Those columns, then the name's columns that they do not show already. The
// 台語 word a name is heard as (taigi_unfortunate_word) has no column of its
// own: 諧音's cell tells it after the Mandarin word, so that a name's puns
// are read in one place, and 排除不雅諧音 leaves out both.
std::vector<Column> WithFieldColumns(std::vector<Column> columns) {
    for (const analysis::ViewColumn &column : Columns()) {
        const bool shown = std::any_of(columns.begin(), columns.end(),
                                       [&](const Column &given) { return !given.own && given.field == column.field; });
        if (!shown) columns.push_back({std::nullopt, column.field});
    }
    return columns;
}

}  // namespace

QString StandardText(analysis::StrokeStandard standard) {
    return Text(standard == analysis::StrokeStandard::KangXi ? kKangXiText : kBig5Text);
}

const OwnInfo &InfoOf(Own own) { return kOwn[static_cast<std::size_t>(own)]; }

int ColumnMap::Of(Own own) const {
    const auto found = std::find_if(columns_.begin(), columns_.end(), [own](const Column &column) { return column.own == own; });
    return found == columns_.end() ? -1 : static_cast<int>(found - columns_.begin());
}

int ColumnMap::Of(Field field) const {
    const auto found = std::find_if(columns_.begin(), columns_.end(),
                                    [field](const Column &column) { return !column.own && column.field == field; });
    return found == columns_.end() ? -1 : static_cast<int>(found - columns_.begin());
}

QString ColumnMap::Key(int column) const {
    const Column &shown = At(column);
    return Text(shown.own ? InfoOf(*shown.own).key : analysis::InfoOf(shown.field).key);
}

std::string_view ColumnMap::Widest(int column) const {
    const Column &shown = At(column);
    return shown.own ? InfoOf(*shown.own).widest : analysis::InfoOf(shown.field).widest;
}

QVariant ColumnMap::HeaderData(int column, int role) const {
    if (column < 0 || column >= Count()) return {};
    const Column &shown = At(column);
    if (!shown.own) return name_columns::HeaderData(ColumnOf(shown.field), role);
    const OwnInfo &info = InfoOf(*shown.own);
    if (role == Qt::DisplayRole) return Text(info.heading);
    if (role == Qt::ToolTipRole && !info.tooltip.empty()) return Text(info.tooltip);
    return {};
}

QVariant ColumnMap::Data(const analysis::NameRow &row, int column, int role) const {
    if (column < 0 || column >= Count() || At(column).own) return {};
    return name_columns::Data(row, ColumnOf(At(column).field), role);
}

const ColumnMap &ResultsColumns() {
    static const ColumnMap columns(WithFieldColumns({{Own::Mark}}));
    return columns;
}

const ColumnMap &ShortlistColumns() {
    static const ColumnMap columns(WithFieldColumns({{std::nullopt, Field::Name}, {Own::Note}, {Own::Standard}}));
    return columns;
}

const std::vector<Field> &PageFields() {
    static const std::vector<Field> fields = {Field::Tones, Field::Sex, Field::UnfortunateWord, Field::Popular,
                                              Field::Source};
    return fields;
}

QString HeadingOf(Field field) { return Text(analysis::InfoOf(analysis::NamedAs(field, shownNaming)).heading); }

}  // namespace name_columns
