#pragma once

namespace velmo::qt {

// Makes Qt's accessibility see a LabelSurface with its painted labels as
// children, and each PaintedLabel as a label (Qt's static text role, a
// "label" on AT-SPI). Installing again changes nothing.
void installLabelAccessibility();

}  // namespace velmo::qt
