/*
 * Checks the conversions between Unicode text and code page 950 bytes in both directions. Writing
 * replaces each character that has no Big5 form with one question mark, and reading turns an
 * incomplete pair into one substitute character. Other tests build their expected bytes with these
 * functions, so the byte literals here are what anchors them.
 */
#include <gtest/gtest.h>

#include "Cp950.h"

using analysis::Cp950FromUtf16;
using analysis::Cp950FromUtf8;
using analysis::Utf16FromCp950;

TEST(Cp950, WritesBig5BytesAndQuestionMarksForTheRest) {
    struct Case {
        std::u16string text;
        std::string bytes;
        const char *what;
    };
    const Case cases[] = {
        {u"王小明", "\xA4\xFD\xA4\x70\xA9\xFA", "Big5 characters"},
        {u"土木水火金", "\xA4\x67\xA4\xEC\xA4\xF4\xA4\xF5\xAA\xF7", "element names"},
        {u"●：（）【】", "\xA1\xB4\xA1\x47\xA1\x5D\xA1\x5E\xA1\x69\xA1\x6A", "full-width signs"},
        {u"Ab 1-/", "Ab 1-/", "ASCII"},
        {u"\U0001F600", "?", "emoji: one character, one byte"},
        {u"e\u0301", "e?", "combining mark"},
        {u"\u0E01", "?", "Thai"},
        {std::u16string(1, u'\xD800'), "?", "lone surrogate"},
        {std::u16string(1, u'\xDC00') + u"a", "?a", "lone low surrogate"},
        {u"\u200B\uFEFF\u00AD", "???", "invisible characters take a byte each too"},
        {u"", "", "empty"},
    };
    for (const Case &c : cases) EXPECT_EQ(Cp950FromUtf16(c.text), c.bytes) << c.what;
    EXPECT_EQ(Cp950FromUtf8("王小明"), "\xA4\xFD\xA4\x70\xA9\xFA");
}

TEST(Cp950, ReadsBig5Bytes) {
    EXPECT_EQ(Utf16FromCp950("\xA4\xFD\xA4\x70\xA9\xFA \r\n"), u"王小明 \r\n");
    EXPECT_EQ(Utf16FromCp950(""), u"");
    EXPECT_EQ(analysis::Utf8FromCp950("\xA4\xFD\xA4\x70\xA9\xFA \r\n?"), "王小明 \r\n?");
    // Only the length is checked, so the test does not fix which substitute is used.
    EXPECT_EQ(Utf16FromCp950("\xA4").size(), 1u) << "a lone lead byte is one substitute";
}
