#pragma once

namespace velmo::version {

inline constexpr int kMajor = 1;
inline constexpr int kMinor = 4;
inline constexpr int kRevision = 0;

}  // namespace velmo::version
