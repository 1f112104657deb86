#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QTimer>
#include <QWidget>

#include "form/Element.h"

class QAccessibleEvent;

namespace velmo::form {
class Label;
}

namespace velmo::qt {

class AssetFolder;
class PaintedLabel;

// A window's client area, which draws the window's labels itself, in
// declaration order, later ones on top; the other elements are child
// widgets above it. Each label is drawn from a pixmap of its caption, made
// once per caption, and only the rectangles that a label left or entered
// are repainted, only when its caption, its visibility or its position in
// whole pixels changed. A left-button press on a shown, enabled label is its
// click; a label's own mouse pointer shows over it.
//
// Accessibility: the labels are children of the client area, each with its
// caption as name, its element name as description and its rectangle. A
// caption or a visibility change is told at once; position changes are
// told at most every kAccessibleMoveMs, all moved labels at once, so that a
// screen reader does not follow every tick of a falling word.
class LabelSurface : public QWidget {
    Q_OBJECT

  public:
    // What a label tells the surface about.
    enum class Change { Caption, Position, Visibility };

    // A surface as a child of `parent`; sets up the accessible interfaces of
    // surfaces and their labels first.
    static LabelSurface* create(QWidget* parent);
    ~LabelSurface() override;
    LabelSurface(const LabelSurface&) = delete;
    LabelSurface& operator=(const LabelSurface&) = delete;

    // Draws the label from now on, on top of those added before.
    PaintedLabel& add(form::Label& label, const AssetFolder& assets);
    const std::vector<std::unique_ptr<PaintedLabel>>& labels() const { return labels_; }
    PaintedLabel* labelFor(const form::Element& element) const;
    // The topmost shown label that covers `point`, or null.
    PaintedLabel* labelAt(QPoint point) const;
    // Lays out the drawn labels that nothing has laid out yet (those parked
    // out of sight), so that their fonts are loaded now rather than in the
    // frame that first shows them.
    void layOutParked();

    // Stops every label following and driving its model.
    void detach();

    // From a label whose caption, position or visibility changed; `before`
    // is where it was drawn, if `wasDrawn`.
    void labelChanged(PaintedLabel& label, const QRect& before, bool wasDrawn, Change change);

    // Where the accessibility events go: to Qt's accessibility (which drops
    // them while no assistive tool listens) unless a receiver is set here
    // (tests record them).
    void setAccessibleEvents(std::function<void(QAccessibleEvent&)> receiver) {
        accessibleEvents_ = std::move(receiver);
    }

    static constexpr int kAccessibleMoveMs = 100;

  Q_SIGNALS:
    // The surface has been painted for the first time.
    void firstPainted();

  protected:
    explicit LabelSurface(QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    // True when a shown label with a caption lies partly under or over it.
    bool overlapsAnother(const PaintedLabel& label) const;
    void tellMoves();
    void tell(QAccessibleEvent& event);
    void followPointer(QPoint point);

    std::vector<std::unique_ptr<PaintedLabel>> labels_;
    std::vector<PaintedLabel*> moved_;  // not yet told to accessibility
    QTimer accessibleMoves_;
    std::function<void(QAccessibleEvent&)> accessibleEvents_;
    const PaintedLabel* pointerOver_ = nullptr;  // the label whose pointer shows
    bool painted_ = false;
};

}  // namespace velmo::qt
