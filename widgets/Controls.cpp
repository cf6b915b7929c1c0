#include "Controls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QValidator>
#include <algorithm>

#include "Cp950.h"
#include "InputText.h"

void SetColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// The Traditional-Chinese system fonts, then the free fonts that stand in for them.
QFont MingFont(int pixels, bool bold) {
    QFont font;
    font.setFamilies({"新細明體", "PMingLiU", "AR PL UMing TW", "Noto Serif CJK TC", "Noto Sans CJK TC"});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont KaiFont(int pixels) {
    QFont font;
    font.setFamilies({"標楷體", "DFKai-SB", "AR PL UKai TW", "Noto Serif CJK TC", "Noto Sans CJK TC"});
    font.setPixelSize(pixels);
    return font;
}

namespace {

// Qt holds its text in UTF-16, as the conversions take it.
std::u16string_view Utf16(const QString &text) {
    return {reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

std::string ToBig5(const QString &text) { return analysis::Cp950FromUtf16(Utf16(text)); }

QString FromBig5(std::string_view big5) {
    const std::u16string utf16 = analysis::Utf16FromCp950(big5);
    return QString(reinterpret_cast<const QChar *>(utf16.data()), static_cast<qsizetype>(utf16.size()));
}

QString AsAnalysed(const QString &typed) { return FromBig5(analysis::Cp950FromInput(Utf16(typed))); }

QString AsAnalysedInKangXi(const QString &typed) {
    const std::u32string characters = analysis::KangXiFromInput(Utf16(typed));
    return QString::fromUcs4(characters.data(), static_cast<qsizetype>(characters.size()));
}

QStringList AnalysedName(const QString &typed, analysis::StrokeStandard standard) {
    const QString analysed =
        standard == analysis::StrokeStandard::Big5 ? AsAnalysed(typed) : AsAnalysedInKangXi(typed);
    QStringList characters;
    for (const uint character : analysed.toUcs4()) {
        const auto unicode = static_cast<char32_t>(character);
        characters << QString::fromUcs4(&unicode, 1);
    }
    return characters;
}

// Holds a box to what is analysed and to its byte limit. Qt hands the
// validator the text after an edit, with the cursor behind what was typed,
// pasted or dropped. That text first becomes what the analysis receives, read
// back; of it, as much is kept as fits, and an edit of which nothing fits is
// refused whole, as a key the box cannot take.
class ByteLimit : public QValidator {
public:
    explicit ByteLimit(NameEdit *edit) : QValidator(edit), edit_(edit) {}

    State validate(QString &input, int &pos) const override {
        // Qt's cursor never stands inside a character beyond the BMP.
        const QString upToCursor = edit_->Analysed(input.left(pos));
        const QString after = edit_->Analysed(input.mid(pos));
        input = upToCursor + after;
        pos = static_cast<int>(upToCursor.size());
        const auto limit = static_cast<std::size_t>(edit_->MaxLength());
        if (edit_->Measure(input) <= limit) return Acceptable;

        // The inserted text runs from where the edit began to the cursor, and
        // the old text ends with what stands after the cursor. A text that the
        // program set is measured from its start.
        const QString &before = edit_->acceptedText_;
        const qsizetype latest =
            std::max<qsizetype>(0, std::min<qsizetype>(pos, before.size() - after.size()));
        qsizetype from = std::clamp<qsizetype>(edit_->editStart_, 0, latest);
        if (input.left(from) != before.left(from)) from = 0;

        // The old text fits, so what is measured here stays a few characters
        // long; a character beyond the BMP is kept or dropped whole.
        qsizetype end = from;
        while (end < pos) {
            const qsizetype next = end + (input.at(end).isHighSurrogate() && end + 1 < pos ? 2 : 1);
            if (edit_->Measure(input.left(next) + after) > limit) break;
            end = next;
        }
        if (end == from) return Invalid;
        input = input.left(end) + after;
        pos = static_cast<int>(end);
        return Acceptable;
    }

private:
    NameEdit *edit_;
};

void LineEdit::focusInEvent(QFocusEvent *event) {
    // Selecting all of nothing would only tell of a caret that did not move.
    if (text().isEmpty() && event->reason() != Qt::MouseFocusReason) {
        QFocusEvent other(event->type(), Qt::OtherFocusReason);
        return QLineEdit::focusInEvent(&other);
    }
    QLineEdit::focusInEvent(event);
}

NameEdit::NameEdit(QWidget *parent, analysis::StrokeStandard standard) : LineEdit(parent), standard_(standard) {
    HoldToByteLimit();
}

NameEdit::NameEdit(const QString &text, const QFont &font, QWidget *parent, analysis::StrokeStandard standard)
    : LineEdit(parent), standard_(standard) {
    setFont(font);  // first: laid out in another font, the text would load that one too
    setText(text);
    acceptedText_ = text;
    editStart_ = cursorPosition();
    HoldToByteLimit();
}

void NameEdit::HoldToByteLimit() {
    setValidator(new ByteLimit(this));
    // Qt reports moves of the cursor and the selection only once an edit is
    // done, so during one these still tell where it began.
    const auto rememberEditStart = [this] {
        editStart_ = hasSelectedText() ? selectionStart() : cursorPosition();
    };
    connect(this, &QLineEdit::textChanged, this, [this, rememberEditStart](const QString &text) {
        acceptedText_ = text;
        rememberEditStart();
    });
    connect(this, &QLineEdit::selectionChanged, this, rememberEditStart);
    connect(this, &QLineEdit::cursorPositionChanged, this, rememberEditStart);
    // A single flat line instead of the style's frame, drawn in paintEvent.
    setFrame(false);
    setTextMargins(1, 1, 1, 1);
    // Leaving the box for another control deselects it; leaving the window does
    // not, so there the selection is drawn like plain text.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Inactive, QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Inactive, QPalette::Text));
    setPalette(colours);
}

std::size_t NameEdit::Measure(const QString &text) const {
    if (standard_ == analysis::StrokeStandard::Big5) return ToBig5(text).size();
    return static_cast<std::size_t>(text.toUcs4().size());
}

QString NameEdit::Analysed(const QString &typed) const {
    return standard_ == analysis::StrokeStandard::Big5 ? AsAnalysed(typed) : AsAnalysedInKangXi(typed);
}

std::string NameEdit::Big5Text() const { return ToBig5(text()); }

char32_t NameEdit::Character() const {
    const QList<uint> characters = text().toUcs4();
    return characters.isEmpty() ? 0 : static_cast<char32_t>(characters.front());
}

void NameEdit::focusInEvent(QFocusEvent *event) {
    LineEdit::focusInEvent(event);
    // Qt selects all for Tab and shortcuts; the program giving the focus, and
    // the window's first activation, select all too. A mouse click does not,
    // nor coming back to the window or from a context menu.
    const Qt::FocusReason reason = event->reason();
    if (!text().isEmpty() &&
        (reason == Qt::OtherFocusReason || (reason == Qt::ActiveWindowFocusReason && !leftWithWindow_))) {
        selectAll();
    }
    leftWithWindow_ = false;
}

void NameEdit::focusOutEvent(QFocusEvent *event) {
    leftWithWindow_ =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    QLineEdit::focusOutEvent(event);
}

void NameEdit::paintEvent(QPaintEvent *event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

namespace {

class OwnNameAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        const auto *label = qobject_cast<const QLabel *>(widget());
        return label ? label->text() : QString();
    }
};

}  // namespace

QAccessibleInterface *AccessibleControl(const QString &className, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget) return nullptr;
    if (className == QLatin1String("Notice")) return new OwnNameAccessible(widget, QAccessible::Notification);
    if (className == QLatin1String("QLabel")) return new OwnNameAccessible(widget, QAccessible::StaticText);
    // A bare frame only draws an edge: a panel to a screen reader. As a frame
    // (Qt's Border) Orca would take it for another window and drop the focus
    // changes inside it.
    if (className == QLatin1String("QFrame")) return new OwnNameAccessible(widget, QAccessible::Grouping);
    if (className == QLatin1String("TopWindow")) return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

void Notice::Tell(const QString &text) {
    hide();
    setText(text);
    show();
}

void PushButton::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
