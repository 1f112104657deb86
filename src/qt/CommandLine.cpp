#include "qt/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Version.h"

namespace velmo::qt {
namespace {

// What the command line says, in one language.
struct Messages {
    const char* usage;               // the usage line
    const char* help;                // the rest of --help
    const char* unknownOption;       // before the option not taken, in quotes
    const char* unexpectedArgument;  // before the argument not taken, in quotes
    const char* tryHelp;             // the last line of a usage message
};

constexpr Messages kEnglish = {
    "Usage: velmo [--help | --version]\n",
    "Velmo, a Japanese typing game: type the falling words, through your Japanese\n"
    "input method, before they reach the bottom.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n"
    "\n"
    "velmo reads and writes its files (the music *.mid, your word list tsuser.txt,\n"
    "the record file kiroku.txt) in the current folder; velmo-launch starts it in\n"
    "your game folder ~/.local/share/Velmo. The manual: the menu ヘルプ → 説明書を読む,\n"
    "and man velmo.\n",
    "unknown option",
    "unexpected argument",
    "Try 'velmo --help' for more information.\n",
};

constexpr Messages kJapanese = {
    "使い方: velmo [--help | --version]\n",
    "Velmo は日本語のタイピングゲームです。落ちてくる単語を、下に着く前に\n"
    "日本語入力で打って消してください。\n"
    "\n"
    "  -h, --help     この説明を表示して終了します\n"
    "  -V, --version  バージョンを表示して終了します\n"
    "\n"
    "velmo は音楽 *.mid、単語リスト tsuser.txt、記録ファイル kiroku.txt を\n"
    "今いるフォルダで読み書きします。velmo-launch はゲームのフォルダ\n"
    "~/.local/share/Velmo で velmo を起動します。説明書はメニューの\n"
    "ヘルプ → 説明書を読む と man -L ja velmo にあります。\n",
    "知らないオプションです",
    "余分な引数です",
    "詳しくは 'velmo --help' を実行してください。\n",
};

// The language of messages as the environment asks for it, the way gettext
// reads it: the first of LC_ALL, LC_MESSAGES and LANG that is set names the
// locale; in the C locale messages are English, in any other LANGUAGE (a
// list of languages) comes first when set.
const Messages& messages() {
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    if (locale == nullptr) {
        return kEnglish;
    }
    const std::string_view chosen = locale;
    if (chosen == "C" || chosen == "POSIX" || chosen.starts_with("C.")) {
        return kEnglish;
    }
    const char* languages = std::getenv("LANGUAGE");
    const std::string_view first =
        languages != nullptr && *languages != '\0' ? std::string_view(languages) : chosen;
    return first.starts_with("ja") ? kJapanese : kEnglish;
}

constexpr const char* kLicence =
    "Copyright (C) 2026 The Velmo developers\n"
    "The program: GNU GPL version 3 or later (GPL-3.0-or-later).\n"
    "The artwork, the tune and the manual: CC BY-SA 4.0 (CC-BY-SA-4.0).\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Prints text on standard output; false, with a message, when it could not
// be written (a closed pipe, a full disk).
bool printOut(const char* text) {
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) {
        return true;
    }
    std::fputs("velmo: could not write to standard output\n", stderr);
    return false;
}

}  // namespace

std::optional<int> handleCommandLine(int argc, char* argv[]) {
    if (argc < 2) {
        return std::nullopt;
    }
    const std::string_view first = argv[1];
    const bool help = first == "--help" || first == "-h";
    const bool version = first == "--version" || first == "-V";
    const Messages& text = messages();
    if (help && argc == 2) {
        return printOut(text.usage) && printOut(text.help) ? 0 : kFailureStatus;
    }
    if (version && argc == 2) {
        const std::string printed = std::string("velmo ") + velmo::version::kText + "\n" + kLicence;
        return printOut(printed.c_str()) ? 0 : kFailureStatus;
    }
    const char* wrong = help || version ? argv[2] : argv[1];
    const bool option = !(help || version) && first.starts_with('-');
    std::fprintf(stderr, "velmo: %s '%s'\n", option ? text.unknownOption : text.unexpectedArgument,
                 wrong);
    std::fputs(text.usage, stderr);
    std::fputs(text.tryHelp, stderr);
    return kUsageStatus;
}

}  // namespace velmo::qt
