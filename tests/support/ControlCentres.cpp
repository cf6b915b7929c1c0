// Prints where the window's controls stand, one line each: the designer name
// and the centre in window coordinates ("Button1 197 456"). The scripts that
// drive the real program under X click there, so they follow the layout.

#include <cstdio>

#include <QPlainTextEdit>

#include "Application.h"
#include "Controls.h"
#include "Unit1.h"

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    const TForm1 form;
    const std::pair<const char *, const QWidget *> controls[] = {
        {"Edit1", form.Edit1},     {"Edit2", form.Edit2},     {"Edit3", form.Edit3},
        {"Memo1", form.Memo1},     {"Button2", form.Button2}, {"Button1", form.Button1},
        {"Button3", form.Button3},
    };
    for (const auto &[name, widget] : controls) {
        const QPoint centre = widget->mapTo(&form, widget->rect().center());
        std::printf("%s %d %d\n", name, centre.x(), centre.y());
    }
    return 0;
}
