#pragma once

#include "platform/file_system.h"

namespace skarpo::platform {

// The machine's own files, through POSIX calls.
class LocalFileSystem : public FileSystem {
  public:
    Contents readFile(const std::string& path, std::size_t maxBytes) const override;
};

} // namespace skarpo::platform
