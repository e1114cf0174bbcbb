// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange/SectionedIni.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

using namespace quorvane;
using quorvane::test::CrLf;
using quorvane::test::SameBytes;
using quorvane::test::TempDir;
using Lines = std::vector<std::string>;

namespace {

// A numbered list as the program reads it, restarts applied.
Lines List(const TSectionedIniFile& ini, const std::string& section, const std::string& def = "") {
    // The reader may hand over some values and then call the second callback to start over.
    // Clearing the list there keeps the abandoned values from standing in front of the ones sent
    // again.
    Lines out;
    ini.ReadNumberedList(
        section, def, [&](std::string_view v) { out.emplace_back(v); }, [&] { out.clear(); });
    return out;
}

// Identifies the file behind a path, so a test can tell an untouched file from a new one with
// equal content put in its place. A failed stat is reported through EXPECT, as ASSERT cannot be
// used in a function that returns a value; the zeroed struct then yields 0.
ino_t Inode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

} // namespace

// Each case is checked through Format, which shows what the loaded object kept and what it
// dropped. CrLf ends each element with a line end, so the empty string closing an expectation
// stands for the blank line Format puts after a section.
TEST(SectionedIni, LoadSplitsLinesAndIgnoresWhatPrecedesTheFirstHeader) {
    struct Case {
        const char* what;
        std::string file;
        Lines formatted; // what the loaded object holds, as Format writes it
    };
    const Case cases[] = {
        {"headerless file", "a=1\r\nb=2\r\n", {}},
        {"CR LF, LF and lone CR", "[A]\r\nx=1\ny=2\rz=3", {"[A]", "x=1", "y=2", "z=3", ""}},
        {"empty lines skipped", "\r\n[A]\r\n\r\n\n\rx=1\r\n\r\n", {"[A]", "x=1", ""}},
        {"lines before the first header", "junk\r\nk=v\r\n[A]\r\nx=1\r\n", {"[A]", "x=1", ""}},
        {"Ctrl-Z ends the file", "[A]\r\nx=1\r\ny=2\x1A[B]\r\nz=3\r\n", {"[A]", "x=1", "y=2", ""}},
        {"header with a trailing blank is a line", "[A]\r\n[B] \r\n", {"[A]", "[B] ", ""}},
        {"empty and bracketed names", "[]\r\nx=1\r\n[[a]]\r\ny=2\r\n", {"[]", "x=1", "", "[[a]]", "y=2", ""}},
        {"lines kept verbatim", "[A]\r\n k = 'v' \r\n;note\r\n", {"[A]", " k = 'v' ", ";note", ""}},
        {"section without lines is not written", "[A]\r\n[B]\r\nx=1\r\n", {"[B]", "x=1", ""}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("f.ini", c.file);
        TSectionedIniFile ini(dir / "f.ini");
        EXPECT_EQ(ini.Format(), c.formatted.empty() ? "" : CrLf(c.formatted)) << c.what;
        // In the headerless case the file does hold a=1, so getting the default back shows that
        // lines before the first header are not filed under a section with an empty name either.
        EXPECT_EQ(ini.ReadString("", "a", "def"), "def") << c.what;
    }
}

// A line's key is what stands before its first equal sign, compared without regard to case but
// with blanks kept. So "eq=a=b" has the value "a=b", and "blank =3" is found as "blank " and not
// as "blank". A line without an equal sign has no key, and an empty key finds nothing, even though
// "=empty" is there.
TEST(SectionedIni, KeyLookupIsExactUpToTheFirstEqualSign) {
    TempDir dir;
    dir.Write("f.ini", CrLf({"[Sect]", "blank =3", "eq=a=b", "=empty", "noequal", "Mixed=v", "quoted=\"q\"",
                             ";c=1", "dup=first", "dup=second"}));
    TSectionedIniFile ini(dir / "f.ini");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Sect", "blank", "def"},   {"Sect", "blank ", "3"}, {"Sect", "eq", "a=b"},       {"Sect", "", "def"},
        {"Sect", "noequal", "def"}, {"SECT", "mIXED", "v"},  {"Sect", "quoted", "\"q\""}, {"Sect", ";c", "1"},
        {"sect", "DUP", "first"},   {"Other", "eq", "def"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "def"), c.expected) << c.section << "/" << c.key;
}

// The second [MAIN] differs from the first only in case, so it counts as the same section and its
// lines are dropped rather than merged: "j" stands only there and reads as the default.
TEST(SectionedIni, DuplicateSectionsKeepTheFirstOnlyAndAreNotRewrittenByLoading) {
    TempDir dir;
    const std::string file = CrLf({"[Main]", "k=first", "[Other]", "o=1", "[MAIN]", "k=second", "j=x"});
    dir.Write("f.ini", file);
    // Together with the comparison of the content, the inode shows that neither loading nor
    // destroying the object put a new file at the path.
    const ino_t before = Inode(dir / "f.ini");
    {
        TSectionedIniFile ini(dir / "f.ini");
        EXPECT_EQ(ini.Format(), CrLf({"[Main]", "k=first", "", "[Other]", "o=1", ""}));
        EXPECT_EQ(ini.ReadString("mAiN", "K", ""), "first");
        EXPECT_EQ(ini.ReadString("Main", "j", "none"), "none");
    }
    EXPECT_EQ(dir.Read("f.ini"), file);
    EXPECT_EQ(Inode(dir / "f.ini"), before);
}

// Of "k=1" and "K=2" the first match is replaced in place and takes the spelling given to
// WriteString, while the second stays as a line that look-ups do not reach. A new key goes to the
// end of its section, and an unknown section is added at the end.
TEST(SectionedIni, WriteStringReplacesTheFirstOfTwoLinesAndKeepsTheOther) {
    TempDir dir;
    dir.Write("f.ini", CrLf({"[S]", "k=1", "x=y", "K=2"}));
    TSectionedIniFile ini(dir / "f.ini");
    ini.WriteString("s", "k", "3");
    ini.WriteString("S", "new", "v");
    ini.WriteString("T", "a=b", "c"); // a key holding "=" is found under its first part
    EXPECT_EQ(ini.ReadString("T", "a", ""), "b=c");
    EXPECT_EQ(ini.Format(), CrLf({"[S]", "k=3", "x=y", "K=2", "new=v", "", "[T]", "a=b=c", ""}));
}

// List entries need no escaping because each is stored behind its number: "[not a header]" becomes
// "4=[not a header]", which no longer starts with a bracket, and an empty entry becomes "2=",
// which keeps its place in the count.
TEST(SectionedIni, NumberedListsStoreEveryLineUnchanged) {
    TempDir dir;
    const Lines list = {"text", "", "a=b", "[not a header]", ";not a comment", " padded "};
    {
        TSectionedIniFile ini("");
        ini.WriteNumberedList("Empty", {});
        ini.WriteNumberedList("List", list);
        EXPECT_EQ(List(ini, "LIST", "def"), list);
        // The default passed here stands in for a missing numbered key, not for a missing list:
        // with Count=0, or with no section at all, no value is delivered.
        EXPECT_TRUE(List(ini, "Empty", "def").empty());
        EXPECT_TRUE(List(ini, "Missing", "def").empty());
        dir.Write("x.qimpf", ini.Format());
    }
    EXPECT_EQ(dir.Read("x.qimpf"), CrLf({"[Empty]", "Count=0", "", "[List]", "Count=6", "1=text", "2=",
                                         "3=a=b", "4=[not a header]", "5=;not a comment", "6= padded ", ""}));
    TSectionedIniFile again(dir / "x.qimpf");
    EXPECT_EQ(List(again, "list", "def"), list);
}

// The stored count decides which numbered lines belong to the old list. With Count=3 the keys 1 to
// 3 are removed, wherever they stand, and "9=stray" stays because 9 lies above the count. The new
// entries then go to the end, after the lines that were kept.
TEST(SectionedIni, NumberedListRewriteKeepsCountInPlaceAndOtherLines) {
    TempDir dir;
    dir.Write("f.ini", CrLf({"[L]", "before=1", "Count=3", "1=a", "2=b", "other=x", "3=c", "9=stray"}));
    TSectionedIniFile ini(dir / "f.ini");
    ini.WriteNumberedList("L", {"z", "y"});
    EXPECT_EQ(ini.Format(), CrLf({"[L]", "before=1", "Count=2", "other=x", "9=stray", "1=z", "2=y", ""}));
    // Missing numbered keys read as the default.
    ini.WriteString("L", "Count", "4");
    // The raised count asks for keys 1 to 4. Keys 3 and 4 went with the rewrite, so they read as
    // "?", and "9=stray" lies outside the range.
    EXPECT_EQ(List(ini, "L", "?"), (Lines{"z", "y", "?", "?"}));
}

// A sign may precede either form, so "-$10" is -16. Hexadecimal may use all 32 bits, which makes
// "$FFFFFFFF" -1, while decimal must fit the signed range: "2147483648" gives the default. A
// blank, a trailing letter or a prefix without digits gives the default as well, never a partly
// read number.
TEST(SectionedIni, IntegersInDecimalAndHexadecimalForms) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$1F", 31},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"12a", 99},
        {"", 99},
        {"0x", 99},
        {"$", 99},
        {" 1", 99},
        {"1 ", 99},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 99},
        {"$100000000", 99},
        {"x1", 99},
    };
    TSectionedIniFile ini("");
    for (const auto& c : cases) {
        ini.WriteString("N", "k", c.text);
        EXPECT_EQ(ini.ReadInteger("N", "k", 99), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(ini.ReadInteger("N", "missing", 99), 99);
}

// Section name, key and value are each 300 characters, so a limit of 255 on any of them would
// show, both in the text written and after loading it again.
TEST(SectionedIni, LongTextsAreKeptWhole) {
    TempDir dir;
    const std::string value(300, 'v');
    const std::string name(300, 'n');
    {
        TSectionedIniFile ini("");
        ini.WriteNumberedList("L", {value});
        ini.WriteString(name, name, value);
        dir.Write("f.ini", ini.Format());
    }
    EXPECT_EQ(dir.Read("f.ini"),
              CrLf({"[L]", "Count=1", "1=" + value, "", "[" + name + "]", name + "=" + value, ""}));
    TSectionedIniFile ini(dir / "f.ini");
    EXPECT_EQ(List(ini, "L"), Lines{value});
    EXPECT_EQ(ini.ReadString(name, name, ""), value);
}

// The straightforward reading of the engine's rules: linear scans, lines removed in place.
// The engine must agree with it on content after every operation.
namespace {

// A model kept simple enough to check by eye: it holds plain lines and searches them from the
// start for each operation. It has no loading step, so it serves for edits to an object that began
// empty.
class ReferenceIni {
public:
    // Kept in order of creation, which is the order Format writes. A section keeps the spelling it
    // was first written with, and stays here even when its last line is deleted.
    std::vector<std::pair<std::string, Lines>> sections;

    // The pointer leads into the vector and is valid only until a section is added.
    Lines* Find(const std::string& name) {
        for (auto& s : sections)
            if (EqualsIgnoreAsciiCase(s.first, name))
                return &s.second;
        return nullptr;
    }
    // Gives the position of the first line with this key, or -1. Lines without an equal sign are
    // passed over, and an empty key matches nothing, not even a line such as "=x".
    static long KeyIndex(const Lines& lines, const std::string& key) {
        if (key.empty())
            return -1;
        for (size_t i = 0; i < lines.size(); ++i) {
            size_t eq = lines[i].find('=');
            if (eq != std::string::npos && EqualsIgnoreAsciiCase(lines[i].substr(0, eq), key))
                return static_cast<long>(i);
        }
        return -1;
    }
    std::string Read(const std::string& s, const std::string& k, const std::string& def) {
        Lines* l = Find(s);
        long i = l ? KeyIndex(*l, k) : -1;
        return i < 0 ? def : (*l)[i].substr((*l)[i].find('=') + 1);
    }
    // Replaces the whole line, so the spelling of the key changes with it: writing "count" over
    // "Count=3" leaves "count=...".
    void Write(const std::string& s, const std::string& k, const std::string& v) {
        Lines* l = Find(s);
        if (!l) {
            sections.emplace_back(s, Lines{});
            // Taken after the insertion, as adding a section may move the ones before it.
            l = &sections.back().second;
        }
        long i = KeyIndex(*l, k);
        std::string line = k + "=" + v;
        if (i < 0)
            l->push_back(line);
        else
            (*l)[i] = line;
    }
    // Removes one line at most. A second line with the same key would stay and be the one found
    // from then on.
    void Delete(const std::string& s, const std::string& k) {
        Lines* l = Find(s);
        long i = l ? KeyIndex(*l, k) : -1;
        if (i >= 0)
            l->erase(l->begin() + i);
    }
    // The order of the steps fixes where lines end up. Count is written first and so keeps its
    // place, or comes before the entries when it is new; then the old keys go; then the entries
    // are added. The caller passes the old count because the first step overwrites it.
    void WriteList(const std::string& s, const Lines& list, int32_t oldCount) {
        Write(s, "Count", std::to_string(list.size()));
        for (int32_t i = 1; i <= oldCount; ++i)
            Delete(s, std::to_string(i));
        // A numbered key above the old count is still there and is replaced where it stands. With
        // an old count of 2 and a line "4=x", a new list of four entries appends 1 to 3 but writes
        // the fourth over "4=x".
        for (size_t i = 0; i < list.size(); ++i)
            Write(s, std::to_string(i + 1), list[i]);
    }
    // Sections without lines are left out but not forgotten: one that gets a line later is written
    // at its old position.
    std::string Format() const {
        std::string out;
        for (const auto& s : sections) {
            if (s.second.empty())
                continue;
            out += "[" + s.first + "]\r\n";
            for (const auto& l : s.second)
                out += l + "\r\n";
            out += "\r\n";
        }
        return out;
    }
};

} // namespace

// Both models get the same edits, and their whole text is compared after each step, so a failure
// names the first step at which they part. The seed is fixed, and mt19937 yields the same numbers
// with every standard library, so a failing round can be repeated.
TEST(SectionedIni, AgreesWithTheLinearScanReadingOnRandomEdits) {
    std::mt19937 rng(20240611);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // "A" and "a" name one section, and "Count" and "count" one key, whereas "01" and "1" are two
    // different keys. The small sets make edits hit the same lines often, including numbered keys
    // and counts set behind the list's back.
    const char* sectionNames[] = {"A", "a", "B", "List"};
    const char* keys[] = {"1", "2", "3", "4", "5", "Count", "count", "x", "01"};
    for (int round = 0; round < 40; ++round) {
        TSectionedIniFile ini("");
        ReferenceIni ref;
        for (int step = 0; step < 400; ++step) {
            const std::string s = sectionNames[pick(4)];
            const std::string k = keys[pick(9)];
            const std::string v = std::to_string(pick(4));
            if (pick(2) == 0) {
                ini.WriteString(s, k, v);
                ref.Write(s, k, v);
            } else {
                // Longer and shorter lists in turn remove numbered keys the section holds.
                Lines list(static_cast<size_t>(pick(6)));
                for (auto& l : list)
                    l = std::to_string(pick(3));
                // The old count must be read before the engine rewrites the list. Taking it from
                // the engine is sound because the step before ended with both texts equal.
                ref.WriteList(s, list, ini.ReadInteger(s, "Count", 0));
                ini.WriteNumberedList(s, list);
            }
            ASSERT_EQ(ini.Format(), ref.Format()) << "round " << round << " step " << step;
            ASSERT_EQ(ini.ReadString(s, k, "?"), ref.Read(s, k, "?"));
        }
    }
}

TEST(SectionedIni, LargeListRewrittenWithFewerLinesAgreesWithTheLinearScanReading) {
    // Enough removals to drop tombstones part-way, and a count far above the section's size.
    Lines big(5000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = "entry " + std::to_string(i);
    TSectionedIniFile ini("");
    ini.WriteNumberedList("L", big);
    // Key 4999 lies within the old count of 5000, so the next rewrite must remove the replaced
    // line just like the ones around it.
    ini.WriteString("L", "4999", "dup"); // replaced in place, then removed and written again
    ini.WriteNumberedList("L", Lines(big.begin(), big.begin() + 10));
    Lines expected = {"[L]", "Count=10"};
    // Keys start at 1 and the vector at 0, so the first line is "1=entry 0".
    for (size_t i = 0; i < 10; ++i)
        expected.push_back(std::to_string(i + 1) + "=" + big[i]);
    expected.emplace_back();
    EXPECT_EQ(ini.Format(), CrLf(expected));

    // The count claims two thousand million entries while the section holds ten numbered lines.
    // They must all go, after which "x=1" stands before the newly added "1=only".
    ini.WriteString("L", "Count", "2000000000");
    ini.WriteString("L", "x", "1");
    ini.WriteNumberedList("L", {"only"});
    EXPECT_EQ(ini.Format(), CrLf({"[L]", "Count=1", "x=1", "1=only", ""}));
}

// A loaded section is read in one pass while it is laid out as WriteNumberedList writes it; any
// other layout must read exactly as the key-by-key rules read it. A key look-up first makes the
// object read by those rules, so the two objects must agree on every layout.
namespace {

// One list read by two objects that loaded the same text; the tests require Fresh and AfterLookUp
// to be equal.
struct ListReads {
    Lines Fresh;       // read straight after loading, restarts applied
    Lines AfterLookUp; // read after a key look-up in the section
    // How often the one-pass reading gave up after it began and asked for the values to be taken
    // again.
    int Restarts = 0;
};

// Each reading needs an object of its own: the look-up changes how an object reads from then on,
// so a shared one could not show both ways.
ListReads ReadListBothWays(const TempDir& dir, const std::string& text, const std::string& section) {
    dir.Write("l.qimpf", text);
    ListReads r;
    {
        TSectionedIniFile ini(dir / "l.qimpf");
        ini.ReadNumberedList(
            section, "def", [&](std::string_view v) { r.Fresh.emplace_back(v); },
            [&] {
                // Values received so far are void once the reader starts over; kept, they would
                // appear twice in the result.
                ++r.Restarts;
                r.Fresh.clear();
            });
    }
    {
        TSectionedIniFile ini(dir / "l.qimpf");
        (void)ini.ReadString(section, "x", "");
        r.AfterLookUp = List(ini, section, "def");
    }
    return r;
}

} // namespace

// The expected lists pin down the rules themselves, where comparing the two readings alone would
// miss a mistake they share.
TEST(SectionedIni, NumberedListLayoutsReadAlikeInOnePassAndByKeys) {
    struct Case {
        const char* what;
        std::string text;
        Lines expected;
    };
    // Where the count exceeds the entries, defaults do not fill it up without end: "Count=9" with
    // two entries gives three values, and 2147483647 with one entry gives two, in both cases as
    // many as the section has lines, the count line included. A count that is negative, unreadable
    // or missing gives an empty list.
    const Case cases[] = {
        {"plain",
         CrLf({"[L]", "Count=3", "1=a", "2=", "3=x=y", "", "[M]", "Count=1", "1=m"}),
         {"a", "", "x=y"}},
        {"plain, LF and lone CR line ends, empty lines", "[L]\nCount=2\r\r\n\n1=a\r2=b\n[M]\n", {"a", "b"}},
        {"count in another case, lines after the list",
         CrLf({"[L]", "cOUNT=1", "1=a", "2=extra", "z=1"}),
         {"a"}},
        {"empty list", CrLf({"[L]", "Count=0", "1=a"}), {}},
        {"count not first", CrLf({"[L]", "1=a", "Count=2", "2=b"}), {"a", "b"}},
        {"keys out of order", CrLf({"[L]", "Count=3", "2=b", "1=a", "3=c"}), {"a", "b", "c"}},
        {"a key missing", CrLf({"[L]", "Count=3", "1=a", "3=c", "x=1"}), {"a", "def", "c"}},
        {"a key twice: the first wins", CrLf({"[L]", "Count=2", "1=a", "1=again", "2=b"}), {"a", "b"}},
        {"count above the lines", CrLf({"[L]", "Count=9", "1=a", "2=b"}), {"a", "b", "def"}},
        {"count far above the lines", CrLf({"[L]", "Count=2147483647", "1=a"}), {"a", "def"}},
        {"count below the entries", CrLf({"[L]", "Count=1", "1=a", "2=b"}), {"a"}},
        {"hexadecimal count", CrLf({"[L]", "Count=0x2", "1=a", "2=b", "3=c"}), {"a", "b"}},
        {"dollar count", CrLf({"[L]", "Count=$2", "1=a", "2=b", "3=c"}), {"a", "b"}},
        {"count with a leading zero", CrLf({"[L]", "Count=02", "1=a", "2=b", "3=c"}), {"a", "b"}},
        {"count with a sign", CrLf({"[L]", "Count=+2", "1=a", "2=b", "3=c"}), {"a", "b"}},
        {"negative count", CrLf({"[L]", "Count=-2", "1=a"}), {}},
        {"count not a number", CrLf({"[L]", "Count=2x", "1=a", "2=b"}), {}},
        {"count too large for 32 bits", CrLf({"[L]", "Count=99999999999", "1=a"}), {}},
        {"two count lines: the first wins", CrLf({"[L]", "Count=1", "Count=2", "1=a", "2=b"}), {"a"}},
        {"a key with a leading zero", CrLf({"[L]", "Count=2", "01=a", "1=b", "2=c"}), {"b", "c"}},
        {"a key with a blank", CrLf({"[L]", "Count=2", "1 =a", "2=b", "1=c"}), {"c", "b"}},
        {"a line without =", CrLf({"[L]", "Count=2", "1=a", "junk", "2=b"}), {"a", "b"}},
        {"no count", CrLf({"[L]", "1=a", "2=b"}), {}},
        {"an empty section", CrLf({"[L]", "[M]", "Count=1", "1=a"}), {}},
        {"a same-named later section is dropped",
         CrLf({"[L]", "Count=1", "1=a", "[l]", "Count=1", "1=b"}),
         {"a"}},
        {"a missing section", CrLf({"[M]", "Count=1", "1=a"}), {}},
        {"a header with a blank is a line", CrLf({"[L]", "Count=2", "1=a", "[M] ", "2=b"}), {"a", "b"}},
        {"a stop character ends the file",
         "[L]\r\nCount=2\r\n1=a\r\n\x1A"
         "2=b\r\n",
         {"a", "def"}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // Asked for as "l" while the files say "[L]", so each case also relies on section names
        // matching without regard to case.
        const ListReads r = ReadListBothWays(dir, c.text, "l");
        EXPECT_EQ(r.Fresh, c.expected) << c.what;
        EXPECT_EQ(r.AfterLookUp, c.expected) << c.what;
    }
}

// Starts from the layout WriteNumberedList produces and damages it at random. No expected list is
// worked out; the key-by-key reading of the same text is the measure.
TEST(SectionedIni, NumberedListReadsAlikeInOnePassAndByKeysOnGeneratedLayouts) {
    std::mt19937 rng(20261216);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* ends[] = {"\r\n", "\n", "\r", "\r\n\r\n"};
    // Put before the count's digits: "0x" and "$" make them hexadecimal, so "$12" asks for 18
    // entries, "0" and "+" leave the value as it is, "-" makes it negative, and a blank makes it
    // no number at all.
    const char* counts[] = {"", "0x", "$", "0", "+", "-", " "};
    TempDir dir;
    int restarted = 0;
    for (int round = 0; round < 300; ++round) {
        const int n = pick(12);
        Lines lines = {"Count=" + std::to_string(n)};
        for (int i = 1; i <= n; ++i)
            lines.push_back(std::to_string(i) + "=v" + std::to_string(pick(50)));
        // Mostly plain, else one to three damages of the layout.
        for (int damage = pick(3) == 0 ? 0 : 1 + pick(3); damage > 0; --damage) {
            // May equal the number of lines, which is a valid place to insert at the end but not a
            // line. The cases that read or erase a line therefore test it first.
            const size_t at = static_cast<size_t>(pick(static_cast<int>(lines.size()) + 1));
            switch (pick(7)) {
            case 0:
                if (at < lines.size())
                    lines.erase(lines.begin() + static_cast<long>(at));
                break;
            case 1:
                if (at < lines.size())
                    lines.insert(lines.begin() + static_cast<long>(at), lines[at]);
                break;
            case 2:
                // The neighbour of the last line is the first, so the swap can also move the count
                // line to the end. It takes two lines to have an effect.
                if (lines.size() > 1)
                    std::swap(lines[at % lines.size()], lines[(at + 1) % lines.size()]);
                break;
            case 3:
                lines[0] =
                    std::string(pick(2) ? "COUNT=" : "Count=") + counts[pick(7)] + std::to_string(pick(15));
                break;
            case 4:
                // "junk" has no key, and key 0 lies just below the range of a list, which starts
                // at 1. Neither may change the values read.
                lines.insert(lines.begin() + static_cast<long>(at), pick(2) ? "junk" : "0=zero");
                break;
            case 5:
                // The number may repeat one in the list or lie beyond it. Put before the entry
                // with the same number, this line comes first and so supplies the value.
                lines.insert(lines.begin() + static_cast<long>(at), std::to_string(pick(14)) + "=late");
                break;
            case 6:
                // Turns "3=v" into "03=v", which no longer answers to key 3, or the count line
                // into one with another key.
                if (at < lines.size())
                    lines[at] = "0" + lines[at];
                break;
            }
        }
        // A section with a list of its own comes first, so lines taken from the wrong section
        // would show. Each line below is preceded by its line end, which is why the header has
        // none here.
        std::string text = "[Other]\r\nCount=1\r\n1=o\r\n[L]";
        for (const std::string& l : lines)
            text += ends[pick(4)] + l;
        text += ends[pick(4)];
        const ListReads r = ReadListBothWays(dir, text, "L");
        ASSERT_EQ(r.Fresh, r.AfterLookUp) << text;
        restarted += r.Restarts;
    }
    // Without a single restart the comparison would say nothing about layouts that look plain at
    // first and break off later.
    EXPECT_GT(restarted, 0); // damages found part-way were among the layouts
}

// Reads and writes alternate between sections of one loaded file: rewriting A or adding to C must
// not disturb lines that were loaded and not yet used. The later [b] is dropped as a repeat of
// [B].
TEST(SectionedIni, LoadedSectionsStayReadableAcrossMergesAndWrites) {
    TempDir dir;
    dir.Write("a.ini", CrLf({"[A]", "Count=2", "1=a1", "2=a2", "[B]", "k=b", "[b]", "k=other", "[C]",
                             "Count=1", "1=c1"}));
    TSectionedIniFile ini(dir / "a.ini");
    EXPECT_EQ(List(ini, "A"), (Lines{"a1", "a2"}));
    ini.WriteString("C", "x", "1");
    ini.WriteNumberedList("A", {"new"});
    EXPECT_EQ(List(ini, "C"), Lines{"c1"});
    EXPECT_EQ(ini.Format(),
              CrLf({"[A]", "Count=1", "1=new", "", "[B]", "k=b", "", "[C]", "Count=1", "1=c1", "x=1", ""}));
}

// Large sections are read again from the file when they are used, in pieces: every reading must
// give the lines the file holds, also across the pieces, with lines longer than a piece, and
// with every kind of line end.
TEST(SectionedIni, LargeSectionsReadAsTheFileHoldsThem) {
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* ends[] = {"\r\n", "\n", "\r", "\r\n\n"};
    std::vector<std::pair<std::string, Lines>> sections;
    Lines plain = {"Count=40000"}, entries;
    for (int i = 1; i <= 40000; ++i) {
        // Lengths run from 0 to 39, so some entries are empty and line starts fall at irregular
        // distances.
        entries.push_back(std::string(static_cast<size_t>(pick(40)), static_cast<char>('a' + pick(26))));
        plain.push_back(std::to_string(i) + "=" + entries.back());
    }
    sections.emplace_back("Plain", plain);
    sections.emplace_back("Small", Lines{"k=v", "[not] a header"});
    Lines shuffled = plain;
    // Index 0 is the count line, so this swaps the entries 5 and 30000. The order breaks early and
    // again far into the list, yet looking up by number must still give the same entries as the
    // plain section.
    std::swap(shuffled[5], shuffled[30000]);
    sections.emplace_back("Shuffled", shuffled);
    sections.emplace_back("Long", Lines{"Count=2", "1=" + std::string(size_t{3} << 20, 'x'), "2=end"});
    std::string text = "stray line\r\n";
    for (const auto& [name, lines] : sections) {
        text += "[" + name + "]" + ends[pick(4)];
        for (const std::string& l : lines)
            text += l + ends[pick(4)];
    }
    TempDir dir;
    dir.Write("big.qimpf", text);

    TSectionedIniFile ini(dir / "big.qimpf");
    // Builds the text from the sections at the time of the call, so the change made to the first
    // one below is part of the second expectation.
    auto formatted = [&] {
        std::string expected;
        for (const auto& [name, lines] : sections)
            expected += CrLf({"[" + name + "]"}) + CrLf(lines) + "\r\n";
        return expected;
    };
    EXPECT_EQ(ini.Format(), formatted());
    EXPECT_EQ(List(ini, "Plain"), entries);
    EXPECT_EQ(List(ini, "Shuffled"), entries);
    EXPECT_EQ(List(ini, "Long"), (Lines{std::string(size_t{3} << 20, 'x'), "end"}));
    // Key 39999 is the entry at index 39998, and finding it means reaching nearly the end of the
    // large section.
    EXPECT_EQ(ini.ReadString("plain", "39999", ""), entries[39998]);
    ini.WriteNumberedList("Plain", {"one"});
    sections[0].second = {"Count=1", "1=one"};
    // Only the first section was rewritten; the others must still come out as the file holds them.
    EXPECT_EQ(ini.Format(), formatted());
}

namespace {

// The file as Format writes it after loading, by the plain reading of the rules: lines end at
// CR LF, LF or a lone CR, empty ones are skipped, "[name]" starts a section, and what stands
// before the first header is dropped. The files below hold no section twice.
std::string FormattedByTheRules(std::string_view text) {
    std::string out;
    bool inSection = false;
    size_t i = 0;
    while (i < text.size()) {
        // A last line without a line end runs to the end of the text.
        const size_t e = std::min(text.find_first_of("\r\n", i), text.size());
        const std::string_view line = text.substr(i, e - i);
        // CR LF is passed over as one end, any other CR or LF singly. After an unterminated last
        // line the index goes one past the end, which ends the loop.
        i = e + (text.compare(e, 2, "\r\n") == 0 ? 2 : 1);
        if (line.empty())
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // The blank line closing a section is written when the next header turns up. Format
            // leaves out sections without lines but this does not, so each section in the texts
            // given here needs at least one line.
            out += std::string(inSection ? "\r\n" : "") + std::string(line) + "\r\n";
            inSection = true;
        } else if (inSection) {
            out += std::string(line) + "\r\n";
        }
    }
    return inSection ? out + "\r\n" : out;
}

// Key lines of section "[A]" from the file's start up to exactly size bytes.
std::string FillerOf(size_t size) {
    // Each line but the last takes 64 bytes with its line end, and the loop stops once fewer than
    // 128 are left. The last line then takes up the exact remainder. The size must be at least 12,
    // enough for the header and an empty "last=" line.
    std::string out = "[A]\r\n";
    for (int i = 0; out.size() + 128 <= size; ++i) {
        std::string line = "f" + std::to_string(i) + "=";
        line.resize(62, static_cast<char>('a' + i % 26));
        out += line + "\r\n";
    }
    std::string last = "last=";
    last.resize(size - out.size() - 2, 'z');
    return out + last + "\r\n";
}

} // namespace

// A large file is read in pieces of 1 MiB twice: when it is loaded, where only headers are
// looked for once a section is large, and when a large section's lines are read again from its
// first line on. Whatever stands at a piece's edge reads as it would anywhere else. Each shape
// is put so that its marked byte lands on, or a byte or two beside, the first edge of both
// readings: the load's at 1 MiB, section A's three bytes later (its lines start after "[A]").
TEST(SectionedIni, WhatStandsAtAPieceEdgeReadsAsAnywhereElse) {
    constexpr size_t kEdge = size_t{1} << 20;
    const std::string longLine = "long=" + std::string(kEdge + kEdge / 2, 'x');
    const struct {
        const char* what;
        std::string before; // ends just before the marked byte
        std::string after;  // starts with it
    } shapes[] = {
        {"a CR LF split across the edge", "k1=before\r", "\nk2=after\r\n"},
        {"an LF the last byte of a piece", "k1=before\n", "k2=after\n"},
        {"a lone CR the last byte of a piece", "k1=before\r", "k2=after\r"},
        {"a line across the edge", "k1=befo", "re\r\nk2=after\r\n"},
        {"empty lines across the edge", "k1=a\r\n\r\n", "\r\n\nk2=b\r\n"},
        {"a header after an LF the last byte of a piece", "k1=a\n", "[B]\nb=1\n"},
        {"a header after a CR LF split across the edge", "k1=a\r", "\n[B]\r\nb=1\r\n"},
        {"a header across the edge", "k1=a\r\n[B", "]\r\nb=1\r\n"},
        {"a bracket at the edge in the middle of a line", "k1=a", "[B]\r\nk2=b\r\n"},
        {"a small section's line across the edge", "[B]\r\nb1=befo", "re\r\nb2=2\r\n"},
        {"a line longer than a piece across the edge", "k1=a\r\n" + longLine.substr(0, 40),
         longLine.substr(40) + "\r\nk2=b\r\n"},
        {"a small section's line longer than a piece", "[B]\r\n" + longLine.substr(0, 40),
         longLine.substr(40) + "\r\nb2=2\r\n"},
    };
    TempDir dir;
    for (const auto& shape : shapes) {
        // The first three positions surround the edge met while loading, the last three the one
        // met when section A is read again: its lines start three bytes into the file, so that
        // edge lies at 1 MiB plus 3.
        for (const size_t edge : {kEdge - 1, kEdge, kEdge + 1, kEdge + 2, kEdge + 3, kEdge + 4}) {
            // The filler is shortened by the length of the part before the mark, so the marked
            // byte stands at offset "edge" whatever the shape. The lines after it show whether
            // reading goes on correctly past the edge.
            const std::string text = FillerOf(edge - shape.before.size()) + shape.before + shape.after +
                                     "tail=1\r\n[Z]\r\nz=1\r\n";
            ASSERT_EQ(text.compare(edge, shape.after.size(), shape.after), 0) << shape.what;
            dir.Write("edge.qimpf", text);
            TSectionedIniFile ini(dir / "edge.qimpf");
            EXPECT_TRUE(SameBytes(ini.Format(), FormattedByTheRules(text)))
                << shape.what << ", marked byte at " << edge;
            // Section Z lies behind the edge, so a header missed or misplaced there would give the
            // default here.
            EXPECT_EQ(ini.ReadString("Z", "z", ""), "1") << shape.what << ", marked byte at " << edge;
        }
    }
}

// An object reads a large section from the file it loaded: a file replaced meanwhile leaves it
// reading what it loaded; a file changed in place is an error naming it, not lines of another.
TEST(SectionedIni, AFileChangedInPlaceAfterLoadingIsAnError) {
    Lines lines = {"Count=30000"};
    for (int i = 1; i <= 30000; ++i)
        lines.push_back(std::to_string(i) + "=entry " + std::to_string(i));
    const std::string text = CrLf({"[L]"}) + CrLf(lines);
    TempDir dir;
    dir.Write("f.qimpf", text);
    {
        TSectionedIniFile ini(dir / "f.qimpf");
        dir.Write("g.qimpf", CrLf({"[L]", "Count=1", "1=other"}));
        // The rename gives the path a new file while the one first loaded lives on as long as it
        // is held open. The path now leads to a list with one entry, so 30000 entries can only
        // come from the old file.
        ASSERT_EQ(::rename((dir / "g.qimpf").c_str(), (dir / "f.qimpf").c_str()), 0);
        const Lines list = List(ini, "L");
        // Stops the test on a wrong size, as back() must not be called on an empty list.
        ASSERT_EQ(list.size(), 30000u);
        EXPECT_EQ(list.back(), "entry 30000");
    }
    // One text is cut in half and the other has a line added at the end. The second still holds
    // the original lines at their old places, yet it must be refused too.
    for (const std::string& changed : {text.substr(0, text.size() / 2), text + "more=1\r\n"}) {
        dir.Write("f.qimpf", text);
        TSectionedIniFile ini(dir / "f.qimpf");
        dir.Write("f.qimpf", changed);
        try {
            (void)List(ini, "L");
            ADD_FAILURE() << "no error";
        } catch (const QuorvaneError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + (dir / "f.qimpf") + "\"");
        }
    }
}
