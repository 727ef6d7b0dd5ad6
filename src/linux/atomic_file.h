#pragma once

#include <QByteArray>
#include <QString>

// Writing the user's configuration files so that nothing is ever half written. They are read through
// LocalFileSystem.
namespace skarpo::linux {

// Creates the folder and its parents; throws skarpo::core::Failure when it cannot.
void ensureFolder(const QString& folder);

// Replaces the file so that a crash at any moment leaves either the old or the new file: the bytes go to a
// temporary file in the same folder, are flushed to the disk, and the temporary file is renamed over the old
// one. Throws skarpo::core::Failure when the file cannot be written.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// Keeps a file that is about to be rebuilt because it could not be read as a whole, beside it under a name
// derived from its contents, so that repeated attempts keep one copy. Gives the copy's path; throws
// skarpo::core::Failure when the copy cannot be made.
QString keepBadCopy(const QString& path, const QByteArray& bytes);

} // namespace skarpo::linux
