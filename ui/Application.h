#pragma once
// The application object: an error that escapes an event handler is shown in
// an error box under the application title, and the event loop goes on.

#include <QApplication>

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
