/*
 * Runs one export at a time on Qt's global thread pool and reports back through the watcher's
 * signals. Start gives the task shared ownership of the rows, their order and two fresh atomics;
 * Cancel sets one of these and Written reads the other while the task runs. The task's return
 * value is what Finished carries.
 */
#include "ExportJob.h"

#include <QSaveFile>
#include <QtConcurrent>

#include "ResultsModel.h"

ExportJob::ExportJob(QObject *parent) : QObject(parent) {
    connect(&watcher_, &QFutureWatcher<Outcome>::started, this, &ExportJob::Started);
    connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, [this] { emit Finished(watcher_.result()); });
}

ExportJob::~ExportJob() {
    // Cancelled first, so that the wait below need not last the whole export.
    Cancel();
    watcher_.waitForFinished();
}

bool ExportJob::Start(const std::shared_ptr<const analysis::Candidates> &candidates,
                      const std::shared_ptr<const analysis::CandidateOrder> &order, analysis::GridNaming naming,
                      analysis::RomanizationSystem romanization, const QString &path) {
    if (Running() || !candidates || !order) return false;
    const char separator = path.endsWith(".csv", Qt::CaseInsensitive) ? ',' : '\t';
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    written_ = std::make_shared<std::atomic<std::size_t>>(0);
    // Everything is captured by value, so the task touches none of this object's members.
    watcher_.setFuture(QtConcurrent::run([path, separator, naming, romanization, candidates, order, cancelled = cancelled_, rows = written_] {
        Outcome outcome{false, path, {}};
        // Written whole or not at all: a failed or cancelled write leaves no file behind.
        QSaveFile file(path);
        // Each step runs only if the one before succeeded: commit is not reached once WriteRows
        // returns false.
        outcome.saved = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                        WriteRows(*candidates, *order, file, separator, naming, romanization, *cancelled,
                                  [&rows](std::size_t written) { *rows = written; }) &&
                        file.commit();
        if (!outcome.saved) {
            if (!*cancelled) outcome.why = file.errorString();
            file.cancelWriting();
        }
        return outcome;
    }));
    return true;
}

void ExportJob::Cancel() {
    if (cancelled_) *cancelled_ = true;
}
