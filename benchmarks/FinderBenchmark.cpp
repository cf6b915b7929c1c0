// The finder on its largest kind of search: the whole frequently used block at
// both given positions with two element filters (王, 天格 土 and 人格 木, some
// 5.8 million names), and the same block judged by luck (all five grids lucky,
// 三才 吉), and the first again judged by how the names sound (聲調 平仄相間
// and 排除不雅諧音), and the pool of name characters at both positions with
// every filter of characters and sounds (排除不宜用字, 性別 男, 平仄相間,
// 排除不雅諧音). Prints, as JSON: for each, the engine deciding the search, the
// window's table filled with it, the memory its rows take; for the first, the
// slowest sort by a column (注音, 聲調 and 諧音 among them), the slower of
// the sorts by 三才 and 吉數, and the sort by 推薦, which every search's table
// is shown in first; and the first's 匯出… beside the window against the
// same rows written on the calling thread, with the window's longest pause meanwhile.
// Medians of several rounds, in seconds and bytes.

#include <malloc.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSaveFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "Application.h"
#include "Candidates.h"
#include "Controls.h"
#include "FinderWindow.h"
#include "ResultsModel.h"
#include "Shortlist.h"
#include "ShortlistTab.h"
#include "NamesView.h"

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

struct Measured {
    std::size_t rows = 0, bytes = 0;
    double decide = 0, fill = 0, sort = 0, sortByLuck = 0, sortRecommended = 0;
};

struct Exported {
    double beside = 0, here = 0, longestPause = 0;
};

// The window's export of every row, from the click to its end, with the
// longest the event loop went without a turn; and the same rows written here.
Exported MeasureExport(FinderWindow &window) {
    Exported exported;
    QTemporaryDir folder;
    QSignalSpy finished(&window, &FinderWindow::ExportFinished);
    QElapsedTimer sinceTurn;
    QTimer turns;
    turns.setInterval(5);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        exported.longestPause = std::max(exported.longestPause, static_cast<double>(sinceTurn.nsecsElapsed()) / 1e9);
        sinceTurn.restart();
    });
    exported.beside = Seconds([&] {
        sinceTurn.start();
        turns.start();
        if (!window.ExportTo(folder.filePath("beside.tsv"))) std::exit(1);
        while (finished.isEmpty()) finished.wait(60000);
        turns.stop();
    });
    if (!finished[0][0].toBool()) std::exit(1);
    QFile::remove(folder.filePath("beside.tsv"));
    exported.here = Seconds([&] {
        QSaveFile file(folder.filePath("here.tsv"));  // as the window saves, synced to disk
        const std::atomic<bool> cancelled = false;
        if (!file.open(QIODevice::WriteOnly) ||
            !WriteRows(*window.Model()->Results(), *window.Model()->Order(), file, '\t', analysis::GridNaming::Common,
                           analysis::RomanizationSystem::Pinyin, cancelled, [](std::size_t) {}) || !file.commit())
            std::exit(1);
    });
    return exported;
}

// The engine on the query, then the window set up as a user sets it up and
// asked to search again: from the request to its table drawn with the results;
// where asked, its export of them.
Measured Measure(const analysis::CandidateQuery &query, int rounds, const std::function<void(FinderWindow &)> &setUp,
                 Exported *exported = nullptr) {
    Measured measured;
    std::vector<double> decide, fill, sort, sortByLuck, sortRecommended;
    for (int round = 0; round < rounds; ++round) {
        const std::size_t before = mallinfo2().uordblks;
        {
            std::unique_ptr<analysis::Candidates> candidates;
            decide.push_back(Seconds([&] { candidates = std::make_unique<analysis::Candidates>(query); }));
            measured.rows = candidates->Size();
            double slowest = 0, slowestByLuck = 0;
            for (int column = 0; column <= static_cast<int>(analysis::CandidateColumn::UnfortunateWord); ++column) {
                const double seconds = Seconds([&] {
                    candidates->Sort(static_cast<analysis::CandidateColumn>(column), column % 2 == 1);
                });
                slowest = std::max(slowest, seconds);
                if (column == static_cast<int>(analysis::CandidateColumn::SanCai) ||
                    column == static_cast<int>(analysis::CandidateColumn::LuckyGrids))
                    slowestByLuck = std::max(slowestByLuck, seconds);
            }
            sort.push_back(slowest);
            sortByLuck.push_back(slowestByLuck);
            // Its last row too: 推薦 makes its first page at once, every other row when one is first asked for.
            sortRecommended.push_back(Seconds([&] {
                candidates->Sort(analysis::CandidateColumn::Recommended, false);
                candidates->At(candidates->Size() - 1);
            }));
            measured.bytes = std::max(measured.bytes, mallinfo2().uordblks - before);
        }
    }
    // The frequently used block at both positions, every character in, unless set up otherwise.
    FinderWindow window;
    window.show();
    window.surname->setText("王");
    window.firstCommon->setChecked(true);
    window.secondCommon->setChecked(true);
    for (QCheckBox *box : {window.firstNameCharacters, window.secondNameCharacters, window.noUnfit, window.noPuns})
        box->setChecked(false);
    setUp(window);
    QSignalSpy finished(&window, &FinderWindow::SearchFinished);
    while (window.Searching()) finished.wait(10000);
    for (int round = 0; round < rounds; ++round) {
        fill.push_back(Seconds([&] {
            window.Search();
            while (window.Searching()) finished.wait(10000);
            window.results->viewport()->repaint();
        }));
    }
    if (static_cast<std::size_t>(window.Model()->rowCount()) != measured.rows) std::exit(1);
    if (exported) *exported = MeasureExport(window);
    measured.decide = Median(decide);
    measured.fill = Median(fill);
    measured.sort = Median(sort);
    measured.sortByLuck = Median(sortByLuck);
    measured.sortRecommended = Median(sortRecommended);
    return measured;
}

// A shortlist of 100,000 names opened as the finder opens it, from its file
// read beside the window to the list shown in the tab's view, against the same
// file read and parsed as JSON alone: the list must load in linear time.
struct Loaded {
    double list = 0, json = 0;
};
Loaded MeasureShortlist(int rounds) {
    QList<ShortlistEntry> entries;
    const std::vector<char32_t> &block = analysis::FrequentlyUsedCharacters();
    for (std::size_t i = 0; entries.size() < 100'000; ++i) {
        const char32_t name[] = {U'陳', block[i % block.size()], block[(i / block.size() * 7 + i) % block.size()]};
        entries << ShortlistEntry{QString::fromUcs4(name, 3), analysis::StrokeStandard::Big5, i % 3 ? "" : "奶奶喜歡"};
    }
    QTemporaryDir folder;
    const QString path = folder.filePath("shortlist.json");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Shortlist::Encode(entries)) < 0 || !file.commit()) std::exit(1);
    std::vector<double> list, json;
    for (int round = 0; round < rounds; ++round) {
        Shortlist shortlist(path);
        Notice notice;
        ShortlistTab tab(&shortlist, &notice);
        tab.resize(1000, 600);
        tab.show();
        QCoreApplication::processEvents();  // the tab shown empty, as the window first shows it
        QSignalSpy loaded(&shortlist, &Shortlist::Loaded);
        list.push_back(Seconds([&] {
            shortlist.StartLoading();
            while (loaded.isEmpty()) loaded.wait(10000);
            QCoreApplication::processEvents();
            tab.shortlistView->viewport()->repaint();
        }));
        const QScrollBar *rows = tab.shortlistView->verticalScrollBar();
        if (shortlist.rowCount() != 100'000 || rows->maximum() + rows->pageStep() != 100'000) std::exit(1);
        json.push_back(Seconds([&] {
            QFile read(path);
            if (!read.open(QIODevice::ReadOnly) || QJsonDocument::fromJson(read.readAll()).object().isEmpty()) std::exit(1);
        }));
    }
    return {Median(list), Median(json)};
}

// The finder's largest search, the whole frequently used block at both
// positions and no filter (some 29 million names), for run.py to weigh the
// process from outside: it says "idle" once the window has searched a few
// names, "shown" once the largest search is drawn, each time waiting for a
// line before it goes on; then the median fill, in seconds, and the rows.
int Largest(int rounds) {
    FinderWindow window;
    window.show();
    QSignalSpy finished(&window, &FinderWindow::SearchFinished);
    const auto search = [&] {
        window.Search();
        while (window.Searching()) finished.wait(10000);
        window.results->viewport()->repaint();
        QCoreApplication::processEvents();
    };
    const auto told = [](const char *what) {
        std::printf("%s\n", what);
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin)) std::exit(1);
    };
    // A few names first: the readings and the fonts loaded, as an idle finder has them.
    window.surname->setText("王");
    for (QCheckBox *box : {window.firstCommon, window.secondCommon, window.firstNameCharacters,
                           window.secondNameCharacters, window.noUnfit, window.noPuns})
        box->setChecked(false);
    window.first->setText("明");
    window.second->setText("德");
    while (window.Searching()) finished.wait(10000);
    search();
    malloc_trim(0);
    told("idle");
    window.first->clear();
    window.second->clear();
    window.firstCommon->setChecked(true);
    window.secondCommon->setChecked(true);
    while (window.Searching()) finished.wait(10000);
    std::vector<double> fill(static_cast<std::size_t>(rounds));
    for (double &seconds : fill) seconds = Seconds(search);
    malloc_trim(0);
    told("shown");
    // The engine alone on the same search: deciding it and its 推薦 order, as the search does beside the window.
    std::vector<double> engine(static_cast<std::size_t>(rounds));
    for (double &seconds : engine) {
        seconds = Seconds([&] {
            const analysis::Candidates candidates(window.Form()->Query());
            if (!candidates.Ordered(analysis::CandidateColumn::Recommended, false)) std::exit(1);
        });
    }
    std::printf(R"({"fill": %.6f, "engine": %.6f, "rows": %d})" "\n", Median(fill), Median(engine), window.Model()->rowCount());
    return 0;
}

}  // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QList<QByteArray> options(argv + 1, argv + argc);
    const int rounds = options.contains("--quick") ? 1 : 5;
    Application application(argc, argv, kFinder);
    if (options.contains("--largest")) return Largest(rounds);
    if (options.contains("--shortlist")) {
        const Loaded shortlist = MeasureShortlist(rounds);
        std::printf(R"({"list": %.6f, "json": %.6f})" "\n", shortlist.list, shortlist.json);
        return 0;
    }

    analysis::CandidateQuery query;
    query.surname = U'王';
    query.first = query.second = analysis::FrequentlyUsedCharacters();
    query.filter.elements[analysis::Index(analysis::GridKind::Heaven)] = analysis::Element::Earth;
    query.filter.elements[analysis::Index(analysis::GridKind::Person)] = analysis::Element::Wood;
    Exported exported;
    const Measured elements = Measure(
        query, rounds,
        [](FinderWindow &window) {
            window.elements[0]->setCurrentIndex(3);
            window.elements[2]->setCurrentIndex(1);
        },
        &exported);

    query.filter = {};
    query.filter.lucky.fill(true);
    query.filter.sanCai = analysis::SanCaiWanted::Good;
    const Measured luck = Measure(query, rounds, [](FinderWindow &window) {
        for (QCheckBox *box : window.lucky) box->setChecked(true);
        window.sanCai->setCurrentIndex(1);
    });

    query.filter = {};
    query.filter.elements[analysis::Index(analysis::GridKind::Heaven)] = analysis::Element::Earth;
    query.filter.elements[analysis::Index(analysis::GridKind::Person)] = analysis::Element::Wood;
    query.tones = analysis::ToneRule::Alternate;
    query.noUnfortunateWords = true;
    const Measured sounds = Measure(query, rounds, [](FinderWindow &window) {
        window.elements[0]->setCurrentIndex(3);
        window.elements[2]->setCurrentIndex(1);
        window.tones->setCurrentIndex(2);
        window.noPuns->setChecked(true);
    });

    query.first = query.second = analysis::NameCharacterPool(analysis::StrokeStandard::Big5);
    query.filter = {};
    query.noUnfit = true;
    query.sex = analysis::SexWanted::Male;
    const Measured pool = Measure(query, rounds, [](FinderWindow &window) {
        window.firstCommon->setChecked(false);
        window.secondCommon->setChecked(false);
        for (QCheckBox *box : {window.firstNameCharacters, window.secondNameCharacters, window.noUnfit})
            box->setChecked(true);
        window.sex->setCurrentIndex(1);
        window.tones->setCurrentIndex(2);
        window.noPuns->setChecked(true);
    });

    // The largest pool, both blocks at each position, kept to the names with a source.
    query.first = analysis::FrequentlyUsedCharacters();
    const std::vector<char32_t> names = analysis::NameCharacterPool(analysis::StrokeStandard::Big5);
    query.first.insert(query.first.end(), names.begin(), names.end());
    query.second = query.first;
    query.filter = {};
    query.noUnfit = false;
    query.sex = analysis::SexWanted::Any;
    query.tones = analysis::ToneRule::Any;
    query.noUnfortunateWords = false;
    query.withSource = true;
    const Measured sourced = Measure(query, rounds, [](FinderWindow &window) {
        for (QCheckBox *box : {window.firstCommon, window.secondCommon, window.firstNameCharacters,
                               window.secondNameCharacters, window.withSource})
            box->setChecked(true);
    });

    const Loaded shortlist = MeasureShortlist(rounds);
    std::printf(R"({"shortlist": {"list": %.6f, "json": %.6f}, "rows": %zu, "decide": %.6f, "fill": %.6f, "bytes": %zu, "sort": %.6f, "sort_by_luck": %.6f, )"
                R"("sort_recommended": %.6f, )"
                R"("luck": {"rows": %zu, "decide": %.6f, "fill": %.6f, "bytes": %zu}, )"
                R"("sounds": {"rows": %zu, "decide": %.6f, "fill": %.6f, "bytes": %zu, "sort": %.6f}, )"
                R"("pool": {"rows": %zu, "decide": %.6f, "fill": %.6f}, )"
                R"("sourced": {"rows": %zu, "decide": %.6f, "fill": %.6f}, )"
                R"("export": {"beside": %.6f, "here": %.6f, "longest_pause": %.6f}})"
                "\n",
                shortlist.list, shortlist.json, elements.rows, elements.decide, elements.fill, elements.bytes, elements.sort, elements.sortByLuck,
                elements.sortRecommended, luck.rows, luck.decide, luck.fill, luck.bytes, sounds.rows, sounds.decide, sounds.fill,
                sounds.bytes, sounds.sort, pool.rows, pool.decide, pool.fill, sourced.rows, sourced.decide, sourced.fill,
                exported.beside, exported.here, exported.longestPause);
    return 0;
}
