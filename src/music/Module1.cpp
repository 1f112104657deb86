#include "music/Module1.h"

#include <array>
#include <string>
#include <string_view>

namespace velmo::music {

namespace {

constexpr std::size_t kStatusReplyChars = 16;
constexpr std::string_view kStopped = "stopped";

// Lower-cases the ASCII letters only. That decides the same as a full
// Unicode lower-casing would: the only non-ASCII characters whose lower case
// is an ASCII letter are U+0130 (i) and U+212A (k), and no command word holds
// an "i" or a "k".
Text lowerCased(TextView word) {
    Text lower(word);
    for (char16_t& ch : lower) {
        if (ch >= u'A' && ch <= u'Z') {
            ch = static_cast<char16_t>(ch - u'A' + u'a');
        }
    }
    return lower;
}

}  // namespace

Module1::Module1(MciInterface& mci, MessageBox& messageBox) : mci_(mci), messageBox_(messageBox) {}

void Module1::ensou(TextView commandWord) {
    const Text word = lowerCased(commandWord);
    if (word == u"open") {
        if (kyoku.empty()) {
            messageBox_.showError(u"ファイル名が無効です。");
            return;
        }
        // The device reads the path up to the last `" alias Midi`, so quotes
        // or blanks inside the path cannot add words to the command.
        send("Open \"" + toUtf8(kyoku) + "\" alias Midi");
    } else if (word == u"play") {
        send("Play Midi");
    } else if (word == u"stop") {
        send("Stop Midi");
    } else if (word == u"close") {
        send("Close Midi");
    } else if (word == u"prev") {
        send("Seek Midi to Start");
    } else {
        messageBox_.showError(u"未知の命令を実行しようとしました。");
    }
}

void Module1::loopPoll() {
    std::array<char, kStatusReplyChars> reply{};
    static_cast<void>(mci_.sendString("status Midi mode", reply.data(), reply.size()));
    if (std::string_view(reply.data(), kStopped.size()) == kStopped) {
        ensou(u"prev");
        ensou(u"play");
    }
}

void Module1::send(std::string_view command) {
    static_cast<void>(mci_.sendString(command, nullptr, 0));
}

}  // namespace velmo::music
