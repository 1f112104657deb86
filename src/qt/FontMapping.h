#pragma once

#include <QFont>
#include <QStringList>

#include "form/Look.h"

namespace velmo::qt {

// The installed faces that stand in for a design font family, best first.
// Families the game does not know are tried as named, then as the default.
QStringList substituteFamilies(TextView designFamily);

// The font of an element: the substitutes of its family at its point size
// and style.
QFont designFont(const form::Look& look);

}  // namespace velmo::qt
