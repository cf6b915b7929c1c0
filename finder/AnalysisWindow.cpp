/*
 * Finds the analysis program by trying two paths relative to this one's folder, then starts it
 * detached, so it outlives the finder. The standard becomes an option just for KangXi; otherwise
 * the arguments are "--" and the name.
 */
#include "AnalysisWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

QString AnalysisWindowProgram() {
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &path : {here.filePath("norvessa"), here.filePath("../ui/norvessa")}) {
        if (QFileInfo(path).isExecutable()) return path;
    }
    // A bare name leaves the lookup to the system's PATH.
    return "norvessa";
}

QStringList AnalysisWindowArguments(const QString &name, analysis::StrokeStandard standard) {
    QStringList arguments;
    if (standard == analysis::StrokeStandard::KangXi) arguments << "--strokes=kangxi";
    return arguments << "--" << name;
}

bool StartAnalysisWindow(const QString &program, const QString &name, analysis::StrokeStandard standard) {
    return QProcess::startDetached(program, AnalysisWindowArguments(name, standard));
}
