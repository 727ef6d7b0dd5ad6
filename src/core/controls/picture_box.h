#pragma once

#include "core/controls/control.h"

#include <string>

namespace skarpo::core::controls {

// A container without caption (a page of a tab strip, an image).
class PictureBox : public Control {
  public:
    PictureBox(std::string name, Twips place, Control* container = nullptr, std::string image = {})
        : Control(std::move(name), place, container), m_image(std::move(image)) {}

    Kind kind() const override { return Kind::PictureBox; }

    // Name of the program's own image it shows, empty for none.
    const std::string& image() const { return m_image; }

  private:
    std::string m_image;
};

} // namespace skarpo::core::controls
