#include "qt/NoAltMenuStyle.h"

#include <QPointer>

#include "qt/DeferredIconEngine.h"

namespace velmo::qt {

NoAltMenuStyle::NoAltMenuStyle() = default;

int NoAltMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const {
    if (hint == QStyle::SH_MenuBar_AltKeyNavigation) {
        return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon NoAltMenuStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                   const QWidget* widget) const {
    if (standardIcon != SP_ToolBarHorizontalExtensionButton &&
        standardIcon != SP_ToolBarVerticalExtensionButton) {
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
    // Made by the base style without the option and the widget, which may
    // be gone by then: the direction is then the application's.
    return DeferredIconEngine::icon([base = QPointer<QStyle>(baseStyle()), standardIcon] {
        return base != nullptr ? base->standardIcon(standardIcon) : QIcon();
    });
}

}  // namespace velmo::qt
