#pragma once

#include <QString>

namespace skarpo::linux {

// The connection this program last hung up, kept across runs so that "connect now" brings the same one up
// again. It is state, not a setting: one small file under $XDG_STATE_HOME/skarpo/, apart from the settings.
class RememberedConnection {
  public:
    explicit RememberedConnection(QString file) : m_file(std::move(file)) {}

    // $XDG_STATE_HOME/skarpo/last-connection; ~/.local/state when XDG_STATE_HOME is unset or not absolute.
    static QString defaultFile();

    // The remembered UUID; empty when there is none, or the file cannot be read or holds something else.
    QString uuid() const;
    // Replaces the file atomically (a crash leaves the old or the new one), making its folder private to
    // the user when it does not exist. Throws skarpo::core::Failure when it cannot be written.
    void remember(const QString& uuid);

    const QString& file() const { return m_file; }

  private:
    QString m_file;
};

} // namespace skarpo::linux
