// Velmo in the browser: builds the runtime on the browser's own interfaces,
// hands it to the game's main window, shows the window on the page and runs
// one step per animation frame.

#include "play/Form1.h"
#include "web/WebFormView.h"
#include "web/WebRuntime.h"

int main() {
    velmo::web::WebRuntime runtime;
    velmo::play::Form1 form(runtime.services(), runtime.scheduler());
    velmo::web::WebFormView view(form.window(), "stage", false);
    runtime.run(view);
}
