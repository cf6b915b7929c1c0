#include "Application.h"

#include <QMessageBox>
#include <exception>

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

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
