#include "Application.h"

#include <QAccessible>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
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

Application::Application(int &argc, char **argv, const Program &program) : QApplication(argc, argv) {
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
