#pragma once

#include <QIcon>
#include <QString>

namespace skarpo::qt {

// One of the program's pictures (skarpo, save, reset, hide) at every size the build drew it: QIcon picks the
// nearest size for each use and screen, and no SVG renderer or icon-engine plugin is loaded.
QIcon builtInIcon(const QString& name);

} // namespace skarpo::qt
