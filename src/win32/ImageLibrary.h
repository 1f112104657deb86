#pragma once

#include <map>
#include <memory>
#include <string>

#include "win32/WindowsApi.h"

namespace velmo::win32 {

// A decoded picture: a top-down 32-bit DIB section with premultiplied alpha,
// ready for AlphaBlend.
struct Picture {
    HBITMAP bitmap = nullptr;
    int width = 0;
    int height = 0;
};

// The game's artwork, built into the program as PNG resources (the same
// files as the other editions' assets/ folder) and decoded with the
// Windows Imaging Component. An asset is named as the models name it, with
// or without its ".png"; its resource is the upper-case name with "_PNG"
// (bomb.png is BOMB_PNG). COM must be initialised on the thread.
class ImageLibrary {
  public:
    explicit ImageLibrary(HINSTANCE instance);
    ~ImageLibrary();
    ImageLibrary(const ImageLibrary&) = delete;
    ImageLibrary& operator=(const ImageLibrary&) = delete;

    // The picture of an asset, or null when there is none.
    const Picture* picture(const std::string& name);
    // A mouse pointer from an asset's image, hot spot at its top-left pixel;
    // the standard arrow when the image is missing.
    HCURSOR cursor(const std::string& name);
    // The program's icon at a size in pixels.
    HICON icon(int size);

    // The resource name of an asset.
    static std::wstring resourceName(const std::string& name);

  private:
    // Decodes a PNG resource to 32-bit pixels, premultiplied or straight.
    HBITMAP decode(const std::string& name, bool premultiplied, int& width, int& height);

    HINSTANCE instance_;
    std::map<std::string, Picture> pictures_;
    std::map<std::string, HCURSOR> cursors_;
    std::map<int, HICON> icons_;
};

}  // namespace velmo::win32
