#pragma once

#include "core/controls/control.h"

#include <cstdint>
#include <string>

namespace skarpo::core::controls {

// A straight horizontal line drawn on the window: from `left` to `left + width`, at `top`, `thickness` pixels
// wide (twips for the place, pixels for the pen, as the window designer has them).
class Line : public Control {
  public:
    Line(std::string name, int left, int right, int top, std::int32_t colour, int thicknessPixels,
         Control* container = nullptr)
        : Control(std::move(name), Twips{left, top, right - left, 0}, container), m_colour(colour),
          m_thickness(thicknessPixels) {}

    Kind kind() const override { return Kind::Line; }

    std::int32_t colour() const { return m_colour; }
    int thickness() const { return m_thickness; }

  private:
    std::int32_t m_colour;
    int m_thickness;
};

} // namespace skarpo::core::controls
