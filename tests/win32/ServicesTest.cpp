// The Windows services under Wine: files through the wide API with the
// atomic replace, the registry settings, the music device and the CP932
// rules of Windows' converters.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WinTempFolder.h"
#include "platform/SettingsStore.h"
#include "text/AnsiCodec.h"
#include "win32/RegistrySettings.h"
#include "win32/WideText.h"
#include "win32/Win32FileSystem.h"
#include "win32/Win32Mci.h"
#include "win32/Win32Paths.h"

namespace velmo::win32 {
namespace {

using test::WinTempFolder;

// Reads through a Win32FileSystem of its own with a limit of 1 << 20 bytes (1 MiB). A failed read
// marks the test as failed but does not end it, so the caller still gets whatever bytes came back
// and its own comparison runs too.
std::string readAll(const std::wstring& path) {
    Win32FileSystem files;
    const FileRead read = files.readFile(fromWide(path), 1 << 20);
    EXPECT_EQ(read.error, FileError::None);
    return read.bytes;
}

// Names come in the order the folder gives them, so a caller expecting more than one must sort. A
// folder that cannot be listed reads as empty. The loop runs over the vector that value_or returns
// by value, which outlives the temporary file system and its optional result.
std::vector<Text> filesIn(const WinTempFolder& folder) {
    std::vector<Text> names;
    for (const FolderEntry& entry : Win32FileSystem()
                                        .listFiles(fromWide(folder.path()))
                                        .value_or(std::vector<FolderEntry>{})) {
        // An entry of another kind is reported but still added, so the caller's comparison shows
        // its name as well.
        EXPECT_EQ(entry.kind, EntryKind::RegularFile);
        names.push_back(entry.name);
    }
    return names;
}

// The first replace finds no target and has to create it; the second meets an existing file. The
// final listing would show any working copy left in the folder.
TEST(Win32FileSystem, ReplacesAFileInAJapaneseFolderAndLeavesNothingBeside) {
    const WinTempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    Win32FileSystem files;
    const std::wstring target = folder.file(L"kiroku.txt");
    ASSERT_EQ(files.replaceFile(fromWide(target), "old line\r\n"), FileError::None);
    ASSERT_EQ(files.replaceFile(fromWide(target), "new line\r\nold line\r\n"), FileError::None);
    EXPECT_EQ(readAll(target), "new line\r\nold line\r\n");
    EXPECT_EQ(filesIn(folder), std::vector<Text>{u"kiroku.txt"});
}

// Each row makes the replace fail at another step; the old file must stay
// whole and no new file may be left beside it.
struct FailingWrite {
    const char* name;
    // Takes the arguments of WriteFile without the last one, and is handed to the constructor in
    // place of the real write. A row that returns false sets the last error first, because the
    // expected FileError depends on it: a full disk gives IoError, a refusal AccessDenied.
    Win32FileSystem::WriteFunction write;
    FileError expected;
};

TEST(Win32FileSystem, AFailedWriteReportsFailureAndLeavesTheOldFile) {
    // Three whole chunks and 17 bytes more, so that the content does not fit into one write. The
    // second row needs this: its failure starts only at the second call.
    const std::string large(3 * Win32FileSystem::kChunkBytes + 17, 'x');
    int calls = 0;
    const FailingWrite rows[] = {
        {"the first write fails (a full disk)",
         [](HANDLE, const char*, DWORD, DWORD*) {
             SetLastError(ERROR_DISK_FULL);
             return false;
         },
         FileError::IoError},
        {"a later write fails, after part of the file was written",
         [&calls](HANDLE file, const char* data, DWORD size, DWORD* written) {
             // Counts from 1: call 1 really writes its part, call 2 and later ones fail. The new
             // content is then cut off in the middle, which must not show in the target.
             if (++calls > 1) {
                 SetLastError(ERROR_HANDLE_DISK_FULL);
                 return false;
             }
             return WriteFile(file, data, size, written, nullptr) != 0;
         },
         FileError::IoError},
        {"a write succeeds but writes nothing",
         [](HANDLE, const char*, DWORD, DWORD* written) {
             *written = 0;
             // Success with a count of zero must be taken as an error; a loop that looked only at
             // the return value would make no progress.
             return true;
         },
         FileError::IoError},
        {"a write is refused",
         [](HANDLE, const char*, DWORD, DWORD*) {
             SetLastError(ERROR_ACCESS_DENIED);
             return false;
         },
         FileError::AccessDenied},
    };
    for (const FailingWrite& row : rows) {
        SCOPED_TRACE(row.name);
        // The counter is captured by reference and outlives a row, so each row starts it again
        // from zero.
        calls = 0;
        const WinTempFolder folder;
        const std::wstring target = folder.file(L"kiroku.txt");
        // The old file is written with the real write function, so only the second replace meets
        // the failing one.
        ASSERT_EQ(Win32FileSystem().replaceFile(fromWide(target), "old\r\n"), FileError::None);
        Win32FileSystem failing(row.write);
        EXPECT_EQ(failing.replaceFile(fromWide(target), large), row.expected);
        EXPECT_EQ(readAll(target), "old\r\n");
        EXPECT_EQ(filesIn(folder), std::vector<Text>{u"kiroku.txt"});
    }
}

TEST(Win32FileSystem, ALockedTargetOrAFolderIsNotReplaced) {
    const WinTempFolder folder;
    Win32FileSystem files;
    const std::wstring target = folder.file(L"kiroku.txt");
    ASSERT_EQ(files.replaceFile(fromWide(target), "old\r\n"), FileError::None);
    {
        // Another program holds the file open and shares nothing.
        HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        // The share mode of 0 above refuses every other open while this handle lives, whether for
        // reading, writing or deleting.
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_EQ(files.replaceFile(fromWide(target), "new\r\n"), FileError::AccessDenied);
        // Must be closed before the file is read back: the handle would shut out the test's own
        // read just as it did the replace.
        CloseHandle(held);
    }
    EXPECT_EQ(readAll(target), "old\r\n");
    EXPECT_EQ(filesIn(folder), std::vector<Text>{u"kiroku.txt"});

    const std::wstring sub = folder.file(L"フォルダ");
    ASSERT_NE(CreateDirectoryW(sub.c_str(), nullptr), 0);
    // A folder standing at the target path is told apart from a missing one: replace and read both
    // answer NotAFile, while a target whose parent folder does not exist answers NotFound.
    EXPECT_EQ(files.replaceFile(fromWide(sub), "x"), FileError::NotAFile);
    EXPECT_EQ(files.readFile(fromWide(sub), 100).error, FileError::NotAFile);
    EXPECT_EQ(files.replaceFile(fromWide(folder.file(L"無い\\kiroku.txt")), "x"),
              FileError::NotFound);
}

TEST(Win32FileSystem, AnUpdateLockIsHeldAgainstOthersUntilReleased) {
    const WinTempFolder folder;
    const Text target = fromWide(folder.file(L"kiroku.txt"));
    Win32FileSystem first;
    Win32FileSystem second;
    // Keeps the attempt that has to be refused short.
    second.lockWaitMs = 50;

    HeldFileLock held = first.lockForUpdate(target);
    ASSERT_EQ(held.error, FileError::None);
    ASSERT_NE(held.lock, nullptr);
    // The lock is a file of its own beside the target, named with a dot before and ".lock" after
    // the target's name; the target itself need not exist, as here.
    EXPECT_NE(GetFileAttributesW(folder.file(L".kiroku.txt.lock").c_str()),
              INVALID_FILE_ATTRIBUTES);

    // Both objects live in one process, so the lock has to shut out a second holder there too. A
    // refusal carries an error and a null lock.
    const HeldFileLock refused = second.lockForUpdate(target);
    EXPECT_EQ(refused.error, FileError::IoError);
    EXPECT_EQ(refused.lock, nullptr);

    // Destroying the lock object is what releases the lock; the same request that was refused
    // above then succeeds.
    held.lock.reset();
    const HeldFileLock taken = second.lockForUpdate(target);
    EXPECT_EQ(taken.error, FileError::None);
    EXPECT_NE(taken.lock, nullptr);
}

TEST(Win32FileSystem, TheLockFileIsHidden) {
    for (const bool olderPlainFile : {false, true}) {
        SCOPED_TRACE(olderPlainFile ? "a plain lock file left by an older game"
                                    : "a new lock file");
        const WinTempFolder folder;
        const std::wstring lock = folder.file(L".kiroku.txt.lock");
        if (olderPlainFile) {
            // Closed at once, so the file stays behind with nobody holding it, and taking the lock
            // must hide a file it did not create.
            CloseHandle(CreateFileW(lock.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_EQ(GetFileAttributesW(lock.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0U)
                << "this prefix hides dot files by their name: the test cannot tell";
        }
        Win32FileSystem files;
        // Declared after the folder, so it is destroyed first and the lock file is released before
        // the folder is deleted.
        const HeldFileLock held = files.lockForUpdate(fromWide(folder.file(L"kiroku.txt")));
        ASSERT_NE(held.lock, nullptr);
        const DWORD attributes = GetFileAttributesW(lock.c_str());
        ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
        EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0U);
    }
}

// A save removes the new files that killed saves left beside the record
// file, and only those: the copy a running save holds open stays, and so
// do names of any other shape.
TEST(Win32FileSystem, ASaveRemovesTheCopiesOfDeadWritersOnly) {
    const WinTempFolder folder;
    Win32FileSystem files;
    const std::wstring target = folder.file(L"kiroku.txt");
    ASSERT_EQ(files.replaceFile(fromWide(target), "old\r\n"), FileError::None);
    // Creates a file and returns its handle still open; the caller closes it. FILE_SHARE_DELETE
    // matters for the running copy: a plain delete would not be refused while the handle is open,
    // so its survival shows that the save checks for a writer.
    const auto make = [&](const std::wstring& name) {
        const HANDLE file = CreateFileW(folder.file(name).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE) << toUtf8(fromWide(name));
        DWORD written = 0;
        WriteFile(file, "old\r\n", 5, &written, nullptr);
        return file;
    };
    // The shape that is removed: the target's name, a dot, three numbers joined by hyphens, then
    // ".tmp". The second name shows that letter case does not count.
    const std::vector<std::wstring> left = {L"kiroku.txt.4242-123456-0.tmp",
                                            L"KIROKU.TXT.7-1-15.tmp"};
    // Each name misses the shape in one way: no numbers, two numbers, four numbers, an empty
    // middle number, a further extension, no dot before the numbers, and another file's name.
    const std::vector<std::wstring> kept = {L"kiroku.txt.bak.tmp",       L"kiroku.txt.1-2.tmp",
                                            L"kiroku.txt.1-2-3-4.tmp",   L"kiroku.txt.1--3.tmp",
                                            L"kiroku.txt.1-2-3.tmp.txt", L"kiroku.txt1-2-3.tmp",
                                            L"tsuser.txt.1-2-3.tmp"};
    for (const std::wstring& name : left) {
        CloseHandle(make(name));
    }
    for (const std::wstring& name : kept) {
        CloseHandle(make(name));
    }
    // A save in progress in another game: its copy is still open.
    const std::wstring running = L"kiroku.txt.99-5-0.tmp";
    // Stays open across the save and the listing, since the open handle is what marks this copy as
    // in use.
    const HANDLE held = make(running);

    ASSERT_EQ(files.replaceFile(fromWide(target), "new\r\nold\r\n"), FileError::None);
    EXPECT_EQ(readAll(target), "new\r\nold\r\n");
    // Nine names in all: the target, the running copy and the seven kept ones. Both lists are
    // sorted before comparing because the folder's order is not fixed.
    std::vector<Text> expected = {u"kiroku.txt", fromWide(running)};
    for (const std::wstring& name : kept) {
        expected.push_back(fromWide(name));
    }
    std::vector<Text> found = filesIn(folder);
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    CloseHandle(held);
}

TEST(Win32FileSystem, ListsFilesOnlyAndReadsWithinTheLimit) {
    const WinTempFolder folder;
    Win32FileSystem files;
    ASSERT_EQ(files.replaceFile(fromWide(folder.file(L"曲.mid")), "MThd"), FileError::None);
    ASSERT_NE(CreateDirectoryW(folder.file(L"sub.mid").c_str(), nullptr), 0);
    EXPECT_EQ(filesIn(folder), std::vector<Text>{u"曲.mid"});
    // The limit is inclusive: the file has four bytes, so a limit of 4 reads it whole and 3 gives
    // TooLarge instead of a shortened text.
    EXPECT_EQ(files.readFile(fromWide(folder.file(L"曲.mid")), 4).bytes, "MThd");
    EXPECT_EQ(files.readFile(fromWide(folder.file(L"曲.mid")), 3).error, FileError::TooLarge);
    EXPECT_EQ(files.readFile(fromWide(folder.file(L"tsuser.txt")), 3).error, FileError::NotFound);
    // A missing folder gives no value, which differs from the empty list of an empty folder.
    EXPECT_FALSE(files.listFiles(fromWide(folder.file(L"無い"))).has_value());
}

// A root of each test's own under HKEY_CURRENT_USER, removed afterwards. The tests run
// in parallel processes against one registry, so a shared root would let one test's
// clean-up delete what another has just written.
class RegistryTest : public ::testing::Test {
  protected:
    RegistryTest()
        : root_(L"Software\\Velmo Tests " +
                wideFromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())) {}
    // Runs after a failed ASSERT too. The result is ignored, so a test that never created its root
    // does no harm.
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, root_.c_str()); }

    // The full path of a key below the root, for reading it behind the store's back.
    std::wstring below(const std::wstring& path) const { return root_ + L"\\" + path; }

    const std::wstring root_;
};

TEST_F(RegistryTest, StoresTextsByAppSectionAndKey) {
    RegistrySettings store(root_);
    EXPECT_EQ(
        store.getSetting(settings::kApp, settings::kPositionSection, settings::kLeftKey, u"0"),
        u"0");
    store.saveSetting(settings::kApp, settings::kPositionSection, settings::kLeftKey, u"-1200");
    store.saveSetting(settings::kApp, settings::kPositionSection, settings::kTopKey, u"ひだり");
    EXPECT_EQ(
        store.getSetting(settings::kApp, settings::kPositionSection, settings::kLeftKey, u"0"),
        u"-1200");
    // A second store on the same root finds the text, so it was read from the registry and not
    // from the first store's memory.
    EXPECT_EQ(RegistrySettings(root_).getSetting(settings::kApp, settings::kPositionSection,
                                                 settings::kTopKey, u"0"),
              u"ひだり");

    // Where Windows programs of this kind keep them: <root>\Velmo\windowsposition.
    wchar_t value[32] = {};
    // RegGetValueW counts in bytes, not characters, so the size is that of the whole array.
    DWORD size = sizeof value;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, below(L"Velmo\\windowsposition").c_str(), L"left",
                           RRF_RT_REG_SZ, nullptr, value, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(value), L"-1200");
    EXPECT_EQ(std::wstring(RegistrySettings::kDefaultRoot),
              L"Software\\VB and VBA Program Settings");
}

TEST_F(RegistryTest, AValueThatIsNoTextReadsAsTheFallback) {
    RegistrySettings store(root_);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, below(L"Velmo\\windowsposition").c_str(), 0,
                              nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD number = 42;
    RegSetValueExW(key, L"left", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                   sizeof number);
    RegCloseKey(key);
    // The value exists but is a REG_DWORD, so the result is the fallback "0" and not "42".
    EXPECT_EQ(store.getSetting(u"Velmo", u"windowsposition", u"left", u"0"), u"0");
}

TEST(Win32Mci, SendsTheCommandStringsToWindowsMusicDevice) {
    const WinTempFolder folder;
    // A minimal Standard MIDI File: one track with one note.
    const std::string song(
        "MThd\0\0\0\x06\0\0\0\x01\0\x60"
        "MTrk\0\0\0\x0C\0\x90\x3C\x40\x60\x80\x3C\0\0\xFF\x2F\0",
        34);
    const std::wstring path = folder.file(L"曲 theme.mid");
    // The song contains zero bytes, hence its explicit length: 14 bytes of header and 20 of track
    // make 34.
    ASSERT_EQ(Win32FileSystem().replaceFile(fromWide(path), song), FileError::None);

    Win32Mci mci;
    // The quotes are needed because both the folder's name and the file's name contain a blank.
    const std::string open = "Open \"" + toUtf8(fromWide(path)) + "\" alias Midi";
    ASSERT_EQ(mci.sendString(open, nullptr, 0), 0U);
    char reply[16] = {};
    EXPECT_EQ(mci.sendString("status Midi mode", reply, sizeof reply), 0U);
    EXPECT_STREQ(reply, "stopped");
    EXPECT_EQ(mci.sendString("Play Midi", nullptr, 0), 0U);
    EXPECT_EQ(mci.sendString("Seek Midi to Start", nullptr, 0), 0U);
    EXPECT_EQ(mci.sendString("Stop Midi", nullptr, 0), 0U);
    EXPECT_EQ(mci.sendString("Close Midi", nullptr, 0), 0U);
    // With nothing open under the alias the device says so; the game never looks.
    EXPECT_NE(mci.sendString("Stop Midi", nullptr, 0), 0U);
    // Clears the earlier "stopped", so that the last check sees only what the failed call leaves.
    std::fill(std::begin(reply), std::end(reply), '\0');
    EXPECT_NE(mci.sendString("status Midi mode", reply, sizeof reply), 0U);
    EXPECT_STREQ(reply, "");
}

TEST(Win32Paths, FoldersHaveNoTrailingSeparator) {
    Win32Paths paths;
    const Text current = paths.currentFolder();
    const Text executable = paths.executableFolder();
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(executable.empty());
    EXPECT_NE(executable.back(), u'\\');
    EXPECT_EQ(paths.separator(), u'\\');
}

// Windows' converters, held to the game's rules for code page 932.
TEST(Win32AnsiCodec, FollowsTheGamesRulesOnWhatWindowsWouldBendOrLetThrough) {
    // The Windows mapping, both ways.
    EXPECT_EQ(ansi::decode("\x81\x60"), Text(u"～"));
    EXPECT_EQ(ansi::encode(u"～"), std::string("\x81\x60"));
    // Unmapped pairs and bytes that are no character are refused, or each
    // becomes U+FFFD when reading leniently.
    for (const char* bad : {"\x85\x40", "\x81\xAD", "\xEB\x40", "\x80", "\xA0", "\xFD", "\x82"}) {
        SCOPED_TRACE(bad);
        // The last row is a lead byte with no second byte after it.
        EXPECT_FALSE(ansi::decode(bad).has_value());
    }
    // Only the bad lead byte is replaced: 85 gives U+FFFD, 40 is read again as "@", and 82 A0 is a
    // normal pair.
    EXPECT_EQ(ansi::decodeLenient("\x85\x40\x82\xA0"), u"\uFFFD@あ");
    // Best-fit substitutes are refused: the yen sign is not the backslash,
    // and an accented letter is not its plain letter.
    EXPECT_FALSE(ansi::encode(u"\u00A5").has_value());
    EXPECT_FALSE(ansi::encode(u"\u00E9").has_value());
    EXPECT_FALSE(ansi::encode(u"\xD800").has_value());  // an unpaired surrogate
    // The converter's default character stands for itself only.
    EXPECT_EQ(ansi::decode("\x81\x45"), Text(u"・"));
    EXPECT_EQ(ansi::encode(u"・"), std::string("\x81\x45"));
    // The user-defined area and the IBM extensions read as Windows reads them.
    EXPECT_EQ(ansi::decode("\xF0\x40"), Text(u"\uE000"));
    EXPECT_EQ(ansi::decode("\xED\x40"), Text(u"\u7E8A"));
}

}  // namespace
}  // namespace velmo::win32
