#include "ShortlistPage.h"

#include <QLocale>
#include <algorithm>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextOption>

#include "Controls.h"
#include "NameColumns.h"
#include "NameFields.h"
#include "PopularNames.h"

namespace {

// The page is laid out in points, whatever the device's resolution.
constexpr qreal kTitleSize = 22, kNameSize = 30, kTextSize = 9, kNoteSize = 12, kFooterSize = 8;
constexpr qreal kNameWidth = 120, kRowGap = 5;

QFont Sized(QFont font, qreal points) {
    font.setPixelSize(qRound(points * 4));  // drawn at a quarter of a point a unit, for even glyphs
    return font;
}

// The distinct values of the entries, in list order, joined by 、
template <typename Of>
QString Distinct(const QList<ShortlistEntry> &entries, Of of) {
    QStringList values;
    for (const ShortlistEntry &entry : entries) {
        if (const QString value = of(entry); !values.contains(value)) values << value;
    }
    return values.join("、");
}

// The lines beside a name: its grids; its counts, 三才 and 吉數; how it
// sounds; what it means.
QString DetailsOf(const ShortlistEntry &entry, bool sayStandard) {
    using analysis::Field;
    const analysis::NameRow row = name_columns::RowOf(entry.name, entry.standard);
    // A field's column as the finder shows it, or the field's own text.
    const auto cell = [&](Field field) {
        return name_columns::Data(row, name_columns::ColumnOf(field), Qt::DisplayRole).toString();
    };
    const auto text = [&](Field field) { return QString::fromStdString(analysis::TextOf(field, row)); };
    QStringList grids;
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
        const Field field = analysis::GridField(static_cast<analysis::GridKind>(grid));
        grids << name_columns::HeaderData(name_columns::ColumnOf(field), Qt::DisplayRole).toString() + ' ' + cell(field);
    }
    QString details = grids.join("　") + QString("\n筆畫 %1・%2・%3")
                                            .arg(text(Field::SurnameStrokes), text(Field::Given1Strokes),
                                                 text(Field::Given2Strokes));
    if (sayStandard) details += "（" + Shortlist::StandardText(entry.standard) + "）";
    details += QString("　三才 %1　吉數 %2").arg(cell(Field::SanCai), cell(Field::LuckyGrids));
    // Whom it suits, where the table knows its characters.
    if (const QString lean = text(Field::Sex); !lean.isEmpty()) details += "　性別 " + lean;
    details += QString("\n注音 %1　聲調 %2").arg(text(Field::Zhuyin), cell(Field::Tones));
    if (const QString pun = text(Field::UnfortunateWord); !pun.isEmpty()) details += "　諧音 " + pun;
    if (const QString meanings = text(Field::Meanings); !meanings.isEmpty()) details += "\n字義 " + meanings;
    // A common name's first line, the years of all where it has one.
    if (const QString popular = text(Field::Popular); !popular.isEmpty()) details += "\n菜市場名 " + popular.section("；", 0, 0);
    return details;
}

// Whether the page shows the figures of the common names, which are credited where they are.
bool ShowsPopular(const QList<ShortlistEntry> &entries) {
    return std::any_of(entries.begin(), entries.end(), [](const ShortlistEntry &entry) {
        return !analysis::TextOf(analysis::Field::Popular, name_columns::RowOf(entry.name, entry.standard)).empty();
    });
}

}  // namespace

QString ShortlistPage::Title() const {
    const QString surnames = Distinct(entries_, [](const ShortlistEntry &entry) { return entry.name.left(1); });
    return surnames.isEmpty() ? "候選名字" : surnames + "姓候選名字";
}

int ShortlistPage::Print(QPagedPaintDevice &device) const {
    const QRectF paper = device.pageLayout().paintRect(QPageLayout::Point);
    QPainter painter(&device);
    painter.scale(device.logicalDpiX() / 72.0 / 4, device.logicalDpiY() / 72.0 / 4);
    const QRectF area(0, 0, paper.width() * 4, paper.height() * 4);
    const QString standards = Distinct(entries_, [](const ShortlistEntry &entry) { return Shortlist::StandardText(entry.standard); });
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
    QList<qreal> detailHeights;
    for (const ShortlistEntry &entry : entries_) {
        painter.setFont(Sized(ming, kTextSize));
        detailHeights << painter.boundingRect(QRectF(0, 0, detailsWidth, 1e6), Qt::TextWordWrap, DetailsOf(entry, mixed)).height();
        heights << std::max(detailHeights.back() + noteHeight(entry), QFontMetricsF(Sized(kai, kNameSize)).height()) +
                       kRowGap * 4;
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
    for (int page = 0; page < pages; ++page) {
        if (page > 0) device.newPage();
        painter.setPen(Qt::black);
        painter.setFont(Sized(kai, kTitleSize));
        painter.drawText(QRectF(0, 0, area.width(), kTitleSize * 1.6 * 4), Qt::AlignLeft | Qt::AlignVCenter, Title());
        painter.setFont(Sized(ming, kTextSize));
        const QString subtitle = QString("筆畫標準：%1　　%2　　共 %3 個名字")
                                     .arg(standards.isEmpty() ? Shortlist::StandardText(analysis::StrokeStandard::Big5) : standards,
                                          taiwan.toString(date_, "yyyy 年 M 月 d 日"))
                                     .arg(entries_.size());
        painter.drawText(QRectF(0, kTitleSize * 1.6 * 4, area.width(), kTextSize * 2 * 4), Qt::AlignLeft | Qt::AlignTop, subtitle);
        qreal y = headHeight;
        painter.drawLine(QPointF(0, y - kRowGap * 2), QPointF(area.width(), y - kRowGap * 2));
        for (int row = pageStarts[page]; row < pageStarts[page + 1]; ++row) {
            const ShortlistEntry &entry = entries_[row];
            painter.setFont(Sized(kai, kNameSize));
            painter.drawText(QRectF(0, y, kNameWidth * 4, heights[row]), Qt::AlignLeft | Qt::AlignTop, entry.name);
            painter.setFont(Sized(ming, kTextSize));
            painter.drawText(QRectF(kNameWidth * 4, y + kRowGap, detailsWidth, heights[row]), Qt::TextWordWrap,
                             DetailsOf(entry, mixed));
            // The family's note, in the name's own face.
            painter.setFont(Sized(kai, kNoteSize));
            painter.drawText(QRectF(kNameWidth * 4, y + kRowGap + detailHeights[row], detailsWidth, heights[row]),
                             Qt::TextWordWrap, entry.note);
            y += heights[row];
            painter.setPen(Qt::gray);
            painter.drawLine(QPointF(0, y - kRowGap * 2), QPointF(area.width(), y - kRowGap * 2));
            painter.setPen(Qt::black);
        }
        if (entries_.isEmpty()) painter.drawText(QRectF(0, y, area.width(), kTextSize * 3 * 4), Qt::AlignLeft, "（候選名單是空的）");
        painter.setFont(Sized(ming, kFooterSize));
        const QString footer =
            QString("筆畫：Big5 筆畫依 Big5（code page 950）字碼之筆畫表，康熙筆畫依康熙字典，部首以原字計；"
                    "五格由三字筆畫算出，吉凶依 81 數理。%1Norvessa 選名 %2　第 %3 頁，共 %4 頁")
                .arg(popularCredit, NORVESSA_VERSION)
                .arg(page + 1)
                .arg(pages);
        painter.drawText(QRectF(0, area.height() - footHeight, area.width(), footHeight), Qt::AlignBottom | Qt::TextWordWrap, footer);
    }
    return pages;
}

QPageLayout ShortlistPage::Layout() {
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
        QPdfWriter pdf(&file);
        pdf.setPageLayout(Layout());
        pdf.setResolution(300);
        pdf.setTitle(Title());
        pdf.setCreator("Norvessa 選名");
        Print(pdf);
    }
    if (file.commit()) return true;
    *why = file.errorString();
    return false;
}
