/*
 * Reads a file whole through open, fstat and read, and sorts the outcome into a Status: Missing,
 * Folder, Unreadable, TooLarge, or Ok with its bytes. readFile does the work under a byte cap
 * given by the caller. readConfigFile turns a Qt path into a file name, applies the configuration
 * cap and folds TooLarge into Unreadable. A small owner of the descriptor closes the file on every
 * return path.
 */
#include "linux/local_file_system.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skarpo::linux {

using core::FileSystem;

namespace {

// Owns one descriptor and closes it when destroyed, so every early return in readFile closes the
// file. Copying is deleted so that the descriptor is closed only once; a negative value means
// nothing was opened and nothing is closed.
class Descriptor {
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

  private:
    int m_fd;
};

} // namespace

FileSystem::Contents LocalFileSystem::readFile(const std::string& path, std::size_t maxBytes) const {
    using S = Status;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; regular files read the same with it.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        // The path or one of its folders does not exist: "a/b", where "a" is a regular file, gives
        // ENOTDIR and counts as Missing.
        if (errno == ENOENT || errno == ENOTDIR)
            return {S::Missing, {}};
        // Any other failure, such as a refused permission, is Unreadable.
        return {errno == EISDIR ? S::Folder : S::Unreadable, {}};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return {S::Unreadable, {}};
    // Opening a folder read-only can succeed, so a folder is caught here by its mode.
    if (S_ISDIR(info.st_mode))
        return {S::Folder, {}};
    // Devices, FIFOs and sockets are refused, because their st_size says nothing about how much a
    // read would return.
    if (!S_ISREG(info.st_mode))
        return {S::Unreadable, {}};
    // The cap is checked before reading: with maxBytes 100, a 101-byte file is TooLarge and none
    // of it is read.
    if (static_cast<std::size_t>(info.st_size) > maxBytes)
        return {S::TooLarge, {}};

    Contents contents{S::Ok, {}};
    // The reservation only spares reallocations; a file that has shrunk or grown since fstat still
    // reads correctly.
    contents.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return {S::Unreadable, {}};
        }
        if (got == 0)
            break;
        // The file may have grown since it was measured.
        if (contents.bytes.size() + static_cast<std::size_t>(got) > maxBytes)
            return {S::TooLarge, {}};
        contents.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return contents;
}

FileSystem::Contents LocalFileSystem::readConfigFile(const QString& path) const {
    // QFile::encodeName gives the name in the local 8-bit file-name encoding, so a non-ASCII name
    // reaches open as the file system spells it.
    Contents contents = readFile(QFile::encodeName(path).toStdString(), MaxConfigFileBytes);
    // After this fold, callers see only Missing, Folder, Unreadable or Ok.
    if (contents.status == Status::TooLarge)
        contents.status = Status::Unreadable;
    return contents;
}

} // namespace skarpo::linux
