#pragma once

#include "core/base/file_system.h"

namespace skarpo::linux {

// The machine's own files, through POSIX calls.
class LocalFileSystem : public core::FileSystem {
  public:
    Contents readFile(const std::string& path, std::size_t maxBytes) const override;
};

} // namespace skarpo::linux
