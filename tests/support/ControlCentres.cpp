// Prints where a window's controls stand, one line each: the control's name
// and its centre in window coordinates ("Button1 197 456"), after the line
// "window WIDTH HEIGHT" of the window's own size. The scripts that drive the
// real programs click there, so they follow the layout.
//
//     control_centres            the analysis window
//     control_centres --finder   the finder

#include <cstdio>
#include <cstring>

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTemporaryFile>

#include "Application.h"
#include "Controls.h"
#include "FinderWindow.h"
#include "NamesView.h"
#include "Unit1.h"

namespace {

void Print(const QWidget &window, std::initializer_list<std::pair<const char *, const QWidget *>> controls) {
    std::printf("window %d %d\n", window.width(), window.height());
    for (const auto &[name, widget] : controls) {
        const QPoint centre = widget->mapTo(&window, widget->rect().center());
        std::printf("%s %d %d\n", name, centre.x(), centre.y());
    }
}

}  // namespace

int main(int argc, char *argv[]) {
    // On a screen the size of the test desktops' (Xvfb's 1280×1024), not
    // offscreen's own 800×800: the finder opens no larger than its screen.
    QTemporaryFile screens;
    if (!screens.open()) return 1;
    screens.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1280, "height": 1024,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]})");
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    const bool finder = argc > 1 && std::strcmp(argv[1], "--finder") == 0;
    Application application(argc, argv, finder ? kFinder : kNorvessa);
    if (finder) {
        FinderWindow window;
        window.show();  // laid out as on a desktop
        Print(window, {{"surname", window.surname},          {"first", window.first},
                       {"firstCommon", window.firstCommon},  {"second", window.second},
                       {"secondCommon", window.secondCommon}, {"excluded", window.excluded},
                       {"heaven", window.elements[0]},       {"ground", window.elements[1]},
                       {"person", window.elements[2]},       {"total", window.elements[3]},
                       {"outer", window.elements[4]},        {"standard", window.standard},
                       {"results", window.results},          {"firstStrokes", window.firstStrokes},
                       {"secondStrokes", window.secondStrokes}, {"sanCai", window.sanCai},
                       {"heavenLucky", window.lucky[0]},     {"groundLucky", window.lucky[1]},
                       {"personLucky", window.lucky[2]},     {"totalLucky", window.lucky[3]},
                       {"outerLucky", window.lucky[4]},      {"firstNameCharacters", window.firstNameCharacters},
                       {"secondNameCharacters", window.secondNameCharacters}, {"noUnfit", window.noUnfit},
                       {"sex", window.sex}});
        return 0;
    }
    const TForm1 form;
    Print(form, {{"Edit1", form.Edit1},     {"Edit2", form.Edit2},     {"Edit3", form.Edit3},
                 {"Memo1", form.Memo1},     {"Button2", form.Button2}, {"Button1", form.Button1},
                 {"Button3", form.Button3}});
    return 0;
}
