// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/IniFile.h"
#include "core/platform/QuorvaneError.h"
#include "support/TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>

using namespace quorvane;
using quorvane::test::TempDir;

namespace {

// Pins down how INI text is read and rewritten, comparing whole files byte for byte rather than
// single lines. Two tables of cases drive the parameterized suites for string reads and for single
// writes, and plain tests cover integers, booleans, batches of writes and failures. The tests work
// in temporary folders, and most put a file there before constructing the object, because the
// constructor is what reads the file. After a write they compare both the bytes on disk and the
// content the object holds, which must stay in step.
TIniFile OpenWith(const TempDir& dir, std::string_view content) {
    dir.Write("test.ini", content);
    return TIniFile(dir / "test.ini");
}

// No row's content holds the text DEF, so a row expecting it proves that the lookup fell through
// to the default.
struct ReadCase {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    const char* expected; // with the default "DEF"
};

// In "first section wins", j stands only in the second section, and since [a] and [A] are the same
// name the search ends at the first one and yields the default. An empty value also yields the
// default, but two quotes yield an empty string: emptiness is judged before the quotes are
// stripped.
const ReadCase kReadCases[] = {
    {"plain", "[Main]\r\nk=v\r\n", "Main", "k", "v"},
    {"blanks around equals", "[Main]\r\nk = 3\r\n", "Main", "k", "3"},
    {"control codes trimmed", "\t[Main]\x01\r\n\x1f k \t=\t v w \r\n", "Main", "k", "v w"},
    {"section and key ignore ascii case", "[main]\r\nKEY=v\r\n", "MAIN", "key", "v"},
    {"first section wins", "[A]\r\nk=1\r\n[a]\r\nk=2\r\nj=3\r\n", "A", "j", "DEF"},
    {"first key wins", "[A]\r\nk=1\r\nK=2\r\n", "a", "k", "1"},
    {"value keeps later equals", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
    {"lone CR and LF split lines", "[A]\rk=1\nj=2", "A", "j", "2"},
    {"missing section", "[A]\r\nk=1\r\n", "B", "k", "DEF"},
    {"missing key", "[A]\r\nk=1\r\n", "A", "j", "DEF"},
    {"empty value", "[A]\r\nk=\r\n", "A", "k", "DEF"},
    {"section with empty name", "[]\r\nk=v\r\n", "", "k", "v"},
    {"header not trimmed inside", "[ A ]\r\nk=v\r\n", " A ", "k", "v"},
    {"lines before the first header dropped", "k=v\r\n[A]\r\n", "", "k", "DEF"},
    {"comment entry never found", "[A]\r\n;k=v\r\n", "A", ";k", "DEF"},
    {"line without equals never found", "[A]\r\nloose\r\n", "A", "", "DEF"},
    {"single quotes stripped", "[A]\r\nk='word'\r\n", "A", "k", "word"},
    {"double quotes stripped", "[A]\r\nk=\" two words \"\r\n", "A", "k", " two words "},
    {"one single quote kept", "[A]\r\nk='\r\n", "A", "k", "'"},
    {"mixed quotes kept", "[A]\r\nk='x\"\r\n", "A", "k", "'x\""},
    {"two quotes give empty", "[A]\r\nk=''\r\n", "A", "k", ""},
};

class IniRead : public testing::TestWithParam<ReadCase> {};

// The opened file is a temporary that lives to the end of the statement, so it outlasts the
// comparison of what it returned.
TEST_P(IniRead, ReadString) {
    TempDir dir;
    const ReadCase& c = GetParam();
    EXPECT_EQ(OpenWith(dir, c.content).ReadString(c.section, c.key, "DEF"), c.expected);
}

// GoogleTest takes letters, digits and underscores in these names and needs them unique within the
// suite, so two rows must not differ in punctuation alone: "a b" and "a-b" would both become a_b.
INSTANTIATE_TEST_SUITE_P(Cases, IniRead, testing::ValuesIn(kReadCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

// The whole value must be a number that fits 32 signed bits, or the default comes back. Quotes go
// first, so '-12' is read as -12, while the blank left from ' 3' spoils the number. A leading $
// means hexadecimal: $80000000 is 2147483648, one too many, and does not wrap to a negative
// number, but with a minus it is exactly INT32_MIN.
TEST(IniFile, ReadIntegerForms) {
    struct Case {
        const char* value;
        int32_t expected; // default 77
    } cases[] = {
        {"3", 3},
        {"+3", 3},
        {"-3", -3},
        {"007", 7},
        {"3x", 77},
        {"x3", 77},
        {"", 77},
        {"-", 77},
        {"'-12'", -12},
        {"' 3'", 77},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 77},
        {"-2147483649", 77},
        {"99999999999999999999", 77},
        {"$1F", 31},
        {"$1f", 31},
        {"-$10", -16},
        {"$7FFFFFFF", 2147483647},
        {"-$80000000", INT32_MIN},
        {"$80000000", 77},
        {"$", 77},
        {"$G", 77},
        {"0x10", 77},
        {"1.5", 77},
    };
    TempDir dir;
    for (const Case& c : cases) {
        TIniFile ini = OpenWith(dir, std::string("[A]\r\nk=") + c.value + "\r\n");
        EXPECT_EQ(ini.ReadInteger("A", "k", 77), c.expected) << c.value;
    }
    // A missing key gives the default too, here a negative one.
    EXPECT_EQ(OpenWith(dir, "[A]\r\n").ReadInteger("A", "k", -1), -1);
}

// The first character is taken after the quotes are stripped: '1' is true, but ' 1' starts with a
// blank and is false. Words such as true and yes are false as well, not the default; a missing key
// or an empty value gives the default.
TEST(IniFile, ReadBoolLooksAtTheFirstCharacterOnly) {
    struct Case {
        const char* content;
        std::optional<bool> expected; // nullopt: the default
    } cases[] = {
        {"k=1", true},      {"k=1x", true},   {"k=10", true},    {"k=0", false},
        {"k=true", false},  {"k=yes", false}, {"k=2", false},    {"k=", std::nullopt},
        {"", std::nullopt}, {"k='1'", true},  {"k=' 1'", false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        TIniFile ini = OpenWith(dir, std::string("[A]\r\n") + c.content + "\r\n");
        // With a single default, a value wrongly falling through to it could pass for one that was
        // read, so each row runs with both.
        for (bool def : {false, true})
            EXPECT_EQ(ini.ReadBool("A", "k", def), c.expected.value_or(def))
                << c.content << " default " << def;
    }
}

// The expected text is the whole file, because a write also tidies lines it was not asked to
// change.
struct WriteCase {
    const char* name;
    std::optional<std::string> before; // nullopt: no file
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

// The last row shows the tidying at its fullest: stray=1 before the first header is dropped while
// the comments there stay, trimmed; "loose" comes back as "=loose", "k = v" as "k=v", and the two
// empty lines before [] shrink to one. The new key n goes after k, ahead of the separating empty
// line.
const WriteCase kWriteCases[] = {
    {"replace in place keeps key spelling", "[A]\r\nKey = old\r\nz=1\r\n", "a", "key", "new",
     "[A]\r\nKey=new\r\nz=1\r\n"},
    {"append before the separating empty line", "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n", "A", "c", "3",
     "[A]\r\na=1\r\nc=3\r\n\r\n[B]\r\nb=2\r\n"},
    {"append section at the end", "[A]\r\na=1\r\n", "B", "b", "2", "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n"},
    {"new file", std::nullopt, "Main", "SetName", "Fantasy", "[Main]\r\nSetName=Fantasy\r\n"},
    {"empty value removes key, section stays", "[A]\r\na=1\r\n\r\n[B]\r\n", "a", "A", "",
     "[A]\r\n\r\n[B]\r\n"},
    {"empty value for missing key only rewrites", "[A]\r\n a = 1 \r\n", "A", "b", "", "[A]\r\na=1\r\n"},
    {"empty value on missing file creates it empty", std::nullopt, "A", "b", "", ""},
    {"empty section only rewrites", "junk\r\n[A]\r\na=1\r\n", "", "k", "v", "[A]\r\na=1\r\n"},
    {"empty key only rewrites", "[A]\r\na=1\r\n", "A", "", "v", "[A]\r\na=1\r\n"},
    {"key with semicolon becomes a bare comment", "[A]\r\n", "A", ";k", "v", "[A]\r\n;k\r\n"},
    {"value written unchanged", "[A]\r\n", "A", "k", " 'v' ", "[A]\r\nk= 'v' \r\n"},
    {"comment block before first header keeps no empty line",
     "stray=1\r\n  ;top\r\n;second\r\n[A]\r\n;inner\r\nloose\r\nk = v\r\n\r\n\r\n[]\r\n", "A", "n", "1",
     ";top\r\n;second\r\n[A]\r\n;inner\r\n=loose\r\nk=v\r\nn=1\r\n\r\n[]\r\n"},
};

class IniWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, RewritesTheWholeFile) {
    TempDir dir;
    const WriteCase& c = GetParam();
    if (c.before)
        dir.Write("test.ini", *c.before);
    // Opening must succeed in the rows without a file too; the write then creates it.
    TIniFile ini(dir / "test.ini");
    ini.WriteString(c.section, c.key, c.value);
    EXPECT_EQ(dir.Read("test.ini"), c.after);
    // The held content is the file as read back.
    EXPECT_EQ(TIniFile::Format(ini.Sections()), TIniFile::Format(TIniFile::Parse(c.after)));
    // A helper file left behind by the write would show up here as a second name.
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"test.ini"});
}

INSTANTIATE_TEST_SUITE_P(Cases, IniWrite, testing::ValuesIn(kWriteCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

// Each write is followed by reading the text back, so later calls see what the file means, not
// what was passed in. The value "x\r\ny=2" therefore turns into two entries, broken with x and y
// with 2.
TEST(IniFile, WritesAreReadBackAtOnce) {
    TempDir dir;
    TIniFile ini(dir / "test.ini");
    ini.WriteString("A", "quoted", " 'v' ");
    ini.WriteString("A", "broken", "x\r\ny=2");
    ini.WriteInteger("A", "neg", -5);
    ini.WriteInteger("A", "zero", 0);
    ini.WriteBool("A", "on", true);
    ini.WriteBool("A", "off", false);
    EXPECT_EQ(ini.ReadString("A", "quoted", "DEF"), "v");
    EXPECT_EQ(ini.ReadString("A", "broken", "DEF"), "x");
    EXPECT_EQ(ini.ReadString("A", "y", "DEF"), "2");
    // The blanks around 'v' are gone although a write puts a value down unchanged: the read-back
    // trimmed them, and the next write put down the trimmed value.
    EXPECT_EQ(dir.Read("test.ini"),
              "[A]\r\nquoted='v'\r\nbroken=x\r\ny=2\r\nneg=-5\r\nzero=0\r\non=1\r\noff=0\r\n");
    // Nothing is pending: another object sees every write.
    TIniFile other(dir / "test.ini");
    // The defaults are the opposite of the values written, so a key that was not found could not
    // pass.
    EXPECT_EQ(other.ReadInteger("A", "neg", 0), -5);
    EXPECT_TRUE(other.ReadBool("A", "on", false));
    EXPECT_FALSE(other.ReadBool("A", "off", true));
}

// Key "a=b" with value "c" is written as a=b=c, which reads back as key a with value b=c, so the
// next write to a replaces that line instead of adding one. In the same way " padded " loses its
// blanks on read-back and is then found as padded. A batch that put off these effects would end
// with different lines.
TEST(IniFile, WriteStringsEqualsTheWritesOneByOne) {
    // Writes whose effect depends on the read-back between them: a key holding "=", a value
    // holding a line break, blanks, quotes, removal, and ignored writes.
    const std::vector<TIniFile::Write> writes = {
        {"Main", "SetName", "Fantasy"},
        {"Main", "a=b", "c"},
        {"Main", "a", "again"},
        {"Main", "broken", "x\r\ny=2"},
        {"Main", "y", "3"},
        {"B", " padded ", " v "},
        {"b", "padded", "'q'"},
        {"Main", "SetName", ""},
        {"", "k", "v"},
        {"Main", "", "v"},
        {"Main", ";note", "lost"},
        {"C", "gone", ""},
        {"Sections", "Item0", "Heroes"},
        {"sections", "FILENAME0", "heroes.txt"},
    };
    // One pass creates the file, the other starts from untidy text whose stray line and blanks the
    // first write cleans up.
    for (const std::optional<std::string>& before :
         {std::optional<std::string>(),
          std::optional<std::string>("junk\r\n[Main]\r\n k = 1 \r\n\r\n[B]\r\n")}) {
        TempDir dir;
        if (before) {
            dir.Write("one.ini", *before);
            dir.Write("all.ini", *before);
        }
        TIniFile one(dir / "one.ini");
        for (const TIniFile::Write& w : writes)
            one.WriteString(w.Section, w.Key, w.Value);
        TIniFile all(dir / "all.ini");
        all.WriteStrings(writes);
        EXPECT_EQ(dir.Read("all.ini"), dir.Read("one.ini"));
        EXPECT_EQ(TIniFile::Format(all.Sections()), TIniFile::Format(one.Sections()));
    }
}

TEST(IniFile, MissingFileIsEmptyAndUnreadableFileFailsOnOpen) {
    TempDir dir;
    TIniFile missing(dir / "none.ini");
    EXPECT_TRUE(missing.Sections().empty());
    EXPECT_EQ(missing.ReadString("A", "k", "DEF"), "DEF");
    // Neither opening nor reading creates the missing file.
    EXPECT_TRUE(dir.Files().empty());

    dir.MakeDir("folder.ini");
    try {
        TIniFile ini(dir / "folder.ini");
        // FAIL returns from the test rather than throwing, so the handler below cannot swallow it.
        FAIL() << "a folder opened as an INI file";
    } catch (const QuorvaneError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + dir / "folder.ini" + "\"");
    }
}

TEST(IniFile, FailedWriteKeepsFileAndHeldContent) {
    TempDir dir;
    dir.Write("sets/a.ini", "[A]\r\nk=old\r\n");
    // The content is read now, while the path is still good; the checks at the end rely on this
    // held copy.
    TIniFile ini(dir / "sets/a.ini");
    // The folder is moved away and a regular file takes its place: the path now lies under a file.
    ASSERT_EQ(std::rename((dir / "sets").c_str(), (dir / "moved").c_str()), 0);
    dir.Write("sets", "plain file");
    // A second object bound to a path where a folder now stands.
    TIniFile fresh(dir / "new.ini");
    // This has to come after the object above is constructed: opening a path where a folder stands
    // throws, whereas a missing file opens as empty.
    dir.Write("new.ini/inside.txt", "keep");

    // Pointers, because the same two objects are asked for their content after the failed writes.
    for (const auto& [target, reason] :
         {std::pair{&ini, "Not a directory"}, std::pair{&fresh, "Is a directory"}}) {
        try {
            target->WriteString("A", "k", "new");
            FAIL() << target->FileName();
        } catch (const QuorvaneError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Unable to create file \"" + target->FileName() + "\": " + reason);
        }
    }
    // The failed write must not leave "new" in memory, or the object would report a value that no
    // file holds.
    EXPECT_EQ(ini.ReadString("A", "k", "DEF"), "old");
    EXPECT_EQ(fresh.ReadString("A", "k", "DEF"), "DEF");
    EXPECT_EQ(dir.Read("moved/a.ini"), "[A]\r\nk=old\r\n");
    EXPECT_EQ(dir.Read("new.ini/inside.txt"), "keep");
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"moved/a.ini", "new.ini/inside.txt", "sets"}));
}

} // namespace
