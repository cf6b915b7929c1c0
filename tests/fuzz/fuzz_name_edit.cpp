// A name box under arbitrary edits of arbitrary UTF-16: it never holds more
// than two bytes of code page 950, it holds exactly its bytes read back, and
// text inserted at the end keeps exactly its longest beginning, as analysed,
// that fits.

#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <cstdlib>

#include "../support/Expected.h"
#include "Controls.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

QString ConsumeUtf16(FuzzedDataProvider &input) {
    const std::string bytes = input.ConsumeRandomLengthString(64);
    QString text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return text;
}

std::size_t Bytes(const QString &text) { return ToBig5(text).size(); }

NameEdit *edit = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    edit = new NameEdit;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto limit = static_cast<std::size_t>(edit->MaxLength());
    edit->setText("");
    while (input.remaining_bytes() > 0) {
        const QString before = edit->text();
        switch (input.ConsumeIntegralInRange(0, 4)) {
            case 0: {  // typed, pasted or committed at the end
                const QString inserted = ConsumeUtf16(input);
                edit->deselect();
                edit->end(false);
                edit->insert(inserted);
                Require(edit->text() == AfterInsertAtEnd(before, inserted, limit));
                break;
            }
            case 1:  // over whatever is selected
                edit->insert(ConsumeUtf16(input));
                break;
            case 2:
                edit->setSelection(input.ConsumeIntegralInRange<int>(0, 4),
                                   input.ConsumeIntegralInRange<int>(-4, 4));
                break;
            case 3: edit->backspace(); break;
            default:  // 4
                edit->setCursorPosition(input.ConsumeIntegralInRange<int>(0, 4));
                edit->del();
                break;
        }
        Require(Bytes(edit->text()) <= limit);
        // What the box shows is what is analysed: its own bytes read back.
        Require(FromBig5(ToBig5(edit->text())) == edit->text());
    }
    return 0;
}
