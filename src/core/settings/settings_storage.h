#pragma once

#include "core/base/failure.h"

#include <map>
#include <optional>
#include <string>

namespace skarpo::core::settings {

// Where the settings are kept: text values by key, in the program's one group.
class SettingsStorage {
  public:
    using Values = std::map<std::string, std::string>;

    struct Reading {
        // Every value that could be read.
        Values values;
        // Set when part of what is stored could not be read: `values` holds the rest, and a write would keep
        // only that, so nothing but the user's own save should write. Names the file.
        std::optional<core::Failure> incomplete;
        // The values are kept in a form this version no longer writes: a write, even of nothing, brings
        // them over.
        bool outdated = false;
    };

    virtual ~SettingsStorage() = default;

    // Reads every value at once. Throws skarpo::core::Failure, naming the file, when nothing can be read (a
    // folder in its place, a file that may not be read); a missing file holds nothing.
    virtual Reading read() = 0;
    // Writes these values over what is stored, keeping the others, in one write that is whole on disk when
    // this returns. Throws skarpo::core::Failure, naming the file, when it cannot; nothing is written then.
    virtual void write(const Values& values) = 0;
};

} // namespace skarpo::core::settings
