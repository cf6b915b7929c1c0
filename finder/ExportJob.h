#pragma once
// 匯出… of the results beside the window: every row in the order it was
// shown when the export started, as norvessa-names writes them in TSV or,
// to a file named .csv, CSV, written whole or not at all, cancelled at a word.

#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <memory>

#include "Candidates.h"
#include "NameFields.h"

class ExportJob : public QObject {
    Q_OBJECT

public:
    struct Outcome {
        bool saved = false;
        QString path;
        QString why;  // where it was neither saved nor cancelled
    };

    explicit ExportJob(QObject *parent = nullptr);
    ~ExportJob() override;

    // False where one runs already. The header names the grids as they were
    // named when it started, and each name is spelt in the system it was
    // given (the window changes name_columns' meanwhile).
    bool Start(const std::shared_ptr<const analysis::Candidates> &candidates,
               const std::shared_ptr<const analysis::CandidateOrder> &order, analysis::GridNaming naming,
               analysis::RomanizationSystem romanization, const QString &path);
    void Cancel();
    bool Running() const { return watcher_.isRunning(); }
    // Rows written so far.
    std::size_t Written() const { return written_ ? written_->load() : 0; }

signals:
    void Started();
    void Finished(const ExportJob::Outcome &outcome);

private:
    QFutureWatcher<Outcome> watcher_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    std::shared_ptr<std::atomic<std::size_t>> written_;
};
