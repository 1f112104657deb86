// The user word file: any bytes under the name "tsuser.txt", loaded over a
// list left by an earlier load. Checked: a refused file leaves the list as
// it was and is explained; a loaded one gives one entry per line, at most
// 1000, in file order, with nothing of the old list above it and the
// entries of plain text equal to their lines in whichever code the file
// can only be read in.

#include <algorithm>
#include <array>
#include <vector>

#include "FuzzCheck.h"
#include "support/TestRuntime.h"
#include "text/AnsiCodec.h"
#include "text/Text.h"
#include "words/UserWordFile.h"

namespace velmo::fuzz {
namespace {

using WordList = std::array<Text, 1001>;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The lines as the file's reader cuts them: at each CR LF, LF or lone CR; a
// line end after the last line starts no further line. Of the bytes (after
// a leading byte-order mark) or of their decoded text.
template <typename Chars>
std::vector<Chars> linesOf(std::basic_string_view<typename Chars::value_type> text) {
    std::vector<Chars> lines;
    while (!text.empty()) {
        std::size_t end = 0;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
            ++end;
        }
        lines.emplace_back(text.substr(0, end));
        std::size_t next = end;
        if (next < text.size()) {
            next += text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1;
        }
        text.remove_prefix(next);
    }
    return lines;
}

std::vector<std::string_view> linesOf(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    return linesOf<std::string_view>(bytes);
}

std::vector<Text> linesOf(const Text& text) {
    return linesOf<Text>(TextView(text));
}

bool isWellFormed(const Text& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                return false;
            }
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

bool isPlainAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return (c >= 0x20 && c < 0x7F) || c == '\r' || c == '\n' || c == '\t';
    });
}

// A word may be cut short by a reader that limits its length, never changed.
bool isWordOf(const Text& word, const Text& line) {
    return line.starts_with(word) && (word == line || line.size() > 16);
}

struct Load {
    WordList tango;
    std::int16_t tangokazu;
    std::int16_t kazoe = 7;
    words::UserWordLoad result;
};

Load load(std::string_view bytes, std::int16_t oldCount) {
    test::MemoryFileSystem files;
    files.files[words::kUserWordFileName] = std::string(bytes);
    Load out;
    for (std::int16_t n = 1; n < oldCount; ++n) {
        out.tango[static_cast<std::size_t>(n)] = u"古い単語";
    }
    out.tangokazu = oldCount;
    out.result = words::loadUserWordFile(files, out.tango, out.tangokazu, out.kazoe);
    return out;
}

}  // namespace
}  // namespace velmo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo;
    using fuzz::require;
    const std::string_view bytes = fuzz::bytesOf(data, size);
    // The list before the load: from the built-in one (315) to a full one (1001).
    const auto oldCount = static_cast<std::int16_t>(1 + size * 7919 % 1001);
    const fuzz::Load first = fuzz::load(bytes, oldCount);
    const words::UserWordLoad& result = first.result;

    if (result.outcome != words::UserWordLoad::Outcome::Loaded) {
        require(first.tangokazu == oldCount && first.kazoe == 7,
                "a refused file leaves the count and the loop counter as they were");
        for (std::size_t n = 0; n < first.tango.size(); ++n) {
            const bool old = n > 0 && n < static_cast<std::size_t>(oldCount);
            require(first.tango[n] == (old ? u"古い単語" : u""),
                    "a refused file leaves the old list");
        }
        require(!words::userWordMessage(result).empty(), "a refused file is explained");
        return 0;
    }

    const std::vector<std::string_view> lines = fuzz::linesOf(bytes);
    const auto words = static_cast<std::size_t>(result.wordsLoaded);
    require(result.wordsLoaded >= 0 && result.wordsLoaded <= words::kMaxUserWords,
            "at most 1000 words");
    require(result.linesDropped >= 0, "no negative count of dropped lines");
    require(words <= lines.size() &&
                words + static_cast<std::size_t>(result.linesDropped) == lines.size(),
            "every line is a word or counted as left out");
    require(first.tangokazu == result.wordsLoaded + 1, "the count is one past the last word");
    require(first.tango[0].empty(), "entry 0 stays empty");
    for (std::size_t n = words + 1; n < first.tango.size(); ++n) {
        require(first.tango[n].empty(), "nothing of the old list is left above the new one");
    }
    const bool utf8 = isValidUtf8(bytes);
    const bool ascii = fuzz::isPlainAscii(bytes);
    // CP932 never uses CR or LF as a trail byte: the text's lines are the lines' text.
    const std::optional<Text> cp932 = ansi::decode(bytes);
    const std::vector<Text> cp932Lines = cp932 ? fuzz::linesOf(*cp932) : std::vector<Text>();
    for (std::size_t n = 1; n <= words; ++n) {
        const Text& word = first.tango[n];
        require(fuzz::isWellFormed(word), "every word is well-formed UTF-16");
        require(word.find_first_of(u"\r\n") == Text::npos, "no word holds a CR or a line feed");
        // Text that can be read one way only is read that way.
        const std::string_view line = lines[n - 1];
        if (n == 1 && bytes.starts_with(fuzz::kByteOrderMark) && !utf8) {
            continue;  // a byte-order mark before bytes that are no UTF-8: either reading does
        }
        if (ascii) {
            require(fuzz::isWordOf(word, Text(line.begin(), line.end())),
                    "a line of plain ASCII is its word");
        } else if (utf8 && !cp932) {
            require(fuzz::isWordOf(word, fromUtf8(line)), "a UTF-8 file is read as UTF-8");
        } else if (cp932 && !utf8) {
            require(fuzz::isWordOf(word, cp932Lines[n - 1]), "a CP932 file is read as CP932");
        }
    }

    // The same file loaded again gives the same list (small files only: a
    // load decodes line by line, and the long files are checked above).
    if (size <= 512) {
        const fuzz::Load second = fuzz::load(bytes, first.tangokazu);
        require(second.result.outcome == result.outcome && second.tango == first.tango &&
                    second.tangokazu == first.tangokazu,
                "loading the same file again gives the same list");
    }
    return 0;
}
