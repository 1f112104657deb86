#pragma once

#include <future>
#include <optional>

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QString>

#include "form/Element.h"
#include "form/LabelLayout.h"

namespace velmo::form {
class Label;
}

namespace velmo::qt {

class AssetFolder;
class LabelSurface;

// One label model drawn by its window's LabelSurface rather than by a widget
// of its own. It keeps the label's rectangle in pixels and its caption drawn
// once into a pixmap: a paint only copies the pixmap, and a position write
// that does not move the label by a whole pixel repaints nothing. The
// surface exposes each label to accessibility as a label of its own (its
// caption, its element name, its rectangle); this object is what the
// accessible interface reads.
//
// The font and the caption's size are worked out when first needed, which
// for a hidden label, one parked beyond the surface's edge or an empty
// caption is often never before the first frame, and the mouse
// pointer's image when the pointer first comes over the label: loading a
// font, or the first image of the program, takes time that the first frame
// should not wait for. Each caption is drawn from the font's own faces alone
// where they have all its glyphs (singleFaceFont), chosen again when the
// caption changes. For the labels that the first frame shows, the surface
// has the font, the size and the image worked out on threads of their own
// while the window is made and mapped (prepare).
//
// Geometry, as a QLabel of the same font would have it, is form::labelRect
// of the caption's size in the label's font; a caption kept inside the
// client area (Look::keepInside) is drawn at the largest size that fits
// where it is wider than the area (fittingFont).
class PaintedLabel : public QObject, private form::ElementObserver {
    Q_OBJECT

  public:
    PaintedLabel(form::Label& label, LabelSurface& surface, const AssetFolder& assets);
    ~PaintedLabel() override;
    PaintedLabel(const PaintedLabel&) = delete;
    PaintedLabel& operator=(const PaintedLabel&) = delete;

    const form::Label& element() const { return label_; }
    LabelSurface& surface() const { return surface_; }
    // The caption as shown.
    const QString& text() const { return text_; }
    // In the surface's pixels.
    const QRect& geometry() const;
    bool shown() const { return shown_; }
    // Shown with a caption: something on the screen.
    bool drawn() const { return shown_ && !text_.isEmpty(); }
    // Standing wholly beyond the surface's right or bottom edge whatever its
    // caption's size, as of its last move (a label parked out of sight):
    // known without laying the caption out, so such a label loads no font
    // until it comes back. (The surface keeps its size.)
    bool parked() const { return parked_; }
    // Drawn where the surface can show it.
    bool onSurface() const { return drawn() && !parked_; }
    bool enabled() const { return enabled_; }
    // The font the caption is drawn in.
    const QFont& font() const;
    const QColor& colour() const { return colour_; }
    // The custom mouse pointer over the label, if the label has one; its
    // image is decoded on the first call.
    const QCursor* pointer() const;

    // The caption drawn at the given device pixel ratio, made on first use
    // after each caption change: on a transparent ground, or, for a label
    // that covers no other, opaque on the surface's `ground` colour, which
    // is copied rather than blended.
    const QPixmap& image(qreal devicePixelRatio);
    const QPixmap& imageOn(const QColor& ground, qreal devicePixelRatio);

    // Starts working out the font, the caption's size and its image opaque
    // on `ground` (imageOn) on a thread of its own, for a label that the
    // first frame shows: loading a face and drawing a large caption then
    // take place while the window is made and shown, and the first paint
    // waits only for what is not done by then. The first call that needs
    // any of them takes all three, as they would have been worked out here.
    // Does nothing once the font is known.
    void prepare(const QColor& ground, qreal devicePixelRatio);

    // Forwards a click to the model while attached.
    void click();
    // Stops watching the model and forwarding to it; the label stays drawn as
    // it is.
    void detach();

  private:
    void propertyChanged(form::Property property) override;
    QRect layout() const;
    form::PixelRect designRect() const;
    bool beyondSurface() const;
    QSize textSize() const;
    void draw(QPixmap& image, const QColor& ground, qreal devicePixelRatio) const;

    // What prepare() works out: the font as it differs from the design
    // font, the caption's size, and its image.
    struct Prepared {
        QFont::StyleStrategy strategy = QFont::PreferDefault;
        qreal pointSize = 0;
        QSize textSize;
        QImage image;  // opaque on `ground`, of the label's size then
        QColor ground;
    };
    // Waits for prepare()'s work, if any, and keeps what it found as the
    // font, the size and the opaque image, which imageOn() checks as any.
    void takePrepared() const;

    form::Label& label_;
    LabelSurface& surface_;
    mutable std::future<Prepared> prepared_;  // valid from prepare() until taken
    mutable std::optional<QFont> font_;       // the look's, or the fitting one, for this caption
    QColor colour_;
    QColor backColour_;  // invalid: transparent
    Qt::Alignment alignment_;
    QString pointerFile_;  // the pointer's image, if the label has a pointer of its own
    bool hasPointer_ = false;
    mutable std::optional<QCursor> pointer_;
    QString text_;
    mutable std::optional<QSize> textSize_;  // of the caption in the font, as a label sizes it
    mutable std::optional<QRect> rect_;
    bool shown_ = false;
    bool enabled_ = true;
    bool parked_ = false;
    QPixmap image_;
    mutable QPixmap opaqueImage_;
    mutable QColor opaqueGround_;
    bool attached_ = true;
};

}  // namespace velmo::qt
