#include <cstdlib>

#include "AnalysisWindow.h"
#include "Application.h"
#include "FinderWindow.h"
#include "Readings.h"

int main(int argc, char *argv[]) {
    if (!HaveDisplay(kFinder)) return EXIT_FAILURE;
    // What libchewing gives is kept in the user's cache for the next run.
    analysis::Readings::WriteCache(true);
    Application application(argc, argv, kFinder);
    FinderWindow window;
    window.KeepBetweenRuns();
    QObject::connect(&window, &FinderWindow::OpenRequested, [](const QString &name, analysis::StrokeStandard standard) {
        StartAnalysisWindow(AnalysisWindowProgram(), name, standard);
    });
    window.show();
    return application.exec();
}
