#pragma once

#include "core/base/registry.h"
#include "core/base/reporter.h"
#include "core/settings/settings.h"

#include <optional>
#include <string>

namespace skarpo::core::app {

// The settings as the registry keeps them, in the program's own types.
class SettingsPersistence {
  public:
    SettingsPersistence(core::Registry& registry, core::Reporter& reporter);

    // Completes the stored values with their defaults and reads them; a value that cannot be used keeps its
    // default. When completing fails, the defaults stand for what cannot be read and the place is kept for
    // takeSeedingFailure.
    settings::Settings loadAtStart();
    // Where completing the settings failed at start, once.
    std::optional<std::string> takeSeedingFailure();
    // Each throws skarpo::core::Failure naming the file; what was written before stays.
    void save(const settings::Settings& settings, const std::string& programFile);
    settings::Settings reset();

  private:
    settings::Settings read();

    core::Registry& m_registry;
    core::Reporter& m_reporter;
    std::optional<std::string> m_seedingFailure;
};

} // namespace skarpo::core::app
