#pragma once
// The application object of both programs: its title, icon and font, what its controls tell a
// screen reader, and an error that escapes an event handler shown in an error
// box under the title while the loop goes on.

#include <QApplication>

// Which of the programs it is: its name, the name it shows and its launcher.
struct Program {
    const char *name;
    const char *displayName;
    const char *desktopFileName;
    const char *icon;  // the resource folder of its icon's sizes
    // Whether Qt's own texts (its dialogs' buttons and labels) are in the
    // user's language; the analysis window keeps the texts it always had.
    bool qtInUsersLanguage = false;
};
inline constexpr Program kNorvessa = {"norvessa", "Norvessa", "org.norvessa.Norvessa", ":/MAINICON"};
inline constexpr Program kFinder = {"norvessa-finder", "Norvessa 選名", "org.norvessa.Norvessa.Finder", ":/FINDERICON",
                                    true};

// Whether there is a display to open a window on (X11's, Wayland's, or the
// platform that QT_QPA_PLATFORM names); where there is none, the program says
// so in one line, since Qt would abort.
bool HaveDisplay(const Program &program);

// An application object that cannot start (no display to reach) ends the
// program with one line that says why, instead of Qt's abort.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv, const Program &program = kNorvessa);

    bool notify(QObject *receiver, QEvent *event) override;
};
