#pragma once

#include "core/settings/autostart.h"
#include "linux/desktop_entry.h"

#include <QString>

#include <string>

namespace skarpo::linux {

// The program's entry in the XDG autostart folder, which the desktop session reads at login: on, it starts
// the program's file; off, it stays with Hidden=true.
class AutostartEntry final : public core::settings::Autostart {
  public:
    explicit AutostartEntry(QString folder);

    QString filePath() const;

    // Whether the entry's file is there (also when it is off).
    bool exists() const;
    // The program the entry starts; the empty text when it is missing, off, unreadable or not well formed.
    QString program() const;

    // Whether the entry starts a program.
    bool enabled() override;
    // Writes the entry on, starting `programFile` (UTF-8). Throws skarpo::core::Failure, naming the entry's
    // file, when it cannot be written or the path cannot be started from a desktop entry (it holds an '=',
    // which the Exec rules forbid in a program).
    void enable(const std::string& programFile) override;
    // Keeps the file but turns the entry off. Throws skarpo::core::Failure, naming the entry's file, when it
    // cannot be written.
    void disable() override;

  private:
    DesktopEntry load() const;
    void save(const DesktopEntry& entry) const;

    QString m_folder;
};

} // namespace skarpo::linux
