#pragma once

#include <map>
#include <string>
#include <vector>

#include "form/Look.h"
#include "win32/WindowsApi.h"

namespace velmo::win32 {

// The installed faces that stand in for a design face, best first: the
// design face itself (a Japanese Windows has it), then the Japanese faces
// that Windows ships (Meiryo, Yu Gothic, MS UI Gothic), then the free faces
// of the same kind that Wine finds on a Linux host (IPA, Motoya, Noto).
std::vector<std::wstring> substituteFaces(TextView designFace);

// Picks and creates fonts for element looks, remembering which faces are
// installed.
class FontMapper {
  public:
    FontMapper() = default;
    FontMapper(const FontMapper&) = delete;
    FontMapper& operator=(const FontMapper&) = delete;

    // The first installed face for a design face (the first candidate when
    // none is installed: Windows then maps it).
    std::wstring faceFor(TextView designFace);

    // A font of a look at a scale (1.0 at 96 DPI); the caller deletes it.
    HFONT create(const form::Look& look, double scale);

  private:
    bool installed(const std::wstring& face);

    std::map<std::wstring, bool> installed_;
};

}  // namespace velmo::win32
