#pragma once
// A name opened from the finder in the analysis window, which runs as a
// program of its own.

#include <QString>
#include <QStringList>

#include "Strokes.h"

// The analysis window's program: beside this one once installed, or in the build tree.
QString AnalysisWindowProgram();

// Its arguments for a name in a standard. The name goes as an argument of its
// own, after "--": nothing in it reaches a shell or reads as an option.
QStringList AnalysisWindowArguments(const QString &name, analysis::StrokeStandard standard);

// Starts that program on the name; false when it could not be started.
bool StartAnalysisWindow(const QString &program, const QString &name, analysis::StrokeStandard standard);
