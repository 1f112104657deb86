#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include "form/Scheduler.h"
#include "play/Form1.h"
#include "qt/QtFormView.h"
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
        ASSERT_NE(widget(*element), nullptr) << element->name();
        EXPECT_EQ(widget(*element)->isVisibleTo(&view), element->visible()) << element->name();
    }
    // The title labels were parked beyond the right edge by Load.
    EXPECT_EQ(widget(form.norstart)->x(), 867);
    EXPECT_EQ(qobject_cast<QLabel*>(widget(form.title))->text(), QStringLiteral("Ｖｅｌｍｏ"));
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
    EXPECT_EQ(qobject_cast<QLabel*>(widget(form.teki2))->text(), QString());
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
    EXPECT_FALSE(widget(form.exstart)->isVisible());
    press(Qt::Key_Control);
    EXPECT_TRUE(widget(form.exstart)->isVisible());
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

TEST_F(GameView, ClosingTheWindowSavesItsFramePosition) {
    view.move(120, 45);
    view.close();
    EXPECT_EQ(services.settings.stored(settings::kPositionSection, settings::kLeftKey), u"1800");
    EXPECT_EQ(services.settings.stored(settings::kPositionSection, settings::kTopKey), u"675");
}

}  // namespace
}  // namespace velmo::test
