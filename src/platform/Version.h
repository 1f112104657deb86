#pragma once

#include "platform/BuildVersion.h"

// The build's version numbers, from the version the build is configured with.
namespace velmo::version {

// The major version number.
inline constexpr int kMajor = VELMO_VERSION_MAJOR;
// The minor version number.
inline constexpr int kMinor = VELMO_VERSION_MINOR;
// The revision number.
inline constexpr int kRevision = VELMO_VERSION_PATCH;
// The version as text, "major.minor.revision".
inline constexpr const char* kText = VELMO_VERSION_TEXT;

}  // namespace velmo::version
