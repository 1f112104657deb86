#include "words/UserWordFile.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "text/AnsiCodec.h"
#include "text/NumberText.h"

namespace velmo::words {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// Mixed: neither code reads the whole file, and each line is read on its own.
enum class Encoding { Cp932, Utf8, Mixed };

// CP932 unless the bytes say otherwise: a file of half-width katakana
// (ﾈｺ is C8 BA) is valid UTF-8 byte for byte, so validity alone must never
// turn CP932 into UTF-8.
Encoding encodingOf(std::string_view bytes, bool markedUtf8) {
    if (markedUtf8 && isValidUtf8(bytes)) {
        return Encoding::Utf8;
    }
    if (ansi::decode(bytes).has_value()) {
        return Encoding::Cp932;
    }
    return isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Mixed;
}

bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Characters of a text; a surrogate pair counts once.
int characterCount(const Text& text) {
    const auto trailing = std::count_if(
        text.begin(), text.end(), [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; });
    return static_cast<int>(text.size() - static_cast<std::size_t>(trailing));
}

struct Lines {
    std::vector<Text> words;  // the first 1000 lines, decoded
    int dropped = 0;          // lines after those
    int longLine = 0;         // the first stored line that is too long, or 0
    bool utf8Lines = false;   // of a mixed file: lines read as UTF-8
    bool cp932Lines = false;  // of a mixed file: lines of other characters read as CP932
};

// One line of a mixed file: UTF-8 when only UTF-8 reads it, else CP932 with
// each invalid byte as U+FFFD.
Text decodeMixedLine(std::string_view line, Lines& lines) {
    if (isAscii(line)) {
        return {line.begin(), line.end()};
    }
    if (isValidUtf8(line) && !ansi::decode(line).has_value()) {
        lines.utf8Lines = true;
        return fromUtf8(line);
    }
    lines.cp932Lines = true;
    return ansi::decodeLenient(line);
}

// Splits the file into lines and decodes the first 1000 of them. CP932 never
// uses CR or LF as a trail byte, and UTF-8 never inside a sequence, so the
// lines can be cut on the bytes before decoding.
Lines splitLines(std::string_view bytes) {
    const bool markedUtf8 = bytes.starts_with(kByteOrderMark);
    if (markedUtf8) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    const Encoding encoding = encodingOf(bytes, markedUtf8);
    Lines lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // A line ends at the first CR or LF; a CR directly before an LF
        // belongs to the same line end.
        const std::size_t end = bytes.find_first_of("\r\n", pos);
        const std::string_view line =
            bytes.substr(pos, end == std::string_view::npos ? end : end - pos);
        if (end == std::string_view::npos) {
            pos = bytes.size();
        } else if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
            pos = end + 2;
        } else {
            pos = end + 1;
        }
        if (static_cast<int>(lines.words.size()) < kMaxUserWords) {
            Text word = encoding == Encoding::Utf8    ? fromUtf8(line)
                        : encoding == Encoding::Cp932 ? ansi::decodeLenient(line)
                                                      : decodeMixedLine(line, lines);
            if (lines.longLine == 0 && characterCount(word) > kMaxWordLength) {
                lines.longLine = static_cast<int>(lines.words.size()) + 1;
            }
            lines.words.push_back(std::move(word));
        } else {
            ++lines.dropped;
        }
    }
    return lines;
}

}  // namespace

UserWordLoad loadUserWordFile(FileSystem& files, std::array<Text, 1001>& tango,
                              std::int16_t& tangokazu, std::int16_t& kazoe) {
    using Outcome = UserWordLoad::Outcome;
    FileRead read = files.readFile(kUserWordFileName, kUserWordFileLimit);
    switch (read.error) {
        case FileError::None:
            break;
        case FileError::NotFound:
            return {.outcome = Outcome::Missing};
        case FileError::NotAFile:
            return {.outcome = Outcome::NotAFile};
        case FileError::TooLarge:
            return {.outcome = Outcome::TooLarge};
        case FileError::AccessDenied:
        case FileError::IoError:
            return {.outcome = Outcome::Unreadable};
    }
    const std::string_view bytes = read.bytes;
    if (bytes.starts_with(kUtf16LittleEndianMark) || bytes.starts_with(kUtf16BigEndianMark)) {
        return {.outcome = Outcome::Utf16};
    }
    if (bytes.find('\0') != std::string_view::npos) {
        return {.outcome = Outcome::NotText};
    }
    Lines lines = splitLines(bytes);
    if (lines.longLine != 0) {
        return {.outcome = Outcome::LineTooLong, .longLine = lines.longLine};
    }
    if (std::all_of(lines.words.begin(), lines.words.end(),
                    [](const Text& word) { return word.empty(); })) {
        return {.outcome = Outcome::Empty};
    }

    // Clear the old list, up to its old count but never past entry 1000.
    const int oldEnd = std::min<int>(tangokazu, kMaxUserWords);
    for (kazoe = 1; kazoe <= oldEnd; ++kazoe) {
        tango[static_cast<std::size_t>(kazoe)].clear();
    }

    // `tangokazu` runs as the index and ends one past the last word.
    tangokazu = 1;
    for (Text& word : lines.words) {
        tango[static_cast<std::size_t>(tangokazu)] = std::move(word);
        ++tangokazu;
    }
    return {.outcome = Outcome::Loaded,
            .wordsLoaded = static_cast<int>(lines.words.size()),
            .linesDropped = lines.dropped,
            .mixedCodes = lines.utf8Lines && lines.cp932Lines};
}

Text userWordMessage(const UserWordLoad& load) {
    using Outcome = UserWordLoad::Outcome;
    switch (load.outcome) {
        case Outcome::Missing:
            return u"tsuser.txt が見つかりません。単語リストは変わっていません。";
        case Outcome::Unreadable:
        case Outcome::NotAFile:
            return u"tsuser.txt を読み込めませんでした。単語リストは変わっていません。";
        case Outcome::TooLarge:
            return u"tsuser.txt が大きすぎます（" + numbers::integerText(kUserWordFileLimitMiB) +
                   u" MB まで）。単語リストは変わっていません。";
        case Outcome::NotText:
            return u"tsuser.txt は文字のファイルではありません（NUL バイトがあります）。"
                   u"単語リストは変わっていません。";
        case Outcome::Utf16:
            return u"tsuser.txt は UTF-16 で保存されています。Shift-JIS か UTF-8 で保存し直して"
                   u"ください。単語リストは変わっていません。";
        case Outcome::LineTooLong:
            return u"tsuser.txt の " + numbers::integerText(load.longLine) +
                   u" 行目が長すぎます（1 語 " + numbers::integerText(kMaxWordLength) +
                   u" 文字まで）。単語リストは変わっていません。";
        case Outcome::Empty:
            return u"tsuser.txt に単語がありません。単語リストは変わっていません。";
        case Outcome::Loaded:
            break;
    }
    Text message;
    if (load.linesDropped > 0) {
        message = u"tsuser.txt の先頭から " + numbers::integerText(load.wordsLoaded) +
                  u" 語を読み込みました。残りの " + numbers::integerText(load.linesDropped) +
                  u" 行は読み込んでいません。";
    }
    if (load.mixedCodes) {
        message +=
            u"tsuser.txt には Shift-JIS の行と UTF-8 "
            u"の行が混ざっています。行ごとに読み分けましたが、"
            u"文字化けした単語があれば、どちらか一方で保存し直してください。";
    }
    return message;
}

}  // namespace velmo::words
