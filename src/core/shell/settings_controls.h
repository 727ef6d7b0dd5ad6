#pragma once

#include "core/settings/settings.h"

namespace skarpo::core::shell {

class MainWindow;

// The settings shown in the main window's controls, which hold the copy the user edits. Setting a control
// raises its handler as a user's change would, in the order of the settings table.
void applySettings(MainWindow& window, const settings::Settings& settings);
// The settings the controls hold now. Throws skarpo::core::Failure when a control holds no setting's value
// (no duration chosen, a lead that is no number).
settings::Settings readSettings(const MainWindow& window);

} // namespace skarpo::core::shell
