#pragma once
// What the window's controls share: their fonts, their text in code page 950,
// what a screen reader hears of them, and the two controls whose native
// behaviour Qt's own widgets lack.

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <string_view>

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
// never the title of a group box around it, as Qt would otherwise have it.
QAccessibleInterface *AccessibleControl(const QString &className, QObject *object);

// A one-line box whose text is measured in code page 950 bytes.
class NameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NameEdit(QWidget *parent = nullptr);
    // With the program's own initial text in that font, held as it is: it is
    // Big5 and fits, so the window opens without converting anything.
    NameEdit(const QString &text, const QFont &font, QWidget *parent);

    // At most this many bytes can be typed, pasted or dropped into the box.
    int MaxLength() const { return 2; }
    // The box's text as code page 950 bytes.
    std::string Big5Text() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void HoldToByteLimit();

    friend class ByteLimit;
    QString acceptedText_;         // the text before the edit being validated
    int editStart_ = 0;            // where that edit began: the selection, or else the cursor
    bool leftWithWindow_ = false;  // focus went away with the window, not to another control
};

// A push button that Enter clicks as well as Space, as on any desktop window.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
