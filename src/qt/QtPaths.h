#pragma once

#include "platform/Paths.h"

namespace velmo::qt {

class QtPaths : public Paths {
  public:
    Text currentFolder() override;
    Text executableFolder() override;
    char16_t separator() override { return u'/'; }
};

}  // namespace velmo::qt
