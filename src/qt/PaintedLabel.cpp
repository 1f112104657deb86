#include "qt/PaintedLabel.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

#include "form/Label.h"
#include "form/LabelLayout.h"
#include "qt/AssetFolder.h"
#include "qt/ColourMapping.h"
#include "qt/FontMapping.h"
#include "qt/LabelSurface.h"
#include "qt/QtText.h"
#include "qt/Twips.h"

namespace velmo::qt {
namespace {

// A label's text is laid out from its top-left corner; centring is done on
// the label's rectangle.
constexpr int kMeasureFlags = Qt::AlignLeft | Qt::AlignTop;

QSize captionSize(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    return metrics.boundingRect(QRect(0, 0, 2000, 2000), kMeasureFlags, text).size();
}

}  // namespace

PaintedLabel::PaintedLabel(form::Label& label, LabelSurface& surface, const AssetFolder& assets)
    : label_(label),
      surface_(surface),
      colour_(toQColor(label.look().foreColour)),
      alignment_(
          (label.look().alignment == form::Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
          Qt::AlignTop),
      text_(toQString(label.caption())),
      shown_(label.visible()),
      enabled_(label.enabled()),
      parked_(beyondSurface()) {
    setObjectName(QString::fromStdString(label.name()));
    if (label.look().backColour) {
        backColour_ = toQColor(*label.look().backColour);
    }
    if (!label.look().pointer.empty()) {
        pointerFile_ = assets.file(label.look().pointer);
        hasPointer_ = true;
    }
    label.setObserver(this);
}

const QCursor* PaintedLabel::pointer() const {
    if (!hasPointer_) {
        return nullptr;
    }
    if (!pointer_) {
        pointer_ = AssetFolder::cursorFrom(pointerFile_);
    }
    return &*pointer_;
}

const QFont& PaintedLabel::font() const {
    if (!font_) {
        // A caption kept inside the client area is drawn smaller where it is
        // wider than the whole area (fittingFont picks its face alone where
        // it can, as below).
        const int room = surface_.width();
        font_ = label_.look().keepInside && room > 0
                    ? fittingFont(label_.look(), text_, room)
                    : singleFaceFont(designFont(label_.look()), text_);
    }
    return *font_;
}

QSize PaintedLabel::textSize() const {
    if (!textSize_) {
        QSize size = captionSize(font(), text_);
        if (label_.look().keepInside) {  // with the overhang of a slanted last glyph
            size.setWidth(std::max(size.width(), captionWidth(font(), text_)));
        }
        textSize_ = size;
    }
    return *textSize_;
}

const QRect& PaintedLabel::geometry() const {
    if (!rect_) {
        rect_ = layout();
    }
    return *rect_;
}

PaintedLabel::~PaintedLabel() {
    detach();
}

void PaintedLabel::detach() {
    if (attached_) {
        label_.setObserver(nullptr);
        attached_ = false;
    }
}

void PaintedLabel::click() {
    if (attached_) {
        label_.click();
    }
}

form::PixelRect PaintedLabel::designRect() const {
    return {toPixels(label_.left()), toPixels(label_.top()), toPixels(label_.width()),
            toPixels(label_.height())};
}

bool PaintedLabel::beyondSurface() const {
    return form::labelBeyondClient(label_.look(), designRect(),
                                   {surface_.width(), surface_.height()});
}

QRect PaintedLabel::layout() const {
    const QSize text = textSize();
    const form::PixelRect rect = form::labelRect(label_.look(), designRect(),
                                                 {text.width(), text.height()}, surface_.width());
    return {rect.left, rect.top, rect.width, rect.height};
}

void PaintedLabel::draw(QPixmap& image, const QColor& ground, qreal devicePixelRatio) const {
    const QSize size = geometry().size();
    image = QPixmap((QSizeF(size) * devicePixelRatio).toSize());
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(backColour_.isValid() ? backColour_ : ground);
    QPainter painter(&image);
    painter.setFont(font());
    painter.setPen(colour_);
    painter.drawText(QRect(QPoint(0, 0), size), static_cast<int>(alignment_), text_);
}

namespace {

bool fits(const QPixmap& image, const QRect& rect, qreal devicePixelRatio) {
    return !image.isNull() && image.devicePixelRatio() == devicePixelRatio &&
           image.deviceIndependentSize().toSize() == rect.size();
}

}  // namespace

const QPixmap& PaintedLabel::image(qreal devicePixelRatio) {
    if (!fits(image_, geometry(), devicePixelRatio)) {
        draw(image_, Qt::transparent, devicePixelRatio);
    }
    return image_;
}

const QPixmap& PaintedLabel::imageOn(const QColor& ground, qreal devicePixelRatio) {
    if (!fits(opaqueImage_, geometry(), devicePixelRatio) || opaqueGround_ != ground) {
        draw(opaqueImage_, ground, devicePixelRatio);
        opaqueGround_ = ground;
    }
    return opaqueImage_;
}

void PaintedLabel::propertyChanged(form::Property property) {
    // Where it was drawn, if the surface showed it (a surface not shown yet
    // has drawn nothing; its first paint draws everything); a label not
    // drawn, or parked out of sight, is laid out only when asked or drawn
    // again.
    const bool wasDrawn = surface_.isVisible() && onSurface();
    const QRect before = wasDrawn ? geometry() : QRect();
    switch (property) {
        case form::Property::Caption: {
            QString text = toQString(label_.caption());
            if (text == text_) {
                return;
            }
            text_ = std::move(text);
            font_.reset();
            textSize_.reset();
            rect_.reset();
            image_ = QPixmap();
            opaqueImage_ = QPixmap();
            surface_.labelChanged(*this, before, wasDrawn, LabelSurface::Change::Caption);
            return;
        }
        case form::Property::Left:
        case form::Property::Top:
            rect_.reset();
            parked_ = beyondSurface();
            // Moved into sight, or within it by a whole pixel at least.
            if (wasDrawn ? geometry() != before : onSurface()) {
                surface_.labelChanged(*this, before, wasDrawn, LabelSurface::Change::Position);
            }
            return;
        case form::Property::Visible:
            shown_ = label_.visible();
            surface_.labelChanged(*this, before, wasDrawn, LabelSurface::Change::Visibility);
            return;
        case form::Property::Enabled:
            enabled_ = label_.enabled();
            return;
        case form::Property::Text:
        case form::Property::Focus:
            return;  // a label has no text of its own and takes no focus
    }
}

}  // namespace velmo::qt
