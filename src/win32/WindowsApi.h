#pragma once

// Windows' headers, for every file of the Windows edition. They define
// MessageBox as a macro (MessageBoxW), which would rename the game's own
// MessageBox seam; the wide function is called by its own name instead.
#include <windows.h>

#undef MessageBox
