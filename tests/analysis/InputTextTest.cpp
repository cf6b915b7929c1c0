/*
 * Checks how typed text is prepared for stroke counting. Cp950FromInput keeps what code page 950
 * holds, tries the traditional form of what it lacks, and writes "?" when that fails too.
 * KangXiFromInput does the same against a table that counts more characters. The conversion tables
 * sit behind TraditionalForms, which loads them on first need and leaves characters unchanged if
 * it cannot.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Cp950.h"
#include "InputText.h"

using analysis::Cp950FromInput;
using analysis::Cp950FromUtf8;
using analysis::TraditionalForms;

TEST(InputText, CountsTheTraditionalFormOfWhatCodePage950Lacks) {
    struct Case {
        std::u16string typed;
        std::u16string analysed;  // in code page 950, or "?"
        const char *what;
    };
    // Characters are judged one at a time. In 后陈干 only 陈 is converted, although 后 and 干 can also
    // be simplified forms, because code page 950 already holds those two.
    const Case cases[] = {
        {u"陈", u"陳", "simplified surname"},
        {u"张刘黄赵杨吴", u"張劉黃趙楊吳", "common simplified surnames, one by one"},
        {u"发", u"發", "one of several traditional forms"},
        {u"峯", u"峰", "a variant that only Taiwan's form resolves"},
        {u"后干么", u"后干么", "code page 950 holds them: never changed"},
        {u"王小明", u"王小明", "Big5 as it was"},
        {u"陈大文", u"陳大文", "character by character, not as a phrase"},
        {u"后陈干", u"后陳干", "held characters beside one that is converted"},
        {u"堃喆綉凃", u"????", "no form that code page 950 holds"},
        {u"\U0001F600", u"?", "emoji"},
        {u"\u200B", u"?", "invisible character"},
        {std::u16string(1, u'\xD800') + u"王", u"?王", "lone surrogate"},
        {u"a\x01\t\x7F", u"a???", "control characters, though code page 950 has bytes for them"},
        {u"?", u"?", "a question mark as typed"},
        {u"", u"", "nothing"},
    };
    for (const Case &c : cases) {
        // The expected text goes through the plain converter, so a "?" in the table stands for
        // exactly one byte.
        EXPECT_EQ(Cp950FromInput(c.typed), analysis::Cp950FromUtf16(c.analysed)) << c.what;
    }
    EXPECT_EQ(Cp950FromInput(std::string_view("陈")), Cp950FromUtf8("陳")) << "from UTF-8";
}

TEST(InputText, GivesTheKangXiCountWhatItCounts) {
    struct Case {
        std::u16string typed;
        std::u32string analysed;
        const char *what;
    };
    // The result is UTF-32, one element per character, so U+20000 goes in as two units and comes
    // out as one. 堃 stays here, while the code page path turns it into "?".
    const Case cases[] = {
        {u"陈大文", U"陳大文", "simplified: its traditional form"},
        {u"后陈干", U"后陳干", "held by code page 950: as typed"},
        {u"堃喆", U"堃喆", "counted, though code page 950 lacks them"},
        {u"\U00020000", U"\U00020000", "beyond the BMP"},
        {u"a，1\x01", U"????", "what the table does not count"},
        {u"\U0001F600", U"?", "emoji"},
        {u"", U"", "nothing"},
    };
    for (const Case &c : cases) EXPECT_EQ(analysis::KangXiFromInput(c.typed), c.analysed) << c.what;
}

TEST(InputText, TablesThatCannotBeReadConvertNothing) {
    const auto folder = std::filesystem::temp_directory_path() / "norvessa-input-text-test";
    std::filesystem::create_directories(folder);
    const auto config = folder / "broken.json";
    // A configuration whose dictionary file is missing, as when the data package is gone.
    std::ofstream(config)
        << R"({"name": "broken", "segmentation": {"type": "mmseg", "dict": {"type": "ocd2", )"
           R"("file": "missing.ocd2"}}, "conversion_chain": [{"dict": {"type": "ocd2", )"
           R"("file": "missing.ocd2"}}]})";
    // Two ways to fail: a configuration that exists but names a missing dictionary, and no
    // configuration at all.
    for (const std::filesystem::path &path : {config, folder / "absent.json"}) {
        const std::string name = path.string();
        TraditionalForms forms(name);
        EXPECT_EQ(forms.Of(U'陈'), U'陈') << name;
        // Asked after Of has tried to load, so a failed attempt must not count as loaded.
        EXPECT_FALSE(forms.Loaded()) << name;
        EXPECT_EQ(Cp950FromInput(u"陈大", forms), Cp950FromUtf8("?大")) << name;
    }
    // The checks above do not abort the test when they fail, so the folder is removed in that case
    // too.
    std::filesystem::remove_all(folder);
}

TEST(InputText, ReadsTheTablesOnlyForACharacterThatNeedsThem) {
    TraditionalForms forms;
    EXPECT_EQ(Cp950FromInput(u"王小明 ab?", forms), Cp950FromUtf8("王小明 ab?"));
    // The order of steps matters: this must be asked before 陈 is converted, since that conversion
    // loads the tables and the object then stays loaded.
    EXPECT_FALSE(forms.Loaded());
    EXPECT_EQ(Cp950FromInput(u"陈", forms), Cp950FromUtf8("陳"));
    EXPECT_TRUE(forms.Loaded());
    EXPECT_EQ(forms.Of(U'陈'), U'陳');
    // Even with the tables loaded, a character without another form comes back as itself.
    EXPECT_EQ(forms.Of(U'堃'), U'堃');
}
