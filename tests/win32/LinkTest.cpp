// Saves through links made on the Linux side, as a player of the Windows
// edition under Wine may keep the record file elsewhere. link_test.sh
// makes the links, runs this program with the folder in
// VELMO_LINK_FOLDER, and then checks from Linux that every link is still
// the link it was.
//
//   FOLDER\records\kiroku.txt   the records
//   FOLDER\linked\kiroku.txt    a link to ..\records\kiroku.txt
//   FOLDER\dangling\kiroku.txt  a link to ..\records\gone.txt, which is not there
//   FOLDER\broken\kiroku.txt    a link to ..\nowhere\kiroku.txt, in a folder that is not there

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "win32/WideText.h"
#include "win32/Win32FileSystem.h"

namespace velmo::win32 {
namespace {

std::wstring linkFolder() {
    const wchar_t* folder = _wgetenv(L"VELMO_LINK_FOLDER");
    return folder == nullptr ? std::wstring() : std::wstring(folder);
}

TEST(Win32FileSystemLinks, ASaveGoesThroughALinkToTheFileItPointsAt) {
    const std::wstring folder = linkFolder();
    ASSERT_FALSE(folder.empty()) << "run through link_test.sh";
    Win32FileSystem files;
    const Text link = fromWide(folder + L"\\linked\\kiroku.txt");
    const HeldFileLock held = files.lockForUpdate(link);
    ASSERT_EQ(held.error, FileError::None);
    EXPECT_NE(held.lock, nullptr);
    const FileRead old = files.readFile(link, 1 << 20);
    ASSERT_EQ(old.error, FileError::None);
    ASSERT_EQ(old.bytes, "old\r\n");

    ASSERT_EQ(files.replaceFile(link, "new\r\n" + old.bytes), FileError::None);
    EXPECT_EQ(files.readFile(fromWide(folder + L"\\records\\kiroku.txt"), 1 << 20).bytes,
              "new\r\nold\r\n");
    EXPECT_EQ(files.readFile(link, 1 << 20).bytes, "new\r\nold\r\n");
}

// The game's save: hold, read (a missing file reads as empty), replace.
FileError save(Win32FileSystem& files, const Text& path, const std::string& line) {
    const HeldFileLock held = files.lockForUpdate(path);
    if (held.error != FileError::None) {
        return held.error;
    }
    FileRead old = files.readFile(path, 1 << 20);
    if (old.error != FileError::None && old.error != FileError::NotFound) {
        return old.error;
    }
    return files.replaceFile(path, line + old.bytes);
}

TEST(Win32FileSystemLinks, ALinkToAFileThatIsGoneGetsThatFileMade) {
    const std::wstring folder = linkFolder();
    ASSERT_FALSE(folder.empty()) << "run through link_test.sh";
    Win32FileSystem files;
    const Text link = fromWide(folder + L"\\dangling\\kiroku.txt");
    EXPECT_EQ(files.readFile(link, 1 << 20).error, FileError::NotFound);
    ASSERT_EQ(save(files, link, "new\r\n"), FileError::None);
    EXPECT_EQ(files.readFile(fromWide(folder + L"\\records\\gone.txt"), 1 << 20).bytes, "new\r\n");
    EXPECT_EQ(files.readFile(link, 1 << 20).bytes, "new\r\n");
}

TEST(Win32FileSystemLinks, ALinkIntoAFolderThatIsGoneIsAFailedSave) {
    const std::wstring folder = linkFolder();
    ASSERT_FALSE(folder.empty()) << "run through link_test.sh";
    Win32FileSystem files;
    EXPECT_NE(save(files, fromWide(folder + L"\\broken\\kiroku.txt"), "new\r\n"), FileError::None);
}

}  // namespace
}  // namespace velmo::win32
