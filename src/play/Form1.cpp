#include "play/Form1.h"

#include <algorithm>

#include "menus/MenuCommands.h"
#include "music/MusicDiscovery.h"
#include "platform/SettingsStore.h"
#include "play/Layout.h"
#include "play/Levels.h"
#include "text/NumberText.h"
#include "words/BuiltinWords.h"
#include "words/UserWordFile.h"

namespace velmo::play {
namespace {

constexpr form::Colour kOrange = form::Colour::rgb(255, 128, 0);
constexpr form::Colour kRed = form::Colour::rgb(255, 0, 0);
constexpr form::Colour kYellow = form::Colour::rgb(255, 255, 0);
constexpr form::Colour kMagenta = form::Colour::rgb(255, 0, 255);
constexpr form::Colour kMenuText = form::Colour::system(form::SystemColour::MenuText);

constexpr const char* kPointer = "pointer.png";

struct Style {
    form::Colour fore;
    float pointSize;
    bool bold = false;
    bool italic = false;
    bool centred = false;
    bool autoSize = false;
    const char* pointer = "";
};

form::Look labelLook(const Style& style) {
    form::Look look;
    look.foreColour = style.fore;
    look.pointSize = style.pointSize;
    look.bold = style.bold;
    look.italic = style.italic;
    look.alignment = style.centred ? form::Alignment::Centre : form::Alignment::Left;
    look.autoSize = style.autoSize;
    look.pointer = style.pointer;
    return look;
}

// A word slot: 36 pt, centred, sized to its word.
form::Look slotLook(form::Colour colour, bool bold) {
    return labelLook({colour, 36.0F, bold, false, true, true});
}

form::Look jikiLook() {
    form::Look look;
    look.foreColour = form::kWhite;
    look.backColour = kMenuText;
    look.pointSize = 36.0F;
    return look;
}

form::Look hozonLook() {
    form::Look look;
    look.backColour = form::Colour::system(form::SystemColour::ButtonFace);
    look.fontFamily = u"ＭＳ ゴシック";
    look.pointSize = 18.0F;
    look.bold = true;
    look.pointer = kPointer;
    return look;
}

form::Look titleLook() {
    form::Look look = labelLook({kMagenta, 95.25F, true, true});
    look.fontFamily = u"HG創英角ﾎﾟｯﾌﾟ体";
    return look;
}

form::Look pictureLook(const char* image, std::optional<form::Colour> back) {
    form::Look look;
    look.backColour = back;
    look.image = image;
    return look;
}

}  // namespace

Form1::Form1(Runtime& runtime, form::Scheduler& scheduler)
    : runtime_(runtime),
      scheduler_(scheduler),
      form_("Form1", u"Velmo", kClientWidth, kClientHeight,
            form::Colour::system(form::SystemColour::WindowText)),
      teki("teki", 240, 240, 2805, 720, slotLook(form::kWhite, true)),
      teki2("teki2", 4620, 120, 2355, 720, slotLook(form::kWhite, false)),
      teki3("teki3", 1140, 120, 255, 720, slotLook(form::kWhite, false)),
      teki4("teki4", 1365, 120, 285, 720, slotLook(kOrange, true)),
      teki5("teki5", 1425, 120, 285, 720, slotLook(kOrange, true)),
      teki6("teki6", 1305, 0, 285, 720, slotLook(kRed, true)),
      teki7("teki7", 1185, 0, 285, 720, slotLook(kRed, true)),
      teki8("teki8", 1065, 120, 285, 720, slotLook(kYellow, true)),
      teki9("teki9", 1005, 120, 285, 720, slotLook(kYellow, true)),
      jiki("jiki", 0, 8040, 11055, 1335, jikiLook()),
      nokori("nokori", 8880, 0, 735, 375, labelLook({form::Colour::rgb(0, 192, 0), 14.25F}),
             u"残り ："),
      nokori2("nokori2", 9720, 360, 1335, 975, labelLook({form::Colour::rgb(0, 255, 255), 27.75F})),
      gameover("gameover", 2280, 1800, 6630, 960, labelLook({kRed, 48.0F, true, true, true, true}),
               u"ゲームオーバー"),
      ouen("ouen", 2160, 3000, 6375, 1095,
           labelLook({form::Colour::rgb(255, 128, 255), 48.0F, true, true, true}), u"ラスト１０！"),
      kekka("kekka", 4920, 4080, 2055, 615,
            labelLook({form::Colour::rgb(128, 128, 255), 24.0F, false, true}), u"タイムは"),
      kekkaT("kekkaT", 5160, 4800, 330, 960,
             labelLook({form::kWhite, 48.0F, true, false, false, true})),
      kekka2("kekka2", 3960, 6000, 3735, 735, labelLook({kMagenta, 30.0F, false, true}),
             u"パスワードは"),
      kekkaP("kekkaP", 5400, 6960, 255, 720,
             labelLook({form::kWhite, 36.0F, false, false, true, true})),
      hozon("hozon", 3720, 8160, 3975, 975, hozonLook(), u"保存する"),
      title("title", 480, 1200, 10575, 2295, titleLook(), u"Ｖｅｌｍｏ"),
      norstart(
          "norstart", 3960, 4560, 3135, 1095,
          labelLook({form::Colour::rgb(0, 255, 0), 48.0F, true, false, false, false, kPointer}),
          u"Normal"),
      marestart("marestart", 3960, 5640, 4215, 975,
                labelLook({kOrange, 48.0F, true, false, false, false, kPointer}), u"NightMare"),
      hellstart("hellstart", 3960, 6720, 3015, 975,
                labelLook({kRed, 48.0F, true, false, false, false, kPointer}), u"HeLL"),
      exstart("exstart", 3960, 8040, 4215, 1095,
              labelLook({kYellow, 48.0F, true, false, false, false, kPointer}), u"Extreme"),
      bomb("bomb", 8640, 8400, 555, 735, pictureLook("bomb.png", form::kBlack)),
      time("time", 9240, 8160, 750, 750, pictureLook("time.png", std::nullopt)),
      kigouka("kigouka", 9960, 8400, 1020, 600, pictureLook("kigouka.png", kMenuText)),
      shori("shori", 10, false),
      Timer1("Timer1", 1000, false),
      Timer2("Timer2", 10, true),
      slots{&teki, &teki2, &teki3, &teki4, &teki5, &teki6, &teki7, &teki8, &teki9},
      module1(runtime_.mci, runtime_.messageBox) {
    form_.icon = "velmo.png";

    // Design-time visibility and enabled state.
    teki.setVisible(false);
    jiki.setVisible(false);
    jiki.setEnabled(false);
    for (form::Element* hidden :
         std::initializer_list<form::Element*>{&nokori, &gameover, &ouen, &kekka, &kekkaT, &kekka2,
                                               &kekkaP, &hozon, &exstart, &bomb, &time, &kigouka}) {
        hidden->setVisible(false);
    }

    for (form::Element* element : std::initializer_list<form::Element*>{
             &teki,      &teki2,     &teki3,   &teki4,  &teki5,   &teki6,    &teki7,
             &teki8,     &teki9,     &jiki,    &nokori, &nokori2, &gameover, &ouen,
             &kekka,     &kekkaT,    &kekka2,  &kekkaP, &hozon,   &title,    &norstart,
             &marestart, &hellstart, &exstart, &bomb,   &time,    &kigouka}) {
        form_.add(*element);
    }
    menuBar.addTo(form_);

    scheduler_.add(shori);
    scheduler_.add(Timer1);
    scheduler_.add(Timer2);

    wireEvents();
}

Form1::~Form1() {
    scheduler_.remove(shori);
    scheduler_.remove(Timer1);
    scheduler_.remove(Timer2);
}

void Form1::wireEvents() {
    form_.onLoad = [this] { onLoad(); };
    form_.onUnload = [this] { onUnload(); };
    form_.onKeyDown = [this](std::int16_t keyCode, std::int16_t shift) {
        onKeyDown(keyCode, shift);
    };

    shori.onTimer = [this] { onShoriTimer(); };
    Timer1.onTimer = [this] { onTimer1(); };
    Timer2.onTimer = [this] { onTimer2(); };

    jiki.onChange = [this] { onJikiChange(); };
    hozon.onClick = [this] { onHozonClick(); };

    menuBar.practice.onClick = [this] { startLevel(kPractice); };
    menuBar.normal.onClick = [this] { startLevel(kNormal); };
    menuBar.night.onClick = [this] { startLevel(kNightMare); };
    menuBar.hell.onClick = [this] { startLevel(kHell); };
    norstart.onClick = [this] { startLevel(kNormal); };
    marestart.onClick = [this] { startLevel(kNightMare); };
    hellstart.onClick = [this] { startLevel(kHell); };
    exstart.onClick = [this] { startLevel(kExtreme); };

    menuBar.user.onClick = [this] { onUserClick(); };
    menuBar.endg.onClick = [this] { menus::endGame(runtime_.process); };
    menuBar.readhelp.onClick = [this] { menus::readHelp(runtime_.shell, runtime_.paths); };
    menuBar.jouhou.onClick = [this] { menus::showAbout(runtime_.windows, version); };
}

void Form1::onLoad() {
    restorePosition();
    state.seiki = kTrue;
    tekikazu();
    kigous();
    module1.kyoku.clear();
    module1.kyoku = music::findMusicFile(runtime_.files, runtime_.paths);
    state.ongaku = module1.kyoku.empty() ? kFalse : kTrue;
    norstart.setLeft(kParkLeft);
    marestart.setLeft(kParkLeft);
    hellstart.setLeft(kParkLeft);
}

void Form1::restorePosition() {
    // A stored text that does not read as a number counts as 0.
    auto read = [this](const Text& key) {
        const Text stored =
            runtime_.settings.getSetting(settings::kApp, settings::kPositionSection, key, u"0");
        return static_cast<float>(numbers::parseNumber(stored).value_or(0.0));
    };
    float left = read(settings::kLeftKey);
    float top = read(settings::kTopKey);

    // A window that would lie wholly outside every screen (a monitor removed
    // since the last run) opens at the origin; one partly off screen stays
    // where it was. With no screen information the position is kept.
    const std::vector<ScreenRect> screens = runtime_.desktop.screens();
    const ScreenRect frame{left, top, kClientWidth, kClientHeight + kFrameAndMenuHeight};
    if (!screens.empty() && std::none_of(screens.begin(), screens.end(), [&](const ScreenRect& s) {
            return s.intersects(frame);
        })) {
        left = 0;
        top = 0;
    }
    form_.setLeft(left);
    form_.setTop(top);
}

void Form1::tekikazu() {
    state.tangohyou = words::builtinWords();
    // `tangokazu` runs as the copy index and ends one past the last word.
    for (state.tangokazu = 1; state.tangokazu <= words::kBuiltinWordCount; ++state.tangokazu) {
        const auto index = static_cast<std::size_t>(state.tangokazu);
        state.tango[index] = Text(state.tangohyou[index - 1]);
    }
}

void Form1::kigous() {
    const auto table = words::symbols();
    for (std::size_t k = 1; k <= static_cast<std::size_t>(words::kSymbolCount); ++k) {
        state.kigou[k] = Text(table[k - 1]);
    }
}

void Form1::onUnload() {
    runtime_.settings.saveSetting(settings::kApp, settings::kPositionSection, settings::kLeftKey,
                                  numbers::singleText(form_.left()));
    runtime_.settings.saveSetting(settings::kApp, settings::kPositionSection, settings::kTopKey,
                                  numbers::singleText(form_.top()));
    module1.ensou(u"stop");
    module1.ensou(u"close");
}

void Form1::onUserClick() {
    const words::UserWordLoad load =
        words::loadUserWordFile(runtime_.files, state.tango, state.tangokazu, state.kazoe);
    if (load.outcome == words::UserWordLoad::Outcome::Loaded) {
        state.seiki = kFalse;
    }
    const Text message = words::userWordMessage(load);
    if (!message.empty()) {
        runtime_.messageBox.showError(message);
    }
}

}  // namespace velmo::play
