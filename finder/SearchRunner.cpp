#include "SearchRunner.h"

#include <malloc.h>

#include <QElapsedTimer>
#include <QtConcurrent>

#include "Readings.h"

SearchRunner::SearchRunner(QObject *parent) : QObject(parent) {
    // A search's lists, tens of megabytes of them, given back to the system
    // once a later search replaces them: glibc raises its threshold for
    // mapping a large block each time one is freed, and each search's
    // thread then kept as much again unused (6 bytes a row, not 1, after
    // five searches of 29 million names).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    connect(&watcher_, &QFutureWatcher<Decided>::finished, this, [this] {
        const Decided decided = watcher_.result();
        if (decided.generation != started_) return;
        told_ = decided.generation;
        emit Finished(decided.found);
    });
}

SearchRunner::~SearchRunner() {
    if (cancelled_) *cancelled_ = true;
    watcher_.waitForFinished();
}

void SearchRunner::Start(const analysis::CandidateQuery &query) {
    if (cancelled_) *cancelled_ = true;
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    const int generation = ++started_;
    watcher_.setFuture(QtConcurrent::run([query, cancelled = cancelled_, generation] {
        QElapsedTimer timer;
        timer.start();
        Decided decided;
        // Loaded once, off the interface thread, before the first row shows:
        // a window with no surname yet, as at its start, shows none.
        if (query.surname) analysis::Readings::Shared();
        decided.found.query = query;
        try {
            const auto candidates = std::make_shared<const analysis::Candidates>(query, cancelled.get());
            decided.found.candidates = candidates;
            // Ordered here, not on the interface thread: millions of rows take a while.
            if (!cancelled->load())
                decided.found.recommended = candidates->Ordered(analysis::CandidateColumn::Recommended, false);
            if (!cancelled->load() && candidates->Size() == 0) decided.found.whyNone = analysis::WhyNoNames(query);
        } catch (const analysis::ClassicsError &error) {
            decided.found.candidates = std::make_shared<const analysis::Candidates>(analysis::CandidateQuery{});
            decided.found.error = "無法搜尋出處：" + QString::fromStdString(error.what());
        }
        decided.found.milliseconds = timer.elapsed();
        decided.generation = generation;
        return decided;
    }));
}
