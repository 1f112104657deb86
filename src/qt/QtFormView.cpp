#include "qt/QtFormView.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QScreen>
#include <QWindow>

#include "form/Label.h"
#include "qt/ColourMapping.h"
#include "qt/ElementBinding.h"
#include "qt/FontMapping.h"
#include "qt/InputMethodSwitch.h"
#include "qt/KeyCodes.h"
#include "qt/LabelSurface.h"
#include "qt/MenuBinding.h"
#include "qt/NoAltMenuStyle.h"
#include "qt/QtText.h"
#include "qt/Twips.h"

namespace velmo::qt {
namespace {

Qt::WindowFlags flagsFor(const form::WindowStyle& style) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style.minimizeBox) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (style.maximizeBox) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

// One style for every menu bar of the program: the application's own where
// the program set it (see startApplication), else one kept by the application.
QStyle* menuBarStyle() {
    if (auto* own = qobject_cast<NoAltMenuStyle*>(QApplication::style())) {
        return own;
    }
    auto* style = qApp->findChild<NoAltMenuStyle*>(QString(), Qt::FindDirectChildrenOnly);
    if (style == nullptr) {
        style = new NoAltMenuStyle;
        style->setParent(qApp);
    }
    return style;
}

// A caption as a menu shows it: "&" is not a mnemonic mark here.
QString menuText(const form::MenuItem& item) {
    return toQString(item.caption()).replace(u'&', QStringLiteral("&&"));
}

}  // namespace

// A windowed element whose widget is not made yet: the first write to it
// makes the widgets of all of them, which then show the element as it
// stands; a focus request, which is not kept by the model, is passed on.
class QtFormView::Unbuilt : public form::ElementObserver {
  public:
    Unbuilt(QtFormView& view, form::Element& element) : view_(view), element_(element) {
        element.setObserver(this);
    }
    ~Unbuilt() override { unwatch(); }
    Unbuilt(const Unbuilt&) = delete;
    Unbuilt& operator=(const Unbuilt&) = delete;

    form::Element& element() const { return element_; }
    void unwatch() {
        if (watching_) {
            element_.setObserver(nullptr);
            watching_ = false;
        }
    }
    // The widget's binding now watches the element.
    void built() { watching_ = false; }

    void propertyChanged(form::Property property) override {
        view_.buildWindowedElements();
        if (property == form::Property::Focus) {
            if (QWidget* widget = view_.widgetFor(element_)) {
                widget->setFocus(Qt::OtherFocusReason);
            }
        }
    }

  private:
    QtFormView& view_;
    form::Element& element_;
    bool watching_ = true;
};

QtFormView::QtFormView(form::Window& window, const QString& assetsFolder, QWidget* parent)
    : QMainWindow(parent, flagsFor(window.style())),
      window_(window),
      assets_(assetsFolder),
      client_(LabelSurface::create(this)) {
    setObjectName(QString::fromStdString(window.name()));
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(toPixels(window.clientWidth()), toPixels(window.clientHeight()));
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);
    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    buildElements();

    setWindowTitle(toQString(window.caption()));
    applyBackColour();
    if (!window.style().centredOnScreen) {
        applyPosition();
    }
    window.setObserver(this);
    qApp->installEventFilter(this);
    connect(client_, &LabelSurface::firstPainted, this, &QtFormView::firstFramePainted,
            Qt::QueuedConnection);
    // The window's icon is not in its pixels: it is decoded once they show,
    // the widgets that the first frame did not show are made and the labels
    // it did not need are laid out.
    connect(this, &QtFormView::firstFramePainted, this, [this] {
        buildWindowedElements();
        client_->layOutParked();
        if (!window_.icon.empty()) {
            setWindowIcon(assets_.icon(window_.icon));
        }
    });
}

QtFormView::~QtFormView() {
    detach();
}

void QtFormView::detach() {
    if (!attached_) {
        return;
    }
    attached_ = false;
    window_.setObserver(nullptr);
    client_->detach();
    // Widgets not made by now are not made at all.
    windowedBuilt_ = true;
    for (const auto& unbuilt : unbuilt_) {
        unbuilt->unwatch();
    }
    for (auto& binding : elements_) {
        binding->detach();
    }
    for (auto& binding : menus_) {
        binding->detach();
    }
    qApp->removeEventFilter(this);
}

QWidget* QtFormView::widgetFor(const form::Element& element) {
    buildWindowedElements();
    for (const auto& binding : elements_) {
        if (&binding->element() == &element) {
            return binding->widget();
        }
    }
    return nullptr;
}

QWidget* QtFormView::clientArea() const {
    return client_;
}

PaintedLabel* QtFormView::labelFor(const form::Element& element) const {
    return client_->labelFor(element);
}

QAction* QtFormView::actionFor(const form::MenuItem& item) const {
    for (const auto& binding : menus_) {
        if (&binding->item() == &item) {
            return binding->action();
        }
    }
    return nullptr;
}

void QtFormView::buildMenus() {
    if (window_.menus().empty()) {
        return;
    }
    QMenuBar* bar = menuBar();
    bar->setStyle(menuBarStyle());
    // The bar's captions are the game's own: a face that has all their
    // glyphs draws them alone, without a list of fallback faces made for it.
    // (The menus that drop from it are windows with the desktop's menu font.)
    QString captions;
    for (const form::MenuItem* top : window_.menus()) {
        captions += toQString(top->caption()) + u' ';
    }
    bar->setFont(singleFaceFont(menuBarFont(QApplication::font(bar)), captions));
    for (form::MenuItem* top : window_.menus()) {
        QMenu* menu = bar->addMenu(menuText(*top));
        menus_.push_back(std::make_unique<MenuBinding>(*top, menu->menuAction()));
        topMenus_.push_back(menu->menuAction());
        addMenuItems(*menu, top->children());
    }
    menuKeys_ = form::MenuKeys(window_.menus());
}

void QtFormView::addMenuItems(QMenu& menu, const std::vector<form::MenuItem*>& items) {
    for (form::MenuItem* item : items) {
        if (item->isSeparator()) {
            menus_.push_back(std::make_unique<MenuBinding>(*item, menu.addSeparator()));
            continue;
        }
        if (!item->children().empty()) {
            QMenu* submenu = menu.addMenu(menuText(*item));
            menus_.push_back(std::make_unique<MenuBinding>(*item, submenu->menuAction()));
            addMenuItems(*submenu, item->children());
            continue;
        }
        QAction* action = menu.addAction(menuText(*item));
        if (const char letter = item->shortcutLetter(); letter >= 'A' && letter <= 'Z') {
            const int key = Qt::Key_A + (letter - 'A');
            action->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(key))));
        }
        menus_.push_back(std::make_unique<MenuBinding>(*item, action));
    }
}

void QtFormView::buildElements() {
    // Labels are drawn in the client area itself; the other elements are
    // windows of their own and always cover them.
    for (form::Element* element : window_.elements()) {
        if (element->kind() == form::ElementKind::Label) {
            client_->add(static_cast<form::Label&>(*element), assets_);
        } else {
            unbuilt_.push_back(std::make_unique<Unbuilt>(*this, *element));
        }
    }
}

// Makes the widgets of the windowed elements, all at once and in declaration
// order, so that they stack and take the focus in that order. The watchers
// stay until the view goes: one of them may be running this.
void QtFormView::buildWindowedElements() {
    if (windowedBuilt_) {
        return;
    }
    windowedBuilt_ = true;
    for (const auto& unbuilt : unbuilt_) {
        if (unbuilt->element().kind() == form::ElementKind::TextBox && inputMethod_ == nullptr) {
            inputMethod_ = new InputMethodSwitch(this);
        }
    }
    const ElementBinding::FocusInHook onTextFocusIn = [this] {
        if (inputMethod_ != nullptr) {
            inputMethod_->switchOn();
        }
    };
    for (const auto& unbuilt : unbuilt_) {
        unbuilt->built();
        elements_.push_back(
            ElementBinding::create(unbuilt->element(), client_, assets_, onTextFocusIn));
    }
}

void QtFormView::applyBackColour() {
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, toQColor(window_.backColour()));
    client_->setPalette(palette);
}

void QtFormView::applyPosition() {
    applyingPosition_ = true;
    move(toPixels(window_.left()), toPixels(window_.top()));
    applyingPosition_ = false;
}

void QtFormView::windowChanged(form::WindowProperty property) {
    switch (property) {
        case form::WindowProperty::Left:
        case form::WindowProperty::Top:
            if (!applyingPosition_) {  // the game placed it, not the window manager
                positionWritten_ = true;
                applyPosition();
            }
            break;
        case form::WindowProperty::BackColour:
            applyBackColour();
            break;
        case form::WindowProperty::Caption:
            setWindowTitle(toQString(window_.caption()));
            break;
    }
}

void QtFormView::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (!attached_ || applyingPosition_) {
        return;
    }
    followFrame();
}

// The player or the window manager moved the window: the model takes the
// outer frame's corner, unless it differs only by the rounding to whole
// pixels.
void QtFormView::followFrame() {
    const QPoint frame = frameGeometry().topLeft();
    applyingPosition_ = true;
    if (toPixels(window_.left()) != frame.x()) {
        window_.setLeft(toTwips(frame.x()));
    }
    if (toPixels(window_.top()) != frame.y()) {
        window_.setTop(toTwips(frame.y()));
    }
    applyingPosition_ = false;
}

// Puts the outer frame, title bar included, at the model's Left/Top before
// the window first maps. Qt on X otherwise asks the window manager to put
// the client area there (static gravity), so that a window at (0, 0) had its
// title bar above the screen. The native window first takes the widget's
// size: showing it with another size would drop the frame rule again.
void QtFormView::placeFrame() {
    QWindow* native = windowHandle();
    if (native == nullptr) {
        return;
    }
    applyingPosition_ = true;
    native->setGeometry(geometry());
    native->setFramePosition(QPoint(toPixels(window_.left()), toPixels(window_.top())));
    applyingPosition_ = false;
}

void QtFormView::showEvent(QShowEvent* event) {
    if (!shownOnce_ && std::any_of(unbuilt_.begin(), unbuilt_.end(), [](const auto& unbuilt) {
            return unbuilt->element().visible();
        })) {
        buildWindowedElements();
    }
    if (!shownOnce_ && window_.style().centredOnScreen && !positionWritten_) {
        QScreen* screen =
            this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
        if (screen != nullptr) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
        }
    } else if (!shownOnce_) {
        placeFrame();
    }
    shownOnce_ = true;
    QMainWindow::showEvent(event);
}

void QtFormView::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (!event->isAccepted()) {
        return;
    }
    if (attached_) {
        // The position saved is the frame's where it stands now, so that
        // the next start puts the window back exactly there.
        if (shownOnce_) {
            followFrame();
        }
        window_.unload();
    }
    Q_EMIT closed();
}

// Opens a top-level menu with its first item chosen, as the menu bar's own
// keyboard navigation opens the next menu, so that Enter runs that item at
// once. The choice is made as the Down key makes it, which leaves a
// submenu closed until Right or Enter opens it.
void QtFormView::openFromKeyboard(QAction& menu) {
    menuBar()->setActiveAction(&menu);
    QMenu* popup = menu.menu();
    if (popup == nullptr || !popup->isVisible() || popup->activeAction() != nullptr) {
        return;
    }
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &down);
}

bool QtFormView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride) {
        return false;
    }
    if (!attached_ || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);

    if (type == QEvent::KeyRelease) {
        lastPress_ = nullptr;
        return false;
    }
    // Alt pressed alone comes here as a plain key: the menu bar's style keeps
    // it from taking the focus (NoAltMenuStyle).
    const form::MenuKey menuKey = menuKeys_.decide(keyCode(*key), chordBits(*key));
    if (type == QEvent::ShortcutOverride) {
        // A line edit claims some Ctrl+letter keys for editing (Ctrl+X cuts,
        // Ctrl+U and Ctrl+H delete); the menu's own shortcuts win over it.
        // An enabled one's action then runs without a key press; a disabled
        // one comes back as a key press (below).
        if (menuKey.action == form::MenuKeyAction::RunShortcut ||
            menuKey.action == form::MenuKeyAction::DisabledShortcut) {
            key->ignore();
            return true;
        }
        return false;
    }
    if (menuKey.action == form::MenuKeyAction::OpenMenu) {
        lastPress_ = nullptr;
        QAction* menu = topMenus_.at(menuKey.menu);
        if (menu->isEnabled()) {
            openFromKeyboard(*menu);
        }
        return true;
    }
    if (menuKey.action == form::MenuKeyAction::RunShortcut) {
        // The action's shortcut runs the item and takes the press; should the
        // press come here all the same, it still runs the item, once.
        lastPress_ = nullptr;
        menuKey.item->click();
        key->accept();
        return true;
    }

    // A press the focused widget left alone is offered to its parents as the
    // same event: the window has seen it already.
    const bool passedOn = key == lastPress_ && lastPressReceiver_ != nullptr &&
                          widget == lastPressReceiver_->parentWidget();
    lastPress_ = key;
    lastPressReceiver_ = widget;
    if (passedOn) {
        return false;
    }
    window_.keyDown(keyCode(*key), shiftBits(*key));
    if (menuKey.action == form::MenuKeyAction::DisabledShortcut) {
        key->accept();  // a menu key still, never an editing key
        return true;
    }
    return false;
}

}  // namespace velmo::qt
