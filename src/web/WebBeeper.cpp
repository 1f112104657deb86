/*
 * Passes each beep straight on to the page's sound function.
 */
#include "web/WebBeeper.h"

#include "web/ServicesBridge.h"

namespace velmo::web {

void WebBeeper::beep() {
    velmo_beep();
}

}  // namespace velmo::web
