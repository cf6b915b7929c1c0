#pragma once
// A user's hands on the window: keys, input-method commits, the clipboard and the mouse.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QtTest>

inline QWidget *Focus() { return QApplication::focusWidget(); }

// Types each character as one key press with its text, as a keyboard or an
// input method that sends key events does.
inline void Type(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, Focus(), Qt::Key_unknown, text.mid(i, width), Qt::NoModifier);
        i += width - 1;
    }
}

inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focus(), key, modifiers);
}

inline void Paste(const QString &text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(Focus(), QKeySequence::Paste);
}

inline void CommitFromInputMethod(const QString &text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(Focus(), &commit);
}

// Typed, pasted or committed by an input method, as the data row says.
inline void Enter(const QString &how, const QString &text) {
    if (how == "type")
        Type(text);
    else if (how == "paste")
        Paste(text);
    else
        CommitFromInputMethod(text);
}

inline void Click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// Types a name into three boxes, each emptied first as a user selects and deletes.
template <typename Box>
void EnterName(std::initializer_list<std::pair<Box *, QString>> boxes) {
    for (const auto &[box, text] : boxes) {
        Click(box);
        QTest::keySequence(box, QKeySequence::SelectAll);
        Press(Qt::Key_Delete);
        Type(text);
    }
}
