#include "ShortlistPage.h"

#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextOption>
#include <algorithm>
#include <array>

#include "Controls.h"
#include "NameColumns.h"
#include "NameFields.h"
#include "PopularNames.h"
#include "Taigi.h"

namespace {

// The page is laid out in points, whatever the device's resolution.
constexpr qreal kTitleSize = 22, kNameSize = 30, kZhuyinSize = 8.5, kTextSize = 9.5, kSmallSize = 7, kNoteSize = 11,
                kFooterSize = 8;
// In points where multiplied by 4; used without it, kRowGap counts quarter points.
constexpr qreal kNameWidth = 150, kRowGap = 3;

QString Utf8Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Sizes in half points stay whole: 8.5 points is 34 units, 30 points is 120. The factor must agree
// with the scale Print gives the painter.
QFont Sized(QFont font, qreal points) {
    font.setPixelSize(qRound(points * 4));  // drawn at a quarter of a point a unit, for even glyphs
    return font;
}

// The distinct values of the entries, in list order, joined by 、
template <typename Of>
QString Distinct(const QList<ShortlistEntry> &entries, Of of) {
    // No entries give an empty text, which Title and Print test for.
    QStringList values;
    for (const ShortlistEntry &entry : entries) {
        if (const QString value = of(entry); !values.contains(value)) values << value;
    }
    return values.join("、");
}

// The lines beside a name: its luck in one line, its glosses, then the
// details small: the grids, counts, tones, whom it suits, a pun, how common it is, its source.
struct Details {
    QString verdict, meanings, small;
    QString sounds;  // under the name and its 注音: in 台語 and as a passport spells it
};
analysis::NameRow RowOf(const ShortlistEntry &entry) {
    return name_columns::RowOf(entry.name, entry.standard, static_cast<std::size_t>(entry.surnameSize));
}

Details DetailsOf(const ShortlistEntry &entry, bool sayStandard, analysis::RomanizationSystem romanization) {
    using analysis::Field;
    analysis::NameRow row = RowOf(entry);
    row.SetRomanization(romanization);
    const auto text = [&](Field field) { return QString::fromStdString(analysis::TextOf(field, row)); };
    Details details;
    details.verdict = QString::fromStdString(analysis::LuckVerdict(row.Analysis(), name_columns::Naming()));
    details.meanings = text(Field::Meanings);
    QStringList grids;
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
        const auto kind = static_cast<analysis::GridKind>(grid);
        grids << QString("%1 %2 %3")
                     .arg(QString::fromUtf8(analysis::GridHeading(kind, name_columns::Naming()).data()),
                          text(analysis::GridField(kind)), text(analysis::ElementField(kind)));
    }
    // How it sounds, beside its 注音: in 台語, where each character has a
    // reading, and as a passport spells it, in the system it names.
    details.sounds = name_columns::HeadingOf(Field::Romanization) + "（" + Utf8Text(analysis::Utf8NameOf(romanization)) +
                     "） " + text(Field::Romanization);
    if (const QString taigi = text(Field::Taigi); !taigi.isEmpty()) details.sounds.prepend("台語 " + taigi + "\n");
    QStringList small = {grids.join("　")};
    // Each character's count, as many as the name has: 歐陽修 筆畫 15・12・10.
    QStringList strokes;
    for (const Field field : {Field::SurnameStrokes, Field::Surname2Strokes, Field::Given1Strokes, Field::Given2Strokes}) {
        if (const QString count = text(field); !count.isEmpty()) strokes << count;
    }
    QString counts = "筆畫 " + strokes.join("・");
    if (sayStandard) counts += "（" + name_columns::StandardText(entry.standard) + "）";
    // Each field the page tells, headed as its column is (its column's text:
    // 聲調 with 平仄), where it says anything.
    QString source;
    for (const Field field : name_columns::PageFields()) {
        std::string column;
        analysis::AppendText(column, analysis::ColumnsOf(analysis::View::Finder)[std::size_t(name_columns::ColumnOf(field))], row);
        QString said = QString::fromStdString(column);
        // 諧音 as its cell says it, the 台語 word after 台語：.
        if (field == Field::UnfortunateWord) said = name_columns::PunText(row);
        // A common name's first line, the years of all where it has one.
        if (field == Field::Popular) said = said.section("；", 0, 0);
        // The first line that honours it, within its sentence, as the poem says it.
        if (field == Field::Source && !said.isEmpty()) {
            if (const analysis::NameSources sources = analysis::SourcesOf(row, 1); !sources.first.empty())
                said = QString::fromStdString(sources.first.front().sentence);
        }
        if (said.isEmpty()) continue;
        said = name_columns::HeadingOf(field) + " " + said;
        // The first line of the classics it can be said to come from, long, on a line of its own.
        if (field == Field::Source)
            source = said;
        else
            counts += "　" + said;
    }
    small << counts;
    if (!source.isEmpty()) small << source;
    details.small = small.join('\n');
    return details;
}

// A name as Taiwan prints it: each character large, its 注音 set
// vertically at its right, the tone mark beside the last symbol (the
// neutral tone's above the first). The two to four characters are one text, spaced
// for their 注音, so that the name can be searched for in the file.
void DrawName(QPainter &painter, const QPointF &at, qreal width, const ShortlistEntry &entry, QFont kai, const QFont &ming) {
    const analysis::NameRow row = RowOf(entry);
    const QFontMetricsF small(ming, painter.device());
    const qreal symbol = small.height() * 0.82, column = small.horizontalAdvance(QChar(0x3105)) * 1.6;
    // The spacing as the device lays it out, which need not be the size asked.
    const QString first = entry.name.left(1);
    const auto space = [&] {
        kai.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        const qreal plain = QFontMetricsF(kai, painter.device()).horizontalAdvance(first);
        kai.setLetterSpacing(QFont::AbsoluteSpacing, column);
        if (const qreal spaced = QFontMetricsF(kai, painter.device()).horizontalAdvance(first) - plain; spaced > 0)
            kai.setLetterSpacing(QFont::AbsoluteSpacing, column * column / spaced);
    };
    space();
    // A name of four characters in a smaller face, so that it and its 注音 keep to their width.
    if (const qreal wide = QFontMetricsF(kai, painter.device()).horizontalAdvance(entry.name); wide > width) {
        const qreal spacing = column * static_cast<qreal>(row.Characters().size());
        kai.setPixelSize(std::max(1, static_cast<int>(kai.pixelSize() * (width - spacing) / std::max<qreal>(1, wide - spacing))));
        space();
    }
    painter.setFont(kai);
    const QFontMetricsF big(kai, painter.device());
    painter.drawText(QPointF(at.x(), at.y() + big.ascent()), entry.name);
    painter.setFont(ming);
    qreal x = at.x();
    const std::u32string_view characters = row.Characters();
    for (std::size_t i = 0; i < characters.size(); ++i) {
        x += big.horizontalAdvance(QString::fromUcs4(&characters[i], 1)) - column;  // the glyph, less its spacing
        // Each character's own reading, a compound surname's as the table reads it.
        if (const analysis::CharacterReading *reading = row.PartAt(i).sound.reading) {
            const QString syllable = QString::fromStdString(reading->reading.syllable);
            const qreal top = at.y() + std::max<qreal>(0, (big.height() - symbol * static_cast<qreal>(syllable.size())) / 2);
            for (qsizetype s = 0; s < syllable.size(); ++s)
                painter.drawText(QPointF(x, top + symbol * static_cast<qreal>(s) + small.ascent()), syllable.mid(s, 1));
            const int tone = reading->reading.tone;
            const QString mark = tone == 2 ? "ˊ" : tone == 3 ? "ˇ" : tone == 4 ? "ˋ" : tone == 5 ? "˙" : "";
            if (tone == 5)
                painter.drawText(QPointF(x, top - symbol + small.ascent()), mark);
            else if (!mark.isEmpty())
                painter.drawText(QPointF(x + column * 0.55, top + symbol * static_cast<qreal>(syllable.size() - 1) + small.ascent()), mark);
        }
        x += column;
    }
}

// Whether the page shows the figures of the common names, which are credited where they are.
bool ShowsPopular(const QList<ShortlistEntry> &entries) {
    return std::any_of(entries.begin(), entries.end(), [](const ShortlistEntry &entry) {
        return !analysis::TextOf(analysis::Field::Popular, RowOf(entry)).empty();
    });
}

}  // namespace

QString ShortlistPage::Title() const {
    const QString surnames = Distinct(entries_, [](const ShortlistEntry &entry) { return entry.name.left(entry.surnameSize); });
    return surnames.isEmpty() ? "候選名字" : surnames + "姓候選名字";
}

int ShortlistPage::Print(QPagedPaintDevice &device) const {
    const QRectF paper = device.pageLayout().paintRect(QPageLayout::Point);
    QPainter painter(&device);
    painter.scale(device.logicalDpiX() / 72.0 / 4, device.logicalDpiY() / 72.0 / 4);
    const QRectF area(0, 0, paper.width() * 4, paper.height() * 4);
    const QString standards = Distinct(entries_, [](const ShortlistEntry &entry) { return name_columns::StandardText(entry.standard); });
    const bool mixed = standards.contains("、");
    const QFont kai = KaiFont(10), ming = MingFont(10);

    // Each name's row, measured first, so that the pages can be counted.
    const QTextOption wrapped(Qt::AlignLeft | Qt::AlignTop);
    const qreal detailsWidth = area.width() - kNameWidth * 4;
    QList<qreal> heights;
    painter.setFont(Sized(ming, kTextSize));
    const auto noteHeight = [&](const ShortlistEntry &entry) {
        if (entry.note.isEmpty()) return qreal(0);
        painter.setFont(Sized(kai, kNoteSize));
        return painter.boundingRect(QRectF(0, 0, detailsWidth, 1e6), Qt::TextWordWrap, entry.note).height();
    };
    // Each name's lines: the verdict and the glosses in the text's size, the details smaller.
    QList<Details> details;
    QList<std::array<qreal, 3>> lineHeights;  // verdict and glosses, details, then the note's top
    const qreal nameHeight = QFontMetricsF(Sized(kai, kNameSize)).height();
    for (const ShortlistEntry &entry : entries_) {
        details << DetailsOf(entry, mixed, romanization_);
        painter.setFont(Sized(ming, kTextSize));
        const qreal main = painter.boundingRect(QRectF(0, 0, detailsWidth, 1e6), Qt::TextWordWrap,
                                                details.back().verdict + '\n' + details.back().meanings).height();
        painter.setFont(Sized(ming, kSmallSize));
        const qreal small = painter.boundingRect(QRectF(0, 0, detailsWidth, 1e6), Qt::TextWordWrap, details.back().small).height();
        const qreal sounds = painter.boundingRect(QRectF(0, 0, kNameWidth * 4, 1e6), Qt::TextWordWrap, details.back().sounds).height();
        lineHeights << std::array<qreal, 3>{main, small, main + small};
        heights << std::max(main + small + noteHeight(entry), nameHeight + sounds) + kRowGap * 4;
    }
    const qreal headHeight = (kTitleSize * 1.6 + kTextSize * 2.4) * 4, footHeight = kFooterSize * 2.5 * 4;
    QList<int> pageStarts = {0};
    qreal used = headHeight;
    for (int row = 0; row < heights.size(); ++row) {
        if (used + heights[row] > area.height() - footHeight && row > pageStarts.back()) {
            pageStarts << row;
            used = headHeight;
        }
        used += heights[row];
    }
    pageStarts << static_cast<int>(entries_.size());
    const int pages = static_cast<int>(pageStarts.size()) - 1;

    const QLocale taiwan(QLocale::Chinese, QLocale::Taiwan);
    const QString popularCredit =
        ShowsPopular(entries_) ? QString("菜市場名之人數：%1；").arg(QString::fromUtf8(analysis::kPopularNamesCredit.data(),
                                                                              static_cast<qsizetype>(analysis::kPopularNamesCredit.size())))
                               : QString();
    const bool readInTaigi = std::any_of(entries_.begin(), entries_.end(), [](const ShortlistEntry &entry) {
        return !analysis::TextOf(analysis::Field::Taigi, RowOf(entry)).empty();
    });
    const QString taigiCredit =
        readInTaigi ? QString("台語讀音：%1（%2）；").arg(Utf8Text(analysis::kTaigiCredit), Utf8Text(analysis::kTaigiLicence)) : QString();
    for (int page = 0; page < pages; ++page) {
        if (page > 0) device.newPage();
        painter.setPen(Qt::black);
        painter.setFont(Sized(kai, kTitleSize));
        painter.drawText(QRectF(0, 0, area.width(), kTitleSize * 1.6 * 4), Qt::AlignLeft | Qt::AlignVCenter, Title());
        painter.setFont(Sized(ming, kTextSize));
        const QString subtitle = QString("筆畫標準：%1　　%2　　共 %3 個名字")
                                     .arg(standards.isEmpty() ? name_columns::StandardText(analysis::StrokeStandard::Big5) : standards,
                                          taiwan.toString(date_, "yyyy 年 M 月 d 日"))
                                     .arg(entries_.size());
        painter.drawText(QRectF(0, kTitleSize * 1.6 * 4, area.width(), kTextSize * 2 * 4), Qt::AlignLeft | Qt::AlignTop, subtitle);
        qreal y = headHeight;
        painter.drawLine(QPointF(0, y - kRowGap * 2), QPointF(area.width(), y - kRowGap * 2));
        for (int row = pageStarts[page]; row < pageStarts[page + 1]; ++row) {
            const ShortlistEntry &entry = entries_[row];
            DrawName(painter, QPointF(0, y), (kNameWidth - 4) * 4, entry, Sized(kai, kNameSize), Sized(ming, kZhuyinSize));
            const qreal left = kNameWidth * 4, top = y + kRowGap;
            painter.setFont(Sized(ming, kSmallSize));
            painter.drawText(QRectF(0, y + nameHeight, (kNameWidth - 4) * 4, heights[row]), Qt::TextWordWrap, details[row].sounds);
            painter.setFont(Sized(ming, kTextSize));
            painter.drawText(QRectF(left, top, detailsWidth, heights[row]), Qt::TextWordWrap,
                             details[row].verdict + '\n' + details[row].meanings);
            painter.setFont(Sized(ming, kSmallSize));
            painter.setPen(Qt::darkGray);
            painter.drawText(QRectF(left, top + lineHeights[row][0], detailsWidth, heights[row]), Qt::TextWordWrap,
                             details[row].small);
            painter.setPen(Qt::black);
            // The family's note, in the name's own face.
            painter.setFont(Sized(kai, kNoteSize));
            painter.drawText(QRectF(left, top + lineHeights[row][2], detailsWidth, heights[row]), Qt::TextWordWrap, entry.note);
            y += heights[row];
            painter.setPen(Qt::gray);
            painter.drawLine(QPointF(0, y - kRowGap * 2), QPointF(area.width(), y - kRowGap * 2));
            painter.setPen(Qt::black);
        }
        if (entries_.isEmpty()) painter.drawText(QRectF(0, y, area.width(), kTextSize * 3 * 4), Qt::AlignLeft, "（候選名單是空的）");
        painter.setFont(Sized(ming, kFooterSize));
        const QString footer =
            QString("筆畫：Big5 筆畫依 Big5（code page 950）字碼之筆畫表，康熙筆畫依康熙字典，部首以原字計；"
                    "五格由三字筆畫算出，吉凶依 81 數理。%1%2Norvessa 選名 %3　第 %4 頁，共 %5 頁")
                .arg(popularCredit, taigiCredit, NORVESSA_VERSION)
                .arg(page + 1)
                .arg(pages);
        painter.drawText(QRectF(0, area.height() - footHeight, area.width(), footHeight), Qt::AlignBottom | Qt::TextWordWrap, footer);
    }
    return pages;
}

QPageLayout ShortlistPage::Layout() {
    // On A4 this leaves 180 by 267 mm, about 510 by 757 points. Print reads the layout from the
    // device, so other margins change the wrapping and the page count by themselves.
    return {QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter};
}

bool ShortlistPage::SavePdf(const QString &path, QString *why) const {
    // Written whole or not at all, as every file the finder saves.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *why = file.errorString();
        return false;
    }
    {
        // The block ends the writer's life before the commit, so that nothing more is written once
        // the file takes its place.
        QPdfWriter pdf(&file);
        // Layout and resolution are set before Print, which works out its area and scale from them
        // at its start.
        pdf.setPageLayout(Layout());
        pdf.setResolution(300);
        pdf.setTitle(Title());
        pdf.setCreator("Norvessa 選名");
        Print(pdf);
    }
    // A write that failed during Print makes the commit fail as well, so this one test covers the
    // drawing too; a file already at the path then stays as it was.
    if (file.commit()) return true;
    *why = file.errorString();
    return false;
}
