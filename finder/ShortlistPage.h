#pragma once
// The shortlist as printed for the family, on the printer or in a PDF alike:
// a title with the surname and the stroke standard, the date, then one row a
// name in a large 楷書 face with its counts, grids and elements, 三才 and
// readings and its note; a footer says how the counts were made. One A4 page,
// more only where the names do not fit.

#include <QDate>
#include <QList>
#include <QPageLayout>

#include "Romanization.h"
#include "Shortlist.h"

class QPagedPaintDevice;

class ShortlistPage {
public:
    // Each name's 外文拼音 spelt in that system, which the page names.
    ShortlistPage(QList<ShortlistEntry> entries, QDate date,
                  analysis::RomanizationSystem romanization = analysis::RomanizationSystem::Pinyin)
        : entries_(std::move(entries)), date_(date), romanization_(romanization) {}

    // Draws the list on the device's pages; the number of pages.
    int Print(QPagedPaintDevice &device) const;
    // Saves it as a PDF, fonts embedded; false with why where it cannot.
    bool SavePdf(const QString &path, QString *why) const;

    QString Title() const;
    // The paper it is laid out for, A4 with 15 mm margins, for the printer as for the PDF.
    static QPageLayout Layout();

private:
    QList<ShortlistEntry> entries_;
    QDate date_;
    analysis::RomanizationSystem romanization_;
};
