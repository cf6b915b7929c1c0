#include <cstdlib>

#include "AnalysisWindow.h"
#include "Application.h"
#include "FinderWindow.h"

int main(int argc, char *argv[]) {
    if (!HaveDisplay(kFinder)) return EXIT_FAILURE;
    Application application(argc, argv, kFinder);
    FinderWindow window;
    QObject::connect(&window, &FinderWindow::OpenRequested, [](const QString &name, analysis::StrokeStandard standard) {
        StartAnalysisWindow(AnalysisWindowProgram(), name, standard);
    });
    window.show();
    return application.exec();
}
