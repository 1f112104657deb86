/*
 * Feeds bytes to loadUserWordFile under the name tsuser.txt through an in-memory file system, then
 * checks the outcome, the counts, the text from userWordMessage and the word list itself. The list
 * starts out filled with 314 words, so words left behind by a successful load and changes made by
 * a refused one both show up. The rule behind the tests is all or nothing: a load either replaces
 * the whole list, or leaves the array, tangokazu and the loop counter kazoe untouched. Successful
 * loads are mostly compared through expectList, with expected words built by words() to match the
 * file text built by lines().
 */
#include "words/UserWordFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/TestRuntime.h"

namespace velmo::words {
namespace {

using Outcome = UserWordLoad::Outcome;

// The word list as the main window holds it, starting from the built-in list.
struct WordList {
    std::array<Text, 1001> tango;  // entry 0 stays empty
    std::int16_t tangokazu = 1;    // one past the last word
    std::int16_t kazoe = 0;        // loop counter of the clearing step

    // Leaves tangokazu at 315, the value the refusal tests expect to find again after a failed
    // load.
    WordList() { fill(314, u"built-in "); }

    // Empties the whole array before writing, so nothing from an earlier, longer fill survives
    // past count. count may be at most 1000, because the array's last index is 1000. fill(2, u"w")
    // gives "w1" and "w2" at entries 1 and 2 and sets tangokazu to 3.
    void fill(int count, const Text& prefix) {
        for (auto& entry : tango) {
            entry.clear();
        }
        for (int n = 1; n <= count; ++n) {
            tango[static_cast<std::size_t>(n)] = prefix + numbers(n);
        }
        tangokazu = static_cast<std::int16_t>(count + 1);
    }

    static Text numbers(int n) { return fromUtf8(std::to_string(n)); }
};

// Checks the list holds exactly `words` at 1.. and empties everywhere else.
void expectList(const WordList& list, const std::vector<Text>& words) {
    // The end index is one more than the number of words, so an empty vector would ask for 1, not
    // 0.
    EXPECT_EQ(list.tangokazu, static_cast<std::int16_t>(words.size() + 1));
    EXPECT_EQ(list.tango[0], u"");
    for (std::size_t n = 1; n < list.tango.size(); ++n) {
        // The list counts from 1 and the vector from 0. With three words, entry 3 is compared with
        // words[2], and entries 4 to 1000 must be empty.
        const Text expected = n <= words.size() ? words[n - 1] : Text();
        if (list.tango[n] != expected) {
            ADD_FAILURE() << "entry " << n << " is \"" << toUtf8(list.tango[n]) << "\", expected \""
                          << toUtf8(expected) << "\"";
            // Stops at the first difference, since a list shifted by one word would otherwise
            // report up to a thousand failures.
            return;
        }
    }
}

// The line end follows the last line as well, so text appended by a caller starts a new line
// instead of lengthening the last word. lines(2, "w") gives "w1\r\nw2\r\n".
std::string lines(int count, const std::string& prefix, const std::string& end = "\r\n") {
    std::string text;
    for (int n = 1; n <= count; ++n) {
        text += prefix;
        text += std::to_string(n);
        text += end;
    }
    return text;
}

// The expected counterpart of lines(): the same prefix and numbers without line ends, so words(2,
// u"w") holds "w1" and "w2".
std::vector<Text> words(int count, const Text& prefix) {
    std::vector<Text> list;
    for (int n = 1; n <= count; ++n) {
        list.push_back(prefix + WordList::numbers(n));
    }
    return list;
}

// The bytes are the exact file contents, and the expected words are UTF-16 text after decoding.
// The label only names the row in a failure.
struct FileCase {
    const char* label;
    std::string bytes;
    std::vector<Text> expected;
};

// CR, LF and CR LF each end one line, so "\r\n\n\ra" is three empty words and then "a". A line end
// closes a line without opening another: "a\r\n" is one word, "a\r\n\r\n" is two. Undecodable
// bytes become U+FFFD rather than failing the load. The last row's word has kMaxWordLength
// characters but one UTF-16 unit more, because U+1F408 takes two units, so the limit counts code
// points. Literals are split where a digit or letter such as "3" follows a hex escape, which would
// otherwise absorb it.
const FileCase kFileCases[] = {
    {"one word", "usagi\r\n", {u"usagi"}},
    {"empty lines are empty words", "a\r\n\r\nb\r\n", {u"a", u"", u"b"}},
    {"a word after empty lines", "\r\n\n\ra\r\n", {u"", u"", u"", u"a"}},
    {"an empty last line adds one empty word", "a\r\n\r\n", {u"a", u""}},
    {"blanks are kept", "  a \r\n\tb\r\n", {u"  a ", u"\tb"}},
    {"last line without a line end", "a\r\nb", {u"a", u"b"}},
    {"LF only", "a\nb\n", {u"a", u"b"}},
    {"mixed line ends", "a\r\nb\nc", {u"a", u"b", u"c"}},
    {"CR only", "a\rb\r", {u"a", u"b"}},
    {"CR, LF and CR LF in one file", "a\rb\nc\r\nd\r\re", {u"a", u"b", u"c", u"d", u"", u"e"}},
    {"LF CR is two line ends", "a\n\rb", {u"a", u"", u"b"}},
    {"CP932 with CR only", "\x82\xA4\x82\xB3\x82\xAC\r\x96\xC8\x96\x5F\r", {u"うさぎ", u"綿棒"}},
    {"UTF-8",
     "\xE3\x81\x86\xE3\x81\x95\xE3\x81\x8E\r\n\xEF\xBC\xA3\xEF\xBC\xA4\xEF\xBC\x8D\xEF\xBC"
     "\xB2\xEF\xBC\xAF\xEF\xBC\xAD\r\n",
     {u"うさぎ", u"ＣＤ－ＲＯＭ"}},
    {"UTF-8 with a byte-order mark",
     "\xEF\xBB\xBF\xE3\x81\x86\xE3\x81\x95\xE3\x81\x8E\nicbm\n",
     {u"うさぎ", u"icbm"}},
    {"UTF-8 ideographic blanks kept",
     "\xE3\x80\x80\xE7\xB6\xBF\xE6\xA3\x92\xE3\x80\x80\n",
     {u"\u3000綿棒\u3000"}},
    {"CP932",
     "\x82\x62\x82\x63\x81\x7C\x82\x71\x82\x6E\x82\x6C\r\n\x81\x60\r\n",
     {u"\uFF23\uFF24\uFF0D\uFF32\uFF2F\uFF2D", u"\uFF5E"}},
    {"CP932 hiragana, kanji and an ideographic blank",
     "\x82\xA4\x82\xB3\x82\xAC\r\n\x81\x40\x96\xC8\x96\x5F\r\n",
     {u"うさぎ", u"\u3000綿棒"}},
    {"CP932 with an invalid byte", "ok\r\n\x82\xA4\xFF\r\n", {u"ok", u"う\uFFFD"}},
    {"CP932 lead byte cut off by the line end", "\x82\r\nb\r\n", {u"\uFFFD", u"b"}},
    {"a byte-order mark before CP932 is still dropped", "\xEF\xBB\xBF\x82\xA4\r\n", {u"う"}},
    // Half-width katakana in CP932 are valid UTF-8 byte for byte (C8 BA is
    // U+023A, C3 BD is U+00FD), and still CP932.
    {"CP932 half-width katakana", "\xC8\xBA\r\n\xC3\xBD\r\n", {u"ﾈｺ", u"ﾃｽ"}},
    {"CP932 half-width katakana with a long vowel", "\xBA\xB0\xCB\xB0\r\n", {u"ｺｰﾋｰ"}},
    {"CP932 katakana, kanji and half-width katakana together",
     "\x83\x4C\x83\x62\x83\x67\r\n\x8A\xBF\x8E\x9A\r\n\xB1\xB2\r\n",
     {u"キット", u"漢字", u"ｱｲ"}},
    {"UTF-8 signs and Japanese without a byte-order mark",
     "3\xC3\x97"
     "3\r\n90\xC2\xB0\xE3\x81\xAE\xE8\xA7\x92\r\n\xE2\x84\x83\r\n",
     {u"3×3", u"90°の角", u"℃"}},
    {"UTF-8 signs with a byte-order mark",
     "\xEF\xBB\xBF"
     "90\xC2\xB0\r\n2\xC3\x97"
     "3\r\n",
     {u"90°", u"2×3"}},
    {"UTF-8 half-width katakana with a byte-order mark",
     "\xEF\xBB\xBF\xEF\xBE\x88\xEF\xBD\xBA\n",
     {u"ﾈｺ"}},
    // Without the mark, bytes that are CP932 as well stay CP932.
    {"UTF-8 that is also valid CP932 is CP932", "90\xC2\xB0\r\n", {u"90ﾂｰ"}},
    {"a word of the longest length",
     "\xEF\xBB\xBF" + std::string(kMaxWordLength - 1, 'w') + "\xF0\x9F\x90\x88\r\n",
     {Text(kMaxWordLength - 1, u'w') + u"\U0001F408"}},
};

TEST(UserWordFileTest, FilesBecomeTheWordList) {
    for (const FileCase& c : kFileCases) {
        SCOPED_TRACE(c.label);
        test::MemoryFileSystem files;
        files.files[u"tsuser.txt"] = c.bytes;
        // A new list for each row, still holding the built-in words, so expectList also proves
        // that entries past the end of the file's words were cleared.
        WordList list;

        const UserWordLoad load = loadUserWordFile(files, list.tango, list.tangokazu, list.kazoe);

        EXPECT_EQ(load.outcome, Outcome::Loaded);
        EXPECT_EQ(load.wordsLoaded, static_cast<int>(c.expected.size()));
        EXPECT_EQ(load.linesDropped, 0);
        // A load with nothing dropped and no mixed encodings has nothing to tell the player, so
        // the message is empty.
        EXPECT_EQ(userWordMessage(load), u"");
        expectList(list, c.expected);
    }
}

// Asks for the one relative name, with a size limit.
class ReadSpy : public test::MemoryFileSystem {
  public:
    FileRead readFile(const Text& path, std::size_t maxBytes) override {
        // Recorded before the call is passed on, so the list holds each request whatever the read
        // returns.
        reads.push_back({path, maxBytes});
        return MemoryFileSystem::readFile(path, maxBytes);
    }
    struct Read {
        Text path;
        std::size_t maxBytes;
    };
    std::vector<Read> reads;
};

TEST(UserWordFileTest, ReadsTheRelativeNameOnceWithALimit) {
    ReadSpy files;
    files.files[u"tsuser.txt"] = "a\r\n";
    WordList list;

    loadUserWordFile(files, list.tango, list.tangokazu, list.kazoe);

    // Fatal on purpose: the next lines index reads[0], which must not happen on an empty vector.
    ASSERT_EQ(files.reads.size(), 1U);
    EXPECT_EQ(files.reads[0].path, u"tsuser.txt");
    EXPECT_EQ(files.reads[0].maxBytes, kUserWordFileLimit);
}

TEST(UserWordFileTest, AThousandLinesFillTheList) {
    test::MemoryFileSystem files;
    files.files[u"tsuser.txt"] = lines(1000, "w");
    WordList list;

    UserWordLoad load = loadUserWordFile(files, list.tango, list.tangokazu, list.kazoe);
    EXPECT_EQ(load.wordsLoaded, 1000);
    EXPECT_EQ(load.linesDropped, 0);
    EXPECT_EQ(userWordMessage(load), u"");
    expectList(list, words(1000, u"w"));
    // 1000 words fill entries 1 to 1000, the last index of the array, so the end index 1001 lies
    // just outside it and must not be used to read an entry.
    EXPECT_EQ(list.tangokazu, 1001);

    // Again from a full list: entries 1 to 1000 are cleared, nothing past them.
    load = loadUserWordFile(files, list.tango, list.tangokazu, list.kazoe);
    EXPECT_EQ(load.outcome, Outcome::Loaded);
    expectList(list, words(1000, u"w"));
    // The clearing loop runs the counter from 1 through 1000 and leaves it one past the end. The
    // caller's variable is the counter itself, so its final value is part of the result.
    EXPECT_EQ(list.kazoe, 1001);
}

TEST(UserWordFileTest, LinesAfterTheThousandthAreDroppedAndCounted) {
    struct Case {
        std::string bytes;
        int dropped;
        Text message;
    };
    // Empty lines and an unterminated last line count as dropped too: after the first 1000 lines,
    // "x\r\n\r\ny" adds "x", an empty line and "y", which makes 3. Dropping lines is still a
    // successful load, but one with a message.
    const Case cases[] = {
        {lines(1001, "w"), 1,
         u"tsuser.txt の先頭から 1000 語を読み込みました。残りの 1 行は読み込んでいません。"},
        {lines(1000, "w") + "x\r\n\r\ny", 3,
         u"tsuser.txt の先頭から 1000 語を読み込みました。残りの 3 行は読み込んでいません。"},
        {lines(1250, "w", "\n"), 250,
         u"tsuser.txt の先頭から 1000 語を読み込みました。残りの 250 行は読み込んでいません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropped);
        test::MemoryFileSystem files;
        files.files[u"tsuser.txt"] = c.bytes;
        WordList list;

        const UserWordLoad load = loadUserWordFile(files, list.tango, list.tangokazu, list.kazoe);

        EXPECT_EQ(load.outcome, Outcome::Loaded);
        EXPECT_EQ(load.wordsLoaded, 1000);
        EXPECT_EQ(load.linesDropped, c.dropped);
        EXPECT_EQ(userWordMessage(load), c.message);
        expectList(list, words(1000, u"w"));
    }
}

TEST(UserWordFileTest, AShorterFileClearsTheRestOfTheLongerOne) {
    test::MemoryFileSystem files;
    WordList list;
    files.files[u"tsuser.txt"] = lines(50, "long");
    loadUserWordFile(files, list.tango, list.tangokazu, list.kazoe);
    // The second load proves nothing unless the first really filled entries 1 to 50, so the test
    // stops here if it did not.
    ASSERT_EQ(list.tangokazu, 51);

    files.files[u"tsuser.txt"] = lines(20, "short");
    loadUserWordFile(files, list.tango, list.tangokazu, list.kazoe);

    // Entries 21 to 50 held words from the first file. expectList below fails if lowering the end
    // index was all that the second load did.
    EXPECT_EQ(list.tangokazu, 21);
    expectList(list, words(20, u"short"));
}

TEST(UserWordFileTest, FailuresLeaveTheListAsItWas) {
    struct Case {
        const char* label;
        FileError error;  // None: no file at all
        Outcome outcome;
        Text message;
    };
    const Text unreadable = u"tsuser.txt を読み込めませんでした。単語リストは変わっていません。";
    // A folder keeps its own outcome but shares its message with the two Unreadable rows, where a
    // denied and a broken read are not told apart. The size in the last message is fixed text, so
    // a change to kUserWordFileLimit has to be carried over here.
    const Case cases[] = {
        {"missing", FileError::None, Outcome::Missing,
         u"tsuser.txt が見つかりません。単語リストは変わっていません。"},
        {"a folder", FileError::NotAFile, Outcome::NotAFile, unreadable},
        {"no permission", FileError::AccessDenied, Outcome::Unreadable, unreadable},
        {"read error", FileError::IoError, Outcome::Unreadable, unreadable},
        {"too large", FileError::TooLarge, Outcome::TooLarge,
         u"tsuser.txt が大きすぎます（4 MB まで）。単語リストは変わっていません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::MemoryFileSystem files;
        // With no entry in the map the file is simply missing. In the other rows the file exists
        // and has usable contents, so only the forced read error can cause the refusal.
        if (c.error != FileError::None) {
            files.files[u"tsuser.txt"] = "never read\r\n";
            files.readErrors[u"tsuser.txt"] = c.error;
        }
        WordList list;
        // An arbitrary mark: if the clearing loop ran before the failure was noticed, the counter
        // would no longer be 7.
        list.kazoe = 7;
        const WordList before = list;

        const UserWordLoad load = loadUserWordFile(files, list.tango, list.tangokazu, list.kazoe);

        EXPECT_EQ(load.outcome, c.outcome);
        EXPECT_EQ(load.wordsLoaded, 0);
        EXPECT_EQ(userWordMessage(load), c.message);
        EXPECT_EQ(list.tango, before.tango);
        EXPECT_EQ(list.tangokazu, 315);
        EXPECT_EQ(list.kazoe, 7);
    }
}

// Files that are no text the game can read, and lines longer than a word can
// be, are refused with a message that says why; the list stays as it was.
TEST(UserWordFileTest, UntypeableFilesAreRefusedWithAClearMessage) {
    struct Case {
        const char* label;
        std::string bytes;
        Outcome outcome;
        Text message;
    };
    const Text notText =
        u"tsuser.txt は文字のファイルではありません（NUL バイトがあります）。"
        u"単語リストは変わっていません。";
    const Text utf16 =
        u"tsuser.txt は UTF-16 で保存されています。Shift-JIS か UTF-8 で保存し直して"
        u"ください。単語リストは変わっていません。";
    // Builds the message around the line number, which counts from 1. The 100 is written out while
    // the test lines are sized from kMaxWordLength, so a change to that limit must be made in this
    // text too.
    const auto tooLong = [](const char16_t* line) {
        return u"tsuser.txt の " + Text(line) +
               u" 行目が長すぎます（1 語 100 文字まで）。単語リストは変わっていません。";
    };
    const Text empty = u"tsuser.txt に単語がありません。単語リストは変わっていません。";
    const std::string longLine(kMaxWordLength + 1, 'w');
    const Case cases[] = {
        {"zero bytes", "", Outcome::Empty, empty},
        {"a byte-order mark alone", "\xEF\xBB\xBF", Outcome::Empty, empty},
        {"a lone line end", "\r\n", Outcome::Empty, empty},
        {"only line ends of every kind", "\r\n\n\r\r\n", Outcome::Empty, empty},
        {"only line ends after a byte-order mark", "\xEF\xBB\xBF\n\n", Outcome::Empty, empty},
        {"a NUL byte", std::string("ab\r\nc\0d\r\n", 9), Outcome::NotText, notText},
        {"UTF-16 without a mark", std::string("a\0b\0\r\0\n\0", 8), Outcome::NotText, notText},
        {"UTF-16 little-endian", std::string("\xFF\xFE\x46\x30\r\0\n\0", 8), Outcome::Utf16, utf16},
        {"UTF-16 big-endian", std::string("\xFE\xFF\x30\x46\0\r\0\n", 8), Outcome::Utf16, utf16},
        {"UTF-16 mark with no NUL after it",
         "\xFF\xFE"
         "ab\r\n",
         Outcome::Utf16, utf16},
        {"the third line too long", "a\r\nb\r\n" + longLine + "\r\nc\r\n", Outcome::LineTooLong,
         tooLong(u"3")},
        {"one line of 4 MiB less a byte", std::string(kUserWordFileLimit - 1, 'x'),
         Outcome::LineTooLong, tooLong(u"1")},
        {"the 1000th line too long", lines(999, "w") + longLine, Outcome::LineTooLong,
         tooLong(u"1000")},
        {"full-width characters past the length",
         "\xEF\xBB\xBF" +
             [] {
                 std::string word;
                 // The <= makes this one character more than allowed, at three bytes each: with a
                 // limit of 100, 101 characters in 303 bytes.
                 for (int n = 0; n <= kMaxWordLength; ++n) {
                     word += "\xE3\x81\x82";
                 }
                 return word;
             }(),
         Outcome::LineTooLong, tooLong(u"1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::MemoryFileSystem files;
        files.files[u"tsuser.txt"] = c.bytes;
        WordList list;
        list.kazoe = 7;
        const WordList before = list;

        const UserWordLoad load = loadUserWordFile(files, list.tango, list.tangokazu, list.kazoe);

        EXPECT_EQ(load.outcome, c.outcome);
        EXPECT_EQ(load.wordsLoaded, 0);
        EXPECT_EQ(userWordMessage(load), c.message);
        // The whole array is compared, so a line that is refused late, such as the 1000th, must
        // not leave the lines before it in the list.
        EXPECT_EQ(list.tango, before.tango);
        EXPECT_EQ(list.tangokazu, 315);
        EXPECT_EQ(list.kazoe, 7);
    }
}

// A file whose lines were saved in two codes (some UTF-8, some CP932) is read
// line by line, each in the code it can only be, and the player is told once,
// at the load, that the file mixes them.
TEST(UserWordFileTest, AFileMixingUtf8AndCp932IsReadLineByLineAndTold) {
    const Text mixed =
        u"tsuser.txt には Shift-JIS の行と UTF-8 の行が混ざっています。行ごとに読み分けましたが、"
        u"文字化けした単語があれば、どちらか一方で保存し直してください。";
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<Text> expected;
        Text message;
    };
    // These bytes cannot be CP932: read in pairs, the ninth byte, 8E, is a lead byte with nothing
    // after it. That makes the line recognizable as UTF-8 without a byte-order mark.
    const std::string usagiUtf8 = "\xE3\x81\x86\xE3\x81\x95\xE3\x81\x8E";
    // These bytes cannot be UTF-8, since 96 is a continuation byte and cannot begin a character.
    const std::string menbouCp932 = "\x96\xC8\x96\x5F";
    // Both encodings must really occur for the mixture message. A plain ASCII line such as "abc"
    // reads the same in either, and a line with a broken byte falls back to CP932, so neither
    // creates a mixture alone. A byte-order mark does not force UTF-8 on the later lines.
    const Case cases[] = {
        {"UTF-8 first", usagiUtf8 + "\r\n" + menbouCp932 + "\r\n", {u"うさぎ", u"綿棒"}, mixed},
        {"CP932 first, LF only",
         menbouCp932 + "\nabc\n" + usagiUtf8 + "\n",
         {u"綿棒", u"abc", u"うさぎ"},
         mixed},
        {"with a byte-order mark",
         "\xEF\xBB\xBF" + usagiUtf8 + "\r\n" + menbouCp932,
         {u"うさぎ", u"綿棒"},
         mixed},
        {"dropped lines are told as well",
         menbouCp932 + "\r\n" + usagiUtf8 + "\r\n" + lines(999, "w"),
         [&] {
             // The file has 2 + 999 = 1001 lines, so the two Japanese words leave room for w1 to
             // w998, and w999 is the one line dropped. Its message comes first, followed by the
             // one about the mixture.
             std::vector<Text> list{u"綿棒", u"うさぎ"};
             for (const Text& word : words(998, u"w")) {
                 list.push_back(word);
             }
             return list;
         }(),
         u"tsuser.txt の先頭から 1000 語を読み込みました。残りの 1 行は読み込んでいません。" +
             mixed},
        // A CP932 file with a broken byte is no mixture.
        {"CP932 with an invalid byte only",
         "ok\r\n\x82\xA4\xFF\r\n" + menbouCp932,
         {u"ok", u"う\uFFFD", u"綿棒"},
         u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::MemoryFileSystem files;
        files.files[u"tsuser.txt"] = c.bytes;
        WordList list;

        const UserWordLoad load = loadUserWordFile(files, list.tango, list.tangokazu, list.kazoe);

        EXPECT_EQ(load.outcome, Outcome::Loaded);
        EXPECT_EQ(userWordMessage(load), c.message);
        expectList(list, c.expected);
    }
}

TEST(UserWordFileTest, ALongLineAfterTheThousandthIsDroppedNotRefused) {
    test::MemoryFileSystem files;
    files.files[u"tsuser.txt"] =
        lines(1000, "w") + std::string(std::size_t{kMaxWordLength} * 10, 'x');
    WordList list;

    const UserWordLoad load = loadUserWordFile(files, list.tango, list.tangokazu, list.kazoe);

    EXPECT_EQ(load.outcome, Outcome::Loaded);
    EXPECT_EQ(load.linesDropped, 1);
    expectList(list, words(1000, u"w"));
}

TEST(UserWordFileTest, AFileOverTheLimitIsRefused) {
    test::MemoryFileSystem files;
    // No read error is forced here, so the refusal has to come from the size itself, one byte past
    // the limit.
    files.files[u"tsuser.txt"] = std::string(kUserWordFileLimit + 1, 'a');
    WordList list;

    const UserWordLoad load = loadUserWordFile(files, list.tango, list.tangokazu, list.kazoe);

    EXPECT_EQ(load.outcome, Outcome::TooLarge);
    EXPECT_EQ(list.tangokazu, 315);
    // The last built-in word together with the end index 315 shows that the old list was not
    // cleared.
    EXPECT_EQ(list.tango[314], u"built-in 314");
}

}  // namespace
}  // namespace velmo::words
