#pragma once
// What the window's controls share: their fonts, their text in code page 950,
// what a screen reader hears of them, and the two controls whose native
// behaviour Qt's own widgets lack.

#include <QAccessibleWidget>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QPushButton>
#include <string>
#include <string_view>

#include "Strokes.h"

// The windows' colours, as the desktop's palette of sixteen names them.
inline const QColor clNavy(0, 0, 128);
inline const QColor clBlue(0, 0, 255);
inline const QColor clRed(255, 0, 0);
inline const QColor clGreen(0, 128, 0);
inline const QColor clTeal(0, 128, 128);
inline const QColor clMaroon(128, 0, 0);

// One colour of a widget's palette.
void SetColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour);

// The window's two fonts, 新細明體 and 標楷體, at a height in pixels.
QFont MingFont(int pixels, bool bold = false);
QFont KaiFont(int pixels);

// The window's text as code page 950 bytes, and back.
std::string ToBig5(const QString &text);
QString FromBig5(std::string_view big5);
// Typed text as the analysis receives it, read back: what code page 950 lacks
// in its traditional form where it has that, else "?".
QString AsAnalysed(const QString &typed);

// What a screen reader hears of a label or a bare frame: its own text or name,
// never the title of a group box around it, as Qt would otherwise have it; and
// of a TopWindow, that it is a window.
QAccessibleInterface *AccessibleControl(const QString &className, QObject *object);

// The same for the 康熙 count: what its table does not count becomes "?".
QString AsAnalysedInKangXi(const QString &typed);

// The characters of a typed name as that standard's boxes hold them, one a box.
QStringList AnalysedName(const QString &typed, analysis::StrokeStandard standard);

// A one-line box that a screen reader hears by its name and role when the
// focus comes to it, empty as well. Tabbed to, QLineEdit selects all before Qt
// tells of the focus, and Orca, told of the caret first, follows the focus
// there without a word: an empty box has nothing to select.
class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override;
};

// A one-line box for one character of a name. Counting by code page 950, its
// text is measured in that code page's bytes, two at most; counting by 康熙,
// in characters, one at most.
class NameEdit : public LineEdit {
    Q_OBJECT
public:
    explicit NameEdit(QWidget *parent = nullptr,
                      analysis::StrokeStandard standard = analysis::StrokeStandard::Big5);
    // With the program's own initial text in that font, held as it is: it is
    // Big5 and fits, so the window opens without converting anything.
    NameEdit(const QString &text, const QFont &font, QWidget *parent,
             analysis::StrokeStandard standard = analysis::StrokeStandard::Big5);

    // At most this much can be typed, pasted or dropped into the box: so many
    // characters, one unless told (a compound surname takes two).
    int MaxLength() const { return characters_ * (standard_ == analysis::StrokeStandard::Big5 ? 2 : 1); }
    void SetMostCharacters(int characters) { characters_ = characters; }
    // A text's length in the box's measure, and the text as the box holds it.
    std::size_t Measure(const QString &text) const;
    QString Analysed(const QString &typed) const;
    bool IsFull() const { return Measure(text()) >= static_cast<std::size_t>(MaxLength()); }
    // The box's text as code page 950 bytes.
    std::string Big5Text() const;
    // The box's first character, 0 when it is empty.
    char32_t Character() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void HoldToByteLimit();

    friend class ByteLimit;
    analysis::StrokeStandard standard_;
    int characters_ = 1;
    QString acceptedText_;         // the text before the edit being validated
    int editStart_ = 0;            // where that edit began: the selection, or else the cursor
    bool leftWithWindow_ = false;  // focus went away with the window, not to another control
};

// A window of the program's own: a screen reader hears it as a window, as it
// hears the desktop's others, and follows the focus inside it.
class TopWindow : public QWidget {
    Q_OBJECT
public:
    explicit TopWindow(QWidget *parent = nullptr) : QWidget(parent, Qt::Window) {}
};

// A line that a screen reader speaks as soon as it shows, wherever the focus
// is: what a key did beyond the control it was pressed in.
class Notice : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // Shows the text, told afresh though it is the same as before.
    void Tell(const QString &text);
};

// A push button that Enter clicks as well as Space, as on any desktop window.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
