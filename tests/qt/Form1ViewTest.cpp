#include <gtest/gtest.h>

#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include "form/Scheduler.h"
#include "play/Form1.h"
#include "qt/FontMapping.h"
#include "qt/PaintedLabel.h"
#include "qt/QtFormView.h"
#include "qt/QtText.h"
#include "support/TestRuntime.h"

namespace velmo::test {
namespace {

// The game's real main window with recording services, on the virtual time
// line, shown by the Qt view.
struct GameView : ::testing::Test {
    void SetUp() override {
        form.window().load();
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }
    QWidget* widget(const form::Element& element) { return view.widgetFor(element); }
    qt::PaintedLabel* label(const form::Element& element) { return view.labelFor(element); }
    // Shown on the screen: a drawn label, or a widget.
    bool shown(const form::Element& element) {
        if (qt::PaintedLabel* drawn = label(element)) {
            return drawn->shown();
        }
        return widget(element)->isVisibleTo(&view);
    }
    QLineEdit* jiki() { return qobject_cast<QLineEdit*>(widget(form.jiki)); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(view.windowHandle(), key, modifiers);
    }
    void commit(const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(jiki(), &event);
    }
    // Starts Normal from its menu item, then holds every slot still.
    void startNormal() {
        view.actionFor(form.menuBar.normal)->trigger();
        for (form::Label* slot : form.slots) {
            slot->setCaption(u"ダミー");
        }
    }

    TestRuntime services;
    Runtime runtime = services.runtime();
    form::Scheduler scheduler;
    play::Form1 form{runtime, scheduler};
    qt::QtFormView view{form.window(), QStringLiteral(VELMO_TEST_ASSETS)};
};

TEST_F(GameView, TheMainWindowIs732x620WithEveryElement) {
    EXPECT_EQ(view.clientArea()->size(), QSize(732, 620));
    EXPECT_EQ(view.minimumSize(), view.maximumSize());
    EXPECT_EQ(view.menuBar()->actions().size(), 2);
    for (const form::Element* element : form.window().elements()) {
        const bool isLabel = element->kind() == form::ElementKind::Label;
        ASSERT_NE(isLabel ? static_cast<void*>(label(*element)) : widget(*element), nullptr)
            << element->name();
        EXPECT_EQ(shown(*element), element->visible()) << element->name();
    }
    // The title labels were parked beyond the right edge by Load.
    EXPECT_EQ(label(form.norstart)->geometry().x(), 867);
    EXPECT_EQ(label(form.title)->text(), QStringLiteral("Ｖｅｌｍｏ"));
}

TEST_F(GameView, ACommittedWordClearsItsSlotAndAPreeditDoesNot) {
    startNormal();
    ASSERT_TRUE(form.jiki.visible() && form.jiki.enabled());
    EXPECT_EQ(QApplication::focusWidget(), jiki());
    form.teki2.setCaption(u"うさぎ");
    const std::int16_t left = form.state.nokorikazu;

    QInputMethodEvent preedit(QStringLiteral("うさぎ"), {});
    QApplication::sendEvent(jiki(), &preedit);
    EXPECT_EQ(form.teki2.caption(), u"うさぎ");
    EXPECT_EQ(form.state.nokorikazu, left);

    commit(QStringLiteral("うさぎ"));
    EXPECT_EQ(form.teki2.caption(), u"");
    EXPECT_EQ(label(form.teki2)->text(), QString());
    EXPECT_EQ(form.jiki.text(), u"");
    EXPECT_EQ(jiki()->text(), QString());
    EXPECT_EQ(form.state.nokorikazu, left - 1);
}

TEST_F(GameView, F1IsPreviewedAndWipesTheWordsWhileTheBoxHasTheFocus) {
    startNormal();
    ASSERT_EQ(QApplication::focusWidget(), jiki());
    press(Qt::Key_F1);
    for (const form::Label* slot : form.slots) {
        EXPECT_EQ(slot->caption(), u"");
    }
    EXPECT_FALSE(widget(form.bomb)->isVisible());
    EXPECT_EQ(view.clientArea()->palette().color(QPalette::Window), QColor(255, 255, 255));
}

TEST_F(GameView, TheModifierChordOnTheTitleRevealsExtreme) {
    press(Qt::Key_Alt);
    press(Qt::Key_Shift);
    EXPECT_FALSE(shown(form.exstart));
    press(Qt::Key_Control);
    EXPECT_TRUE(shown(form.exstart));
    EXPECT_EQ(services.beeper.beeps, 1);
}

TEST_F(GameView, CtrlXEndsTheGameFromTheInputBox) {
    startNormal();
    jiki()->setText(QStringLiteral("うさ"));
    jiki()->selectAll();
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(services.process.ends, 1);
    EXPECT_EQ(jiki()->text(), QStringLiteral("うさ"));
}

// After a game over (box shown, disabled) and after a clear (box hidden,
// disabled), an accessibility client's writes into the line edit reach
// nothing: the leftover words stay in their slots and the count at its value.
TEST_F(GameView, ADisabledInputBoxTakesNoTextFromAnAccessibilityClient) {
    for (const bool cleared : {false, true}) {
        startNormal();
        form.state.nokorikazu = cleared ? 1 : 5;
        form.teki2.setCaption(u"うさぎ");
        commit(QStringLiteral("うさぎ"));
        if (!cleared) {
            form.teki.setTop(8040);
        }
        scheduler.advanceBy(10);
        ASSERT_FALSE(form.jiki.enabled());
        ASSERT_EQ(form.gameover.caption(), cleared ? u"Normalレベルクリアー！" : u"ゲームオーバー");
        form.teki3.setCaption(u"ねこ");
        const std::int16_t left = form.state.nokorikazu;

        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(jiki());
        ASSERT_NE(box, nullptr);
        box->setText(QAccessible::Value, QStringLiteral("ねこ"));
        if (QAccessibleEditableTextInterface* editable = box->editableTextInterface()) {
            editable->insertText(0, QStringLiteral("ねこ"));
        }
        EXPECT_EQ(form.teki3.caption(), u"ねこ") << cleared;
        EXPECT_EQ(form.jiki.text(), u"") << cleared;
        EXPECT_EQ(jiki()->text(), QString()) << cleared;
        EXPECT_EQ(form.state.nokorikazu, left) << cleared;
    }
}

// Every level's clear caption, and the game-over caption, shows whole
// inside the 732-pixel client area, bold; at the design's Left and 48 pt
// wherever it fits there, else moved left to end at the right edge and, only
// if still too wide, at the largest size that fits.
TEST_F(GameView, EveryEndCaptionShowsWholeInsideTheWindowInBold) {
    struct Case {
        std::int16_t level;
        bool gameOver;
    };
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {2, true}};
    qt::PaintedLabel* caption = label(form.gameover);
    ASSERT_NE(caption, nullptr);
    const int designLeft = 152;  // 2280 twips
    for (const Case& c : cases) {
        form.startLevel(c.level);
        for (form::Label* slot : form.slots) {
            slot->setCaption(u"ダミー");
        }
        form.state.nokorikazu = c.gameOver ? 3 : 1;
        form.teki2.setCaption(u"うさぎ");
        commit(QStringLiteral("うさぎ"));
        if (c.gameOver) {
            form.teki.setTop(8040);
        }
        scheduler.advanceBy(10);
        ASSERT_TRUE(caption->shown());
        const QString text = caption->text();
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(text, qt::toQString(form.gameover.caption()));

        const QFont font = caption->font();
        const int needed = qt::captionWidth(font, text);
        EXPECT_GE(caption->geometry().x(), 0);
        EXPECT_LE(caption->geometry().x() + caption->geometry().width(), 732);
        EXPECT_GE(caption->geometry().width(), needed);
        EXPECT_TRUE(QFontInfo(font).bold());
        EXPECT_LE(font.pointSizeF(), 48.0);
        EXPECT_EQ(font.italic(), true);
        const QFont design = qt::designFont(form.gameover.look());
        const int designWidth = qt::captionWidth(design, text);
        if (designLeft + designWidth <= 732) {
            EXPECT_EQ(caption->geometry().x(), designLeft);
            EXPECT_EQ(font.pointSizeF(), 48.0);
        } else if (designWidth <= 732) {
            EXPECT_EQ(caption->geometry().x() + caption->geometry().width(), 732);
            EXPECT_EQ(font.pointSizeF(), 48.0);
        } else {
            // The largest quarter point that fits: a quarter more would not.
            QFont larger = font;
            larger.setPointSizeF(font.pointSizeF() + 0.25);
            EXPECT_GT(qt::captionWidth(larger, text), 732);
            EXPECT_EQ(caption->geometry().x() + caption->geometry().width(), 732);
        }
    }
    // The game-over caption fits at its design place and size.
    EXPECT_EQ(caption->geometry().x(), designLeft);
    EXPECT_EQ(caption->font().pointSizeF(), 48.0);
}

// Mean length of the horizontal runs of lit pixels: the stroke width.
double strokeWidth(const QImage& image) {
    long lit = 0;
    long runs = 0;
    for (int y = 0; y < image.height(); ++y) {
        bool before = false;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const bool on = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 128;
            lit += on ? 1 : 0;
            runs += on && !before ? 1 : 0;
            before = on;
        }
    }
    return runs == 0 ? 0.0 : static_cast<double>(lit) / static_cast<double>(runs);
}

// The labels that the design marks bold at 48 pt draw with bold strokes,
// also under a desktop whose application font carries a style name (KDE
// Plasma's and qt6ct's do: "Regular"), compared with the same caption in
// the same font at regular weight.
TEST_F(GameView, BoldTitleAndEndCaptionsDrawBoldStrokes) {
    const QFont before = QApplication::font();
    QFont desktop = before;
    desktop.setStyleName(QStringLiteral("Regular"));
    QApplication::setFont(desktop);
    form.gameover.setVisible(true);
    form.kekkaT.setCaption(u"123");
    form.kekkaT.setVisible(true);
    for (form::Label* label : {&form.norstart, &form.marestart, &form.hellstart}) {
        label->setLeft(3960);
    }
    QApplication::processEvents();

    for (form::Label* label :
         {&form.norstart, &form.marestart, &form.hellstart, &form.gameover, &form.kekkaT}) {
        SCOPED_TRACE(label->name());
        qt::PaintedLabel* shown = this->label(*label);
        ASSERT_NE(shown, nullptr);
        QLabel regular(view.clientArea());
        regular.setText(shown->text());
        QPalette palette = regular.palette();
        palette.setColor(QPalette::WindowText, shown->colour());
        regular.setPalette(palette);
        QFont thin = shown->font();
        thin.setWeight(QFont::Normal);
        regular.setFont(thin);
        regular.adjustSize();
        regular.move(0, 620 - regular.height());
        regular.show();
        const QImage client = view.clientArea()->grab().toImage();
        const double bold = strokeWidth(client.copy(shown->geometry()));
        const double plain = strokeWidth(client.copy(regular.geometry()));
        EXPECT_GT(bold, plain * 1.3) << "bold " << bold << " px, regular " << plain << " px";
    }
    QApplication::setFont(before);
}

TEST_F(GameView, ClosingTheWindowSavesItsFramePosition) {
    view.move(120, 45);
    view.close();
    EXPECT_EQ(services.settings.stored(settings::kPositionSection, settings::kLeftKey), u"1800");
    EXPECT_EQ(services.settings.stored(settings::kPositionSection, settings::kTopKey), u"675");
}

}  // namespace
}  // namespace velmo::test
