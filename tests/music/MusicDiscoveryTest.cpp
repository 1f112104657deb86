/*
 * Checks how findMusicFile picks the music: it lists the current folder, keeps the last regular
 * entry whose name ends in .mid, and returns folder, separator and name joined. An empty text
 * means no music, whether nothing matched or the listing failed. The file system and the paths are
 * in-memory fakes, so the order of the listing is exactly the order written in each case.
 */
#include "music/MusicDiscovery.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestRuntime.h"

namespace velmo::music {
namespace {

// Remembers which folder was listed.
class ListingSpy : public test::MemoryFileSystem {
  public:
    // Records the folder first and then defers to the fake, so the listing set by the test still
    // applies.
    std::optional<std::vector<FolderEntry>> listFiles(const Text& folder) override {
        listed.push_back(folder);
        return MemoryFileSystem::listFiles(folder);
    }
    std::vector<Text> listed;
};

struct DiscoveryCase {
    const char* label;
    std::vector<Text> listing;
    Text expected;  // empty: no music
};

// The ending is compared case-sensitively and must close the name, so theme.mid.bak fails. Listing
// order decides between matches, not the alphabet: b.mid before a.mid gives a.mid.
const DiscoveryCase kCases[] = {
    {"theme.mid", {u"readme.txt", u"theme.mid"}, u"/home/player/velmo/theme.mid"},
    {"upper case", {u"THEME.MID"}, u""},
    {"mixed case", {u"theme.Mid"}, u""},
    {"longer extension", {u"theme.midi"}, u""},
    {"backup copy", {u"theme.mid.bak"}, u""},
    {"the bare extension", {u".mid"}, u"/home/player/velmo/.mid"},
    {"two matches: the last listed wins",
     {u"b.mid", u"tsuser.txt", u"a.mid", u"kiroku.txt"},
     u"/home/player/velmo/a.mid"},
    {"a later non-match does not clear", {u"a.mid", u"b.MID"}, u"/home/player/velmo/a.mid"},
    {"blanks in the name", {u"my theme song.mid"}, u"/home/player/velmo/my theme song.mid"},
    {"a double quote in the name", {u"say \"hi\".mid"}, u"/home/player/velmo/say \"hi\".mid"},
    {"a Japanese name", {u"曲.mid"}, u"/home/player/velmo/曲.mid"},
    {"full-width extension", {u"theme．ｍｉｄ"}, u""},
    {"empty folder", {}, u""},
};

TEST(MusicDiscoveryTest, FindsTheLastNameEndingInDotMid) {
    for (const DiscoveryCase& c : kCases) {
        SCOPED_TRACE(c.label);
        ListingSpy files;
        test::FixedPaths paths;
        files.listing = c.listing;

        EXPECT_EQ(findMusicFile(files, paths), c.expected);
        // Comparing the whole list also proves that the folder was listed exactly once, even when
        // it is empty.
        EXPECT_EQ(files.listed, std::vector<Text>{u"/home/player/velmo"});
    }
}

// A pipe, socket, device or dangling link named "*.mid" is never chosen, so
// one that lists last does not silence the music.
TEST(MusicDiscoveryTest, OnlyRegularFilesOrLinksToThemAreChosen) {
    struct Case {
        const char* label;
        std::vector<Text> listing;
        // These names also appear in the listing; the ones left out of here remain eligible. The
        // expected name below has no folder, unlike in DiscoveryCase.
        std::vector<Text> others;  // names that are no regular file
        Text expected;
    };
    const Case cases[] = {
        {"a pipe listed last", {u"theme.mid", u"zz.mid"}, {u"zz.mid"}, u"theme.mid"},
        {"a socket, a device and a dangling link",
         {u"a.mid", u"sock.mid", u"null.mid", u"gone.mid"},
         {u"sock.mid", u"null.mid", u"gone.mid"},
         u"a.mid"},
        {"nothing but a pipe", {u"zz.mid"}, {u"zz.mid"}, u""},
        {"a regular file after a pipe", {u"zz.mid", u"b.mid"}, {u"zz.mid"}, u"b.mid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::MemoryFileSystem files;
        test::FixedPaths paths;
        files.listing = c.listing;
        for (const Text& name : c.others) {
            files.kinds[name] = EntryKind::Other;
        }
        // The folder is prefixed only when a name is expected, because no music must give an empty
        // text and not a bare folder path.
        EXPECT_EQ(findMusicFile(files, paths),
                  c.expected.empty() ? Text() : u"/home/player/velmo/" + c.expected);
    }
}

TEST(MusicDiscoveryTest, ListingFailureMeansNoMusic) {
    test::MemoryFileSystem files;
    test::FixedPaths paths;
    files.listing = {u"theme.mid"};
    // The listing still holds a matching name, so only the failure can account for the empty
    // result.
    files.listingFails = true;

    EXPECT_EQ(findMusicFile(files, paths), u"");
}

// The two folders differ, so a search beside the executable would show both in the result and in
// the recorded listing.
TEST(MusicDiscoveryTest, LooksInTheWorkingFolderNotBesideTheExecutable) {
    ListingSpy files;
    test::FixedPaths paths;
    paths.current = u"/tmp/started here";
    paths.executable = u"/usr/lib/velmo";
    files.listing = {u"theme.mid"};

    EXPECT_EQ(findMusicFile(files, paths), u"/tmp/started here/theme.mid");
    EXPECT_EQ(files.listed, std::vector<Text>{u"/tmp/started here"});
}

// Paths whose platform joins with a backslash.
class BackslashPaths : public test::FixedPaths {
  public:
    char16_t separator() override { return u'\\'; }
};

// The folder already contains backslashes; what is tested is the one added before the file name.
TEST(MusicDiscoveryTest, JoinsWithThePlatformSeparator) {
    test::MemoryFileSystem files;
    BackslashPaths paths;
    paths.current = u"C:\\Games\\Velmo";
    files.listing = {u"theme.mid"};

    EXPECT_EQ(findMusicFile(files, paths), u"C:\\Games\\Velmo\\theme.mid");
}

}  // namespace
}  // namespace velmo::music
