#pragma once

#include "i18n/catalog.h"
#include "platform/controls/window.h"
#include "platform/message_box.h"

#include <vector>

namespace skarpo::shell {
class Form1;
}

namespace skarpo::i18n {

// The main window's coded texts, in the order in which each catalog entry is tested against them.
std::vector<Catalog::Target> mainWindowTargets(shell::Form1& form);

// Writes the catalog's texts into a window's targets in one scan. When a step fails, the scan stops there
// (targets already written keep their new texts), the box "Erreur dans le fichier de langages" is shown and
// the window closes; false then.
bool applyWindowTexts(Catalog& catalog, const std::vector<Catalog::Target>& targets,
                      platform::MessageBoxes& messages, platform::Window& window);

} // namespace skarpo::i18n
