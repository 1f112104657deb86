#pragma once

#include <QString>

#include "text/Text.h"

namespace velmo::qt {

// The game's UTF-16 text and Qt's are the same code units.
inline QString toQString(TextView text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

inline Text fromQString(const QString& text) {
    return Text(reinterpret_cast<const char16_t*>(text.utf16()),
                static_cast<std::size_t>(text.size()));
}

}  // namespace velmo::qt
