#pragma once
// What the window must show, written apart from the window to check it.

#include <QString>
#include <string>
#include <vector>

#include "Controls.h"

// The memo once the texts are appended, each with a line break, as the memo
// reads it back: a line break is "\n".
inline QString MemoText(const std::vector<std::string> &texts) {
    std::string all;
    for (const std::string &text : texts) all += text + "\r\n";
    return FromBig5(all).replace("\r\n", "\n");
}

// A name box after text is inserted at its end: the old text and the longest
// beginning of the inserted text, as the analysis receives it, that fits the limit.
inline QString AfterInsertAtEnd(const QString &before, const QString &inserted, std::size_t limit) {
    const QString analysed = AsAnalysed(inserted);
    QString kept = before;
    for (const QChar character : analysed) {
        if (ToBig5(kept + character).size() > limit) break;
        kept += character;
    }
    return kept;
}
