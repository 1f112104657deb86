#pragma once

#include <QProxyStyle>

namespace velmo::qt {

// The application's style, except that Alt pressed and released alone does
// not move the keyboard focus into the menu bar: with the focus taken from
// the input box the player's next key would be lost. Alt with a letter still
// opens a menu.
class NoAltMenuStyle : public QProxyStyle {
    Q_OBJECT

  public:
    NoAltMenuStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace velmo::qt
