#pragma once

#include "platform/MciInterface.h"
#include "platform/MessageBox.h"
#include "text/Text.h"

namespace velmo::music {

// The code module `module1`: the path of the music file and the one
// operation that turns command words into command texts for the device
// opened under the alias "Midi". No result of the device is looked at.
class Module1 {
  public:
    Module1(MciInterface& mci, MessageBox& messageBox);

    Text kyoku;  // full path of the music file; empty when none was found

    // `ensou`: lower-cases the command word, then sends its command text
    // without a reply buffer:
    //   "open"  -> Open "<kyoku>" alias Midi   (message box instead when kyoku is empty)
    //   "play"  -> Play Midi
    //   "stop"  -> Stop Midi
    //   "close" -> Close Midi
    //   "prev"  -> Seek Midi to Start
    // Any other word sends nothing and shows a message box.
    void ensou(TextView commandWord);

    // The loop poll of the seconds clock: asks the device for its mode into a
    // fresh 16-char buffer of NULs, and when the reply begins with "stopped"
    // seeks to the start and plays again. The caller tests `ongaku` first.
    void loopPoll();

  private:
    void send(std::string_view command);

    MciInterface& mci_;
    MessageBox& messageBox_;
};

}  // namespace velmo::music
