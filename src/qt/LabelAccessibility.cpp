/*
 * Presents painted labels, which are not widgets, to assistive tools as if they were children of
 * their surface. Qt calls makeInterface for an object, and its type selects the interface: a leaf
 * for a label, a container for a surface. Both hold no copies but read the current state of the
 * label or surface on each call. In the container, child, childCount and indexOfChild share one
 * numbering, child widgets first and labels after them, and must be changed together.
 */
#include "qt/LabelAccessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QWindow>

#include "form/Label.h"
#include "qt/LabelSurface.h"
#include "qt/PaintedLabel.h"

namespace velmo::qt {
namespace {

// A painted label: static text with its caption as name.
class LabelInterface : public QAccessibleObject {
  public:
    explicit LabelInterface(PaintedLabel* label) : QAccessibleObject(label) {}

    // A label has no window of its own, so it answers with that of the surface's top-level widget,
    // which is null until Qt has created the native window.
    QWindow* window() const override { return surface().window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(&surface());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return label().text();
            case QAccessible::Description:
                return QString::fromStdString(label().element().name());
            default:
                return {};
        }
    }
    QRect rect() const override {
        const QRect& area = label().geometry();
        // The label's geometry is relative to the surface, whereas accessibility expects screen
        // coordinates.
        return {surface().mapToGlobal(area.topLeft()), area.size()};
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        // Hiding the surface or one of its ancestors makes its labels invisible too, although
        // their own shown state stays as it was.
        state.invisible = !label().shown() || !surface().isVisible();
        state.disabled = !label().enabled();
        return state;
    }

  private:
    // The cast holds because the constructor takes nothing but a PaintedLabel. object() becomes
    // null once the label is destroyed, so the methods that come through here need a living label.
    PaintedLabel& label() const { return *static_cast<PaintedLabel*>(object()); }
    LabelSurface& surface() const { return label().surface(); }
};

// The client area: its child widgets, then its painted labels.
class SurfaceInterface : public QAccessibleWidget {
  public:
    explicit SurfaceInterface(LabelSurface* surface)
        : QAccessibleWidget(surface, QAccessible::Client) {}

    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(surface().labels().size());
    }
    QAccessibleInterface* child(int index) const override {
        // With 2 widgets and 3 labels, index 2 is labels[0], index 4 is labels[2], and index 5
        // yields null.
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) {
            return QAccessibleWidget::child(index);
        }
        const auto& labels = surface().labels();
        // Indexes below the widget count, negative ones included, have already returned, so the
        // difference cannot wrap around in the cast.
        const auto at = static_cast<std::size_t>(index - widgets);
        return at < labels.size() ? QAccessible::queryAccessibleInterface(labels[at].get())
                                  : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child != nullptr) {
            if (auto* label = qobject_cast<PaintedLabel*>(child->object())) {
                const auto& labels = surface().labels();
                for (std::size_t i = 0; i < labels.size(); ++i) {
                    if (labels[i].get() == label) {
                        return QAccessibleWidget::childCount() + static_cast<int>(i);
                    }
                }
                // A label that belongs to another surface is not a child of this one.
                return -1;
            }
        }
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The windowed elements lie above the labels.
        for (int i = QAccessibleWidget::childCount() - 1; i >= 0; --i) {
            // Goes from the last child to the first, so that of two overlapping widgets the later
            // one is found. Hidden widgets are passed over, which lets a label beneath them be
            // hit.
            QAccessibleInterface* widget = QAccessibleWidget::child(i);
            if (widget != nullptr && !widget->state().invisible && widget->rect().contains(x, y)) {
                return widget;
            }
        }
        // x and y are screen coordinates, as are the widgets' rectangles above, but labelAt
        // expects a point on the surface.
        PaintedLabel* label = surface().labelAt(surface().mapFromGlobal(QPoint(x, y)));
        return label != nullptr ? QAccessible::queryAccessibleInterface(label) : nullptr;
    }

  private:
    LabelSurface& surface() const { return *static_cast<LabelSurface*>(widget()); }
};

// The key, a class name, is not needed because the casts decide. Null tells Qt to look elsewhere
// for an interface, and Qt takes ownership of one that is returned.
QAccessibleInterface* makeInterface(const QString& /*key*/, QObject* object) {
    if (auto* label = qobject_cast<PaintedLabel*>(object)) {
        return new LabelInterface(label);
    }
    if (auto* surface = qobject_cast<LabelSurface*>(object)) {
        return new SurfaceInterface(surface);
    }
    return nullptr;
}

}  // namespace

void installLabelAccessibility() {
    // Removing first keeps a single registration, since LabelSurface::create comes here for every
    // surface.
    QAccessible::removeFactory(makeInterface);
    QAccessible::installFactory(makeInterface);
}

}  // namespace velmo::qt
