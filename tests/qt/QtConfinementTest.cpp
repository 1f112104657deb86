/*
 * Searches the text of the .h and .cpp files under src, leaving out src/platform/qt, for lines
 * that include a Qt header or one from platform/qt.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace velmo::test {
namespace {

namespace fs = std::filesystem;

// Qt stays in the form engine and the entry point: every other library
// builds and tests without a toolkit.
TEST(QtConfinement, OnlyTheQtLayerIncludesQt) {
    const fs::path source = VELMO_SOURCE_DIR;
    const fs::path qtLayer = source / "src" / "platform" / "qt";
    // Matches class headers such as <QString>, module paths such as <QtCore/QObject> and
    // "platform/qt/..." paths, with spaces allowed around the #.
    const std::regex qtInclude(
        R"(^\s*#\s*include\s*[<"](Q[A-Za-z0-9]+|Qt[A-Za-z0-9]+/[^>"]*|platform/qt/[^>"]*)[>"])");
    std::vector<std::string> offenders;
    for (const auto& entry : fs::recursive_directory_iterator(source / "src")) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) {
            continue;
        }
        if (std::mismatch(qtLayer.begin(), qtLayer.end(), path.begin()).first == qtLayer.end()) {
            continue;
        }
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);) {
            if (std::regex_search(line, qtInclude)) {
                offenders.push_back(fs::relative(path, source).string() + ": " + line);
            }
        }
    }
    // Joined into one string, so that a failure prints every offending line with its path, and not
    // just a count.
    std::string list;
    for (const std::string& offender : offenders) {
        list += offender + "\n";
    }
    EXPECT_EQ(list, "");
}

}  // namespace
}  // namespace velmo::test
