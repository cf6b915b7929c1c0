#include "Application.h"

#include <QAccessible>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "Controls.h"

static void InitResources() { Q_INIT_RESOURCE(norvessa); }

// One size of the program's icon (MAINICON for the window), read as the PNG it is: a reader left to find out
// loads every image plugin to ask each, before the window can show.
static QPixmap Icon(const char *folder, int size) {
    QImageReader reader(QString("%1/%2.png").arg(folder).arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

bool HaveDisplay(const Program &program) {
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char *value = std::getenv(variable);
        if (value && *value) return true;
    }
    std::fprintf(stderr, "%s: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
                 program.name);
    return false;
}

namespace {

const char *startingProgram = nullptr;
QString startupComplaint;
QtMessageHandler messagesAfterStartup = nullptr;

// Qt first says why it cannot start, then aborts: print the why.
void QuitOnStartupFailure(QtMsgType type, const QMessageLogContext &, const QString &message) {
    const QString line = message.section('\n', 0, 0);
    if (startupComplaint.isEmpty() || (line.contains("display") && !startupComplaint.contains("display"))) {
        startupComplaint = line;
    }
    if (type != QtFatalMsg) return;
    std::fprintf(stderr, "%s: %s\n", startingProgram, qPrintable(startupComplaint));
    std::_Exit(EXIT_FAILURE);
}

// Called for QApplication's first argument, so that it runs before Qt starts.
int &WatchStartup(int &argc, const Program &program) {
    startingProgram = program.name;
    startupComplaint.clear();
    messagesAfterStartup = qInstallMessageHandler(QuitOnStartupFailure);
    return argc;
}

}  // namespace

Application::Application(int &argc, char **argv, const Program &program)
    : QApplication(WatchStartup(argc, program), argv) {
    qInstallMessageHandler(messagesAfterStartup);
    InitResources();
    setApplicationName(program.name);
    setApplicationDisplayName(QString::fromUtf8(program.displayName));
    setDesktopFileName(program.desktopFileName);
    // The application's icon: each window shows it and has none of its own.
    QIcon icon;
    icon.addPixmap(Icon(program.icon, 32));
    icon.addPixmap(Icon(program.icon, 48));
    setWindowIcon(icon);
    QAccessible::installFactory(AccessibleControl);
    // The desktop font of a Traditional-Chinese desktop, the window's own, for
    // whatever text Qt lays out before a control has its own font: else a
    // font that no control shows is loaded for it.
    setFont(MingFont(13));
    // Qt's texts as Debian's translations give them (qtbase_zh_TW under a
    // Taiwanese locale); where there are none, Qt's English.
    if (program.qtInUsersLanguage) {
        auto *qt = new QTranslator(this);
        if (qt->load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            installTranslator(qt);
        else
            delete qt;
    }
}

bool Application::notify(QObject *receiver, QEvent *event) {
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        message = QString::fromLocal8Bit(error.what());
    } catch (...) {
        message = "Unknown error.";
    }
    // Shown outside the handler, once the exception is done with.
    QMessageBox::critical(activeWindow(), applicationDisplayName(), message);
    return false;
}
