#pragma once

#include <utility>

#include <QString>

#include "platform/Paths.h"

namespace velmo::qt {

class QtPaths : public Paths {
  public:
    // gameFolder: the folder of the game's own files (see GameFolder.h),
    // given as the executable's folder.
    explicit QtPaths(QString gameFolder) : gameFolder_(std::move(gameFolder)) {}

    Text currentFolder() override;
    Text executableFolder() override;
    char16_t separator() override { return u'/'; }

  private:
    QString gameFolder_;
};

}  // namespace velmo::qt
