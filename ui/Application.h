#pragma once
// The application object: its title, icon and font, what its controls tell a
// screen reader, and an error that escapes an event handler shown in an error
// box under the title while the loop goes on.

#include <QApplication>

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
