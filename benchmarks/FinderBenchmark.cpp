// The finder on its largest kind of search: the whole frequently used block at
// both given positions with two element filters (王, 天格 土 and 人格 木, some
// 5.8 million names). Prints, as JSON: the engine deciding the search, the
// window's table filled with it, the memory its rows take, and the slowest
// sort by a column. Medians of several rounds, in seconds and bytes.

#include <malloc.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Application.h"
#include "Candidates.h"
#include "Controls.h"
#include "FinderWindow.h"
#include "ResultsModel.h"
#include "ResultsView.h"

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Work>
double Seconds(Work work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int rounds = argc > 1 && QByteArray(argv[1]) == "--quick" ? 1 : 5;
    Application application(argc, argv, kFinder);

    analysis::CandidateQuery query;
    query.surname = U'王';
    query.first = query.second = analysis::FrequentlyUsedCharacters();
    query.filter.elements[analysis::Index(analysis::GridKind::Heaven)] = analysis::Element::Earth;
    query.filter.elements[analysis::Index(analysis::GridKind::Person)] = analysis::Element::Wood;

    std::vector<double> decide, fill, sort;
    std::size_t rows = 0, bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::size_t before = mallinfo2().uordblks;
        {
            std::unique_ptr<analysis::Candidates> candidates;
            decide.push_back(Seconds([&] { candidates = std::make_unique<analysis::Candidates>(query); }));
            rows = candidates->Size();
            double slowest = 0;
            for (int column = 0; column <= static_cast<int>(analysis::CandidateColumn::Outer); ++column) {
                slowest = std::max(slowest, Seconds([&] {
                    candidates->Sort(static_cast<analysis::CandidateColumn>(column), column % 2 == 1);
                }));
            }
            sort.push_back(slowest);
            bytes = std::max(bytes, mallinfo2().uordblks - before);
        }
    }

    // The window, as a user sets it up, then asked to search again: from the
    // request to its table drawn with the results.
    FinderWindow window;
    window.show();
    window.surname->setText("王");
    window.firstCommon->setChecked(true);
    window.secondCommon->setChecked(true);
    window.elements[0]->setCurrentIndex(3);
    window.elements[2]->setCurrentIndex(1);
    QSignalSpy finished(&window, &FinderWindow::SearchFinished);
    while (window.Searching()) finished.wait(10000);
    for (int round = 0; round < rounds; ++round) {
        fill.push_back(Seconds([&] {
            window.Search();
            while (window.Searching()) finished.wait(10000);
            window.results->viewport()->repaint();
        }));
    }
    if (static_cast<std::size_t>(window.Model()->rowCount()) != rows) return 1;
    std::printf(R"({"rows": %zu, "decide": %.6f, "fill": %.6f, "bytes": %zu, "sort": %.6f})"
                "\n",
                rows, Median(decide), Median(fill), bytes, Median(sort));
    return 0;
}
