#include "words/UserWordFile.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "text/AnsiCodec.h"
#include "text/NumberText.h"

namespace velmo::words {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Lines {
    std::vector<Text> words;  // the first 1000 lines, decoded
    int dropped = 0;          // lines after those
};

// Splits the file into lines and decodes the first 1000 of them. CP932 never
// uses CR or LF as a trail byte, and UTF-8 never inside a sequence, so the
// lines can be cut on the bytes before decoding.
Lines splitLines(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    const bool utf8 = isValidUtf8(bytes);
    Lines lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::string_view line;
        const std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) {
            line = bytes.substr(pos);
            pos = bytes.size();
        } else {
            line = bytes.substr(pos, end - pos);
            pos = end + 1;
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
            }
        }
        if (static_cast<int>(lines.words.size()) < kMaxUserWords) {
            lines.words.push_back(utf8 ? fromUtf8(line) : ansi::decodeLenient(line));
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
        case FileError::AccessDenied:
        case FileError::TooLarge:
        case FileError::IoError:
            return {.outcome = Outcome::Unreadable};
    }
    Lines lines = splitLines(read.bytes);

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
            .linesDropped = lines.dropped};
}

Text userWordMessage(const UserWordLoad& load) {
    using Outcome = UserWordLoad::Outcome;
    switch (load.outcome) {
        case Outcome::Missing:
            return u"tsuser.txt が見つかりません。単語リストは変わっていません。";
        case Outcome::Unreadable:
        case Outcome::NotAFile:
            return u"tsuser.txt を読み込めませんでした。単語リストは変わっていません。";
        case Outcome::Loaded:
            break;
    }
    if (load.linesDropped > 0) {
        return u"tsuser.txt の先頭から " + numbers::integerText(load.wordsLoaded) +
               u" 語を読み込みました。残りの " + numbers::integerText(load.linesDropped) +
               u" 行は読み込んでいません。";
    }
    return {};
}

}  // namespace velmo::words
