/*
 * Ends the process with status 0; destructors of live objects do not run.
 */
#include "platform/ProcessControl.h"

#include <cstdlib>

namespace velmo {

void ImmediateExit::endNow() {
    std::_Exit(0);
}

}  // namespace velmo
