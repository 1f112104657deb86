// What a window's first frame does not wait for: the widgets of windowed
// elements that it does not show, and icons that it does not draw.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "ViewFixture.h"
#include "qt/DeferredIconEngine.h"
#include "qt/NoAltMenuStyle.h"
#include "qt/QtText.h"

namespace velmo::test {
namespace {

using qt::QtFormView;

// The client area's widgets, bottom to top.
std::vector<QString> stackedWidgets(const QtFormView& view) {
    std::vector<QString> names;
    // Qt keeps a parent's children in stacking order, so nothing is sorted here; children that are
    // not widgets are passed over.
    for (QObject* child : view.clientArea()->children()) {
        if (child->isWidgetType()) {
            names.push_back(child->objectName());
        }
    }
    return names;
}

// Object names in the stacking order that the tests expect, whether the widgets are made late or
// with the window.
const std::vector<QString> kDeclared = {"box", "button", "picture"};

// A window whose windowed elements are all hidden, as on the title screen.
struct TitleWindow : SmallWindow {
    // Hides the three before a view is built on the model; a test that wants one shown from the
    // start sets it visible before it makes the view.
    TitleWindow() {
        for (form::Element* element : windowed()) {
            element->setVisible(false);
        }
    }
    std::vector<form::Element*> windowed() { return {box.get(), button.get(), picture.get()}; }
};

TEST(FirstFrame, HiddenWindowedElementsAreMadeJustAfterItInDeclarationOrder) {
    TitleWindow model;
    QtFormView view(model.window, QStringLiteral(VELMO_TEST_ASSETS));
    // The spy has to exist before show(), or a frame painted early would go unseen and the wait
    // below would time out.
    QSignalSpy painted(&view, &QtFormView::firstFramePainted);
    view.show();
    EXPECT_TRUE(stackedWidgets(view).empty());
    ASSERT_TRUE(painted.wait());
    EXPECT_EQ(stackedWidgets(view), kDeclared);
    // Each widget follows its model from then on.
    model.box->setVisible(true);
    EXPECT_TRUE(view.findChild<QLineEdit*>()->isVisibleTo(&view));
}

TEST(FirstFrame, AWriteOrAQueryBeforeItMakesThemAtOnce) {
    struct Case {
        const char* what;
        std::function<void(TitleWindow&, QtFormView&)> act;
        bool focuses;  // a focus request, which the model does not keep, is passed on
    };
    const Case cases[] = {
        {"focus request",
         [](TitleWindow& model, QtFormView&) {
             // Qt gives the focus to visible widgets only, so the box is shown before it asks.
             model.box->setVisible(true);
             model.box->setFocus();
         },
         true},
        {"text write", [](TitleWindow& model, QtFormView&) { model.box->setText(u"うさぎ"); },
         false},
        {"widgetFor", [](TitleWindow& model, QtFormView& view) { view.widgetFor(*model.picture); },
         false},
    };
    for (const Case& c : cases) {
        TitleWindow model;
        QtFormView view(model.window, QStringLiteral(VELMO_TEST_ASSETS));
        view.show();
        view.activateWindow();
        // QApplication::focusWidget() names a widget of the active window, so the focus check
        // below means nothing until this one is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view)) << c.what;
        c.act(model, view);
        // Each act touches a single element, yet all three widgets must be there afterwards, in
        // the same order as when they are made late.
        EXPECT_EQ(stackedWidgets(view), kDeclared) << c.what;
        auto* edit = view.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr) << c.what;
        EXPECT_EQ(edit->text(), qt::toQString(model.box->text())) << c.what;
        EXPECT_EQ(QApplication::focusWidget() == edit, c.focuses) << c.what;
    }
}

TEST(FirstFrame, OneShownWindowedElementHasThemAllMadeWithTheWindow) {
    TitleWindow model;
    // One visible element is enough to end the delay for all three: they are expected right after
    // show(), with no wait for the painted signal.
    model.picture->setVisible(true);
    QtFormView view(model.window, QStringLiteral(VELMO_TEST_ASSETS));
    view.show();
    EXPECT_EQ(stackedWidgets(view), kDeclared);
}

TEST(FirstFrame, ADetachedViewMakesNoMoreWidgetsAndLeavesTheModelsAlone) {
    TitleWindow model;
    QtFormView view(model.window, QStringLiteral(VELMO_TEST_ASSETS));
    // Detached before it is ever shown, the view has no widgets yet. From here a query returns
    // null and a write to the model, both of which would otherwise make them, leaves the client
    // area empty.
    view.detach();
    EXPECT_EQ(view.widgetFor(*model.box), nullptr);
    model.box->setText(u"かめ");
    EXPECT_TRUE(stackedWidgets(view).empty());
}

TEST(DeferredIcon, IsMadeOnceWhenFirstDrawnAndCountsAsThereUntilThen) {
    // Counts the runs of the factory: still 0 after isNull(), and 1 after drawing at two sizes, so
    // the second size reuses the icon made for the first.
    int made = 0;
    const QIcon icon = qt::DeferredIconEngine::icon([&made] {
        ++made;
        QPixmap image(16, 16);
        image.fill(Qt::red);
        return QIcon(image);
    });
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(icon.pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(icon.pixmap(32).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(made, 1);

    const QIcon empty = qt::DeferredIconEngine::icon([] { return QIcon(); });
    // Whether the factory yields an empty icon is known only once it has run, so isNull() changes
    // from false to true across the pixmap() call and the order of these checks matters.
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.pixmap(16).isNull());
    EXPECT_TRUE(empty.isNull());
}

// The menu bar's overflow button still shows its arrows once drawn.
TEST(DeferredIcon, TheStylesOverflowIconsAreTheBaseStylesWhenDrawn) {
    qt::NoAltMenuStyle style;
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QImage drawn = style.standardIcon(which).pixmap(16).toImage();
        const QImage base = style.baseStyle()->standardIcon(which).pixmap(16).toImage();
        // Two null images compare equal, so without this the comparison could pass with nothing
        // drawn.
        ASSERT_FALSE(base.isNull()) << which;
        EXPECT_EQ(drawn, base) << which;
    }
}

}  // namespace
}  // namespace velmo::test
