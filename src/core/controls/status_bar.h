#pragma once

#include "core/controls/control.h"

#include <string>
#include <vector>

namespace skarpo::core::controls {

// A status bar docked at the bottom of its window; panels are numbered from 1.
class StatusBar : public Control {
  public:
    enum class PanelStyle { Text, Date };
    struct Panel {
        std::string text;
        int widthTwips = 0;
        PanelStyle style = PanelStyle::Text;
    };

    StatusBar(std::string name, Twips place) : Control(std::move(name), place) {}

    Kind kind() const override { return Kind::StatusBar; }

    void addPanel(Panel panel);
    int panelCount() const { return static_cast<int>(m_panels.size()); }
    const Panel& panel(int number) const;
    void setPanelText(int number, const std::string& text);

  private:
    std::vector<Panel> m_panels;
};

} // namespace skarpo::core::controls
