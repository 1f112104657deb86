#include <optional>
#include <string>

#include "play/Form1.h"
#include "play/Levels.h"
#include "play/Password.h"
#include "text/AnsiCodec.h"
#include "text/NumberText.h"

namespace velmo::play {
namespace {

// The record file, by its bare name: it lies in the current working folder.
const Text kRecordFile = u"kiroku.txt";
// Largest record file read back; a line is about 100 bytes.
constexpr std::size_t kRecordFileLimit = std::size_t{16} * 1024 * 1024;

const Text kRecordUnreadable = u"記録ファイル kiroku.txt を読み込めませんでした。";
const Text kRecordUnwritable =
    u"記録ファイル kiroku.txt に書き込めませんでした。記録は保存されていません。";
const Text kRecordBusy =
    u"記録ファイル kiroku.txt にはほかの Velmo が保存しています。記録は保存されていません。"
    u"少し待ってからもう一度保存してください。";

// CP932 bytes of a text; a character without a code becomes '?', as the
// system's own conversion writes it.
std::string ansiBytes(const Text& text) {
    if (std::optional<std::string> whole = ansi::encode(text)) {
        return *whole;
    }
    std::string bytes;
    for (char16_t ch : text) {
        const std::optional<std::string> one = ansi::encode(TextView(&ch, 1));
        bytes += one ? *one : std::string("?");
    }
    return bytes;
}

enum class SaveOutcome {
    Saved,       // the line is in the file
    Busy,        // another game held the file longer than the lock waits
    Unreadable,  // the old records could not be read
    Unwritable,  // the new file could not be written
};

// Reads the record file, puts `line` before its old bytes and replaces it.
// Another game saving in the same folder would read the same old content
// and one of the two lines would be lost, so the file is held from the read
// to the replace; the other game's save waits for it.
SaveOutcome prependRecord(FileSystem& files, const std::string& line) {
    const HeldFileLock held = files.lockForUpdate(kRecordFile);
    if (held.error != FileError::None) {
        return SaveOutcome::Busy;
    }
    FileRead old = files.readFile(kRecordFile, kRecordFileLimit);
    if (old.error == FileError::NotFound) {
        old.bytes.clear();
    } else if (old.error != FileError::None) {
        return SaveOutcome::Unreadable;
    }
    if (files.replaceFile(kRecordFile, line + old.bytes) != FileError::None) {
        return SaveOutcome::Unwritable;
    }
    return SaveOutcome::Saved;
}

}  // namespace

// The level-results sequence, run at the end of every game tick.
void Form1::levelResults() {
    if (state.nokorikazu != 0) {
        return;
    }
    Timer2.setEnabled(false);
    if (state.nanido >= kNormal && state.nanido <= kExtreme) {
        state.reberu = kLevels[static_cast<std::size_t>(state.nanido)].name;
    }
    if (state.ongaku == kTrue) {
        module1.ensou(u"stop");
        module1.ensou(u"close");
    }
    if (state.nanido == kPractice) {
        gameover.setCaption(u"次はNormalを目指せ！");
    } else {
        gameover.setCaption(state.reberu + u"レベルクリアー！");
    }
    gameover.setVisible(true);
    clearPlayField();
    jiki.setVisible(false);
    jiki.setEnabled(false);
    shori.setEnabled(false);
    Timer1.setEnabled(false);

    kekka.setVisible(true);
    kekkaT.setCaption(numbers::integerText(state.byou));
    kekkaT.setVisible(true);

    if (state.seiki != kTrue || state.nanido <= kPractice) {
        return;
    }
    state.motomoji = passwordNumberText(state.byou, runtime_.locale.decimalSeparator());
    state.pasu = angou(state.motomoji);
    kekka2.setVisible(true);
    kekkaP.setCaption(state.pasu);
    kekkaP.setVisible(true);
    hozon.setCaption(u"保存する");
    hozon.setEnabled(true);
    hozon.setVisible(true);
}

// Puts the record line at the top of the record file, the old bytes after it
// untouched. A missing file counts as empty. When the file cannot be read or
// replaced, it is left as it was and the player is told; the caller then
// keeps the save button ready for another try.
bool Form1::kirokuhozon() {
    state.jikoku = runtime_.clock.now();
    const Text line = u"レベル＝ " + state.reberu + u"　タイム＝ " +
                      numbers::integerText(state.byou) + u"秒　パス＝ " + state.pasu +
                      u"　プレイ時刻＝ " + runtime_.locale.generalDate(state.jikoku);
    // The message waits until the file is released: the player may take a
    // while to close it, and another game's save waits for the file.
    switch (prependRecord(runtime_.files, ansiBytes(line) + "\r\n")) {
        case SaveOutcome::Saved:
            return true;
        case SaveOutcome::Busy:
            runtime_.messageBox.showError(kRecordBusy);
            return false;
        case SaveOutcome::Unreadable:
            runtime_.messageBox.showError(kRecordUnreadable);
            return false;
        case SaveOutcome::Unwritable:
            runtime_.messageBox.showError(kRecordUnwritable);
            return false;
    }
    return false;
}

void Form1::onHozonClick() {
    // Only a save that reached the file uses up the button.
    if (kirokuhozon()) {
        hozon.setCaption(u"保存完了！");
        hozon.setEnabled(false);
    }
}

}  // namespace velmo::play
