#pragma once

#include <cstddef>
#include <string>

namespace skarpo::core {

// Read-only access to files. The program reads its data files whole; it never writes through this.
class FileSystem {
  public:
    enum class Status {
        Ok,
        Missing,    // nothing at the path (a dangling link included)
        Folder,     // the path names a folder
        Unreadable, // no permission, not a regular file (device, pipe, socket), or a read error
        TooLarge,   // a regular file of more than the caller's limit
    };
    struct Contents {
        Status status = Status::Missing;
        std::string bytes; // the whole file when Ok, else empty
    };

    virtual ~FileSystem() = default;
    // The bytes of a regular file, read to its end. Never blocks on special files and never reads more than
    // `maxBytes`: a larger file gives TooLarge and no bytes.
    virtual Contents readFile(const std::string& path, std::size_t maxBytes) const = 0;
};

} // namespace skarpo::core
