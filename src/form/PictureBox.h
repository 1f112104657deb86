#pragma once

#include "form/Element.h"

namespace velmo::form {

// Shows the image named in its look; the game only shows and hides it.
class PictureBox : public Element {
  public:
    PictureBox(std::string name, float left, float top, float width, float height, Look look)
        : Element(std::move(name), ElementKind::PictureBox, left, top, width, height,
                  std::move(look)) {}
    PictureBox(Window& window, std::string name, float left, float top, float width, float height,
               Look look)
        : Element(window, std::move(name), ElementKind::PictureBox, left, top, width, height,
                  std::move(look)) {}
};

}  // namespace velmo::form
