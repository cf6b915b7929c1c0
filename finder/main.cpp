#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

#include "Application.h"
#include "FinderWindow.h"

namespace {

// The analysis window's program: beside this one once installed, or in the build tree.
QString AnalysisWindowProgram() {
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &path : {here.filePath("norvessa"), here.filePath("../ui/norvessa")}) {
        if (QFileInfo(path).isExecutable()) return path;
    }
    return "norvessa";
}

}  // namespace

int main(int argc, char *argv[]) {
    if (!HaveDisplay(kFinder)) return EXIT_FAILURE;
    Application application(argc, argv, kFinder);
    FinderWindow window;
    // The name and the standard go as arguments of their own: nothing in them reaches a shell.
    QObject::connect(&window, &FinderWindow::OpenRequested, [](const QString &name, analysis::StrokeStandard standard) {
        QStringList arguments;
        if (standard == analysis::StrokeStandard::KangXi) arguments << "--strokes=kangxi";
        arguments << "--" << name;
        QProcess::startDetached(AnalysisWindowProgram(), arguments);
    });
    window.show();
    return application.exec();
}
