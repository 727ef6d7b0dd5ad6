#pragma once

#include "core/base/file_system.h"

#include <QString>

#include <cstddef>

namespace skarpo::linux {

// The machine's own files, through POSIX calls: the one way the program reads a file.
class LocalFileSystem : public core::FileSystem {
  public:
    // The largest configuration file the program reads (the settings file, the autostart entry): far beyond
    // anything it writes there.
    static constexpr std::size_t MaxConfigFileBytes = 16 * 1024 * 1024;

    Contents readFile(const std::string& path, std::size_t maxBytes) const override;

    // A configuration file of the user's, read whole. One larger than MaxConfigFileBytes is Unreadable: what
    // cannot be read whole is neither used nor replaced.
    Contents readConfigFile(const QString& path) const;
};

} // namespace skarpo::linux
