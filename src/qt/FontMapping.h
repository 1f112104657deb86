#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include "form/Look.h"

namespace velmo::qt {

// The installed faces that stand in for a design font family, best first.
// Families the game does not know are tried as named, then as the default.
QStringList substituteFamilies(TextView designFamily);

// The font of an element: the substitutes of its family at its point size
// and style, chosen by weight and slant alone whatever font the desktop
// gives the application. `devicePixelRatio` is the scale the text is drawn
// at; by default the highest of the screens.
QFont designFont(const form::Look& look, double devicePixelRatio = 0);

// The font of a menu bar whose captions are Japanese: the desktop's own menu
// font (`base`) where its family writes Japanese, else the same size, weight
// and slant in the game's proportional Gothic faces, then in the desktop's
// family. A desktop font without Japanese glyphs would otherwise be loaded
// only to find that it lacks them, and a fallback face looked up and loaded
// after it, before the first frame can show.
QFont menuBarFont(const QFont& base);

// `font` drawing from its own faces alone (QFont::NoFontMerging) where they
// have a glyph for every character of `text`, else `font` as it is. Both
// draw such a text alike, glyph for glyph; the single face only spares Qt
// from listing the fallback faces of each face it loads (a fontconfig sort
// of every installed font, the largest cost of loading a face). A font that
// takes other texts later must be chosen again for each one.
QFont singleFaceFont(const QFont& font, const QString& text);

// The width in logical pixels that a caption takes in a font, with the
// overhang of a slanted last glyph.
int captionWidth(const QFont& font, const QString& caption);

// The font in which a caption takes at most `room` pixels of width: the
// design font where it fits, else the largest point size below it, in
// quarter points, at which it does (the same face, weight and slant), as
// form::fittingPointSize finds it; from its faces alone where they have
// every glyph of the caption (singleFaceFont). `devicePixelRatio` as for
// designFont.
QFont fittingFont(const form::Look& look, const QString& caption, int room,
                  double devicePixelRatio = 0);

}  // namespace velmo::qt
