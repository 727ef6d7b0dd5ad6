#pragma once

#include <QString>

#include <string>

namespace skarpo::linux {

// The command line of the desktop's system-information tool: the first of a short list of such tools found in
// the folders of `searchPath` (a PATH value), quoted as a command line; empty when none is there. Only
// absolute folders are searched, so a relative entry of PATH cannot pick a program from the current folder.
std::string systemInformationCommand(const QString& searchPath);

} // namespace skarpo::linux
