#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPushButton>
#include <QRawFont>
#include <QSignalSpy>

#include "ViewFixture.h"
#include "qt/FontMapping.h"
#include "qt/LabelSurface.h"
#include "qt/PaintedLabel.h"
#include "qt/QtWindowHost.h"

namespace velmo::test {
namespace {

using qt::QtFormView;

// The size a QLabel of the label's font gives its caption.
QSize qlabelSize(const qt::PaintedLabel& label) {
    QLabel reference(label.text());
    reference.setFont(label.font());
    reference.setTextFormat(Qt::PlainText);
    return reference.sizeHint();
}

struct FormView : ::testing::Test {
    SmallWindow model;
    ShownView shown{model.window};
    QtFormView& view = shown.view;

    qt::PaintedLabel& word() { return *view.labelFor(*model.word); }
    // Where an element stands in the client area: a drawn label or a widget.
    QRect geometryOf(const form::Element& element) {
        if (qt::PaintedLabel* label = view.labelFor(element)) {
            return label->geometry();
        }
        return view.widgetFor(element)->geometry();
    }
    void click(const form::Element& element, Qt::MouseButton button = Qt::LeftButton) {
        if (view.labelFor(element) != nullptr) {
            QTest::mouseClick(view.clientArea(), button, {}, geometryOf(element).center());
        } else {
            QTest::mouseClick(view.widgetFor(element), button);
        }
    }
};

TEST_F(FormView, ClientAreaIsAFixed732x620UnderTheMenuBar) {
    EXPECT_EQ(view.clientArea()->size(), QSize(732, 620));
    EXPECT_EQ(view.clientArea()->mapTo(&view, QPoint(0, 0)), QPoint(0, view.menuBar()->height()));
    EXPECT_EQ(view.size(), QSize(732, 620 + view.menuBar()->height()));
    EXPECT_EQ(view.minimumSize(), view.maximumSize());
    EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(view.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Velmo"));
}

TEST_F(FormView, ElementsStandAtTheirTwipsInPixels) {
    struct Case {
        const form::Element* element;
        QRect pixels;
    };
    const Case cases[] = {
        {model.box.get(), QRect(0, 536, 737, 89)},  // wider and taller than the client
        {model.button.get(), QRect(248, 544, 265, 65)},
        {model.picture.get(), QRect(576, 560, 37, 49)},  // sized to its 37 x 49 image
        {model.fixed.get(), QRect(592, 0, 49, 25)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(geometryOf(*c.element), c.pixels) << c.element->name();
    }
    EXPECT_EQ(view.widgetFor(*model.fixed), nullptr);  // drawn by the client area
}

TEST_F(FormView, PositionWritesMoveTheLabelAndKeepTheModelsTwips) {
    model.word->setLeft(1000);  // 66.7 px
    model.word->setTop(-2200);  // above the client area
    EXPECT_EQ(word().geometry().topLeft(), QPoint(67, -147));
    EXPECT_EQ(model.word->left(), 1000.0F);
    for (int step = 0; step < 3; ++step) {
        model.word->setTop(model.word->top() + 5);
    }
    EXPECT_EQ(model.word->top(), -2185.0F);
    EXPECT_EQ(word().geometry().y(), -146);
}

// Labels take the size that a QLabel of their font gives their caption:
// a self-sizing one keeps its Left, a fixed one grows to fit.
TEST_F(FormView, CaptionWritesSizeLabelsAsAQLabelWould) {
    model.word->setCaption(u"うさぎ");
    EXPECT_EQ(word().text(), QStringLiteral("うさぎ"));
    EXPECT_EQ(word().geometry().size(), qlabelSize(word()));
    const QSize three = word().geometry().size();
    model.word->setCaption(u"うさぎとかめ");
    EXPECT_EQ(word().geometry().x(), 16);
    EXPECT_GT(word().geometry().width(), three.width() * 3 / 2);
    EXPECT_EQ(word().geometry().size(), qlabelSize(word()));

    qt::PaintedLabel& fixed = *view.labelFor(*model.fixed);
    EXPECT_EQ(fixed.geometry(), QRect(592, 0, 49, 25));  // the design size holds its caption
    model.fixed->setCaption(u"残り ：とても長い");
    EXPECT_EQ(fixed.geometry().topLeft(), QPoint(592, 0));
    EXPECT_EQ(fixed.geometry().size(), qlabelSize(fixed).expandedTo(QSize(49, 25)));
}

// Each caption takes its font anew: the label's face alone for a caption it
// has every glyph of, with the fallback faces behind it again for one with a
// character it lacks (a private-use one, in no face), so that the label
// sizes and draws that caption as a QLabel would.
TEST_F(FormView, ALabelKeepsTheFallbackFacesForACaptionItsFaceLacksAGlyphOf) {
    const auto alone = [this] {
        return (word().font().styleStrategy() & QFont::NoFontMerging) != 0;
    };
    struct Case {
        const char16_t* caption;
        bool alone;
    };
    const Case cases[] = {
        {u"うさぎ", true},
        {u"うさぎ\uE000", false},
        {u"かめ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.caption).toStdString());
        model.word->setCaption(c.caption);
        EXPECT_EQ(alone(), c.alone);
        QLabel reference(word().text());
        reference.setFont(qt::designFont(model.word->look()));
        reference.setTextFormat(Qt::PlainText);
        EXPECT_EQ(word().geometry().size(), reference.sizeHint());
    }
}

// A label of fixed size stands at its design rectangle rounded to whole
// pixels, and never smaller: where the font draws its caption larger, it
// grows to the caption (rightwards when left aligned, to both sides when
// centred) so the text is not cut off, and its height is at least the text's.
TEST(FixedLabel, KeepsItsRoundedDesignSizeAndGrowsOnlyToFitItsCaption) {
    form::Window window("main", u"Velmo", 10980, 9300,
                        form::Colour::system(form::SystemColour::WindowText));
    // 3010 x 250 twips: 200.67 x 16.67 px.
    form::Label left(window, "left", 1010, 500, 3010, 250, colouredLook(form::kWhite, 24));
    form::Look centredLook = colouredLook(form::kWhite, 24);
    centredLook.alignment = form::Alignment::Centre;
    form::Label centred(window, "centred", 4990, 2000, 1000, 250, centredLook);
    ShownView shown(window);
    const qt::PaintedLabel& leftLabel = *shown.view.labelFor(left);
    const qt::PaintedLabel& centredLabel = *shown.view.labelFor(centred);

    left.setCaption(u"あ");
    ASSERT_LT(qlabelSize(leftLabel).width(), 201);
    ASSERT_GT(qlabelSize(leftLabel).height(), 17);  // 24 pt is taller than 17 px
    EXPECT_EQ(leftLabel.geometry(), QRect(67, 33, 201, qlabelSize(leftLabel).height()));

    left.setCaption(u"うさぎとかめのかけっこ");
    const QSize wide = qlabelSize(leftLabel);
    ASSERT_GT(wide.width(), 201);
    EXPECT_EQ(leftLabel.geometry(), QRect(67, 33, wide.width(), wide.height()));

    // 67 px designed; the excess is split, the odd pixel to the right.
    centred.setCaption(u"うさぎとかめ");
    const QSize text = qlabelSize(centredLabel);
    ASSERT_GT(text.width(), 67);
    EXPECT_EQ(centredLabel.geometry(),
              QRect(333 - (text.width() - 67) / 2, 133, text.width(), text.height()));
}

// A caption worked out ahead on a thread of its own, as the surface has the
// first frame's captions worked out, is the one this thread would have
// worked out: the same font, the same rectangle, the same pixels. A caption
// or a place written before the label is drawn is not lost. The looks are
// the game's at sizes that no other check draws, so that this thread loads
// each font afresh, as before the first frame (a font that this thread has
// drawn with before can shade the edges of large outlines a few levels of
// grey differently).
TEST(PreparedLabel, IsTheLabelThatTheGuiThreadWouldHaveMade) {
    form::Window window("main", u"Velmo", 10980, 9300, form::kBlack);
    form::Look title = colouredLook(form::Colour::rgb(255, 0, 255), 94.5F, true);
    title.fontFamily = u"HG創英角ﾎﾟｯﾌﾟ体";
    title.italic = true;
    form::Look inside = colouredLook(form::kWhite, 35.25F);
    inside.keepInside = true;
    form::Look centred = colouredLook(form::Colour::rgb(0, 255, 0), 23.25F, true);
    centred.alignment = form::Alignment::Centre;
    centred.backColour = form::Colour::rgb(0, 0, 128);
    form::Look fixed = colouredLook(form::kWhite, 13.5F);
    fixed.fontFamily = u"ＭＳ ゴシック";
    struct Case {
        const char* name;
        form::Look look;
        const char16_t* caption;
    };
    const Case cases[] = {
        {"title", title, u"Ｖｅｌｍｏ"},
        {"inside", inside, u"とても長い単語がこの窓の幅に収まらないほど続いています"},
        {"centred", centred, u"NightMare"},
        {"fixed", fixed, u"残り ：１２３"},
    };
    // Each case at one device pixel a pixel and at two, as on a high-density screen.
    const qreal ratios[] = {1.0, 2.0};
    std::vector<std::unique_ptr<form::Label>> ahead;
    std::vector<std::unique_ptr<form::Label>> here;
    for (const qreal ratio : ratios) {
        for (const Case& c : cases) {
            const std::string name = c.name + std::to_string(static_cast<int>(ratio));
            ahead.push_back(std::make_unique<form::Label>(window, name + "Ahead", 480, 1200, 3000,
                                                          900, c.look, c.caption));
            here.push_back(std::make_unique<form::Label>(window, name + "Here", 480, 1200, 3000,
                                                         900, c.look, c.caption));
        }
    }
    form::Label moved(window, "moved", 480, 1200, 3000, 900, title, u"Ｖｅｌｍｏ");
    form::Label recaptioned(window, "recaptioned", 480, 1200, 3000, 900, title, u"Ｖｅｌｍｏ");
    form::Label reference(window, "reference", 480, 1200, 3000, 900, title, u"タイトル");
    QtFormView view(window, QStringLiteral(VELMO_TEST_ASSETS));
    const QColor ground = view.clientArea()->palette().color(QPalette::Window);
    const auto pixels = [&](qt::PaintedLabel& label, qreal ratio = 1.0) {
        return label.imageOn(ground, ratio).toImage().convertToFormat(QImage::Format_RGB32);
    };

    for (std::size_t i = 0; i < ahead.size(); ++i) {
        const qreal ratio = ratios[i / std::size(cases)];
        SCOPED_TRACE(ahead[i]->name());
        qt::PaintedLabel& prepared = *view.labelFor(*ahead[i]);
        qt::PaintedLabel& made = *view.labelFor(*here[i]);
        prepared.prepare(ground, ratio);
        EXPECT_EQ(prepared.font(), made.font());
        EXPECT_EQ(prepared.geometry(), made.geometry());
        EXPECT_EQ(pixels(prepared, ratio), pixels(made, ratio));
    }

    qt::PaintedLabel& movedLabel = *view.labelFor(moved);
    movedLabel.prepare(ground, 1.0);
    moved.setLeft(1200);
    moved.setTop(2400);
    EXPECT_EQ(movedLabel.geometry().topLeft(), QPoint(80, 160));
    EXPECT_EQ(pixels(movedLabel), pixels(*view.labelFor(*here[0])));

    qt::PaintedLabel& recaptionedLabel = *view.labelFor(recaptioned);
    recaptionedLabel.prepare(ground, 1.0);
    recaptioned.setCaption(u"タイトル");
    qt::PaintedLabel& referenceLabel = *view.labelFor(reference);
    EXPECT_EQ(recaptionedLabel.geometry(), referenceLabel.geometry());
    EXPECT_EQ(pixels(recaptionedLabel), pixels(referenceLabel));
}

TEST_F(FormView, VisibilityEnabledAndColoursFollowTheModel) {
    QWidget* box = view.widgetFor(*model.box);
    model.box->setVisible(false);
    EXPECT_FALSE(box->isVisible());
    model.box->setVisible(true);
    EXPECT_TRUE(box->isVisible());
    model.box->setEnabled(false);
    EXPECT_FALSE(box->isEnabled());

    EXPECT_EQ(view.clientArea()->palette().color(QPalette::Window), QColor(0, 0, 0));
    model.window.setBackColour(form::kWhite);
    EXPECT_EQ(view.clientArea()->palette().color(QPalette::Window), QColor(255, 255, 255));
    // A dark desktop theme has light text colours; the play area stays black.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    QApplication::setPalette(dark);
    model.window.setBackColour(form::Colour::system(form::SystemColour::WindowText));
    EXPECT_EQ(view.clientArea()->palette().color(QPalette::Window), QColor(0, 0, 0));
    QApplication::setPalette(before);
    model.window.setCaption(u"Velmo 2");
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Velmo 2"));

    EXPECT_EQ(view.labelFor(*model.fixed)->colour(), QColor(0, 192, 0));
    EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Text), QColor(255, 255, 255));
    EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::Base), QColor(0, 0, 0));
    EXPECT_TRUE(view.widgetFor(*model.picture)->autoFillBackground());
    EXPECT_EQ(view.widgetFor(*model.picture)->palette().color(QPalette::Window), QColor(0, 0, 0));
}

TEST_F(FormView, AWordFallingToTheInputBoxSlidesBehindIt) {
    model.word->setCaption(u"うさぎ");
    model.word->setTop(8100);
    const QPoint inside = word().geometry().center();
    ASSERT_TRUE(view.widgetFor(*model.box)->geometry().contains(inside));
    EXPECT_EQ(view.clientArea()->childAt(inside), view.widgetFor(*model.box));
}

TEST_F(FormView, ClicksReachTheModels) {
    model.word->setCaption(u"Normal");
    click(*model.word);
    click(*model.word, Qt::RightButton);
    click(*model.button);
    model.button->setEnabled(false);
    click(*model.button);
    model.word->setVisible(false);
    click(*model.word);
    EXPECT_EQ(model.log, (std::vector<std::string>{"click:word", "click:button"}));
}

// Lit pixels of a colour in the client area as it is drawn now.
int pixelsOf(QtFormView& view, const QRect& area, QColor colour) {
    const QImage image = view.clientArea()->grab().toImage();
    int count = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right());
             ++x) {
            count += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

TEST_F(FormView, LabelsAreDrawnInTheirColourWhereTheyStandAndNowhereElse) {
    const QColor green(0, 192, 0);
    const QRect whole(0, 0, 732, 530);  // above the input box and the button
    const QRect fixed = view.labelFor(*model.fixed)->geometry();
    EXPECT_GT(pixelsOf(view, fixed, green), 10);
    EXPECT_EQ(pixelsOf(view, whole, green), pixelsOf(view, fixed, green));

    model.word->setCaption(u"うさぎ");
    model.word->setTop(3000);
    const QRect at = word().geometry();
    const int lit = pixelsOf(view, at, Qt::white);
    EXPECT_GT(lit, 50);
    model.word->setTop(4500);  // 100 px down: the old place is black again
    EXPECT_EQ(pixelsOf(view, at.translated(0, 100), Qt::white), lit);
    EXPECT_EQ(pixelsOf(view, whole, Qt::white), lit);
    model.word->setVisible(false);
    EXPECT_EQ(pixelsOf(view, whole, Qt::white), 0);
}

// Records the regions the client area paints.
struct PaintSpy : QObject {
    std::vector<QRegion> regions;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }
};

TEST_F(FormView, OnlyWholePixelMovesAndCaptionChangesRepaintAndOnlyWhereTheLabelWas) {
    model.word->setCaption(u"うさぎ");
    model.word->setTop(3000);  // 200 px
    QApplication::processEvents();
    PaintSpy spy;
    view.clientArea()->installEventFilter(&spy);
    for (int step = 0; step < 7; ++step) {
        model.word->setTop(model.word->top() + 1);  // 3007 twips rounds to 200 px still
    }
    model.word->setCaption(u"うさぎ");
    QApplication::processEvents();
    EXPECT_TRUE(spy.regions.empty());

    const QRect before = word().geometry();
    model.word->setTop(3015);  // one pixel down
    QApplication::processEvents();
    ASSERT_EQ(spy.regions.size(), 1u);
    EXPECT_EQ(spy.regions[0], QRegion(before) | QRegion(word().geometry()));

    spy.regions.clear();
    model.word->setCaption(u"かめ");
    QApplication::processEvents();
    ASSERT_EQ(spy.regions.size(), 1u);
    EXPECT_EQ(spy.regions[0].boundingRect(), before.translated(0, 1));  // the wider old caption
    view.clientArea()->removeEventFilter(&spy);
}

TEST_F(FormView, ALabelParkedBeyondTheRightEdgeIsNeitherDrawnNorHitUntilItComesBack) {
    const QRect whole(0, 0, 732, 530);
    model.word->setCaption(u"Normal");
    model.word->setTop(3000);
    const QPoint where = word().geometry().center();
    ASSERT_GT(pixelsOf(view, whole, Qt::white), 50);

    model.word->setLeft(13000);  // 866 px: out of sight whatever its caption
    QApplication::processEvents();
    EXPECT_EQ(pixelsOf(view, whole, Qt::white), 0);
    QTest::mouseClick(view.clientArea(), Qt::LeftButton, {}, where);
    EXPECT_TRUE(model.log.empty());

    // Moves out of sight repaint nothing; coming back draws it where it stands.
    PaintSpy spy;
    view.clientArea()->installEventFilter(&spy);
    model.word->setLeft(14000);
    QApplication::processEvents();
    EXPECT_TRUE(spy.regions.empty());
    model.word->setLeft(240);
    QApplication::processEvents();
    view.clientArea()->removeEventFilter(&spy);
    ASSERT_EQ(spy.regions.size(), 1u);
    EXPECT_TRUE(spy.regions[0].contains(word().geometry()));
    EXPECT_GT(pixelsOf(view, word().geometry(), Qt::white), 50);
    QTest::mouseClick(view.clientArea(), Qt::LeftButton, {}, word().geometry().center());
    EXPECT_EQ(model.log, std::vector<std::string>{"click:word"});
}

TEST_F(FormView, TypingChangesTheModelOnceAndGameWritesComeBackWithoutALoop) {
    auto* edit = shown.widget<QLineEdit>(*model.box);
    // The game empties the box when it holds a word, from inside Change.
    model.box->onChange = [this] {
        model.log.push_back("change:" + toUtf8(model.box->text()));
        if (model.box->text() == u"ab") {
            model.box->setText(u"");
        }
    };
    model.box->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(model.log, (std::vector<std::string>{"change:a", "change:ab", "change:"}));
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(model.box->text(), u"");

    model.log.clear();
    model.box->setText(u"かめ");
    EXPECT_EQ(edit->text(), QStringLiteral("かめ"));
    EXPECT_EQ(model.log, (std::vector<std::string>{"change:かめ"}));
}

TEST_F(FormView, FocusRequestsReachTheWidget) {
    model.box->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), view.widgetFor(*model.box));
}

TEST_F(FormView, MenusFollowTheTreeAndForwardTheirChoices) {
    const QList<QAction*> top = view.menuBar()->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), QStringLiteral("メニュー"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("ヘルプ"));
    const QList<QAction*> items = top[0]->menu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("新規ゲーム"));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    const QList<QAction*> levels = items[0]->menu()->actions();
    ASSERT_EQ(levels.size(), 4);
    EXPECT_EQ(levels[3]->text(), QStringLiteral("Hell"));
    EXPECT_EQ(levels[3]->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));

    view.actionFor(model.normal)->trigger();
    model.user.setEnabled(false);
    EXPECT_FALSE(view.actionFor(model.user)->isEnabled());
    view.actionFor(model.user)->trigger();
    model.user.setEnabled(true);
    EXPECT_TRUE(view.actionFor(model.user)->isEnabled());
    view.actionFor(model.about)->trigger();
    EXPECT_EQ(model.log, (std::vector<std::string>{"menu:normal", "menu:about"}));
}

// The menu bar draws its Japanese captions in a face of its own font, at the
// desktop's menu size: no fallback face is looked up and loaded for them.
TEST_F(FormView, TheMenuBarsOwnFaceHasItsCaptionsGlyphsAtTheDesktopsSize) {
    QMenuBar* bar = view.menuBar();
    const QFont desktop = QApplication::font(bar);
    EXPECT_EQ(bar->font().pointSizeF(), desktop.pointSizeF());
    EXPECT_EQ(bar->font().weight(), desktop.weight());
    EXPECT_EQ(bar->font().italic(), desktop.italic());
    // Drawn from that face alone: no list of fallback faces is made for it.
    EXPECT_NE(bar->font().styleStrategy() & QFont::NoFontMerging, 0);
    const QRawFont face = QRawFont::fromFont(bar->font());
    ASSERT_TRUE(face.isValid());
    for (const QAction* action : bar->actions()) {
        for (const QChar glyph : action->text()) {
            EXPECT_TRUE(face.supportsCharacter(glyph))
                << action->text().toStdString() << " in " << face.familyName().toStdString();
        }
    }
}

TEST_F(FormView, LabelsAreAccessibleChildrenOfTheClientAreaWithCaptionsAndPlaces) {
    model.word->setCaption(u"うさぎ");
    model.box->setText(u"か");
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(view.clientArea());
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(&word());
    ASSERT_NE(client, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent(), client);
    const int index = client->indexOfChild(label);
    ASSERT_GE(index, 0);
    EXPECT_EQ(client->child(index), label);
    EXPECT_EQ(client->childCount(), 5);  // box, button, picture and the two labels
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    EXPECT_EQ(label->text(QAccessible::Name), QStringLiteral("うさぎ"));
    EXPECT_EQ(label->text(QAccessible::Description), QStringLiteral("word"));
    const QRect place(view.clientArea()->mapToGlobal(word().geometry().topLeft()),
                      word().geometry().size());
    EXPECT_EQ(label->rect(), place);
    EXPECT_EQ(client->childAt(place.center().x(), place.center().y()), label);
    EXPECT_FALSE(label->state().invisible);
    model.word->setVisible(false);
    EXPECT_TRUE(label->state().invisible);
    EXPECT_EQ(client->childAt(place.center().x(), place.center().y()), nullptr);

    EXPECT_EQ(view.widgetFor(*model.box)->accessibleName(), QStringLiteral("か"));
    EXPECT_EQ(view.widgetFor(*model.button)->accessibleName(), QStringLiteral("保存する"));
}

TEST_F(FormView, AccessibilityHearsOfCaptionsAtOnceAndOfMovesAtMostEveryTenthOfASecond) {
    std::vector<std::pair<QAccessible::Event, QObject*>> heard;
    auto* surface = static_cast<qt::LabelSurface*>(view.clientArea());
    surface->setAccessibleEvents(
        [&heard](QAccessibleEvent& event) { heard.emplace_back(event.type(), event.object()); });
    const auto count = [&heard](QAccessible::Event type) {
        return std::count_if(heard.begin(), heard.end(),
                             [type](const auto& e) { return e.first == type; });
    };
    model.word->setCaption(u"うさぎ");
    EXPECT_EQ(count(QAccessible::NameChanged), 1);
    for (int tick = 0; tick < 5; ++tick) {  // five ticks of 10 ms, a pixel each
        model.word->setTop(model.word->top() + 15);
        QTest::qWait(10);
    }
    EXPECT_EQ(count(QAccessible::LocationChanged), 0);
    QTest::qWait(2 * qt::LabelSurface::kAccessibleMoveMs);
    EXPECT_EQ(count(QAccessible::LocationChanged), 1);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().second, &word());
    model.word->setVisible(false);
    EXPECT_EQ(count(QAccessible::ObjectHide), 1);
    surface->setAccessibleEvents({});
}

TEST_F(FormView, WindowPositionIsTheFramesInScreenTwipsBothWays) {
    model.window.setLeft(1500);
    model.window.setTop(3000);
    EXPECT_EQ(view.pos(), QPoint(100, 200));
    view.move(300, 40);
    EXPECT_EQ(model.window.left(), 4500.0F);
    EXPECT_EQ(model.window.top(), 600.0F);
    model.window.setLeft(1000);  // between pixels: the model keeps its value
    EXPECT_EQ(view.x(), 67);
    EXPECT_EQ(model.window.left(), 1000.0F);
}

TEST_F(FormView, ADetachedViewNeitherFollowsNorDrivesItsModels) {
    model.word->setCaption(u"Normal");
    view.detach();
    model.word->setCaption(u"HeLL");
    EXPECT_EQ(word().text(), QStringLiteral("Normal"));
    click(*model.word);
    click(*model.button);
    qobject_cast<QLineEdit*>(view.widgetFor(*model.box))->setText(QStringLiteral("か"));
    view.actionFor(model.normal)->trigger();
    EXPECT_TRUE(model.log.empty());
    EXPECT_EQ(model.box->text(), u"");
}

TEST_F(FormView, ClosingUnloadsTheModelThenTellsTheOwner) {
    model.window.load();
    QSignalSpy closed(&view, &QtFormView::closed);
    view.close();
    EXPECT_EQ(model.log, (std::vector<std::string>{"unload"}));
    EXPECT_EQ(closed.count(), 1);
}

// A window like the about box: centred, no menu, its own labels.
struct AboutBox {
    AboutBox() {
        window.onLoad = [this] {
            ++loads;
            label.setCaption(u"1. 04");
        };
        window.onUnload = [this] { ++unloads; };
    }
    form::Window window{"version",
                        u"Velmo　バージョン情報",
                        4245,
                        1980,
                        form::Colour::system(form::SystemColour::ActiveBorder),
                        form::WindowStyle{false, false, false, true}};
    form::Label label{window,
                      "verLabel",
                      1680,
                      120,
                      500,
                      300,
                      colouredLook(form::Colour::rgb(0, 0, 255), 14.25F)};
    int loads = 0;
    int unloads = 0;
};

TEST(WindowHost, ShowsLoadsOnceRaisesAndUnloadsOnClose) {
    AboutBox about;
    qt::QtWindowHost host{QStringLiteral(VELMO_TEST_ASSETS)};
    host.showModeless(about.window);
    QPointer<QtFormView> first = host.viewOf(about.window);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_EQ(first->clientArea()->size(), QSize(283, 132));
    EXPECT_FALSE(first->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(first->labelFor(about.label)->text(), QStringLiteral("1. 04"));
    const QRect screen = first->screen()->availableGeometry();
    EXPECT_LE(std::abs(first->frameGeometry().center().x() - screen.center().x()), 4);

    host.showModeless(about.window);
    EXPECT_EQ(host.viewOf(about.window), first.data());
    EXPECT_EQ(about.loads, 1);

    first->close();
    EXPECT_EQ(about.unloads, 1);
    EXPECT_EQ(host.viewOf(about.window), nullptr);
    host.showModeless(about.window);  // again before the old view is gone
    EXPECT_EQ(about.loads, 2);
    QPointer<QtFormView> second = host.viewOf(about.window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first, nullptr);
    ASSERT_NE(second, nullptr);
    about.label.setCaption(u"still watched");
    EXPECT_EQ(second->labelFor(about.label)->text(), QStringLiteral("still watched"));
    host.destroyAll();
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(about.unloads, 1);
}

}  // namespace
}  // namespace velmo::test
