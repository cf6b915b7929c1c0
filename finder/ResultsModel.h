#pragma once
// The table of results: one row a name, first whether it is on the shortlist
// (☆/★), then the name's columns. No row is stored: each is found from its
// number when it is shown.

#include <QAbstractTableModel>
#include <QIODevice>
#include <atomic>
#include <functional>
#include <memory>

#include "Candidates.h"
#include "NameColumns.h"
#include "NameFields.h"

class Shortlist;

class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // 候選: ☆, or ★ on the shortlist; its columns (name_columns::ResultsColumns) say where.
    static inline const int kMarkColumn = name_columns::ResultsColumns().Of(name_columns::Own::Mark);

    explicit ResultsModel(const Shortlist *shortlist, QObject *parent = nullptr);

    // The names that a search found, and their 推薦 order (the search's own,
    // list order where there is none); the model's order, beside them, follows the header.
    void SetCandidates(std::shared_ptr<const analysis::Candidates> candidates,
                       std::shared_ptr<const analysis::CandidateOrder> recommended = nullptr);
    std::shared_ptr<const analysis::Candidates> Results() const { return candidates_; }
    std::shared_ptr<const analysis::CandidateOrder> Order() const { return order_; }

    // A row's name, surname first, and its surname's size: one character, or two of a compound surname.
    QString Name(int row) const;
    int SurnameSize() const;
    // Rows as norvessa-names writes them in TSV, or as CSV, with the header line, in UTF-8, spelt as shown.
    QByteArray Text(const QList<int> &rows, char separator) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A column of no field (☆), or none, is the search's own order, 推薦.
    void sort(int column, Qt::SortOrder order) override;

private:
    analysis::Candidate At(int row) const { return candidates_->At(*order_, static_cast<std::size_t>(row)); }

    const Shortlist *shortlist_;
    std::shared_ptr<const analysis::Candidates> candidates_;
    std::shared_ptr<const analysis::CandidateOrder> recommended_, order_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// Every row of the results in that order, as norvessa-names writes them in
// TSV or CSV, its header in that naming of the grids, each name spelt in
// that system, written out as it is made; rows written so far are told to
// progress. False when a write failed or cancelled turned true.
bool WriteRows(const analysis::Candidates &candidates, const analysis::CandidateOrder &order, QIODevice &device,
               char separator, analysis::GridNaming naming, analysis::RomanizationSystem romanization,
               const std::atomic<bool> &cancelled, const std::function<void(std::size_t rows)> &progress);
