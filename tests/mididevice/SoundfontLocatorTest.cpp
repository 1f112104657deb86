/*
 * Checks which path findSoundfont picks from an ordered list, using real files, a folder, a FIFO
 * and a symbolic link in a temporary folder.
 */
#include "mididevice/SoundfontLocator.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"

namespace velmo::mididevice {
namespace {

TEST(SoundfontLocator, TakesTheFirstCandidateThatIsANonEmptyFile) {
    const test::TempFolder folder;
    const auto dir = folder.path() / "dir.sf2";
    std::filesystem::create_directory(dir);
    const auto fifo = folder.path() / "pipe.sf2";
    // Opening a FIFO for reading normally blocks until a writer comes, so a search that simply
    // opened this candidate would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto empty = folder.write("empty.sf2", "");
    const auto first = folder.write("first.sf2", "RIFF");
    const auto second = folder.write("second.sf2", "RIFF");
    const auto link = folder.path() / "link.sf2";
    std::filesystem::create_symlink(second, link);

    EXPECT_EQ(findSoundfont({"", (folder.path() / "missing.sf2").string(), dir.string(),
                             fifo.string(), empty.string(), first.string(), second.string()}),
              first.string());
    // The link's own path comes back, not that of its target second.sf2.
    EXPECT_EQ(findSoundfont({link.string(), first.string()}), link.string());
    EXPECT_EQ(findSoundfont({dir.string(), fifo.string()}), "");
    EXPECT_EQ(findSoundfont({}), "");
}

}  // namespace
}  // namespace velmo::mididevice
