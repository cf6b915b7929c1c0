// Prints the window's widget tree as JSON, as widget_tree rebuilds it: each
// control's kind, parent, geometry, font, colours and text, in the order the
// window creates them.

#include <QFrame>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdio>

#include "Application.h"
#include "Unit1.h"

namespace {

// The Qt class a control is made of: NameEdit is a QLineEdit, and so on.
QString QtKind(const QObject *object) {
    const QMetaObject *meta = object->metaObject();
    while (!QString(meta->className()).startsWith('Q')) meta = meta->superClass();
    return meta->className();
}

QJsonObject Font(const QFont &font) {
    return {{"families", QJsonArray::fromStringList(font.families())},
            {"pixels", font.pixelSize()},
            {"bold", font.bold()}};
}

QJsonObject Colours(const QPalette &palette) {
    QJsonObject colours;
    for (const auto &[name, role] : {std::pair{"WindowText", QPalette::WindowText}, {"Text", QPalette::Text},
                                     {"Base", QPalette::Base}, {"Window", QPalette::Window}}) {
        colours[name] = palette.color(role).name();
    }
    return colours;
}

void Add(const QWidget *widget, int parent, QJsonArray &widgets) {
    const QString kind = QtKind(widget);
    QJsonObject control = {
        {"kind", kind},
        {"parent", parent},
        {"geometry", QJsonArray{widget->x(), widget->y(), widget->width(), widget->height()}},
        {"font", Font(widget->font())},
        {"colours", Colours(widget->palette())},
        {"fill", widget->autoFillBackground()},
        {"enabled", widget->isEnabled()},
    };
    if (const auto *label = qobject_cast<const QLabel *>(widget)) control["text"] = label->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) control["text"] = edit->text();
    if (const auto *button = qobject_cast<const QPushButton *>(widget)) control["text"] = button->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(widget)) control["text"] = box->title();
    if (const auto *frame = qobject_cast<const QFrame *>(widget)) {
        control["frameStyle"] = frame->frameStyle();
        control["lineWidth"] = frame->lineWidth();
    }
    const int index = static_cast<int>(widgets.size());
    widgets.append(control);
    // Only the containers' children are the window's own; the rest are Qt's parts of a control.
    if (kind != "QFrame" && kind != "QGroupBox" && kind != "QWidget") return;
    for (const QObject *child : widget->children()) {
        if (const auto *childWidget = qobject_cast<const QWidget *>(child)) Add(childWidget, index, widgets);
    }
}

}  // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    const TForm1 form;
    QJsonArray widgets;
    Add(&form, -1, widgets);
    const QJsonObject tree = {{"title", form.windowTitle()},
                              {"applicationFont", Font(QApplication::font())},
                              {"widgets", widgets}};
    std::fputs(QJsonDocument(tree).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}
