// The floor of the window's start-up: the same widget tree as the window's,
// read from what dump_window_tree printed, built of plain Qt widgets with the
// same kinds, geometry, fonts, colours and texts, and no behaviour at all.
//
//     widget_tree TREE.json

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

namespace {

// Reads back the three keys the dump writes for a font. The families keep their order, since Qt
// tries them from first to last.
QFont Font(const QJsonObject &font) {
    QFont made;
    QStringList families;
    for (const QJsonValue family : font["families"].toArray()) families << family.toString();
    made.setFamilies(families);
    made.setPixelSize(font["pixels"].toInt());
    made.setBold(font["bold"].toBool());
    return made;
}

// Picks the class by the exact name of the kind. The text goes to the four kinds whose
// constructors take it here; the dump writes none for a QPlainTextEdit.
QWidget *Make(const QString &kind, const QString &text, QWidget *parent) {
    if (kind == "QLabel") return new QLabel(text, parent);
    if (kind == "QLineEdit") {
        auto *edit = new QLineEdit(text, parent);
        edit->setFrame(false);
        return edit;
    }
    if (kind == "QPushButton") return new QPushButton(text, parent);
    if (kind == "QGroupBox") return new QGroupBox(text, parent);
    if (kind == "QPlainTextEdit") {
        auto *memo = new QPlainTextEdit(parent);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return memo;
    }
    if (kind == "QFrame") return new QFrame(parent);
    // Any kind not named above ends here, and Qt::Window makes it a window of its own even where
    // it has a parent.
    return new QWidget(parent, Qt::Window);
}

}  // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    // QApplication has already taken the options it knows out of argc, so just the program and the
    // path should be left.
    if (argc != 2) return 2;
    QFile file(argv[1]);
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QJsonObject tree = QJsonDocument::fromJson(file.readAll()).object();
    QApplication::setFont(Font(tree["applicationFont"].toObject()));

    std::vector<QWidget *> widgets;
    for (const QJsonValue value : tree["widgets"].toArray()) {
        const QJsonObject control = value.toObject();
        // An index into widgets. The dump lists a container before its children, so the parent is
        // already built: the root has -1 and gets no parent, its first child has 0.
        const int parent = control["parent"].toInt();
        QWidget *widget = Make(control["kind"].toString(), control["text"].toString(),
                               parent >= 0 ? widgets[static_cast<std::size_t>(parent)] : nullptr);
        widget->setFont(Font(control["font"].toObject()));
        const QJsonArray geometry = control["geometry"].toArray();
        widget->setGeometry(geometry[0].toInt(), geometry[1].toInt(), geometry[2].toInt(), geometry[3].toInt());
        // Starts from the widget's own palette, so the roles other than the four dumped keep their
        // values.
        QPalette palette = widget->palette();
        const QJsonObject colours = control["colours"].toObject();
        for (const auto &[name, role] : {std::pair{"WindowText", QPalette::WindowText}, {"Text", QPalette::Text},
                                         {"Base", QPalette::Base}, {"Window", QPalette::Window}}) {
            palette.setColor(role, QColor(colours[name].toString()));
        }
        widget->setPalette(palette);
        widget->setAutoFillBackground(control["fill"].toBool());
        widget->setEnabled(control["enabled"].toBool());
        // QLabel and QPlainTextEdit derive from QFrame, so they pass this cast as well as the
        // plain frames.
        if (auto *frame = qobject_cast<QFrame *>(widget); frame && control.contains("frameStyle")) {
            frame->setFrameStyle(control["frameStyle"].toInt());
            frame->setLineWidth(control["lineWidth"].toInt());
        }
        widgets.push_back(widget);
    }
    // The dump adds the form before anything else, so the first widget is the root that holds the
    // others.
    QWidget *window = widgets.front();
    window->setWindowTitle(tree["title"].toString());
    window->setFixedSize(window->size());
    window->show();
    return application.exec();
}
