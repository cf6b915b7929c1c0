#pragma once
// What a name box must hold after text is inserted at its end: the old text
// and the longest beginning of the inserted text, in whole code points, that
// fits the byte limit. Written apart from the box, to check it.

#include <QString>

#include "Controls.h"

inline QString AfterInsertAtEnd(const QString &before, const QString &inserted, std::size_t limit) {
    QString kept = before;
    for (qsizetype i = 0; i < inserted.size();) {
        const bool pair =
            i + 1 < inserted.size() && inserted[i].isHighSurrogate() && inserted[i + 1].isLowSurrogate();
        const QString next = kept + inserted.mid(i, pair ? 2 : 1);
        if (ToBig5(next).size() > limit) break;
        kept = next;
        i += pair ? 2 : 1;
    }
    return kept;
}
