#pragma once

#include <QString>

namespace velmo::qt {

// Where the game's own files may lie: the images in assets/ and the manual
// readme.txt. The build tree keeps them beside the executable; an
// installation keeps them in its data folder (share/velmo, or
// share/games/velmo in the games layout).
struct GameFolderPlaces {
    QString programFolder;  // the folder of the running executable
    QString fromProgram;    // the data folder relative to programFolder; empty for none
    QString installed;      // the data folder's installed absolute path; empty for none
};

// The first of programFolder, programFolder/fromProgram and installed that
// holds an assets/ folder, without a trailing separator and with "." and
// ".." resolved. The relative place comes before the installed path, so that
// an installed tree still finds its files after it is moved. When none holds
// one, the program's folder: the game then runs without its images.
QString findGameFolder(const GameFolderPlaces& places);

// The places of this program: the running executable's folder and the data
// folder of the installation it was built for. Needs the QCoreApplication.
GameFolderPlaces thisProgramsGameFolderPlaces();

}  // namespace velmo::qt
