#include "Application.h"

#include <QAccessible>
#include <QIcon>
#include <QMessageBox>
#include <exception>

#include "Controls.h"

static void InitResources() { Q_INIT_RESOURCE(norvessa); }

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
    InitResources();
    setApplicationName("norvessa");
    setApplicationDisplayName("Norvessa");
    setDesktopFileName("org.norvessa.Norvessa");
    // MAINICON, the application's icon: the window shows it and has none of its own.
    QIcon icon;
    icon.addFile(":/MAINICON/32.png", QSize(32, 32));
    icon.addFile(":/MAINICON/48.png", QSize(48, 48));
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
