#pragma once

#include "linux/desktop_entry.h"

#include <QString>

namespace skarpo::linux {

// The program's entry in the XDG autostart folder, which the desktop session reads at login. It stands for
// the start-at-login value of the system's Run key: the program's path when on, the empty text when off.
class AutostartEntry {
  public:
    explicit AutostartEntry(QString folder);

    QString filePath() const;

    // Whether the entry's file is there (also when it is off).
    bool exists() const;
    // The program the entry starts; the empty text when it is missing, off, unreadable or not well formed.
    QString program() const;

    // Writes the entry on, starting `program`. Throws skarpo::core::Failure, naming the entry's file, when it
    // cannot be written or the path cannot be started from a desktop entry (it holds an '=', which the Exec
    // rules forbid in a program).
    void enable(const QString& program);
    // Keeps the file but turns the entry off. Throws skarpo::core::Failure, naming the entry's file, when it
    // cannot be written.
    void disable();

  private:
    DesktopEntry load() const;
    void save(const DesktopEntry& entry) const;

    QString m_folder;
};

} // namespace skarpo::linux
