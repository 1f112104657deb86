#pragma once

#include <memory>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include "form/MenuKeys.h"
#include "form/Window.h"
#include "qt/AssetFolder.h"

class QMenu;

namespace velmo::qt {

class ElementBinding;
class InputMethodSwitch;
class LabelSurface;
class MenuBinding;
class PaintedLabel;

// The widgets of one window model. A fixed-size top-level window whose
// client area is the model's client size (15 twips a logical pixel), under
// a menu bar built from the model's menu tree. The client area draws the
// labels itself (LabelSurface); every other element has a widget of its own,
// in declaration order, and these windowed elements (text box, button,
// pictures) stack above every label.
//
// What the window's first frame does not show is made after it: when none
// of the windowed elements is visible as the window first shows (the title
// screen), their widgets are made just after the first frame, or on the
// first widgetFor() or model write to one before; a label's caption is measured when it is first
// drawn and its mouse pointer decoded when the pointer first comes over it.
//
// Every model write reaches its widget; every widget event is forwarded to
// its model. Key preview: each key press addressed to this window calls the
// model's keyDown once, before the focused widget sees the key. The
// window's Left/Top are its outer frame position in screen twips, in both
// directions. Closing the window (the player's close box) runs the model's
// unload and then emits closed().
//
// The models must outlive the view, or the view must be detached first.
class QtFormView : public QMainWindow, private form::Window::Observer {
    Q_OBJECT

  public:
    QtFormView(form::Window& window, const QString& assetsFolder, QWidget* parent = nullptr);
    ~QtFormView() override;

    form::Window& model() const { return window_; }
    QWidget* clientArea() const;

    // The widget of an element of this window, or null (also for a label).
    // Makes the windowed elements' widgets if they are not made yet (not
    // after detach()).
    QWidget* widgetFor(const form::Element& element);
    // The drawn label of a label of this window, or null.
    PaintedLabel* labelFor(const form::Element& element) const;
    // The action of a menu item of this window (for a submenu, its menu's
    // action), or null.
    QAction* actionFor(const form::MenuItem& item) const;

    // Stops watching the models and forwarding to them; the widgets stay.
    void detach();

  Q_SIGNALS:
    // The player closed the window; its model has been unloaded.
    void closed();
    // The window's first frame is on the screen (queued after its paint).
    void firstFramePainted();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void windowChanged(form::WindowProperty property) override;

    void buildMenus();
    void addMenuItems(QMenu& menu, const std::vector<form::MenuItem*>& items);
    void buildElements();
    void buildWindowedElements();
    void applyBackColour();
    void applyPosition();
    void placeFrame();
    void followFrame();
    void openFromKeyboard(QAction& menu);

    form::Window& window_;
    AssetFolder assets_;
    LabelSurface* client_;
    InputMethodSwitch* inputMethod_ = nullptr;
    std::vector<std::unique_ptr<ElementBinding>> elements_;
    // The windowed elements until their widgets are made, each watched so
    // that a write to one makes them all at once.
    class Unbuilt;
    std::vector<std::unique_ptr<Unbuilt>> unbuilt_;
    bool windowedBuilt_ = false;
    std::vector<std::unique_ptr<MenuBinding>> menus_;
    std::vector<QAction*> topMenus_;  // the menu bar's menus, in order
    form::MenuKeys menuKeys_;
    bool attached_ = true;
    bool positionWritten_ = false;  // the model placed the window since the view was built
    bool shownOnce_ = false;
    bool applyingPosition_ = false;

    // The key press last seen and the widget it was addressed to, so that the
    // same press passed on to the parent widgets counts once.
    const QEvent* lastPress_ = nullptr;
    QPointer<QWidget> lastPressReceiver_;
};

}  // namespace velmo::qt
