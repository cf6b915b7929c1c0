// norvessa-names as a process: its arguments, its input, what it prints and
// its exit status.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "Candidates.h"
#include "Classics.h"
#include "Cp950.h"
#include "DetailedExplanation.h"
#include "Grids.h"
#include "Luck.h"
#include "NameFields.h"
#include "NamesCommand.h"
#include "SimpleExplanation.h"

// Runs the built program as a child process and compares its exit status, output and error text
// with fixed rows or with what the analysis library gives for the same names. RunNames passes
// arguments and input in and returns a Result; Lines splits its text, and many tests cut a row at
// its first tab to get the name. Searches are compared with a plain loop over pairs or with the
// library's own candidate engine. The terminal case calls names::Run directly, because the child's
// output goes to a file. Tests share nothing but constant strings, so their order does not matter.
extern char **environ;

namespace {

struct Result {
    // Stays -1 when the program cannot be started, which no expected status equals.
    int status = -1;
    std::string out;
    std::string err;
};

// Reads bytes unchanged, blanks and carriage returns included. A file that cannot be opened reads
// as an empty string, so a run that never started gives empty output and not an exception.
std::string ReadFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Runs the program with its standard input from a file and its output into
// files; merged, its standard error into the same file as its output, as a
// terminal shows both.
Result RunNames(const std::vector<std::string> &arguments, const std::string &input = "", bool merged = false) {
    char folder[] = "/tmp/norvessa-names-test-XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    const std::string in = std::string(folder) + "/in", out = std::string(folder) + "/out",
                      err = std::string(folder) + "/err";
    std::ofstream(in, std::ios::binary) << input;

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (merged)
        posix_spawn_file_actions_adddup2(&files, 1, 2);
    else
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char *> argv = {const_cast<char *>(NORVESSA_NAMES)};
    for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    Result result;
    if (posix_spawn(&pid, NORVESSA_NAMES, &files, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&files);
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    for (const std::string &file : {in, out, err}) std::remove(file.c_str());
    rmdir(folder);
    return result;
}

// Cuts at line feeds and drops them; a carriage return would stay in the line and make a
// comparison fail. A last line without its line end still counts, and an empty text gives no
// lines.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The names of a TSV output, its header left out.
std::vector<std::string> Names(const std::string &tsv) {
    std::vector<std::string> names;
    for (const std::string &line : Lines(tsv)) names.push_back(line.substr(0, line.find('\t')));
    if (!names.empty()) names.erase(names.begin());
    return names;
}

const std::string kTsvHeader =
    "name\tsurname_strokes\tgiven1_strokes\tgiven2_strokes\theaven\tground\tperson\ttotal\touter\t"
    "heaven_digit\tground_digit\tperson_digit\ttotal_digit\touter_digit\t"
    "heaven_element\tground_element\tperson_element\ttotal_element\touter_element\t"
    "heaven_grade\tground_grade\tperson_grade\ttotal_grade\touter_grade\tsancai\tsancai_grade\tlucky_grids\t"
    "zhuyin\ttones\tlevels\tpolyphonic\tunfortunate_word\tmeanings\tsex\tunfit\tpopular\tsource"
    "\tsurname2_strokes\tshape\tromanization\ttaigi\ttaigi_unfortunate_word";
const std::string kWang =
    "王小明\t4\t3\t8\t5\t7\t11\t15\t9\t5\t7\t1\t5\t9\t土\t金\t木\t土\t水\t吉\t吉\t吉\t吉\t凶\t土金木\t凶\t4"
    "\tㄨㄤˊ ㄒㄧㄠˇ ㄇㄧㄥˊ\t2-3-2\t平仄平\t\t\t小：小巧、細小；明：光亮、明白事理\t皆可\t\t\t"
    "\t\t單姓雙名\tWANG, XIAO-MING\tÔng Siáu-bîng\t";
const std::string kChen =
    "陳大文\t11\t3\t4\t12\t14\t7\t18\t5\t2\t4\t7\t8\t5\t木\t火\t金\t金\t土\t凶\t凶\t吉\t吉\t吉\t木火金\t凶\t3"
    "\tㄔㄣˊ ㄉㄚˋ ㄨㄣˊ\t2-4-2\t平仄平\t大：ㄉㄞˋ ㄊㄞˋ\t\t大：廣大、偉大；文：文采、有學問\t男\t\t"
    "\t《論語·憲問》「公叔文子之臣大夫僎與文子同升諸公」"
    "\t\t單姓雙名\tCHEN, DA-WEN\tTân Tāi-bûn\t";

// The analysis's texts, as the program must write them: UTF-8, LF line ends.
std::vector<std::string> Utf8Texts(const std::vector<std::string> &big5Texts) {
    std::vector<std::string> texts;
    for (const std::string &text : big5Texts) {
        std::string utf8 = analysis::Utf8FromCp950(text);
        // Removes the carriage returns and leaves the line feeds, so a CRLF pair becomes one LF.
        std::erase(utf8, '\r');
        texts.push_back(utf8);
    }
    return texts;
}

}  // namespace

TEST(NamesFormats, TsvHasAHeaderAndOneRowAName) {
    // The whole output is compared, so the order of the names, the tabs and the final line feed
    // count as well as the values.
    const Result result = RunNames({"--format", "tsv", "王小明", "陳大文"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kTsvHeader + "\n" + kWang + "\n" + kChen + "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(RunNames({"王小明"}).out, kTsvHeader + "\n" + kWang + "\n")
        << "TSV where the output is no terminal";
}

TEST(NamesFormats, TableAlignsWideCharacters) {
    const Result result = RunNames({"--format", "table", "王小明", "陳大文", "?ab"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "姓名    姓    名一  名二  天格    地格    人格    總格    外格    "
              "天格吉凶  地格吉凶  人格吉凶  總格吉凶  外格吉凶  三才         吉數  "
              "注音                  聲調          多音              諧音    字義                      性別      不宜        菜市場名                      出處\n"
              "王小明  4     3     8     5 土    7 金    11 木   15 土   9 水    "
              "吉        吉        吉        吉        凶        土金木 凶    4     "
              "ㄨㄤˊ ㄒㄧㄠˇ ㄇㄧㄥˊ  2-3-2 平仄平                            小：小巧、細小；明：光亮、明白事理  皆可\n"
              "陳大文  11    3     4     12 木   14 火   7 金    18 金   5 土    "
              "凶        凶        吉        吉        吉        木火金 凶    3     "
              "ㄔㄣˊ ㄉㄚˋ ㄨㄣˊ     2-4-2 平仄平  大：ㄉㄞˋ ㄊㄞˋ           大：廣大、偉大；文：文采、有學問  男"
              "                                                  《論語·憲問》「公叔文子之臣大夫僎與文子同升諸公」\n"
              "?ab     0     0     0     1 木    0 水    0 水    0 水    1 木    "
              "吉                                      吉        木水水       2     "
              "？ ？ ？              ？-？-？ ？？？\n");
}

TEST(NamesFormats, JsonLinesCarryEveryFieldAndTheTexts) {
    const Result result = RunNames({"--format", "json", "--texts", "王小明", "陳大文"});
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 2u);
    const struct {
        const char *name;
        int strokes[3];
    } names[] = {{"王小明", {4, 3, 8}}, {"陳大文", {11, 3, 4}}};
    const char *grids[] = {"heaven", "ground", "person", "total", "outer"};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto row = nlohmann::json::parse(lines[i]);
        const analysis::NameAnalysis expected =
            analysis::ComputeGrids(names[i].strokes[0], names[i].strokes[1], names[i].strokes[2]);
        EXPECT_EQ(row["name"], names[i].name);
        EXPECT_EQ(row["strokes"], (nlohmann::json{{"surname", names[i].strokes[0]},
                                                  {"surname2", nullptr},
                                                  {"given1", names[i].strokes[1]},
                                                  {"given2", names[i].strokes[2]}}));
        for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
            EXPECT_EQ(row["grids"][grids[grid]], expected.Grids[grid]);
            EXPECT_EQ(row["digits"][grids[grid]], expected.Digits[grid]);
            EXPECT_EQ(row["elements"][grids[grid]], analysis::Utf8FromCp950(expected.Elements[grid]));
        }
        for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
            const std::optional<analysis::Grade> grade = analysis::GradeOfNumber(expected.Grids[grid]);
            EXPECT_EQ(row["grades"][grids[grid]], analysis::Utf8NameOf(*grade));
        }
        const analysis::SanCai sanCai = analysis::SanCaiOf(expected);
        EXPECT_EQ(row["sancai"], (nlohmann::json{{"elements", analysis::Utf8NameOf(sanCai)},
                                                 {"grade", analysis::Utf8NameOf(*sanCai.grade)}}));
        EXPECT_EQ(row["lucky_grids"], analysis::LuckyGridCount(expected));
        EXPECT_EQ(row["simple_texts"], Utf8Texts(analysis::SimpleExplanationTexts(expected)));
        EXPECT_EQ(row["detailed_texts"], Utf8Texts(analysis::DetailedExplanationTexts(expected)));
    }
    EXPECT_FALSE(nlohmann::json::parse(Lines(RunNames({"--format", "json", "王小明"}).out)[0])
                     .contains("simple_texts"));
    // No grade for a grid of characters not counted.
    const auto uncounted = nlohmann::json::parse(Lines(RunNames({"--format", "json", "?ab"}).out).at(0));
    EXPECT_TRUE(uncounted["grades"]["ground"].is_null());
    EXPECT_EQ(uncounted["grades"]["heaven"], "吉");
    EXPECT_TRUE(uncounted["sancai"]["grade"].is_null());
    // A quote or backslash anywhere in a name is escaped.
    for (const std::string name : {"a\"b", "\\ab", "王小\"", "\"王小", "王\\明"}) {
        const std::vector<std::string> quoted = Lines(RunNames({"--format", "json", name}).out);
        ASSERT_EQ(quoted.size(), 1u) << name;
        EXPECT_EQ(nlohmann::json::parse(quoted[0])["name"], name);
    }
}

// Each format writes each field of a name as the one function gives it: TSV
// a column a field, JSON a member, the table a column of the fields it shows.
TEST(NamesFormats, EveryFormatWritesEachFieldAsTheAnalysisGivesIt) {
    using analysis::Field;
    const std::vector<std::u32string> names = {U"王小明", U"陳大文", U"甘蝶美", U"范統一", U"沈京兵", U"曾一心", U"鄭十仇"};
    for (const analysis::StrokeStandard standard : {analysis::StrokeStandard::Big5, analysis::StrokeStandard::KangXi}) {
        std::vector<std::string> arguments = {"--strokes", std::string(analysis::NameOf(standard))};
        for (const std::u32string &name : names) {
            std::string utf8;
            for (const char32_t character : name) utf8 += analysis::Utf8(character);
            arguments.push_back(utf8);
        }
        const auto run = [&](const char *format) {
            std::vector<std::string> all = {"--format", format};
            all.insert(all.end(), arguments.begin(), arguments.end());
            return Lines(RunNames(all).out);
        };
        const std::vector<std::string> tsv = run("tsv"), json = run("json"), table = run("table");
        ASSERT_EQ(tsv.size(), names.size() + 1);
        ASSERT_EQ(json.size(), names.size());
        ASSERT_EQ(table.size(), names.size() + 1);
        for (std::size_t at = 0; at < names.size(); ++at) {
            const analysis::NameRow row(names[at], standard);
            std::vector<std::string> cells;
            std::stringstream line(tsv[at + 1]);
            for (std::string cell; std::getline(line, cell, '\t');) cells.push_back(cell);
            cells.resize(analysis::kFieldCount);  // empty cells at the end
            const nlohmann::json object = nlohmann::json::parse(json[at]);
            std::size_t from = 0;
            for (const analysis::FieldInfo &info : analysis::Fields()) {
                const std::string text = analysis::TextOf(info.field, row);
                if (!info.jsonOnly) {
                    EXPECT_EQ(cells[analysis::Index(info.field)], text) << info.key;
                }
                const nlohmann::json &value = info.jsonGroup.empty() ? object[std::string(info.jsonKey)]
                                                                     : object[std::string(info.jsonGroup)][std::string(info.jsonKey)];
                if (info.jsonType == analysis::JsonType::Number && text.empty())
                    EXPECT_TRUE(value.is_null()) << info.key;
                else if (info.jsonType == analysis::JsonType::Number)
                    EXPECT_EQ(value, std::stoi(text)) << info.key;
                else if (info.jsonType == analysis::JsonType::Json)
                    EXPECT_EQ(value, nlohmann::json::parse(text)) << info.key;
                else if (text.empty() && info.jsonType == analysis::JsonType::StringOrNull)
                    EXPECT_TRUE(value.is_null()) << info.key;
                else
                    EXPECT_EQ(value, text) << info.key;
            }
            for (const analysis::ViewColumn &column : analysis::ColumnsOf(analysis::View::Table)) {
                std::string text;
                analysis::AppendText(text, column, row);
                const std::size_t found = table[at + 1].find(text, from);
                EXPECT_NE(found, std::string::npos) << analysis::InfoOf(column.field).key << " in " << table[at + 1];
                if (found != std::string::npos) from = found + text.size();
            }
        }
    }
}

TEST(NamesFormats, ATerminalGetsTheTable) {
    std::istringstream in;
    std::ostringstream out, err;
    // The last member says that the output is a terminal. No --format is given, so the table has
    // to come from that alone.
    EXPECT_EQ(names::Run({"王小明"}, {in, out, err, true}), 0);
    // Six bytes are two characters, three bytes each in UTF-8.
    EXPECT_EQ(Lines(out.str()).at(0).substr(0, 6), "姓名");
}

TEST(NamesInput, ReadsOneNameALineWhenGivenNone) {
    // The second line has blanks in front and a CRLF end, and both must be gone from the printed
    // name.
    const Result result = RunNames({}, "王小明\n  陳大文\r\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kTsvHeader + "\n" + kWang + "\n" + kChen + "\n")
        << "blanks around a name do not count";
    EXPECT_EQ(RunNames({}, "王小明").out, kTsvHeader + "\n" + kWang + "\n")
        << "a last line without its line end";
    // The mark would otherwise count as a character of the first name and turn it into an error.
    // The lines after it are blank, once with a carriage return and once without.
    const Result marked = RunNames({}, "\xEF\xBB\xBF王小明\r\n\r\n\n");
    EXPECT_EQ(marked.status, 0) << marked.err;
    EXPECT_EQ(marked.out, kTsvHeader + "\n" + kWang + "\n") << "a byte-order mark and blank lines are no names";
    EXPECT_EQ(RunNames({}, "陈大文\n").out, kTsvHeader + "\n" + kChen + "\n") << "simplified, in its traditional form";
}

// Many lines are read in batches that several workers analyse at once: what
// reaches the output must still be every row and error line in the input's
// order, each row the same whichever worker wrote it.
TEST(NamesInput, ManyLinesComeOutInTheirOrderWithTheirErrors) {
    const std::vector<std::string> names = {"王小明", "陳大文", "王", "林志豪", "\xff\xfe", "陳大文"};
    const std::string lin = Lines(RunNames({"林志豪"}).out).at(1);
    std::string input;
    constexpr std::size_t kLines = 50'000;
    for (std::size_t line = 0; line < kLines; ++line) (input += names[line % names.size()]) += '\n';
    const Result merged = RunNames({}, input, true);
    EXPECT_EQ(merged.status, 1);
    const std::vector<std::string> lines = Lines(merged.out);
    ASSERT_EQ(lines.size(), kLines + 1);
    EXPECT_EQ(lines[0], kTsvHeader);
    std::size_t rows = 0;
    for (std::size_t line = 0; line < kLines; ++line) {
        const std::string &name = names[line % names.size()];
        const std::string &shown = lines[line + 1];
        const std::string error = "norvessa-names: line " + std::to_string(line + 1) + ": ";
        if (name == "王" || name == "\xff\xfe") {
            ASSERT_EQ(shown.substr(0, error.size()), error) << "line " << line + 1;
        } else {
            ASSERT_EQ(shown, name == "王小明" ? kWang : name == "陳大文" ? kChen : lin) << "line " << line + 1;
            ++rows;
        }
    }
    EXPECT_EQ(RunNames({"--count"}, input).out, std::to_string(rows) + "\n") << "every worker's names counted";
}

// The input is read a block of whole lines at a time and the workers count
// its lines: an error keeps its line's number after a line longer than a
// block, after many blocks of names, and on a last line, without its line
// end, longer than a block.
TEST(NamesInput, LinesKeepTheirNumbersAcrossBlocks) {
    constexpr std::size_t kNames = 20'000;
    std::string input = "王小明\n" + std::string(100'000, 'a') + "\n";
    for (std::size_t line = 0; line < kNames; ++line) input += "陳大文\n";
    std::string last;
    for (int at = 0; at < 50'000; ++at) last += "林";
    input += "王\n" + last;
    const Result result = RunNames({}, input);
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> rows = Lines(result.out);
    ASSERT_EQ(rows.size(), 2 + kNames);
    EXPECT_EQ(rows[1], kWang);
    EXPECT_EQ(rows.back(), kChen);
    std::string first40;
    for (int at = 0; at < 40; ++at) first40 += "林";
    EXPECT_EQ(result.err,
              "norvessa-names: line 2: \"" + std::string(40, 'a') +
                  "\"… (100000 characters) is not a name of two to four characters\n"
                  "norvessa-names: line 20003: \"王\" is not a name of two to four characters\n"
                  "norvessa-names: line 20004: \"" + first40 +
                  "\"… (50000 characters) is not a name of two to four characters\n");
}

// A character's readings as a surname and as a given character are made once
// for the process and shared by the workers: each row still reads the one
// of its place, whichever worker made it first (單 ㄕㄢˋ and 曾 ㄗㄥ as
// surnames, ㄉㄢ and ㄘㄥˊ as given characters).
TEST(NamesInput, WorkersShareEachCharactersReadingsByItsPlace) {
    const std::vector<std::pair<std::string, std::string>> names = {
        {"單小明", "ㄕㄢˋ ㄒㄧㄠˇ ㄇㄧㄥˊ"},
        {"王單文", "ㄨㄤˊ ㄉㄢ ㄨㄣˊ"},
        {"曾志明", "ㄗㄥ ㄓˋ ㄇㄧㄥˊ"},
        {"王曾文", "ㄨㄤˊ ㄘㄥˊ ㄨㄣˊ"},
    };
    constexpr std::size_t kLines = 40'000;
    std::string input;
    for (std::size_t line = 0; line < kLines; ++line) (input += names[line % names.size()].first) += '\n';
    const Result result = RunNames({}, input);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> rows = Lines(result.out);
    ASSERT_EQ(rows.size(), kLines + 1);
    for (std::size_t line = 0; line < kLines; ++line) {
        std::istringstream row(rows[line + 1]);
        std::vector<std::string> cells;
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        ASSERT_GT(cells.size(), 27u) << "line " << line + 1;
        const auto &[name, zhuyin] = names[line % names.size()];
        ASSERT_EQ(cells[0], name) << "line " << line + 1;
        ASSERT_EQ(cells[27], zhuyin) << "line " << line + 1;
    }
}

TEST(NamesInput, ShowsEachNameAsAnalysed) {
    const Result result = RunNames({"陈大文", "堃小明", "a😀b"});
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], kChen) << "simplified, in its traditional form";
    // Cuts behind the first digit after the tab: find gives the tab's place, and 2 more characters
    // take in the tab and the digit. The character without a form is written as ? and counts 0
    // strokes.
    EXPECT_EQ(lines[2].substr(0, lines[2].find('\t', 0) + 2), "?小明\t0") << "no form in code page 950";
    // The emoji is one character and becomes one ?, though it takes four bytes in UTF-8 and two
    // units in UTF-16.
    EXPECT_EQ(lines[3].substr(0, 4), "a?b\t");
}

TEST(NamesCandidates, EveryOrderedPairBehindTheSurnameInListOrder) {
    // Three characters give 3 x 3 = 9 pairs, doubled ones such as 大大 included. The first position
    // changes slowest, and the order is that of the list given, not of strokes or codes.
    const Result result = RunNames({"--surname", "陈", "--given-from", "大文小"});
    EXPECT_EQ(result.status, 0);
    std::vector<std::string> names;
    for (const std::string &line : Lines(result.out)) names.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(names, (std::vector<std::string>{"name", "陳大大", "陳大文", "陳大小", "陳文大", "陳文文",
                                               "陳文小", "陳小大", "陳小文", "陳小小"}));
    // Two different characters give 2 x 2 = 4 names, and the header makes five lines.
    EXPECT_EQ(Lines(RunNames({"--surname", "王", "--given-from", "大大文"}).out).size(), 5u)
        << "a character listed twice is one candidate";
}

// Every pair of the first 300 characters of the frequently-used block, under
// each filter, against the analysis of every pair.
TEST(NamesCandidates, FiltersKeepExactlyThePairsWhoseGridsMatch) {
    std::string given;
    std::vector<std::string> characters;
    for (unsigned code = 0xA440; characters.size() < 300; ++code) {
        const unsigned trail = code & 0xFF;
        // A second byte is 40 to 7E or A1 to FE, so each first byte has 63 + 94 = 157 characters.
        // Counting on from A47E, the loop skips to A4A1, and from A4FE to A540. The 300 characters
        // are thus the 157 under A4 and the first 143 under A5.
        if (trail < 0x40 || (trail > 0x7E && trail < 0xA1) || trail == 0xFF) continue;
        const std::string big5 = {static_cast<char>(code >> 8), static_cast<char>(trail)};
        characters.push_back(big5);
        given += analysis::Utf8FromCp950(big5);
    }
    const struct {
        std::vector<std::string> filters;
        // A pair must meet all the wanted elements. 王 has 4 strokes, so 天格 is 5 and 土 whatever the
        // given characters: 天格=土 keeps all 90,000 pairs and 天格=水 keeps none, which still ends with
        // status 0 and a header. The mixed spellings show that names are taken in Chinese and
        // English and in either case.
        std::vector<std::pair<analysis::GridKind, const char *>> wanted;
    } cases[] = {
        {{}, {}},
        {{"--element", "天格=土"}, {{analysis::GridKind::Heaven, "土"}}},
        {{"--element", "person=water", "--element", "OUTER=Fire"},
         {{analysis::GridKind::Person, "水"}, {analysis::GridKind::Outer, "火"}}},
        {{"--element", "地格=金", "--element", "總格=木"},
         {{analysis::GridKind::Ground, "金"}, {analysis::GridKind::Total, "木"}}},
        {{"--element", "天格=水"}, {{analysis::GridKind::Heaven, "水"}}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> arguments = {"--surname", "王", "--given-from", given};
        arguments.insert(arguments.end(), c.filters.begin(), c.filters.end());
        const Result result = RunNames(arguments);
        EXPECT_EQ(result.status, 0);
        std::vector<std::string> expected = {"name"};
        for (const std::string &first : characters) {
            for (const std::string &second : characters) {
                // The two bytes are 王 in code page 950, the surname passed to the program in
                // UTF-8. The loops run in list order, first character outside, to match the order
                // of the rows.
                const analysis::NameAnalysis analysis = analysis::AnalyseName("\xA4\xFD", first, second);
                const bool passes = std::all_of(c.wanted.begin(), c.wanted.end(), [&](const auto &wanted) {
                    return analysis.Elements[analysis::Index(wanted.first)] ==
                           analysis::Cp950FromUtf8(wanted.second);
                });
                if (passes) expected.push_back(analysis::Utf8FromCp950(std::string("\xA4\xFD").append(first).append(second)));
            }
        }
        std::vector<std::string> names;
        for (const std::string &line : Lines(result.out)) names.push_back(line.substr(0, line.find('\t')));
        // The sizes are compared on their own to give a short message. The next check is
        // EXPECT_TRUE because EXPECT_EQ would try to print both lists, up to 90,001 entries each.
        EXPECT_EQ(names.size(), expected.size()) << c.filters.size() << " filter arguments";
        EXPECT_TRUE(names == expected);
    }
}

// The names that pass, each judged by the tables of luck, against the program's rows.
// --grid-names common names the grids as Taiwan's 姓名學 does: 人格 the
// surname + the first given character (林志宏: 8 + 7 = 15), 地格 the two
// given characters (7 + 7 = 14), in headings, keys and arguments; the rows
// are the window naming's, the same grids under the other names.
TEST(NamesGridNames, CommonNamingSwapsTheNamesNotTheGrids) {
    const Result window = RunNames({"--format", "json", "林志宏"});
    const Result common = RunNames({"--grid-names", "common", "--format", "json", "林志宏"});
    ASSERT_EQ(common.status, 0) << common.err;
    const auto w = nlohmann::json::parse(window.out), c = nlohmann::json::parse(common.out);
    EXPECT_EQ(w["grids"]["ground"], 15);
    EXPECT_EQ(w["grids"]["person"], 14);
    EXPECT_EQ(c["grids"]["person"], 15);
    EXPECT_EQ(c["grids"]["ground"], 14);
    EXPECT_EQ(c["grades"]["person"], "吉");
    EXPECT_EQ(c["grades"]["ground"], "凶");
    // Both namings must give the same three elements in the same order; only the words for the
    // grids change.
    EXPECT_EQ(c["sancai"], w["sancai"]);
    EXPECT_NE(Lines(RunNames({"--grid-names", "common", "--format", "tsv", "林志宏"}).out)[0].find("\theaven\tperson\tground\t"),
              std::string::npos);
    EXPECT_NE(RunNames({"--grid-names", "common", "--format", "table", "林志宏"}).out.find("天格    人格    地格"), std::string::npos);
    // The same rows: 人格吉數 as the master means it is the window's 地格.
    const std::vector<std::string> search = {"--surname", "林", "--first-from", "志", "--second-from", "宏豪"};
    const auto rows = [&](std::vector<std::string> options) {  // without the header, which names the grids
        options.insert(options.begin(), search.begin(), search.end());
        // The header is cut off because the two namings write different headings over equal rows.
        const std::string out = RunNames(options).out;
        return out.substr(out.find('\n') + 1);
    };
    // What the common naming calls 地格 is the sum of the two given characters, the window's 人格. For
    // 林志宏 that is 7+7 = 14 and 凶, which is why the next check finds 林志豪 as the first row.
    EXPECT_EQ(rows({"--grid-names", "common", "--lucky", "地格"}), rows({"--lucky", "人格"}));
    EXPECT_EQ(rows({"--lucky", "人格"}).substr(0, rows({"--lucky", "人格"}).find('\t')), "林志豪");
    EXPECT_EQ(rows({"--grid-names", "common", "--lucky", "person", "--format", "json"}),
              rows({"--grid-names", "common", "--lucky", "人格", "--format", "json"}));
    // Under this naming 人格 is 8+7 = 15, digit 5 and so 土. It does not depend on the second given
    // character, so both names count.
    EXPECT_EQ(RunNames({"--surname", "林", "--first-from", "志", "--second-from", "宏豪", "--grid-names", "common",
                        "--element", "人格=土", "--count"}).out, "2\n");
    EXPECT_EQ(rows({"--grid-names", "common", "--sort", "ground", "--format", "tsv"}), rows({"--sort", "person", "--format", "tsv"}));
    const Result bad = RunNames({"--grid-names", "masters", "林志宏"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--grid-names \"masters\" is not window or common"), std::string::npos) << bad.err;
}

TEST(NamesLuck, EachOptionKeepsWhatTheTablesJudge) {
    std::string given;
    std::vector<std::string> characters;
    // Steps of 23 codes spread 200 characters over the block, so the stroke filters below have
    // something to keep and something to drop. A run of neighbours would give few different
    // counts.
    for (unsigned code = 0xA440; characters.size() < 200; code += 23) {  // 1 to about 20 strokes
        const unsigned trail = code & 0xFF;
        if (trail < 0x40 || (trail > 0x7E && trail < 0xA1) || trail == 0xFF) continue;
        const std::string big5 = {static_cast<char>(code >> 8), static_cast<char>(trail)};
        characters.push_back(big5);
        given += analysis::Utf8FromCp950(big5);
    }
    using analysis::Grade;
    using analysis::NameAnalysis;
    const auto lucky = [](const NameAnalysis &a, analysis::GridKind grid) {
        // The grade is optional, and an empty one does not equal Good, so a number without a grade
        // is not lucky.
        return analysis::GradeOfNumber(a.Grids[analysis::Index(grid)]) == Grade::Good;
    };
    const struct {
        std::vector<std::string> options;
        // The same rule written out by hand from the tables. 半吉 lets 吉 and 半吉 through, hence "not
        // Bad". In the last case 外格 is 10+1 = 11, which is 吉, so the function need not ask for it;
        // 人格=木 is a digit of 1 or 2.
        std::function<bool(const NameAnalysis &)> passes;
    } cases[] = {
        {{"--lucky", "人格"}, [&](const NameAnalysis &a) { return lucky(a, analysis::GridKind::Person); }},
        {{"--lucky", "ground", "--lucky", "總格"},
         [&](const NameAnalysis &a) { return lucky(a, analysis::GridKind::Ground) && lucky(a, analysis::GridKind::Total); }},
        {{"--lucky", "all"}, [&](const NameAnalysis &a) { return analysis::LuckyGridCount(a) == 5; }},
        {{"--sancai", "吉"}, [](const NameAnalysis &a) { return analysis::SanCaiOf(a).grade == Grade::Good; }},
        {{"--sancai", "半吉"}, [](const NameAnalysis &a) { return analysis::SanCaiOf(a).grade != Grade::Bad; }},
        {{"--first-strokes", "10", "--second-strokes", "3,12"},
         [](const NameAnalysis &a) { return a.Given1Strokes == 10 && (a.Given2Strokes == 3 || a.Given2Strokes == 12); }},
        {{"--second-strokes", "10", "--lucky", "外格", "--sancai", "半吉", "--element", "人格=木"},
         [](const NameAnalysis &a) { return a.Given2Strokes == 10 && (a.Digits[2] == 1 || a.Digits[2] == 2) &&
                                            analysis::SanCaiOf(a).grade != Grade::Bad; }},
    };
    for (const auto &c : cases) {
        std::vector<std::string> arguments = {"--surname", "王", "--given-from", given};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Result result = RunNames(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        std::vector<std::string> expected = {"name"};
        for (const std::string &first : characters) {
            for (const std::string &second : characters) {
                if (c.passes(analysis::AnalyseName("\xA4\xFD", first, second)))
                    expected.push_back(analysis::Utf8FromCp950(std::string("\xA4\xFD").append(first).append(second)));
            }
        }
        std::vector<std::string> names;
        for (const std::string &line : Lines(result.out)) names.push_back(line.substr(0, line.find('\t')));
        // These two bounds keep a case from proving nothing. The list starts with the header, so
        // more than 1 means that some pair passes, and fewer than 200 x 200 = 40,000 entries means
        // that some are dropped; an ignored option would then be noticed.
        EXPECT_GT(expected.size(), 1u) << c.options.front();
        EXPECT_LT(expected.size(), characters.size() * characters.size()) << c.options.front();
        EXPECT_TRUE(names == expected) << c.options.front() << ": " << names.size() << " rows, not " << expected.size();
    }
    // Names given, not found, are filtered alike.
    EXPECT_EQ(RunNames({"--lucky", "天格"}, "王小明\n陳大文\n").out, kTsvHeader + "\n" + kWang + "\n");
    EXPECT_EQ(RunNames({"--second-strokes", "4", "王小明", "陳大文"}).out, kTsvHeader + "\n" + kChen + "\n");
    // The 三才 of both names is 凶, so the header stands alone and the status is still 0 inside a
    // normal run.
    EXPECT_EQ(RunNames({"--sancai", "半吉", "王小明", "陳大文"}).out, kTsvHeader + "\n");
}

TEST(NamesErrors, EachSaysWhatAndTheOtherNamesAreStillPrinted) {
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        int status;
        std::string err;
        std::vector<std::string> rows;  // names printed
    } cases[] = {
        {{"王小明", "王", "陳大文"},
         "",
         1,
         "norvessa-names: argument 2: \"王\" is not a name of two to four characters\n",
         {"王小明", "陳大文"}},
        // A byte-order mark before the first line and blank lines are no names, and no errors.
        {{},
         "\xEF\xBB\xBF王小明\n\n  \n王小明小\n\xff\xfe\xfd\n陳大文\n\n",
         1,
         "norvessa-names: line 4: \"王小明小\" is four characters whose first two are no compound surname (a space "
         "after the surname says where it ends)\n"
         "norvessa-names: line 5: invalid UTF-8\n",
         {"王小明", "陳大文"}},
        // A surname that the standard does not count names nothing.
        {{"--surname", "a", "--given-from", "大文"}, "", 2,
         "norvessa-names: --surname \"a\" is not a character that big5 counts\n", {}},
        {{"--surname", "😀", "--given-from", "大文"}, "", 2,
         "norvessa-names: --surname \"😀\" is not a character that big5 counts\n", {}},
        {{"--strokes", "kangxi", "--surname", "a", "--common"}, "", 2,
         "norvessa-names: --surname \"a\" is not a character that kangxi counts\n", {}},
        {{"王\x1b[2J明"},
         "",
         1,
         "norvessa-names: argument 1: \"王\\u001b[2J明\" is not a name of two to four characters\n",
         {}},
        {{"--element", "天格=石", "王小明"},
         "",
         2,
         "norvessa-names: --element: unknown element \"石\" (木 火 土 金 水, or wood fire earth metal "
         "water)\n",
         {}},
        {{"--element", "head=wood", "王小明"},
         "",
         2,
         "norvessa-names: --element: unknown grid \"head\" (天格 地格 人格 總格 外格, or heaven ground "
         "person total "
         "outer)\n",
         {}},
        {{"--element", "wood", "王小明"},
         "",
         2,
         "norvessa-names: --element \"wood\" is not GRID=ELEMENT\n",
         {}},
        {{"--frobnicate", "王小明"},
         "",
         2,
         "norvessa-names: The following argument was not expected: --frobnicate (see --help)\n",
         {}},
        {{"--format", "xml", "王小明"}, "", 2, "", {}},
        {{"--texts", "王小明"}, "", 2, "norvessa-names: --texts needs --format json\n", {}},
        {{"--surname", "王小明", "--given-from", "大文"},
         "",
         2,
         "norvessa-names: --surname \"王小明\" is not one character, nor two of a compound surname\n",
         {}},
        {{"--surname", "王"}, "", 2, "", {}},
        {{"--format", "a\n\x1b[2Jb", "王小明"}, "", 2, "", {}},
        {{"--surname", "王", "--given-from", "大", "王小明"}, "", 2, "", {}},
        {{"--lucky", "head", "王小明"},
         "",
         2,
         "norvessa-names: --lucky: unknown grid \"head\" (天格 地格 人格 總格 外格, or heaven ground person "
         "total outer, or all)\n",
         {}},
        {{"--sancai", "凶", "王小明"},
         "",
         2,
         "norvessa-names: --sancai \"凶\" is not 吉 (吉 only) or 半吉 (吉 or 半吉)\n",
         {}},
        {{"--first-strokes", "十", "王小明"},
         "",
         2,
         "norvessa-names: --first-strokes \"十\": \"十\" is not a stroke count (1 to 48 in big5)\n",
         {}},
        {{"--second-strokes", "3,,4", "王小明"},
         "",
         2,
         "norvessa-names: --second-strokes \"3,,4\": \"\" is not a stroke count (1 to 48 in big5)\n",
         {}},
        {{"--first-strokes", "12,49", "王小明"},
         "",
         2,
         "norvessa-names: --first-strokes \"12,49\": 49 is out of range (1 to 48 in big5)\n",
         {}},
        {{"--second-strokes", "0", "王小明"},
         "",
         2,
         "norvessa-names: --second-strokes \"0\": 0 is out of range (1 to 48 in big5)\n",
         {}},
        {{"--first-strokes", " 3", "王小明"}, "", 2, "", {}},
        {{"--first-strokes", "-3", "王小明"}, "", 2, "", {}},
        {{"--tones", "same", "王小明"}, "", 2, "norvessa-names: --tones \"same\" is not avoid-same or alternate\n", {}},
        {{"--tones"}, "", 2, "", {}},
        {{"--exclude-sounds", "", "王小明"}, "", 2, "norvessa-names: --exclude-sounds needs at least one character\n", {}},
        {{"--sex", "boy", "王小明"}, "", 2, "norvessa-names: --sex \"boy\" is not male or female\n", {}},
        {{"--surname", "王", "--common", "--sort", "luck"},
         "",
         2,
         "norvessa-names: --sort \"luck\" is not recommended or a field's key (name, heaven, lucky_grids ...)\n",
         {}},
        {{"--sort", "recommended", "王小明"}, "", 2, "", {}},
        {{"--exclude-sounds", "文a", "王小明"},
         "",
         2,
         "norvessa-names: --exclude-sounds \"文a\" holds a character with no reading\n",
         {}},
    };
    for (const auto &c : cases) {
        const Result result = RunNames(c.arguments, c.input);
        const std::string what = c.arguments.empty() ? c.input : c.arguments.front();
        EXPECT_EQ(result.status, c.status) << what;
        if (!c.err.empty()) {
            EXPECT_EQ(result.err, c.err) << what;
        } else {
            EXPECT_EQ(Lines(result.err).size(), 1u) << what << ": one line\n" << result.err;
        }
        EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << what << ": nothing a terminal acts on";
        std::vector<std::string> rows;
        for (const std::string &line : Lines(result.out)) rows.push_back(line.substr(0, line.find('\t')));
        if (c.status == 2) {
            EXPECT_EQ(result.out, "") << what << ": a usage error prints nothing";
        } else {
            rows.erase(rows.begin());  // the header
            EXPECT_EQ(rows, c.rows) << what;
        }
    }
}

// How names sound: the columns of each format, and the options that keep
// names by their tones, their puns and a relative's sounds, as the finder's
// engine decides them.
TEST(NamesSounds, ColumnsMarkPunsAndOptionsFilterAsTheFinder) {
    const Result table = RunNames({"--format", "table", "甘蝶美", "范統一"});
    ASSERT_EQ(table.status, 0) << table.err;
    const std::vector<std::string> lines = Lines(table.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].ends_with("注音                  聲調          多音              諧音    字義                      性別      不宜        菜市場名                      出處")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with("ㄍㄢ ㄉㄧㄝˊ ㄇㄟˇ    1-2-3 平平仄                    乾爹    蝶：蝴蝶；美：美麗、美好  女")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with("ㄈㄢˋ ㄊㄨㄥˇ ㄧ      4-3-1 仄仄平  一：ㄧˊ ㄧˋ       飯桶    統：統領、傳統；一：第一、專一  男")) << lines[2];
    const nlohmann::json row = nlohmann::json::parse(RunNames({"--format", "json", "甘蝶美"}).out);
    EXPECT_EQ(row["zhuyin"], "ㄍㄢ ㄉㄧㄝˊ ㄇㄟˇ");
    EXPECT_EQ(row["tones"], "1-2-3");
    EXPECT_EQ(row["levels"], "平平仄");
    EXPECT_EQ(row["polyphonic"], "");
    EXPECT_EQ(row["unfortunate_word"], "乾爹");
    EXPECT_TRUE(nlohmann::json::parse(RunNames({"--format", "json", "陳志豪"}).out)["unfortunate_word"].is_null());

    // Names given: 陳文雄 2-2-2, 陳志豪 平仄平, 甘蝶美 乾爹, 林怡君 2-2-1.
    const std::string names = "陳文雄\n陳志豪\n甘蝶美\n林怡君\n";
    const auto kept = [&](const std::vector<std::string> &options) {
        std::vector<std::string> rows;
        for (const std::string &line : Lines(RunNames(options, names).out)) rows.push_back(line.substr(0, line.find('\t')));
        rows.erase(rows.begin());
        return rows;
    };
    EXPECT_EQ(kept({"--tones", "avoid-same"}), (std::vector<std::string>{"陳志豪", "甘蝶美", "林怡君"}));
    EXPECT_EQ(kept({"--tones", "alternate"}), (std::vector<std::string>{"陳志豪"}));
    EXPECT_EQ(kept({"--no-puns"}), (std::vector<std::string>{"陳文雄", "陳志豪", "林怡君"}));
    EXPECT_EQ(kept({"--exclude-sounds", "聞"}), (std::vector<std::string>{"陳志豪", "甘蝶美", "林怡君"}));
    EXPECT_EQ(kept({"--exclude-sounds", "陳"}), kept({})) << "the surname is no given character";

    // Candidates: as many as the engine finds with the same query.
    analysis::CandidateQuery query;
    query.surname = U'陳';
    query.first = {U'志'};
    query.second = analysis::FrequentlyUsedCharacters();
    query.tones = analysis::ToneRule::Alternate;
    query.noUnfortunateWords = true;
    query.excludedSounds = {U'陳', U'文', U'雄'};
    const Result count = RunNames({"--surname", "陳", "--first-from", "志", "--common", "--tones", "alternate",
                                   "--no-puns", "--exclude-sounds", "陳文雄", "--count"});
    EXPECT_EQ(count.out, std::to_string(analysis::Candidates(query).Size()) + "\n");
    EXPECT_NE(count.out, RunNames({"--surname", "陳", "--first-from", "志", "--common", "--count"}).out);
}

// The characters of real names: their pool, the unfit ones left out, a sex
// to suit and 推薦's order, on names searched and on names given alike.
TEST(NamesCharacters, PoolUnfitSexAndRecommendedOrder) {
    // Given: 林志豪 男, 林美玲 女, 林志玲 男女不一, 林文安 皆可, 林死明 unfit
    // and 皆可 by 明 alone (死 is not in the table, and a name given whole
    // is judged as a typed list is).
    const std::string names = "林志豪\n林美玲\n林志玲\n林文安\n林死明\n";
    EXPECT_EQ(Names(RunNames({"--sex", "male"}, names).out), (std::vector<std::string>{"林志豪", "林文安", "林死明"}));
    EXPECT_EQ(Names(RunNames({"--sex", "female"}, names).out), (std::vector<std::string>{"林美玲", "林文安", "林死明"}));
    EXPECT_EQ(Names(RunNames({"--no-unfit"}, names).out),
              (std::vector<std::string>{"林志豪", "林美玲", "林志玲", "林文安"}));
    // 菜市場名: 志豪 and 美玲 are among the most common, the others not.
    EXPECT_EQ(Names(RunNames({"--not-popular"}, names).out),
              (std::vector<std::string>{"林志玲", "林文安", "林死明"}));
    const std::string json = RunNames({"--format", "json", "林家豪", "林家好"}).out;
    EXPECT_EQ(nlohmann::json::parse(Lines(json)[0])["popular"],
              "不分年代男性第 1 名，14,038 人；1971–1980 年出生男性第 10 名，2,667 人；"
              "1981–1990 年出生男性第 1 名，4,864 人；1991–2000 年出生男性第 1 名，4,039 人");
    EXPECT_TRUE(nlohmann::json::parse(Lines(json)[1])["popular"].is_null());

    // Searched: the pool is the table's characters that the standard counts,
    // with --common both pools, the frequently used block kept as it was.
    const auto count = [](std::vector<std::string> options) {
        options.push_back("--count");
        return std::stoul(RunNames(options).out);
    };
    const std::size_t pool = analysis::NameCharacterPool(analysis::StrokeStandard::Big5).size();
    EXPECT_EQ(count({"--surname", "林", "--first-from", "志", "--name-chars"}), pool);
    EXPECT_EQ(count({"--surname", "林", "--first-from", "志", "--common"}), 5401u);
    EXPECT_GT(count({"--surname", "林", "--first-from", "志", "--common", "--name-chars"}), 5401u);
    EXPECT_LT(count({"--surname", "林", "--first-from", "志", "--common", "--no-unfit"}), 5401u);
    EXPECT_EQ(count({"--surname", "林", "--first-from", "死", "--second-from", "明文", "--no-unfit"}), 2u)
        << "a generation character stays";
    EXPECT_EQ(count({"--surname", "林", "--first-from", "家", "--second-from", "豪好", "--not-popular"}), 1u);

    // 推薦 as the engine orders it.
    analysis::CandidateQuery query;
    query.standard = analysis::StrokeStandard::KangXi;
    query.surname = U'林';
    query.first = query.second = analysis::NameCharacterPool(query.standard);
    query.filter.firstStrokes = {12};
    query.filter.secondStrokes = {4};
    query.noUnfit = true;
    const analysis::Candidates candidates(query);
    const auto order = candidates.Ordered(analysis::CandidateColumn::Recommended, false);
    std::vector<std::string> expected;
    for (std::size_t row = 0; row < 10; ++row) {
        const analysis::Candidate candidate = candidates.At(*order, row);
        std::string name;
        for (const char32_t c : candidate.characters) name += analysis::Utf8(c);
        expected.push_back(name);
    }
    const Result sorted = RunNames({"--surname", "林", "--first-strokes", "12", "--second-strokes", "4", "--name-chars",
                                    "--no-unfit", "--sort", "recommended", "--strokes", "kangxi"});
    ASSERT_EQ(sorted.status, 0) << sorted.err;
    std::vector<std::string> first = Names(sorted.out);
    first.resize(10);
    EXPECT_EQ(first, expected);
    const std::vector<std::string> byLuck = Names(
        RunNames({"--surname", "林", "--given-from", "大文志", "--sort", "lucky_grids", "--format", "tsv"}).out);
    EXPECT_EQ(byLuck.size(), 9u);

    // A count of none says why.
    const Result none = RunNames({"--surname", "林", "--first-strokes", "12", "--second-strokes", "4", "--name-chars",
                                  "--sancai", "吉", "--strokes", "kangxi", "--count"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "0\n");
    EXPECT_EQ(none.err, "norvessa-names: no name found: every name of these stroke counts has 三才 水水土 凶 (--sancai)\n");
    const Result emptied = RunNames({"--surname", "林", "--first-from", "志雄", "--second-from", "美", "--sex", "female", "--count"});
    EXPECT_EQ(emptied.out, "0\n");
    EXPECT_EQ(emptied.err, "norvessa-names: no name found: no character at the first given position suits that sex (--sex)\n");
}

// 性別 and a line with what the table does not know, counted: 丁 女 窈 窕
// have no lean and suit either sex in a typed list or a line (窈窕淑女 gives
// a girl its six pairs in order, a boy the three without 淑); a count of
// none names the choice, a line's said of the line; 秀英 is a girl's common
// name, and 王丁女's 性別 is none, null in JSON.
TEST(NamesSearch, SexAndALineCountAndSayWhyNone) {
    const struct {
        std::vector<std::string> arguments;
        const char *out, *err;
    } kCases[] = {
        {{"--first-from", "丁", "--second-from", "明", "--sex", "female"}, "1\n", ""},
        {{"--from-line", "窈窕淑女", "--sex", "female"}, "6\n", ""},
        {{"--from-line", "窈窕淑女", "--sex", "male"}, "3\n", ""},
        {{"--first-from", "秀", "--second-from", "英文", "--sex", "male"}, "1\n", ""},
        {{"--first-from", "秀", "--second-from", "英", "--sex", "male"}, "0\n",
         "norvessa-names: no name found: no name left suits that sex, a common name of the other sex included (--sex)\n"},
        {{"--from-line", "淑女", "--sex", "male"}, "0\n",
         "norvessa-names: no name found: no name left suits that sex, a common name of the other sex included (--sex)\n"},
        {{"--from-line", "淑婷", "--sex", "male"}, "0\n",
         "norvessa-names: no name found: no character of the line (--from-line) suits that sex (--sex)\n"},
        {{"--from-line", "淑女", "--exclude", "淑"}, "0\n",
         "norvessa-names: no name found: the characters left pair into no name (--exclude)\n"},
    };
    for (const auto &c : kCases) {
        std::vector<std::string> arguments = {"--surname", "王", "--count"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Result result = RunNames(arguments);
        EXPECT_EQ(result.status, 0) << arguments[4];
        EXPECT_EQ(result.out, c.out) << arguments[4] << " " << arguments[5];
        EXPECT_EQ(result.err, c.err) << arguments[4] << " " << arguments[5];
    }
    // A pool keeps, for a girl, only the characters whose lean suits: after
    // 淑, 安 but neither 丁 nor 女, which the parent's own list keeps.
    for (const auto &[second, kept] : {std::pair{"--common", false}, {"--second-from=丁女安", true}}) {
        const std::vector<std::string> found =
            Names(RunNames({"--surname", "王", "--first-from", "淑", second, "--sex", "female"}).out);
        EXPECT_NE(std::find(found.begin(), found.end(), "王淑安"), found.end()) << second;
        for (const char *name : {"王淑丁", "王淑女"})
            EXPECT_EQ(std::find(found.begin(), found.end(), name) != found.end(), kept) << second << " " << name;
    }
    const Result json = RunNames({"--format", "json", "王丁女", "王秀英", "王丁豪"});
    const std::vector<std::string> lines = Lines(json.out);
    ASSERT_EQ(lines.size(), 3u) << json.err;
    EXPECT_EQ(nlohmann::json::parse(lines[0])["sex"], nullptr);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["sex"], "女");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["sex"], "男");
}

TEST(NamesHelp, HelpVersionAndManualPage) {
    const Result help = RunNames({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char *option :
         {"--surname", "--given-from", "--element", "--lucky", "--sancai", "--first-strokes", "--second-strokes",
          "--format", "--texts", "81 數理", "三才", "Exit status"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    // The dictionary credited where its readings are told.
    EXPECT_NE(help.out.find("台語讀音：教育部《臺灣台語常用詞辭典》（CC BY-ND 3.0 TW）"), std::string::npos) << help.out;
    const Result version = RunNames({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "norvessa-names " NORVESSA_VERSION "\n");

    FILE *page = popen("zcat " NORVESSA_NAMES_PAGE, "r");
    ASSERT_NE(page, nullptr);
    std::string text;
    for (int c; (c = std::fgetc(page)) != EOF;) text += static_cast<char>(c);
    EXPECT_EQ(pclose(page), 0);
    EXPECT_EQ(text.find(".TH NORVESSA-NAMES \"1\""), text.find(".TH"));
    EXPECT_NE(text.find("天格"), std::string::npos) << "Chinese as it is, in UTF-8";
    EXPECT_NE(text.find("given\\-from"), std::string::npos);
}

// 出處: the field, --with-source and --from-line, as the finder has them, and
// their errors.
TEST(NamesSources, FiltersAndTakesNamesFromALine) {
    EXPECT_EQ(nlohmann::json::parse(RunNames({"--format", "json", "王靜姝"}).out)["source"], "《詩經·邶風·靜女》「靜女其姝」");
    EXPECT_TRUE(nlohmann::json::parse(RunNames({"--format", "json", "王姝靜"}).out)["source"].is_null());
    EXPECT_EQ(Names(RunNames({"--with-source"}, "王靜姝\n王姝靜\n林思齊\n").out),
              (std::vector<std::string>{"王靜姝", "林思齊"}));

    const Result line = RunNames({"--surname", "王", "--from-line", "蒹葭苍苍，白露为霜", "--sort", "source"});
    ASSERT_EQ(line.status, 0) << line.err;
    const std::vector<std::string> rows = Lines(line.out);
    ASSERT_EQ(rows.size(), 11u) << "a header, 蒹葭 蒹蒼 葭蒼 蒼蒼 and the six pairs of 白露為霜";
    EXPECT_EQ(rows[1], RunNames({"王蒹葭"}).out.substr(RunNames({"王蒹葭"}).out.find('\n') + 1, rows[1].size()));
    EXPECT_TRUE(rows.back().ends_with("\t《詩經·秦風·蒹葭》「白露為霜」\t\t單姓雙名\tWANG, WEI-SHUANG\tÔng Uî-song\t")) << rows.back();
    EXPECT_TRUE(Lines(RunNames({"--surname", "王", "--from-line", "天行健"}).out).at(1).ends_with("\t「天行健」\t\t單姓雙名\tWANG, TIAN-XING\tÔng Thian-hîng\t"))
        << "a line the index does not know is its own source";
    const auto count = [](std::vector<std::string> options) {
        options.push_back("--count");
        return std::stoul(RunNames(options).out);
    };
    EXPECT_LT(count({"--surname", "林", "--common", "--with-source"}), count({"--surname", "林", "--common"}));
    EXPECT_EQ(count({"--surname", "王", "--from-line", "靜女其姝", "--with-source"}), 6u) << "a line of the index: all its pairs";

    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } errors[] = {
        {{"--surname", "王", "--from-line", "abc, 123"}, "norvessa-names: --from-line \"abc, 123\" holds no Chinese character\n"},
        {{"--from-line", "白露"}, "norvessa-names: --from-line needs --surname\n"},
        {{"--surname", "王", "--from-line", "白露", "--first-from", "白"},
         "norvessa-names: --first-from excludes --from-line (see --help)\n"},
    };
    for (const auto &[arguments, error] : errors) {
        const Result result = RunNames(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, error);
    }
    std::string tooLong;
    for (int i = 0; i < 1001; ++i) tooLong += "天";
    EXPECT_EQ(RunNames({"--surname", "王", "--from-line", tooLong}).err, "norvessa-names: --from-line is longer than 1000 characters\n");

    // An index that cannot be read is told, and nothing written as though it had been.
    setenv("NORVESSA_CLASSICS_INDEX", "/nonexistent/classics.index", 1);
    const Result missing = RunNames({"王靜姝"});
    const Result counted = RunNames({"--count", "王靜姝"});
    unsetenv("NORVESSA_CLASSICS_INDEX");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("/nonexistent/classics.index cannot be read"), std::string::npos) << missing.err;
    EXPECT_EQ(counted.out, "1\n") << "a count needs no source";
}

// Every line of a name's sources in JSON, as the finder's tooltip lists them:
// those that honour the name first, then those that do not; the source the
// first that honours it, null where none does.
TEST(NamesSources, JsonListsEveryLineAndWhetherItHonoursTheName) {
    const Result result = RunNames({"--format", "json", "王修遠", "林富仁", "王靜好", "陳小明"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 4u);
    const auto line = [](const char *work, const char *title, const char *phrase, bool honours) {
        return nlohmann::json{{"work", work}, {"title", title}, {"phrase", phrase}, {"honours", honours}};
    };
    const nlohmann::json xiuyuan = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(xiuyuan["source"], "《楚辭·離騷》「路漫漫其修遠兮」");
    EXPECT_EQ(xiuyuan["source_count"], 6);
    EXPECT_EQ(xiuyuan["sources"], (nlohmann::json{line("楚辭", "離騷", "路漫漫其修遠兮", true),
                                                  line("楚辭", "離騷", "路修遠以周流", true),
                                                  line("楚辭", "遠遊", "路漫漫其修遠兮", true),
                                                  line("楚辭", "九嘆·憂苦", "山修遠其遼遼兮", true),
                                                  line("楚辭", "離騷", "路修遠以多艱兮", false),  // 艱, unfit
                                                  line("楚辭", "九嘆·思古", "道修遠其難遷兮", false)}));  // 難, unfit
    const nlohmann::json furen = nlohmann::json::parse(lines[1]);
    EXPECT_TRUE(furen["source"].is_null()) << "為富不仁矣 says the rich are not kind";
    EXPECT_EQ(furen["source_count"], 1);
    EXPECT_EQ(furen["sources"], (nlohmann::json{line("孟子", "滕文公上", "為富不仁矣", false)}));
    EXPECT_EQ(nlohmann::json::parse(lines[2])["sources"], (nlohmann::json{line("詩經", "鄭風·女曰雞鳴", "莫不靜好", true)}));
    EXPECT_EQ(nlohmann::json::parse(lines[3])["sources"], nlohmann::json::array());
    EXPECT_EQ(nlohmann::json::parse(lines[3])["source_count"], 0);
    // TSV keeps its one column.
    const std::string header = Lines(RunNames({"林富仁"}).out).at(0);
    EXPECT_NE(header.find("\tsource"), std::string::npos);
    EXPECT_EQ(header.find("\tsources"), std::string::npos);
    EXPECT_EQ(header.find("source_count"), std::string::npos);
    EXPECT_EQ(Names(RunNames({"--with-source"}, "王修遠\n林富仁\n王靜好\n").out), (std::vector<std::string>{"王修遠", "王靜好"}));
}

// A damaged index, or a file that would never end, is told, with no row
// printed as though it had been read: zeroed, 李修遠's source was once
// 《楚辭·離騷》「」 around 21 NUL characters.
TEST(NamesSources, ADamagedIndexIsAnErrorNotASource) {
    std::ifstream in(analysis::Classics::DefaultPath(), std::ios::binary);
    std::string zeroed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string phrase = "路漫漫其修遠兮";
    const std::size_t at = zeroed.find(phrase);
    ASSERT_NE(at, std::string::npos);
    zeroed.replace(at, phrase.size(), phrase.size(), '\0');
    const std::string stem = testing::TempDir() + "names-classics-" + std::to_string(getpid());
    const std::string zeroedPath = stem + "-zeroed", fifoPath = stem + "-fifo";
    std::ofstream(zeroedPath, std::ios::binary) << zeroed;
    std::remove(fifoPath.c_str());
    ASSERT_EQ(mkfifo(fifoPath.c_str(), 0644), 0);  // with no writer: opened, it would wait for ever
    const struct {
        std::string path, error;
    } indexes[] = {
        {zeroedPath, "norvessa-names: the index of the classics " + zeroedPath + " is cut short or corrupt (reinstall norvessa)\n"},
        {fifoPath, "norvessa-names: the index of the classics " + fifoPath + " is not a regular file (reinstall norvessa)\n"},
    };
    for (const auto &[path, error] : indexes) {
        setenv("NORVESSA_CLASSICS_INDEX", path.c_str(), 1);
        const Result result = RunNames({"李修遠"});
        unsetenv("NORVESSA_CLASSICS_INDEX");
        EXPECT_EQ(result.status, 1) << path;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, error);
        std::remove(path.c_str());
    }
}

TEST(NamesKangXi, CountsEveryNameByTheKangXiDictionary) {
    const Result tsv = RunNames({"--strokes", "kangxi", "陳大文", "鄭十堃", "陈大文"});
    EXPECT_EQ(tsv.status, 0) << tsv.err;
    const std::string chen =
        "陳大文\t16\t3\t4\t17\t19\t7\t23\t5\t7\t9\t7\t3\t5\t金\t水\t金\t火\t土\t吉\t凶\t吉\t吉\t吉\t金水金\t吉\t4"
        "\tㄔㄣˊ ㄉㄚˋ ㄨㄣˊ\t2-4-2\t平仄平\t大：ㄉㄞˋ ㄊㄞˋ\t\t大：廣大、偉大；文：文采、有學問\t男\t\t"
    "\t《論語·憲問》「公叔文子之臣大夫僎與文子同升諸公」"
        "\t\t單姓雙名\tCHEN, DA-WEN\tTân Tāi-bûn\t";
    EXPECT_EQ(Lines(tsv.out),
              (std::vector<std::string>{
                  kTsvHeader, chen,
                  "鄭十堃\t19\t10\t11\t20\t29\t21\t40\t12\t0\t9\t1\t0\t2\t水\t水\t木\t水\t木\t凶\t吉\t吉\t凶\t凶\t水水木\t吉\t2"
                  // 堃, which the 台語 dictionary lacks, read by its standard form 坤 (khun).
                  "\tㄓㄥˋ ㄕˊ ㄎㄨㄣ\t4-2-1\t仄平平\t\t\t\t\t\t\t\t\t單姓雙名\tZHENG, SHI-KUN\tTēnn Si̍p-khun\t",
                  chen}));
    EXPECT_EQ(RunNames({"--strokes", "big5", "陳大文"}).out, RunNames({"陳大文"}).out);

    const Result json = RunNames({"--strokes", "kangxi", "--format", "json", "鄭十a"});
    const nlohmann::json row = nlohmann::json::parse(Lines(json.out).at(0));
    EXPECT_EQ(row["strokes_standard"], "kangxi");
    EXPECT_EQ(row["name"], "鄭十?");
    EXPECT_EQ(row["kangxi"], nlohmann::json::parse(R"([
        {"character": "鄭", "radical": "邑", "radical_strokes": 7, "residual": 12},
        {"character": "十", "numeral": true},
        {"character": "?"}])"));
    EXPECT_EQ(row["strokes"], nlohmann::json::parse(R"({"surname": 19, "surname2": null, "given1": 10, "given2": 0})"));
    const nlohmann::json big5 = nlohmann::json::parse(RunNames({"--format", "json", "鄭十堃"}).out);
    EXPECT_EQ(big5["strokes_standard"], "big5");
    EXPECT_FALSE(big5.contains("kangxi"));
}

TEST(NamesKangXi, CandidatesAndFiltersWorkOnTheKangXiCounts) {
    // 江 is 6 in code page 950 and 7 in 康熙: 陳 16 + 江 7 = 23, 地格 火.
    const Result result =
        RunNames({"--strokes", "kangxi", "--surname", "陈", "--given-from", "江大堃", "--element", "地格=火"});
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> names;
    for (const std::string &line : Lines(result.out)) names.push_back(line.substr(0, line.find('\t')));
    // 地格 is 16 plus the first given character: 江 gives 23, digit 3 and 火, while 大 gives 19 and 堃
    // 27, which are 水 and 金. With the counts of code page 950, 11+6 = 17 would be 金 and 江 would
    // drop out.
    EXPECT_EQ(names, (std::vector<std::string>{"name", "陳江江", "陳江大", "陳江堃"}));

    const Result wrong = RunNames({"--strokes", "kanxi", "王小明"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(Lines(wrong.err).size(), 1u);
    EXPECT_NE(RunNames({"--help"}).out.find("陳 11"), std::string::npos);
}

TEST(NamesCandidates, EachPositionHasItsOwnList) {
    const auto names = [](const std::vector<std::string> &arguments) {
        const Result result = RunNames(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        std::vector<std::string> found;
        for (const std::string &line : Lines(result.out)) found.push_back(line.substr(0, line.find('\t')));
        // Needs the header to be there, so these calls must use valid arguments and not --count.
        found.erase(found.begin());  // the header
        return found;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names({"--surname", "陳", "--first-from", "志", "--second-from", "明豪明"}), (Names{"陳志明", "陳志豪"}))
        << "a generation character first; a repeat counts once";
    // --second-from takes the place of --given-from for the second position and leaves it in force
    // for the first.
    EXPECT_EQ(names({"--surname", "陳", "--given-from", "大文", "--second-from", "明"}), (Names{"陳大明", "陳文明"}));
    // The excluded character is removed from both positions, leaving 2 x 2 = 4 pairs.
    EXPECT_EQ(names({"--surname", "陳", "--given-from", "大文小", "--exclude", "文"}),
              (Names{"陳大大", "陳大小", "陳小大", "陳小小"}));
    EXPECT_EQ(names({"--surname", "陈", "--first-from", "张", "--second-from", "发"}), (Names{"陳張發"}))
        << "simplified input";
    // Conditions on one grid are joined by "and", not "or". 陳 gives 天格 12 and 木, so the demand for
    // 火 leaves nothing.
    EXPECT_EQ(names({"--surname", "陳", "--given-from", "大", "--element", "天格=木", "--element", "天格=火"}),
              Names{}) << "two elements for one grid";

    // The frequently used block where a position has no list of its own.
    const Names common = names({"--surname", "陳", "--first-from", "志", "--common"});
    // One first character with the whole block. The checks of the first and last name show that
    // the block is walked from end to end in its own order.
    EXPECT_EQ(common.size(), 5401u);
    EXPECT_EQ(common.front(), "陳志一");
    EXPECT_EQ(common.back(), "陳志籲");  // the block's last
    EXPECT_EQ(names({"--surname", "陳", "--first-from", "志", "--common", "--exclude", "一"}).size(), 5400u);
    EXPECT_EQ(RunNames({"--surname", "陳", "--first-from", "志", "--common", "--exclude", "一", "--count"}).out, "5400\n");
    // Works for names given as arguments too: 王小明 has 天格 5, 土, and 陳大文 has 12, 木.
    EXPECT_EQ(RunNames({"--count", "--element", "天格=土", "王小明", "陳大文"}, "").out, "1\n");
}

TEST(NamesErrors, ALongLineIsQuotedByItsBeginningAndItsLength) {
    const std::string line(100000, 'a');
    const Result result = RunNames({}, line + "\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "norvessa-names: line 1: \"" + std::string(40, 'a') +
                              "\"… (100000 characters) is not a name of two to four characters\n");
    EXPECT_EQ(RunNames({}, line + "\n王小明").out, kTsvHeader + "\n" + kWang + "\n")
        << "the name after a line longer than a block of input";
    EXPECT_EQ(RunNames({"--surname", "王"}).status, 2);
    EXPECT_EQ(RunNames({"--common", "王小明"}).status, 2);
    EXPECT_EQ(RunNames({"--surname", "王", "--first-from", "大"}).status, 2) << "no list for the second position";
}

// A readings cache that cannot be trusted is said so in one line, and the
// name read rightly all the same, exit status 0: a byte changed once made
// 陳志豪 ㄏㄠˇ 2-4-3. A cache made anew is read the next time without a word.
TEST(NamesErrors, AReadingsCacheNotReadIsSaidSoInALine) {
    char folder[] = "/tmp/norvessa-names-cache-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path cache = std::filesystem::path(folder) / "norvessa" / "readings";
    // A cache of the test's own, the user's given back however the test ends.
    struct Restored {
        std::optional<std::string> value;
        ~Restored() {
            if (value)
                setenv("XDG_CACHE_HOME", value->c_str(), 1);
            else
                unsetenv("XDG_CACHE_HOME");
        }
    } const restored{getenv("XDG_CACHE_HOME") ? std::optional<std::string>(getenv("XDG_CACHE_HOME")) : std::nullopt};
    setenv("XDG_CACHE_HOME", folder, 1);
    const std::string line = "norvessa-names: the readings cache " + cache.string();
    const struct {
        const char *what;
        std::function<void()> make;
        std::string error, next;  // on standard error, then on the next run
        bool chowned;             // made by chown, which only root may do
    } cases[] = {
        {"豪 in another tone",
         [&] {
             std::ifstream in(cache, std::ios::binary);
             std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             const std::size_t at = text.find("\n8c6a ㄏㄠ:2\n");
             ASSERT_NE(at, std::string::npos);
             text[text.find(':', at) + 1] = '3';
             std::ofstream(cache, std::ios::binary | std::ios::trunc) << text;
         },
         line + " was damaged and is made anew\n", "", false},
        {"a folder",
         [&] {
             std::filesystem::remove(cache);
             std::filesystem::create_directory(cache);
         },
         line + " is damaged and cannot be made anew: it is not used\n",
         line + " is damaged and cannot be made anew: it is not used\n", false},
        {"another user's file", [&] { ASSERT_EQ(chown(cache.c_str(), 65534, 65534), 0); },
         line + " is another user's: it is left as it is and not used\n",
         line + " is another user's: it is left as it is and not used\n", true},
    };
    for (const auto &c : cases) {
        if (c.chowned && geteuid() != 0) {
            std::filesystem::remove_all(folder);
            GTEST_SKIP() << c.what << " is made by chown, which needs root, as CI has";
        }
        std::filesystem::remove_all(cache.parent_path());
        ASSERT_EQ(RunNames({"王小明"}).err, "") << "a cache made";
        c.make();
        for (const std::string &error : {c.error, c.next}) {
            const Result result = RunNames({"--format", "tsv", "陳志豪"});
            EXPECT_EQ(result.status, 0) << c.what;
            EXPECT_EQ(result.err, error) << c.what;
            const std::vector<std::string> lines = Lines(result.out);
            ASSERT_EQ(lines.size(), 2u) << c.what;
            EXPECT_NE(lines[1].find("\tㄔㄣˊ ㄓˋ ㄏㄠˊ\t2-4-2\t平仄平\t"), std::string::npos) << c.what << ": " << lines[1];
        }
    }
    std::filesystem::remove_all(folder);
}

// A count of none says why: 琪 and 萱 stand in no text of the classics; 王 4
// and 大 3 with 明 8, 思 9 and 修 10 give 三才 土金木 and 土金火, both 凶, so
// none is 吉 and no one 三才 is every name's.
TEST(NamesErrors, SaysWhenNoNameHasASourceAndWhenTheNamesHaveSeveralSanCai) {
    const Result source =
        RunNames({"--surname", "王", "--first-from", "琪", "--second-from", "萱", "--with-source", "--count"});
    EXPECT_EQ(source.status, 0);
    EXPECT_EQ(source.out, "0\n");
    EXPECT_EQ(source.err, "norvessa-names: no name found: no name has a source in the classics (--with-source)\n");
    const Result sanCai =
        RunNames({"--surname", "王", "--first-from", "大", "--second-from", "明思修", "--sancai", "吉", "--count"});
    EXPECT_EQ(sanCai.out, "0\n");
    EXPECT_EQ(sanCai.err,
              "norvessa-names: no name found: no name of these stroke counts has the 三才 of --sancai\n");
}

// 性別 reads both given characters: 志 男 and 玲 女 are 男女不一, 文 皆可 and 玲 女.
TEST(NamesCharacters, ANamesLeanIsItsTwoGivenCharacters) {
    const std::vector<std::string> rows =
        Lines(RunNames({"--format", "json", "林志玲", "林文玲", "林志豪"}).out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(rows[0])["sex"], "男女不一");
    EXPECT_EQ(nlohmann::json::parse(rows[1])["sex"], "女");
    EXPECT_EQ(nlohmann::json::parse(rows[2])["sex"], "男");
}

// 推薦 hears 單 as a surname, ㄕㄢˋ: after 文 ㄨㄣˊ, 友 ㄧㄡˇ alternates and
// comes first, though 心 is listed first and the counts are the same.
TEST(NamesCandidates, RecommendedHearsTheSurnameAsASurname) {
    const std::vector<std::string> search = {"--surname", "單", "--first-from", "文", "--second-from", "心友"};
    std::vector<std::string> recommended = search;
    recommended.insert(recommended.end(), {"--sort", "recommended"});
    EXPECT_EQ(Names(RunNames(recommended).out), (std::vector<std::string>{"單文友", "單文心"}));
    EXPECT_EQ(Names(RunNames(search).out), (std::vector<std::string>{"單文心", "單文友"})) << "list order";
}

// Every field of seven names in both standards, worked out by hand: the
// counts from code page 950's runs of strokes (統 11, in the run of 11) and
// from 康熙's radicals (范 艸 6 + 5, 統 糸 6 + 6, 沈 水 4 + 4, 十 by its
// value), the grids' grades from the 81 numbers, 三才 from its table, the
// readings as Taiwan reads them (沈 and 曾 as surnames, ㄕㄣˇ and ㄗㄥ,
// noting no other reading; 仇 given, noting its ㄑㄧㄡˊ), the glosses and
// leans of the name characters' table (京兵 男 by 京 alone, 兵 not in it;
// 十仇 none, neither in it), an unfit character by its kind (仇 罪惡), and
// 一心's first phrase of the classics, in 楚辭's 九辯.
// TSV writes each line as it stands; JSON each cell as its member, a number
// as a number and an empty text as null where the field may be none; the
// table each column's cells in order, a space between.
TEST(NamesFormats, EveryFormatWritesEachFieldAsWorkedOutByHand) {
    // Each line's end after the counts, the grids and 三才: alike in both
    // standards; then no second surname count, the shape and the passport's spelling.
    const std::string kSingleSurname = "\t\t單姓雙名\t";
    const std::string gan = "\tㄍㄢ ㄉㄧㄝˊ ㄇㄟˇ\t1-2-3\t平平仄\t\t乾爹\t蝶：蝴蝶；美：美麗、美好\t女\t\t\t" + kSingleSurname + "GAN, DIE-MEI\tKam Tia̍p-bí\t";
    const std::string fan = "\tㄈㄢˋ ㄊㄨㄥˇ ㄧ\t4-3-1\t仄仄平\t一：ㄧˊ ㄧˋ\t飯桶\t統：統領、傳統；一：第一、專一\t男\t\t\t" + kSingleSurname + "FAN, TONG-YI\tHuān Thóng-it\t";
    const std::string shen = "\tㄕㄣˇ ㄐㄧㄥ ㄅㄧㄥ\t3-1-1\t仄平平\t\t神經病\t京：京城、盛大\t男\t\t\t" + kSingleSurname + "SHEN, JING-BING\tSím King-ping\t";
    // 曾一心's first source: 一心 side by side in 孟子, before 楚辭's 「有美一人兮心不繹」,
    // where the two stand apart (its 不 after 心 takes nothing from it).
    const std::string zeng = "\tㄗㄥ ㄧ ㄒㄧㄣ\t1-1-1\t平平平\t一：ㄧˊ ㄧˋ\t\t一：第一、專一；心：心意、內心\t女\t\t"
                             "\t《孟子·告子上》「一心以為有鴻鵠將至」" + kSingleSurname + "ZENG, YI-XIN\tTsan It-sim\t";
    const std::string zheng = "\tㄓㄥˋ ㄕˊ ㄔㄡˊ\t4-2-2\t仄平平\t仇：ㄑㄧㄡˊ\t\t\t\t仇：罪惡\t\t" + kSingleSurname + "ZHENG, SHI-CHOU\tTēnn Si̍p-siû\t";
    const std::string chenKangXi =
        "陳大文\t16\t3\t4\t17\t19\t7\t23\t5\t7\t9\t7\t3\t5\t金\t水\t金\t火\t土\t吉\t凶\t吉\t吉\t吉\t金水金\t吉\t4"
        "\tㄔㄣˊ ㄉㄚˋ ㄨㄣˊ\t2-4-2\t平仄平\t大：ㄉㄞˋ ㄊㄞˋ\t\t大：廣大、偉大；文：文采、有學問\t男\t\t"
        "\t《論語·憲問》「公叔文子之臣大夫僎與文子同升諸公」"
        "\t\t單姓雙名\tCHEN, DA-WEN\tTân Tāi-bûn\t";
    const std::pair<const char *, std::vector<std::string>> kStandards[] = {
        {"big5",
         {kWang, kChen,
          "甘蝶美\t5\t15\t9\t6\t20\t24\t29\t10\t6\t0\t4\t9\t0\t土\t水\t火\t水\t水\t吉\t凶\t吉\t吉\t凶\t土水火\t凶\t3" + gan,
          "范統一\t9\t11\t1\t10\t20\t12\t21\t2\t0\t0\t2\t1\t2\t水\t水\t木\t木\t木\t凶\t凶\t凶\t吉\t凶\t水水木\t吉\t1" + fan,
          "沈京兵\t7\t8\t7\t8\t15\t15\t22\t8\t8\t5\t5\t2\t8\t金\t土\t土\t木\t金\t吉\t吉\t吉\t凶\t吉\t金土土\t吉\t4" + shen,
          "曾一心\t12\t1\t4\t13\t13\t5\t17\t5\t3\t3\t5\t7\t5\t火\t火\t土\t金\t土\t吉\t吉\t吉\t吉\t吉\t火火土\t吉\t5" + zeng,
          "鄭十仇\t15\t2\t4\t16\t17\t6\t21\t5\t6\t7\t6\t1\t5\t土\t金\t土\t木\t土\t吉\t吉\t吉\t吉\t吉\t土金土\t吉\t5" + zheng}},
        {"kangxi",
         {kWang, chenKangXi,
          "甘蝶美\t5\t15\t9\t6\t20\t24\t29\t10\t6\t0\t4\t9\t0\t土\t水\t火\t水\t水\t吉\t凶\t吉\t吉\t凶\t土水火\t凶\t3" + gan,
          "范統一\t11\t12\t1\t12\t23\t13\t24\t2\t2\t3\t3\t4\t2\t木\t火\t火\t火\t木\t凶\t吉\t吉\t吉\t凶\t木火火\t吉\t3" + fan,
          "沈京兵\t8\t8\t7\t9\t16\t15\t23\t8\t9\t6\t5\t3\t8\t水\t土\t土\t火\t金\t凶\t吉\t吉\t吉\t吉\t水土土\t吉\t4" + shen,
          "曾一心\t12\t1\t4\t13\t13\t5\t17\t5\t3\t3\t5\t7\t5\t火\t火\t土\t金\t土\t吉\t吉\t吉\t吉\t吉\t火火土\t吉\t5" + zeng,
          "鄭十仇\t19\t10\t4\t20\t29\t14\t33\t5\t0\t9\t4\t3\t5\t水\t水\t火\t火\t土\t凶\t吉\t凶\t吉\t吉\t水水火\t凶\t3" + zheng}},
    };
    // Each TSV cell's JSON member, in the order of the columns: a number, a
    // text, or a text that is null where empty.
    enum Kind { Number, Text, TextOrNull };
    std::vector<std::pair<std::string, Kind>> members = {{"/name", Text}};
    for (const char *count : {"surname", "given1", "given2"})
        members.emplace_back(std::string("/strokes/") + count, Number);
    const char *grids[] = {"heaven", "ground", "person", "total", "outer"};
    for (const auto &[group, kind] :
         {std::pair{"grids", Number}, {"digits", Number}, {"elements", Text}, {"grades", TextOrNull}}) {
        for (const char *grid : grids) members.emplace_back(std::string("/") + group + "/" + grid, kind);
    }
    for (const std::pair<std::string, Kind> member :
         {std::pair{"/sancai/elements", Text}, {"/sancai/grade", TextOrNull}, {"/lucky_grids", Number},
          {"/zhuyin", Text}, {"/tones", Text}, {"/levels", Text}, {"/polyphonic", Text},
          {"/unfortunate_word", TextOrNull}, {"/meanings", Text}, {"/sex", TextOrNull}, {"/unfit", TextOrNull},
          {"/popular", TextOrNull}, {"/source", TextOrNull}, {"/strokes/surname2", TextOrNull}, {"/shape", Text},
          {"/romanization", Text}, {"/taigi", TextOrNull}, {"/taigi_unfortunate_word", TextOrNull}})
        members.push_back(member);
    ASSERT_EQ(members.size(), 42u);
    // The table's columns by their cells: a grid with its element, 三才 with its grade, tones with 平仄.
    const std::vector<std::vector<std::size_t>> columns = {
        {0}, {1}, {2}, {3}, {4, 14}, {5, 15}, {6, 16}, {7, 17}, {8, 18}, {19}, {20}, {21}, {22}, {23},
        {24, 25}, {26}, {27}, {28, 29}, {30}, {31}, {32}, {33}, {34}, {35}, {36}};

    for (const auto &[standard, lines] : kStandards) {
        std::vector<std::string> arguments = {"--strokes", standard};
        for (const std::string &line : lines) arguments.push_back(line.substr(0, line.find('\t')));
        const auto run = [&](const char *format) {
            std::vector<std::string> all = {"--format", format};
            all.insert(all.end(), arguments.begin(), arguments.end());
            const Result result = RunNames(all);
            EXPECT_EQ(result.status, 0) << result.err;
            return Lines(result.out);
        };
        std::vector<std::string> expected = {kTsvHeader};
        expected.insert(expected.end(), lines.begin(), lines.end());
        EXPECT_EQ(run("tsv"), expected) << standard;
        const std::vector<std::string> json = run("json"), table = run("table");
        ASSERT_EQ(json.size(), lines.size()) << standard;
        ASSERT_EQ(table.size(), lines.size() + 1) << standard;
        for (std::size_t at = 0; at < lines.size(); ++at) {
            std::vector<std::string> cells;
            std::stringstream line(lines[at]);
            for (std::string cell; std::getline(line, cell, '\t');) cells.push_back(cell);
            cells.resize(members.size());  // empty cells at the end
            const nlohmann::json object = nlohmann::json::parse(json[at]);
            EXPECT_EQ(object["strokes_standard"], standard);
            for (std::size_t cell = 0; cell < members.size(); ++cell) {
                const auto &[pointer, kind] = members[cell];
                const nlohmann::json &value = object.at(nlohmann::json::json_pointer(pointer));
                if (kind == Number)
                    EXPECT_EQ(value, std::stoi(cells[cell])) << cells[0] << pointer;
                else if (kind == TextOrNull && cells[cell].empty())
                    EXPECT_TRUE(value.is_null()) << cells[0] << pointer;
                else
                    EXPECT_EQ(value, cells[cell]) << cells[0] << pointer;
            }
            std::size_t from = 0;
            for (const std::vector<std::size_t> &column : columns) {
                std::string text;
                for (const std::size_t cell : column) {
                    if (!cells[cell].empty()) text += (text.empty() ? "" : " ") + cells[cell];
                }
                if (text.empty()) continue;
                const std::size_t found = table[at + 1].find(text, from);
                EXPECT_NE(found, std::string::npos) << text << " in " << table[at + 1];
                if (found != std::string::npos) from = found + text.size();
            }
        }
    }
}

// A position given its own list takes it alone, whichever pools are asked
// for: they fill only the position without one. 承 (男) stays where it is
// given; of the characters of two strokes, the table of names' characters
// has 乂 力 (男) and 乃 (皆可), the frequently used block 乃 and 力.
TEST(NamesCharacters, APositionWithItsOwnListTakesNoPool) {
    struct Case {
        std::vector<std::string> pools;
        std::set<std::string> others;
    };
    const std::vector<Case> cases = {
        {{"--name-chars"}, {"乂", "乃", "力"}},
        {{"--common"}, {"乃", "力"}},
        {{"--common", "--name-chars"}, {"乂", "乃", "力"}},
    };
    for (const Case &each : cases) {
        for (const bool first : {true, false}) {
            std::vector<std::string> arguments = {"--surname", "張", first ? "--first-from" : "--second-from", "承",
                                                  first ? "--second-strokes" : "--first-strokes", "2", "--sex", "male"};
            arguments.insert(arguments.end(), each.pools.begin(), each.pools.end());
            const Result result = RunNames(arguments);
            ASSERT_EQ(result.status, 0) << result.err;
            std::set<std::string> expected;
            for (const std::string &other : each.others) expected.insert(first ? "張承" + other : "張" + other + "承");
            const std::vector<std::string> names = Names(result.out);
            EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected) << each.pools.back() << first;
            EXPECT_EQ(names.size(), expected.size()) << each.pools.back() << first;
        }
    }
}

// Names of every shape, worked out by hand: a side of one character has a
// notional 1 beside it (above a single surname, below a single given
// character), never counted in 總格; 外格 is 總格 and the notional ones less
// 人格 (姓末 + 名一). Big5 and 康熙 count these alike but 陽 (12; 阜 8 + 9 = 17).
//   王傑 (王 4 傑 12): 天 4+1=5, 人 4+12=16, 地 12+1=13, 總 16, 外 1+1=2.
//   張簡志明 (11 18 7 8): 天 11+18=29, 人 18+7=25, 地 7+8=15, 總 44, 外 11+8=19.
//   歐陽修 (15 12 10): 天 15+12=27, 人 12+10=22, 地 10+1=11, 總 37, 外 15+1=16;
//     in 康熙 (15 17 10): 天 32, 人 27, 地 11, 總 42, 外 16.
//   歐 陽修, split by its space (15 | 12 10): 天 16, 人 27, 地 22, 總 37, 外 10+1=11;
//     in 康熙 (15 | 17 10): 天 16, 人 32, 地 27, 總 42, 外 11.
// This system's naming calls 人格 地格 and 地格 人格, as for every name.
TEST(NamesShapes, EachShapeHasItsGridsInBothNamingsAndStandards) {
    struct Case {
        const char *argument, *name, *shape, *surname2, *given2;
        std::array<int, 5> common;  // 天格 人格 地格 總格 外格
    };
    const std::pair<const char *, std::vector<Case>> kStandards[] = {
        {"big5",
         {{"王傑", "王傑", "單姓單名", "", "", {5, 16, 13, 16, 2}},
          {"張簡志明", "張簡志明", "複姓雙名", "18", "8", {29, 25, 15, 44, 19}},
          {"張簡 志明", "張簡志明", "複姓雙名", "18", "8", {29, 25, 15, 44, 19}},
          {"歐陽修", "歐陽修", "複姓單名", "12", "", {27, 22, 11, 37, 16}},
          {"歐 陽修", "歐 陽修", "單姓雙名", "", "10", {16, 27, 22, 37, 11}},
          {"王小明", "王小明", "單姓雙名", "", "8", {5, 7, 11, 15, 9}}}},
        {"kangxi",
         {{"王傑", "王傑", "單姓單名", "", "", {5, 16, 13, 16, 2}},
          {"張簡志明", "張簡志明", "複姓雙名", "18", "8", {29, 25, 15, 44, 19}},
          {"歐陽修", "歐陽修", "複姓單名", "17", "", {32, 27, 11, 42, 16}},
          {"歐 陽修", "歐 陽修", "單姓雙名", "", "10", {16, 32, 27, 42, 11}}}},
    };
    for (const auto &[standard, cases] : kStandards) {
        for (const char *naming : {"window", "common"}) {
            std::vector<std::string> arguments = {"--strokes", standard, "--grid-names", naming};
            for (const Case &c : cases) arguments.emplace_back(c.argument);
            const Result result = RunNames(arguments);
            ASSERT_EQ(result.status, 0) << result.err;
            const std::vector<std::string> lines = Lines(result.out);
            ASSERT_EQ(lines.size(), cases.size() + 1);
            const auto cellsOf = [](const std::string &line) {
                std::vector<std::string> cells;
                std::stringstream in(line);
                for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
                cells.resize(39);
                return cells;
            };
            const std::vector<std::string> header = cellsOf(lines[0]);
            const auto at = [&](const std::string &key) {
                return static_cast<std::size_t>(std::find(header.begin(), header.end(), key) - header.begin());
            };
            // 人格 is the common naming's person, this system's ground.
            const bool common = std::string(naming) == "common";
            const std::string person = common ? "person" : "ground", ground = common ? "ground" : "person";
            for (std::size_t row = 0; row < cases.size(); ++row) {
                const Case &c = cases[row];
                SCOPED_TRACE(std::string(standard) + " " + naming + " " + c.argument);
                const std::vector<std::string> cells = cellsOf(lines[row + 1]);
                EXPECT_EQ(cells[0], c.name);
                EXPECT_EQ(cells[at("shape")], c.shape);
                EXPECT_EQ(cells[at("surname2_strokes")], c.surname2);
                EXPECT_EQ(cells[at("given2_strokes")], c.given2);
                EXPECT_EQ(cells[at("heaven")], std::to_string(c.common[0]));
                EXPECT_EQ(cells[at(person)], std::to_string(c.common[1]));
                EXPECT_EQ(cells[at(ground)], std::to_string(c.common[2]));
                EXPECT_EQ(cells[at("total")], std::to_string(c.common[3]));
                EXPECT_EQ(cells[at("outer")], std::to_string(c.common[4]));
                EXPECT_EQ(cells[at(person + "_digit")], std::to_string(c.common[1] % 10));
            }
        }
    }
}

// 台語讀音, the last column, as 臺羅 writes a name (each reading the
// dictionary's, data/taigi-readings.tsv): the surname by its reading as a
// surname (陳 Tân, not tîn), each given character by its 文讀 or its one
// reading, the given name's first syllable a capital and the next hyphened;
// a compound surname by its own row (歐陽 Au-iông, not 歐 Au + 陽 Iûnn); a
// given character read by its 替代字 reading alone still read (莉 nī); one
// the dictionary lacks read by its standard form (睿 by 叡 juē/luē 一, Unihan's
// kSemanticVariant of it; 恒 by 恆 hîng 一, its kZVariant); one it lacks of
// no variant (翊) leaves the whole empty, in JSON null.
TEST(NamesTaigi, EachShapeIsReadAsTheDictionaryReadsANamesCharacters) {
    const struct Case {
        const char *name, *taigi;
    } cases[] = {
        {"陳志豪", "Tân Tsì-hô"}, {"王傑", "Ông Kia̍t"},        {"歐陽修", "Au-iông Siu"},
        {"張簡美麗", "Tiunn-Kán Bí-lē"}, {"陳莉", "Tân Nī"}, {"陳翊豪", ""},
        {"陳睿豪", "Tân Juē-hô"}, {"王恒", "Ông Hîng"},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> lines = Lines(RunNames({"--format", "tsv", c.name}).out);
        ASSERT_EQ(lines.size(), 2u) << c.name;
        EXPECT_TRUE(lines[0].ends_with("\tromanization\ttaigi\ttaigi_unfortunate_word")) << lines[0];
        // The column before the last, the 台語 word's (none of these is heard as one).
        EXPECT_TRUE(lines[1].ends_with(std::string("\t") + c.taigi + "\t")) << c.name;
        const nlohmann::json object = nlohmann::json::parse(RunNames({"--format", "json", c.name}).out);
        if (*c.taigi) {
            EXPECT_EQ(object["taigi"], c.taigi) << c.name;
        } else {
            EXPECT_TRUE(object["taigi"].is_null()) << c.name;
        }
    }
}

// The 台語 word a name is heard as (data/taigi-unfortunate-words.tsv), read
// from the dictionary's rows: 姚 Iâu 姓, 秀 siù → 夭壽 iáu-siū; 蘭 lân, 昭
// tsiau → 𡳞鳥 lān-tsiáu; 胡 Ôo 姓, 貴 kuì → 烏龜 oo-kui; 張簡 Tiunn-Kán's
// Kán, 喬 kiâu → 姦撟 kàn-kiāu. The Mandarin word keeps its own column (甘蝶美
// 乾爹, Kam Tia̍p-bí no word), and a name of neither is null in JSON.
// --no-puns leaves out both kinds, of names given and of a search: of 姚
// with 秀 or 英 then 英 or 華, 姚秀英 and 姚秀華 (夭壽).
TEST(NamesTaigi, PunsHaveTheirFieldAndNoPunsLeavesThemOut) {
    const struct Case {
        const char *name, *mandarin, *taigi;
    } cases[] = {
        {"姚秀英", "", "夭壽"}, {"陳蘭昭", "", "𡳞鳥"}, {"胡貴雄", "", "烏龜"},
        {"張簡喬", "", "姦撟"}, {"甘蝶美", "乾爹", ""},  {"陳志豪", "", ""},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> lines = Lines(RunNames({"--format", "tsv", c.name}).out);
        ASSERT_EQ(lines.size(), 2u) << c.name;
        const auto cellsOf = [](const std::string &line) {
            std::vector<std::string> cells;
            std::stringstream in(line);
            for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
            return cells;
        };
        const std::vector<std::string> header = cellsOf(lines[0]), cells = cellsOf(lines[1] + "\t");
        ASSERT_EQ(header.back(), "taigi_unfortunate_word");
        ASSERT_EQ(cells.size(), header.size()) << c.name;
        EXPECT_EQ(cells.back(), c.taigi) << c.name;
        EXPECT_EQ(cells[std::size_t(std::find(header.begin(), header.end(), "unfortunate_word") - header.begin())],
                  c.mandarin) << c.name;
        const nlohmann::json object = nlohmann::json::parse(RunNames({"--format", "json", c.name}).out);
        if (*c.taigi) {
            EXPECT_EQ(object["taigi_unfortunate_word"], c.taigi) << c.name;
        } else {
            EXPECT_TRUE(object["taigi_unfortunate_word"].is_null()) << c.name;
        }
    }
    EXPECT_EQ(Names(RunNames({"--no-puns"}, "姚秀英\n陳志豪\n胡貴雄\n甘蝶美\n張簡喬\n").out),
              (std::vector<std::string>{"陳志豪"}));
    const auto found = [](const std::vector<std::string> &options) {
        std::vector<std::string> names = Names(RunNames(options).out);
        std::sort(names.begin(), names.end());
        return names;
    };
    std::vector<std::string> search = {"--surname", "姚", "--first-from", "秀英", "--second-from", "英華"};
    EXPECT_EQ(found(search), (std::vector<std::string>{"姚秀英", "姚秀華", "姚英英", "姚英華"}));
    search.emplace_back("--no-puns");
    EXPECT_EQ(found(search), (std::vector<std::string>{"姚英英", "姚英華"}));
}

// Today's columns keep their places; the two of names of every shape follow
// them, then the passport's spelling.
TEST(NamesShapes, TodaysColumnsKeepTheirPlaces) {
    const std::vector<std::string> lines = Lines(RunNames({"王小明", "歐陽修"}).out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], kTsvHeader);
    EXPECT_TRUE(kTsvHeader.ends_with("\tpopular\tsource\tsurname2_strokes\tshape\tromanization\ttaigi\ttaigi_unfortunate_word"));
    EXPECT_EQ(lines[1], kWang);
    // 歐陽修, 複姓單名: its counts 15 and 10 where a surname's and a first given
    // character's stand, 陽's 12 after every column of today.
    EXPECT_TRUE(lines[2].starts_with("歐陽修\t15\t10\t\t27\t22\t11\t37\t16\t")) << lines[2];
    EXPECT_TRUE(lines[2].ends_with("\t\t12\t複姓單名\tOUYANG, XIU\tAu-iông Siu\t")) << lines[2];
}

// What the fields say of names of other shapes: a compound surname read as
// the table of compound surnames reads it (尉遲 ㄩˋ ㄔˊ, 尉 being ㄨㄟˋ
// otherwise); a single given name a common one as the common names' tables
// have it (傑, of 1921–1930; 雪, of 1931–1940), with its sex, and no source;
// in JSON, null for the counts a name does not have.
TEST(NamesShapes, FieldsOfEveryShape) {
    const Result result = RunNames({"--format", "json", "尉遲恭", "王傑", "林雪", "張簡志明"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 4u);
    const nlohmann::json yuchi = nlohmann::json::parse(lines[0]), jie = nlohmann::json::parse(lines[1]),
                         xue = nlohmann::json::parse(lines[2]), zhang = nlohmann::json::parse(lines[3]);
    EXPECT_EQ(yuchi["zhuyin"], "ㄩˋ ㄔˊ ㄍㄨㄥ");
    EXPECT_EQ(yuchi["tones"], "4-2-1");
    EXPECT_EQ(yuchi["levels"], "仄平平");
    EXPECT_EQ(yuchi["shape"], "複姓單名");
    EXPECT_TRUE(yuchi["strokes"]["given2"].is_null());
    EXPECT_EQ(yuchi["meanings"], "恭：謙恭、有禮");
    EXPECT_EQ(jie["popular"], "1921–1930 年出生男性第 8 名，29 人");
    EXPECT_EQ(jie["sex"], "男");
    EXPECT_TRUE(jie["source"].is_null());
    EXPECT_TRUE(jie["strokes"]["surname2"].is_null());
    EXPECT_TRUE(jie["strokes"]["given2"].is_null());
    EXPECT_EQ(jie["grids"]["outer"], 2);
    EXPECT_EQ(xue["popular"], "1931–1940 年出生女性第 5 名，1,472 人");
    EXPECT_EQ(xue["sex"], "女");
    EXPECT_EQ(zhang["strokes"], nlohmann::json::parse(R"({"surname": 11, "surname2": 18, "given1": 7, "given2": 8})"));
    EXPECT_EQ(zhang["zhuyin"], "ㄓㄤ ㄐㄧㄢˇ ㄓˋ ㄇㄧㄥˊ");
    EXPECT_EQ(zhang["meanings"], "志：志向、抱負；明：光亮、明白事理");
}

// A name of one character, or of five or more, or of four whose first two
// are no compound surname, or split into a side of none or of three, is an
// error naming it; the others are still written.
TEST(NamesShapes, NamesOfNoShapeAreErrors) {
    const Result arguments = RunNames({"王", "王傑", "歐陽明道小", "王小明小", "王 小 明", "歐陽修明 大"});
    EXPECT_EQ(arguments.status, 1);
    EXPECT_EQ(Names(arguments.out), (std::vector<std::string>{"王傑"}));
    EXPECT_EQ(arguments.err,
              "norvessa-names: argument 1: \"王\" is not a name of two to four characters\n"
              "norvessa-names: argument 3: \"歐陽明道小\" is not a name of two to four characters\n"
              "norvessa-names: argument 4: \"王小明小\" is four characters whose first two are no compound surname (a "
              "space after the surname says where it ends)\n"
              "norvessa-names: argument 5: \"王 小 明\" is not a surname and a given name of one or two characters each\n"
              "norvessa-names: argument 6: \"歐陽修明 大\" is not a surname and a given name of one or two characters "
              "each\n");
    // An ideographic space, as a Chinese input method types it, splits a name as a space does.
    const Result lines = RunNames({}, "王\n王小 明小\n歐　陽修\n張簡　志明\n");
    EXPECT_EQ(lines.status, 1);
    EXPECT_EQ(lines.err, "norvessa-names: line 1: \"王\" is not a name of two to four characters\n");
    EXPECT_EQ(Names(lines.out), (std::vector<std::string>{"王小 明小", "歐 陽修", "張簡志明"}))
        << "a space says where the surname ends, and is written where the table would not end it there";
}

// 外文姓名 in the system asked for, 漢語拼音 where none is: the surname read as a
// surname (曾 ㄗㄥ, 許 ㄒㄩˇ), a compound one joined, the given syllables hyphened;
// in TSV its last column, in JSON its member. Another system is a usage error.
TEST(NamesRomanization, SpellsEachNameInTheSystemAskedFor) {
    struct Case {
        std::vector<std::string> options;
        const char *name, *spelt;
    } cases[] = {
        {{}, "陳志豪", "CHEN, ZHI-HAO"},
        {{"--romanization", "pinyin"}, "呂秀蓮", "LYU, XIU-LIAN"},
        {{"--romanization", "tongyong"}, "許雅婷", "SYU, YA-TING"},
        {{"--romanization", "wade-giles"}, "陳志豪", "CHEN, CHIH-HAO"},
        {{"--romanization", "wade-giles"}, "許雅婷", "HSU, YA-TING"},
        {{"--romanization", "wade-giles"}, "蔡英文", "TSAI, YING-WEN"},
        {{"--romanization", "wade-giles"}, "曾國豪", "TSENG, KUO-HAO"},
        {{"--romanization", "wade-giles"}, "王傑", "WANG, CHIEH"},
        {{"--romanization", "wade-giles"}, "歐陽修", "OUYANG, HSIU"},
        {{"--romanization", "mps2"}, "張簡志明", "JANGJIAN, JR-MING"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> tsv = c.options, json = c.options;
        tsv.insert(tsv.end(), {"--format", "tsv", c.name});
        json.insert(json.end(), {"--format", "json", c.name});
        const std::vector<std::string> lines = Lines(RunNames(tsv).out);
        ASSERT_EQ(lines.size(), 2u) << c.name;
        // Two columns before the last, 台語讀音's and the 台語 word's (none here).
        const std::string spelling = lines[1].substr(0, lines[1].rfind('\t'));
        EXPECT_TRUE(spelling.substr(0, spelling.rfind('\t')).ends_with(std::string("\t") + c.spelt)) << lines[1];
        EXPECT_EQ(nlohmann::json::parse(RunNames(json).out)["romanization"], c.spelt) << c.name;
    }
    const Result bad = RunNames({"--romanization", "yale", "陳志豪"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "norvessa-names: --romanization \"yale\" is not pinyin, tongyong, wade-giles or mps2\n");
    EXPECT_TRUE(bad.out.empty());
}

// A search of every shape, counted by hand: a single given name (--single)
// is one name a character of its pool, whatever the surname, with no filter
// to leave one: the table of name characters' 1,278, or 常用字's 5,401. Two
// characters that the table holds no compound surname of are taken as typed,
// with one note: 王甲 + each of 常用字.
TEST(NamesShapedSearch, EachCharacterOfAPoolIsOneSingleGivenName) {
    const struct Case {
        std::vector<std::string> arguments;
        const char *count, *err;
    } cases[] = {
        {{"--surname", "歐陽", "--single", "--name-chars"}, "1278\n", ""},
        {{"--surname", "王", "--single", "--common"}, "5401\n", ""},
        {{"--surname", "王甲", "--single", "--common"},
         "5401\n",
         "norvessa-names: --surname \"王甲\" is no compound surname of the table: taken as typed\n"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.emplace_back("--count");
        const Result result = RunNames(arguments);
        EXPECT_EQ(result.status, 0) << c.arguments[1];
        EXPECT_EQ(result.out, c.count) << c.arguments[1];
        EXPECT_EQ(result.err, c.err) << c.arguments[1];
    }
}

// A single given name has no second position: asking of one is a usage
// error of one line, naming the option, and nothing is written.
TEST(NamesShapedSearch, SingleTakesNoSecondPosition) {
    for (const auto &[option, value] : {std::pair("--second-from", "明"), std::pair("--second-strokes", "3")}) {
        const Result result = RunNames({"--surname", "王", "--single", "--common", option, value});
        EXPECT_EQ(result.status, 2) << option;
        EXPECT_TRUE(result.out.empty()) << option;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.err.starts_with("norvessa-names: ")) << result.err;
        EXPECT_NE(result.err.find(option), std::string::npos) << result.err;
    }
}

// Rows of searches of other shapes, each field by its key, worked out by
// hand (Big5; this system's naming: ground is 人格, person 地格):
//   歐陽修 (歐 15 陽 12 修 10), 複姓單名 as 熊崎式 counts it: 天 15+12=27,
//     人 12+10=22, 地 10+1=11, 總 37, 外 15+1=16; digits 7 2 1 7 6, so
//     金 木 木 金 土, 三才 金木木 (金 overcomes 木: 凶); 27 半吉, 22 凶, 11 16 37 吉;
//     修 修養、美好, of no common name of one character, so of no 性別 and
//     no 菜市場名, and no source.
//   王甲明 (王 4 甲 5 明 8), 王甲 taken as typed: 天 9, 人 13, 地 9, 總 17, 外 5.
TEST(NamesShapedSearch, ARowOfEachShapeHasItsFieldsWorkedOutByHand) {
    const auto cellsOf = [](const std::string &line) {
        std::vector<std::string> cells;
        std::stringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        if (line.ends_with('\t')) cells.emplace_back();
        return cells;
    };
    const struct Case {
        std::vector<std::string> arguments;
        std::vector<std::pair<const char *, const char *>> fields;
    } cases[] = {
        {{"--surname", "歐陽", "--single", "--given-from", "修"},
         {{"name", "歐陽修"},        {"surname_strokes", "15"}, {"given1_strokes", "10"}, {"given2_strokes", ""},
          {"surname2_strokes", "12"}, {"heaven", "27"},          {"ground", "22"},         {"person", "11"},
          {"total", "37"},           {"outer", "16"},           {"heaven_digit", "7"},    {"ground_digit", "2"},
          {"person_digit", "1"},     {"total_digit", "7"},      {"outer_digit", "6"},     {"heaven_element", "金"},
          {"ground_element", "木"},  {"person_element", "木"},  {"total_element", "金"}, {"outer_element", "土"},
          {"heaven_grade", "半吉"},  {"ground_grade", "凶"},    {"person_grade", "吉"},   {"total_grade", "吉"},
          {"outer_grade", "吉"},     {"sancai", "金木木"},      {"sancai_grade", "凶"},   {"lucky_grids", "3"},
          {"zhuyin", "ㄡ ㄧㄤˊ ㄒㄧㄡ"}, {"meanings", "修：修養、美好"}, {"sex", "男"},  // 修's own lean       {"popular", ""},
          {"source", ""},            {"shape", "複姓單名"}}},
        {{"--surname", "王甲", "--single", "--given-from", "明"},
         {{"name", "王甲明"},
          {"surname2_strokes", "5"},
          {"heaven", "9"},
          {"ground", "13"},
          {"person", "9"},
          {"total", "17"},
          {"outer", "5"},
          {"shape", "複姓單名"}}},
    };
    for (const Case &c : cases) {
        const Result result = RunNames(c.arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        const std::vector<std::string> lines = Lines(result.out);
        ASSERT_EQ(lines.size(), 2u) << result.out;
        const std::vector<std::string> header = cellsOf(lines[0]), cells = cellsOf(lines[1]);
        ASSERT_EQ(cells.size(), header.size()) << lines[1];
        for (const auto &[key, text] : c.fields) {
            const auto at = std::find(header.begin(), header.end(), key);
            ASSERT_NE(at, header.end()) << key;
            EXPECT_EQ(cells[static_cast<std::size_t>(at - header.begin())], text) << c.arguments[1] << " " << key;
        }
    }
}

// A name of three characters whose first two are a compound surname is
// filtered by its one given character, as a search of that shape is: 歐陽雪
// is a girl's name, as 雪 alone is a common girl's name (1931–1940), not a
// name of 陽雪; 歐陽傑 is a 菜市場名, as 傑 alone is a common boy's name
// (1921–1930); 歐陽春 has no source, as a single given name has none but a
// line it is taken from, though 陽春 stands in 《楚辭·哀時命》. 修 is a
// boy's, and no common name.
TEST(NamesShapes, FiltersJudgeTheGivenCharactersOfTheNamesShape) {
    const struct Case {
        std::vector<std::string> options;
        const char *name, *count;
    } cases[] = {
        {{"--sex", "female"}, "歐陽雪", "1\n"}, {{"--sex", "male"}, "歐陽雪", "0\n"},
        {{"--sex", "male"}, "歐陽修", "1\n"},   {{"--sex", "female"}, "歐陽修", "0\n"},
        {{"--not-popular"}, "歐陽傑", "0\n"},  {{"--not-popular"}, "王傑", "0\n"},
        {{"--not-popular"}, "歐陽修", "1\n"},  {{"--with-source"}, "歐陽春", "0\n"},
        {{"--with-source"}, "王傑", "0\n"},    {{"--with-source"}, "王陽春", "1\n"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--count", c.name});
        const Result result = RunNames(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.count) << c.options[0] << " " << c.name;
        // Read from the input, the same.
        arguments.pop_back();
        EXPECT_EQ(RunNames(arguments, std::string(c.name) + "\n").out, c.count) << c.options[0] << " " << c.name;
    }
}

// A single given name's source is the line it is taken from, the phrase that
// holds its character, as the index quotes it where it holds the phrase
// (《詩經·秦風·蒹葭》 opens 蒹葭蒼蒼，白露為霜), else in 「」 (天行健 is of the
// 易經, which the index does not hold); with --with-source, its line is all
// it has, so without one there is none, said in words of a single given name.
TEST(NamesShapedSearch, ASingleGivenNamesSourceIsItsLine) {
    const Result typed = RunNames({"--surname", "王", "--single", "--from-line", "天行健", "--with-source"});
    ASSERT_EQ(typed.status, 0) << typed.err;
    const std::vector<std::string> rows = Lines(typed.out);
    ASSERT_EQ(rows.size(), 4u) << typed.out;
    EXPECT_EQ(Names(typed.out), (std::vector<std::string>{"王天", "王行", "王健"}));
    for (std::size_t row = 1; row < rows.size(); ++row)
        EXPECT_NE(rows[row].find("\t「天行健」\t\t單姓單名\t"), std::string::npos) << rows[row];

    const Result json =
        RunNames({"--surname", "歐陽", "--single", "--from-line", "蒹葭蒼蒼，白露為霜", "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    std::set<std::string> names;
    for (const std::string &line : Lines(json.out)) {
        const nlohmann::json row = nlohmann::json::parse(line);
        const std::string phrase = row["name"] == "歐陽白" || row["name"] == "歐陽露" || row["name"] == "歐陽為" ||
                                           row["name"] == "歐陽霜"
                                       ? "白露為霜"
                                       : "蒹葭蒼蒼";
        EXPECT_EQ(row["source"], "《詩經·秦風·蒹葭》「" + phrase + "」") << line;
        EXPECT_EQ(row["source_count"], 1) << line;
        EXPECT_EQ(row["sources"], nlohmann::json::parse(R"([{"work": "詩經", "title": "秦風·蒹葭", "phrase": ")" +
                                                        phrase + R"(", "honours": true}])"))
            << line;
        names.insert(row["name"].get<std::string>());
    }
    EXPECT_EQ(names.size(), 7u) << "蒹 葭 蒼 白 露 為 霜, 蒼 once";

    const Result none = RunNames({"--surname", "王", "--single", "--common", "--with-source", "--count"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "0\n");
    EXPECT_EQ(none.err, "norvessa-names: no name found: a single given name (--single) has no source but the line "
                        "it is taken from (--from-line), so --with-source leaves none\n");
}
