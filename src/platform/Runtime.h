#pragma once

#include "platform/Beeper.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/FileSystem.h"
#include "platform/LocaleText.h"
#include "platform/MciInterface.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/ProcessControl.h"
#include "platform/RandomSource.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"
#include "platform/WindowHost.h"

namespace velmo {

// The platform services the game is built against, handed to its windows
// when they are created. Real ones come from the Qt shell, recording ones
// from the tests.
struct Runtime {
    Beeper& beeper;
    MessageBox& messageBox;
    SettingsStore& settings;
    RandomSource& random;
    Shell& shell;
    ProcessControl& process;
    DateTimeSource& clock;
    LocaleText& locale;
    FileSystem& files;
    Paths& paths;
    MciInterface& mci;
    WindowHost& windows;
    Desktop& desktop;
};

}  // namespace velmo
