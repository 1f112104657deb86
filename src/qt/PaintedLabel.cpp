#include "qt/PaintedLabel.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include <QFontMetrics>
#include <QGuiApplication>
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

// The font of a caption in a surface `room` pixels wide. A caption kept
// inside the client area is drawn smaller where it is wider than the whole
// area (fittingFont picks its face alone where it can, as singleFaceFont
// does). `fontRatio` as for designFont.
QFont captionFont(const form::Look& look, const QString& text, int room, double fontRatio) {
    return look.keepInside && room > 0 ? fittingFont(look, text, room, fontRatio)
                                       : singleFaceFont(designFont(look, fontRatio), text);
}

// The caption's size in its font, as a label sizes it: for a caption kept
// inside, with the overhang of a slanted last glyph.
QSize measuredCaption(const form::Look& look, const QFont& font, const QString& text) {
    QSize size = captionSize(font, text);
    if (look.keepInside) {
        size.setWidth(std::max(size.width(), captionWidth(font, text)));
    }
    return size;
}

// Draws a caption on an image of a label's `size`, already filled with its
// ground.
void paintCaption(QPaintDevice& image, QSize size, const QFont& font, const QColor& colour,
                  Qt::Alignment alignment, const QString& text) {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(QPoint(0, 0), size), static_cast<int>(alignment), text);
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
        takePrepared();
    }
    if (!font_) {
        font_ = captionFont(label_.look(), text_, surface_.width(), 0);
    }
    return *font_;
}

QSize PaintedLabel::textSize() const {
    if (!textSize_) {
        takePrepared();
    }
    if (!textSize_) {
        textSize_ = measuredCaption(label_.look(), font(), text_);
    }
    return *textSize_;
}

void PaintedLabel::prepare(const QColor& ground, qreal devicePixelRatio) {
    const QColor fill = backColour_.isValid() ? backColour_ : ground;
    if (font_ || prepared_.valid() || !drawn() || fill.alpha() != 255) {
        return;
    }
    // Everything the work reads is copied: the model and this object stay
    // on the GUI thread. Fonts keep the faces they load per thread, so the
    // work's own font stays on its thread, and the one that this thread
    // uses is made again here from what the work chose.
    try {
        prepared_ = std::async(std::launch::async, [look = label_.look(), text = text_,
                                                    design = designRect(), room = surface_.width(),
                                                    colour = colour_, alignment = alignment_, fill,
                                                    ground, fontRatio = qGuiApp->devicePixelRatio(),
                                                    devicePixelRatio] {
            Prepared done;
            const QFont font = captionFont(look, text, room, fontRatio);
            done.strategy = font.styleStrategy();
            done.pointSize = font.pointSizeF();
            done.textSize = measuredCaption(look, font, text);
            const form::PixelRect rect = form::labelRect(
                look, design, {done.textSize.width(), done.textSize.height()}, room);
            const QSize size(rect.width, rect.height);
            done.image = QImage((QSizeF(size) * devicePixelRatio).toSize(), QImage::Format_RGB32);
            done.image.setDevicePixelRatio(devicePixelRatio);
            done.image.fill(fill);
            paintCaption(done.image, size, font, colour, alignment, text);
            done.ground = ground;
            return done;
        });
    } catch (const std::system_error&) {
        // No thread to spare: the first paint works it all out here.
    }
}

void PaintedLabel::takePrepared() const {
    if (!prepared_.valid()) {
        return;
    }
    std::future<Prepared> work = std::move(prepared_);
    Prepared done;
    try {
        done = work.get();
    } catch (const std::exception&) {
        return;  // worked out here instead
    }
    QFont font = designFont(label_.look());
    font.setStyleStrategy(done.strategy);
    font.setPointSizeF(done.pointSize);
    font_ = std::move(font);
    textSize_ = done.textSize;
    opaqueImage_ = QPixmap::fromImage(std::move(done.image));
    opaqueGround_ = done.ground;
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
    paintCaption(image, size, font(), colour_, alignment_, text_);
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
    takePrepared();  // which may bring the image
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
            prepared_ = {};  // waits for any work on the old caption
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
