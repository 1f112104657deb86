#include "qt/CommandLine.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/Version.h"

namespace velmo::qt {
namespace {

constexpr const char* kUsage = "Usage: velmo [--help | --version]\n";

constexpr const char* kHelp =
    "Velmo, a Japanese typing game: type the falling words, through your Japanese\n"
    "input method, before they reach the bottom.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n"
    "\n"
    "velmo reads and writes its files (the music *.mid, your word list tsuser.txt,\n"
    "the record file kiroku.txt) in the current folder; velmo-launch starts it in\n"
    "your game folder ~/.local/share/Velmo. The manual: the menu ヘルプ → 説明書を読む,\n"
    "and man velmo.\n";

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
    if (help && argc == 2) {
        return printOut(kUsage) && printOut(kHelp) ? 0 : kFailureStatus;
    }
    if (version && argc == 2) {
        const std::string text = std::string("velmo ") + velmo::version::kText + "\n" + kLicence;
        return printOut(text.c_str()) ? 0 : kFailureStatus;
    }
    const char* wrong = help || version ? argv[2] : argv[1];
    const bool option = !(help || version) && first.starts_with('-');
    std::fprintf(stderr, "velmo: %s '%s'\n", option ? "unknown option" : "unexpected argument",
                 wrong);
    std::fputs(kUsage, stderr);
    std::fputs("Try 'velmo --help' for more information.\n", stderr);
    return kUsageStatus;
}

}  // namespace velmo::qt
