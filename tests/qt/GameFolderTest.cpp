#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include "qt/GameFolder.h"
#include "support/NamedCases.h"

namespace velmo::test {
namespace {

using velmo::test::PrintTo;

// A tree with the folders of both install layouts and of a build tree:
//   build/          a build folder, with or without assets/
//   usr/games/      the program's folder in the games layout
//   usr/share/games/velmo/   its data folder, with or without assets/
//   opt/velmo/      a data folder by absolute path, with or without assets/
struct GameFolderCase {
    const char* label;
    const char* programFolder;  // relative to the tree
    const char* fromProgram;
    const char* installed;  // relative to the tree; empty for none
    const char* withAssets[3];
    const char* expected;  // relative to the tree
};

const GameFolderCase kCases[] = {
    {"build_tree_beside_the_program",
     "build",
     "../usr/share/games/velmo",
     "opt/velmo",
     {"build", "usr/share/games/velmo", "opt/velmo"},
     "build"},
    {"installed_by_the_path_from_the_program",
     "usr/games",
     "../share/games/velmo",
     "opt/velmo",
     {"usr/share/games/velmo", "opt/velmo"},
     "usr/share/games/velmo"},
    {"moved_tree_falls_back_to_the_installed_path",
     "usr/games",
     "../share/games/velmo",
     "opt/velmo",
     {"opt/velmo"},
     "opt/velmo"},
    {"data_folder_without_assets_does_not_count",
     "usr/games",
     "../share/games/velmo",
     "",
     {},
     "usr/games"},
    {"no_data_folder_gives_the_programs_folder", "usr/games", "", "", {}, "usr/games"},
};

class GameFolder : public ::testing::TestWithParam<GameFolderCase> {};

TEST_P(GameFolder, IsTheFirstPlaceThatHoldsTheAssets) {
    const GameFolderCase& c = GetParam();
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const QDir root(tree.path());
    for (const char* folder : {"build", "usr/games", "usr/share/games/velmo", "opt/velmo"}) {
        ASSERT_TRUE(root.mkpath(QString::fromUtf8(folder)));
    }
    for (const char* folder : c.withAssets) {
        if (folder != nullptr) {
            ASSERT_TRUE(root.mkpath(QString::fromUtf8(folder) + QStringLiteral("/assets")));
        }
    }
    const QString installed = *c.installed == '\0' ? QString() : root.filePath(c.installed);
    const QString found = qt::findGameFolder(
        {root.filePath(c.programFolder), QString::fromUtf8(c.fromProgram), installed});
    EXPECT_EQ(found, QDir::cleanPath(root.filePath(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(Places, GameFolder, ::testing::ValuesIn(kCases), kByLabel);

}  // namespace
}  // namespace velmo::test
