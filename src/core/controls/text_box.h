/*
 * Declares a text box control holding one string, which is given as its starting text at
 * construction and replaced through the base class's assign by setText.
 */
#pragma once

#include "core/controls/control.h"

#include <string>

namespace skarpo::core::controls {

class TextBox : public Control {
  public:
    TextBox(std::string name, Twips place, std::string text, Control* container = nullptr)
        : Control(std::move(name), place, container), m_text(std::move(text)) {}

    Kind kind() const override { return Kind::TextBox; }

    const std::string& text() const { return m_text; }
    void setText(const std::string& text) { assign(m_text, text); }

  private:
    std::string m_text;
};

} // namespace skarpo::core::controls
