#pragma once
// The table of results: one row a name, with its counts, its grids (number,
// element, grade), 三才 and 吉數, and how it sounds (注音, tones, 諧音). No row
// is stored: each is found from its number when it is shown.

#include <QAbstractTableModel>
#include <QIODevice>
#include <memory>

#include "Candidates.h"

class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The names that a search found, in its order; the model's own order follows the header.
    void SetCandidates(std::shared_ptr<analysis::Candidates> candidates);
    const analysis::Candidates *Results() const { return candidates_.get(); }

    // A row's name, surname first.
    QString Name(int row) const;
    // Rows as norvessa-names writes them in TSV, or as CSV, with the header line, in UTF-8.
    QByteArray Text(const QList<int> &rows, char separator) const;
    // Every row, in the order shown, written out as it is made; false when a write failed.
    bool WriteAll(QIODevice &device, char separator) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A column below 0 is the search's own order.
    void sort(int column, Qt::SortOrder order) override;

private:
    void AppendRow(std::string &text, int row, char separator) const;

    std::shared_ptr<analysis::Candidates> candidates_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
