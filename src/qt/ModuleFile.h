#pragma once

#include <QString>

namespace velmo::qt {

// The file of a module that the game loads when it needs it (the music
// engine, the beep's sound output): beside the running executable in the
// build tree; in the installation's module folder (lib/velmo), found by its
// path from the executable's folder and else by its installed path. The
// place beside the executable when it is in none of them. Needs the
// QCoreApplication.
QString findModule(const QString& fileName);

}  // namespace velmo::qt
