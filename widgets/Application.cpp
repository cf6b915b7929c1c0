#include "Application.h"

#include <QAccessible>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <exception>

#include "Controls.h"

static void InitResources() { Q_INIT_RESOURCE(norvessa); }

// One size of MAINICON, read as the PNG it is: a reader left to find out
// loads every image plugin to ask each, before the window can show.
static QPixmap MainIcon(int size) {
    QImageReader reader(QString(":/MAINICON/%1.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

Application::Application(int &argc, char **argv, const Program &program) : QApplication(argc, argv) {
    InitResources();
    setApplicationName(program.name);
    setApplicationDisplayName(QString::fromUtf8(program.displayName));
    setDesktopFileName(program.desktopFileName);
    // MAINICON, the application's icon: the window shows it and has none of its own.
    QIcon icon;
    icon.addPixmap(MainIcon(32));
    icon.addPixmap(MainIcon(48));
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
