/*
 * Supplies the working folder, the executable's folder and the backslash that separates path
 * parts.
 */
#pragma once

#include "platform/Paths.h"

namespace velmo::win32 {

class Win32Paths : public Paths {
  public:
    Text currentFolder() override;
    Text executableFolder() override;
    char16_t separator() override { return u'\\'; }
};

}  // namespace velmo::win32
