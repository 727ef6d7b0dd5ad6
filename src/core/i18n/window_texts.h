#pragma once

#include "core/base/message_boxes.h"
#include "core/base/reporter.h"
#include "core/controls/window.h"
#include "core/i18n/catalog.h"

#include <vector>

namespace skarpo::core::shell {
class MainWindow;
}

namespace skarpo::core::i18n {

// The main window's coded texts, in the order in which each catalog entry is tested against them.
std::vector<Catalog::Target> mainWindowTargets(shell::MainWindow& form);

// Writes the catalog's texts into a window's targets in one scan; the main and the help window both take
// their texts this way. When a step fails, the scan stops there (targets already written keep their new
// texts), the reason is logged, the box "Erreur dans le fichier de langages" is shown and the window closes;
// false then.
bool applyWindowTexts(Catalog& catalog, const std::vector<Catalog::Target>& targets,
                      core::MessageBoxes& messages, core::Reporter& reporter, controls::Window& window);

} // namespace skarpo::core::i18n
