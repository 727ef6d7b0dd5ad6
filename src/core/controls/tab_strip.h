#pragma once

#include "core/controls/control.h"

#include <string>
#include <vector>

namespace skarpo::core::controls {

// A tab strip; tabs are numbered from 1. The user's choice of a tab raises the click handler.
class TabStrip : public Control {
  public:
    TabStrip(std::string name, Twips place, std::vector<std::string> captions, Control* container = nullptr);

    Kind kind() const override { return Kind::TabStrip; }

    int tabCount() const { return static_cast<int>(m_captions.size()); }
    const std::string& caption(int tab) const;
    void setCaption(int tab, const std::string& caption);
    int selected() const { return m_selected; }
    bool isSelected(int tab) const { return tab == m_selected; }
    void select(int tab);

    ClickHandler onClick;

  private:
    std::vector<std::string> m_captions;
    int m_selected = 1;
};

} // namespace skarpo::core::controls
