#pragma once

#include <unistd.h>

#include <fstream>

namespace velmo::test {

// The resident memory (RSS) of this process in MiB, from /proc/self/statm.
inline double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

}  // namespace velmo::test
