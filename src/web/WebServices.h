#pragma once

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/LocaleText.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/ProcessControl.h"
#include "platform/Shell.h"
#include "web/FrameDriver.h"

// The browser's answers to the game's smaller platform services.
namespace velmo::web {

// The browser's own alert, which holds the page until the player dismisses
// it; the game's time stands still meanwhile. A page cannot give it a title
// or an icon: the browser shows the page's origin instead.
class WebMessageBox : public MessageBox {
  public:
    explicit WebMessageBox(FrameDriver& driver) : driver_(driver) {}
    void showError(const Text& message) override;

  private:
    FrameDriver& driver_;
};

// Opens the game's documents in a new tab: the manual "readme.txt" is the
// page manual.html beside the game.
class WebShell : public Shell {
  public:
    bool openDocument(const Text& folder, const Text& fileName) override;
};

// A page cannot close its tab: ending the game stops it at once (no closing
// events, nothing saved, no music command) and shows how to start again.
class WebEndOfGame : public ProcessControl {
  public:
    void endNow() override;
};

// The local date and time, and the browser's locale for dates and numbers.
class WebClock : public DateTimeSource, public LocaleText {
  public:
    DateTime now() override;
    Text generalDate(const DateTime& when) override;
    char16_t decimalSeparator() override;
};

// The game's files lie in the browser's storage for this site, by bare
// name: the current folder and the game's own folder are both ".", so a
// path the game builds reads "./name".
class WebPaths : public Paths {
  public:
    Text currentFolder() override { return u"."; }
    Text executableFolder() override { return u"."; }
    char16_t separator() override { return u'/'; }
};

// A page knows no screens of its own.
class WebDesktop : public Desktop {
  public:
    std::vector<ScreenRect> screens() override { return {}; }
};

}  // namespace velmo::web
