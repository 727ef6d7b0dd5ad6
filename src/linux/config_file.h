#pragma once

#include <QByteArray>
#include <QString>

namespace skarpo::linux {

// What lies at a configuration file's path, and its bytes when it could be read. Anything but a regular file
// or a folder (a named pipe, a device, a socket) is Unreadable.
enum class FileState { Missing, Readable, Folder, Unreadable };

struct FileRead {
    FileState state = FileState::Missing;
    QByteArray bytes;
};

FileRead readConfigFile(const QString& path);

// Creates the folder and its parents; throws skarpo::core::Failure when it cannot.
void ensureFolder(const QString& folder);

// Replaces the file so that a crash at any moment leaves either the old or the new file: the bytes go to a
// temporary file in the same folder, are flushed to the disk, and the temporary file is renamed over the old
// one. Throws skarpo::core::Failure when the file cannot be written.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// Flushes a folder's entries (a rename in it) to the disk; best effort.
void syncFolder(const QString& folder);

// Keeps a file that is about to be rebuilt because it could not be read as a whole, beside it under a name
// derived from its contents, so that repeated attempts keep one copy. Gives the copy's path; throws
// skarpo::core::Failure when the copy cannot be made.
QString keepBadCopy(const QString& path, const QByteArray& bytes);

} // namespace skarpo::linux
