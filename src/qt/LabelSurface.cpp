/*
 * Owns a window's painted labels, paints them, and passes mouse input to them. The order of
 * labels_ is the stacking order: painting runs forward through it, hit testing backward. A label
 * reports each change through labelChanged, which schedules the repaint at once and tells
 * accessibility either directly or, for moves, through moved_ and a timer. The first show starts
 * preparing the captions, and the first paint uses them and emits firstPainted.
 */
#include "qt/LabelSurface.h"

#include <algorithm>

#include <QAccessible>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "form/Label.h"
#include "qt/LabelAccessibility.h"
#include "qt/PaintedLabel.h"

namespace velmo::qt {

// The factory has to be in place before anyone asks for the new surface's interface, because Qt
// keeps the interface it first made for an object.
LabelSurface* LabelSurface::create(QWidget* parent) {
    installLabelAccessibility();
    return new LabelSurface(parent);
}

LabelSurface::LabelSurface(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);  // for the labels' own pointers
    accessibleMoves_.setSingleShot(true);
    accessibleMoves_.setTimerType(Qt::CoarseTimer);
    connect(&accessibleMoves_, &QTimer::timeout, this, &LabelSurface::tellMoves);
}

LabelSurface::~LabelSurface() {
    // Detached first, so that no change in the model can call labelChanged during the teardown.
    // The moved list then goes before the labels, as it holds plain pointers to them.
    detach();
    moved_.clear();
    // The labels go before the widget, so that accessibility forgets them
    // while their surface still stands.
    labels_.clear();
}

PaintedLabel& LabelSurface::add(form::Label& label, const AssetFolder& assets) {
    // Each label is allocated on its own, so its address stays the same when the vector grows. The
    // returned reference, moved_ and pointerOver_ depend on that.
    labels_.push_back(std::make_unique<PaintedLabel>(label, *this, assets));
    PaintedLabel& added = *labels_.back();
    if (isVisible() && added.onSurface()) {  // else the first paint draws it
        update(added.geometry());
    }
    return added;
}

// Matches by the element's address, not by its name.
PaintedLabel* LabelSurface::labelFor(const form::Element& element) const {
    for (const auto& label : labels_) {
        if (&label->element() == &element) {
            return label.get();
        }
    }
    return nullptr;
}

// A disabled label still covers those beneath it: it is returned here, and mousePressEvent then
// drops the click.
PaintedLabel* LabelSurface::labelAt(QPoint point) const {
    // The last added lies on top.
    const auto top = std::find_if(labels_.rbegin(), labels_.rend(), [point](const auto& label) {
        return label->shown() && !label->parked() && label->geometry().contains(point);
    });
    return top != labels_.rend() ? top->get() : nullptr;
}

void LabelSurface::layOutParked() {
    for (const auto& label : labels_) {
        if (label->drawn()) {
            // Called for what it caches, the font, the text size and the rectangle; the result
            // itself is not needed.
            label->geometry();
        }
    }
}

void LabelSurface::detach() {
    for (const auto& label : labels_) {
        label->detach();
    }
}

void LabelSurface::labelChanged(PaintedLabel& label, const QRect& before, bool wasDrawn,
                                Change change) {
    // A word that falls a pixel or two covers most of where it was: one
    // rectangle for both.
    if (label.onSurface()) {
        const QRect& after = label.geometry();
        // A label of 100 by 20 pixels that falls 2 pixels needs one rectangle of 100 by 22. When
        // the old and new places do not meet, they are updated separately, which spares the area
        // between them.
        if (wasDrawn && before.intersects(after)) {
            update(before.united(after));
        } else {
            update(after);
            if (wasDrawn) {
                update(before);
            }
        }
    } else if (wasDrawn) {
        // The label was hidden or left the surface, so only its old place needs repainting.
        update(before);
    }
    switch (change) {
        case Change::Caption: {
            QAccessibleEvent event(&label, QAccessible::NameChanged);
            tell(event);
            break;
        }
        case Change::Visibility: {
            QAccessibleEvent event(
                &label, label.shown() ? QAccessible::ObjectShow : QAccessible::ObjectHide);
            tell(event);
            break;
        }
        case Change::Position:
            if (!accessibleEvents_ && !QAccessible::isActive()) {
                break;  // nobody listens: no timer either
            }
            // A label enters the list once per batch, however often it moves before the timer
            // fires.
            if (std::find(moved_.begin(), moved_.end(), &label) == moved_.end()) {
                moved_.push_back(&label);
            }
            // A running timer is not restarted, or steady movement would put the report off again
            // and again. Moves at 0, 40 and 90 ms are all told at about 100 ms.
            if (!accessibleMoves_.isActive()) {
                accessibleMoves_.start(kAccessibleMoveMs);
            }
            break;
    }
}

void LabelSurface::tellMoves() {
    // The list is taken over before anyone is told: a receiver that moves a label adds to moved_,
    // which must not change under the loop. Such a move goes into the next batch.
    const std::vector<PaintedLabel*> moved = std::move(moved_);
    moved_.clear();
    for (PaintedLabel* label : moved) {
        QAccessibleEvent event(label, QAccessible::LocationChanged);
        tell(event);
    }
}

void LabelSurface::tell(QAccessibleEvent& event) {
    if (accessibleEvents_) {
        accessibleEvents_(event);
    } else {
        QAccessible::updateAccessibility(&event);
    }
}

bool LabelSurface::overlapsAnother(const PaintedLabel& label) const {
    // Which of the two lies on top is not considered, so both labels of an overlapping pair are
    // drawn from their transparent images.
    return std::any_of(labels_.begin(), labels_.end(), [&label](const auto& other) {
        return other.get() != &label && other->onSurface() &&
               other->geometry().intersects(label.geometry());
    });
}

void LabelSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (painted_) {
        return;
    }
    // The captions of the first frame are worked out while the window is
    // made and shown, which waits on the display and the session bus, not
    // after, when its first paint would wait for them.
    const QColor ground = palette().color(QPalette::Window);
    const qreal ratio = devicePixelRatioF();
    for (const auto& label : labels_) {
        if (label->onSurface()) {
            // Ground and ratio are obtained just as in paintEvent; if they differ by then, the
            // prepared image does not fit and is drawn anew.
            label->prepare(ground, ratio);
        }
    }
}

void LabelSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRegion& dirty = event->region();
    const qreal ratio = devicePixelRatioF();
    const QColor ground = palette().color(QPalette::Window);
    for (const auto& label : labels_) {
        if (!label->onSurface() || !dirty.intersects(label->geometry())) {
            continue;
        }
        // Most labels stand alone: copied opaque, which is much cheaper than
        // blending a transparent image.
        const QPixmap& image =
            overlapsAnother(*label) ? label->image(ratio) : label->imageOn(ground, ratio);
        painter.drawPixmap(label->geometry().topLeft(), image);
    }
    if (!painted_) {
        // Set before the signal, so that a slot that causes another paint cannot make it fire
        // twice.
        painted_ = true;
        Q_EMIT firstPainted();
    }
}

void LabelSurface::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    // Qt's default handling of a double click calls mousePressEvent again, so a double click
    // counts as two clicks.
    if (event->button() != Qt::LeftButton) {
        return;
    }
    PaintedLabel* label = labelAt(event->position().toPoint());
    if (label != nullptr && label->enabled()) {
        label->click();
    }
}

void LabelSurface::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    followPointer(event->position().toPoint());
}

void LabelSurface::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Forgotten here because followPointer returns early for an unchanged owner and would not set
    // the cursor when the mouse comes back to the same label.
    pointerOver_ = nullptr;
    unsetCursor();
}

void LabelSurface::followPointer(QPoint point) {
    const PaintedLabel* label = labelAt(point);
    // A label without a pointer of its own hides that of a label beneath it, and the surface's
    // normal cursor shows.
    const PaintedLabel* owner = label != nullptr && label->pointer() != nullptr ? label : nullptr;
    if (owner == pointerOver_) {
        return;
    }
    pointerOver_ = owner;
    if (owner != nullptr) {
        setCursor(*owner->pointer());
    } else {
        unsetCursor();
    }
}

}  // namespace velmo::qt
