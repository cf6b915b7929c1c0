#pragma once
// A search beside the window: the engine decides the query on a thread of
// its own, so that the window answers keys meanwhile. A newer search cancels
// the one before it, whose results are never told.

#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <memory>
#include <optional>

#include "Candidates.h"
#include "WhyNoNames.h"

class SearchRunner : public QObject {
    Q_OBJECT

public:
    struct Found {
        analysis::CandidateQuery query;
        std::shared_ptr<const analysis::Candidates> candidates;
        std::shared_ptr<const analysis::CandidateOrder> recommended;  // 推薦, the order they show in first
        std::optional<analysis::NoNamesReason> whyNone;              // where none was found
        qint64 milliseconds = 0;
        QString error;  // why the search could not be made (the index of the classics unreadable), no names
    };

    explicit SearchRunner(QObject *parent = nullptr);
    ~SearchRunner() override;

    void Start(const analysis::CandidateQuery &query);
    // Whether the latest search has not been told yet.
    bool Running() const { return told_ != started_; }

signals:
    void Finished(const SearchRunner::Found &found);

private:
    struct Decided {
        Found found;
        int generation = 0;
    };
    QFutureWatcher<Decided> watcher_;
    std::shared_ptr<std::atomic<bool>> cancelled_;  // the running search's
    int started_ = 0;  // the latest search's generation
    int told_ = 0;     // the one whose results were told
};
