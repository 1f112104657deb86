#pragma once

#include <QProxyStyle>

namespace velmo::qt {

// The application's style, except that Alt pressed and released alone does
// not move the keyboard focus into the menu bar: with the focus taken from
// the input box the player's next key would be lost. Alt with a letter still
// opens a menu.
//
// The icons of the menu bar's and tool bars' overflow buttons are decoded
// only when first drawn: every menu bar makes such a button, which shows
// only when the menus do not fit, and decoding its icon would load all of
// Qt's image format plugins before the window's first frame.
class NoAltMenuStyle : public QProxyStyle {
    Q_OBJECT

  public:
    NoAltMenuStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace velmo::qt
