#pragma once

#include <QByteArray>
#include <QString>

// Writing the user's configuration files so that nothing is ever half written. They are read through
// LocalFileSystem. Each failure is a skarpo::core::Failure that names the file the user would look at
// (Failure::where).
namespace skarpo::linux {

// Creates the folder and its parents, for the file `about`; throws when it cannot, naming `about`.
void ensureFolder(const QString& folder, const QString& about);

// Replaces the file so that a crash at any moment leaves either the old or the new file: the bytes go to a
// temporary file in the same folder, are flushed to the disk, and the temporary file is renamed over the old
// one. Throws when the file cannot be written, naming it.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// Keeps a file that is about to be rebuilt, beside it as `<path>.<kind>-<12 hex digits of its SHA-1>`, so
// that repeated attempts keep one copy. Gives the copy's path; throws when the copy cannot be made, naming
// the file.
QString keepCopy(const QString& path, const QString& kind, const QByteArray& bytes);
// The copy of a file that could not be read as a whole: kind "bad".
QString keepBadCopy(const QString& path, const QByteArray& bytes);

} // namespace skarpo::linux
