#pragma once

#include <QIcon>
#include <QString>

namespace skarpo::qt {

// One of the program's pictures (skarpo, save, reset, hide) at every size the build drew it, each size
// decoded at its first use: QIcon picks the nearest size for each use and screen, and no SVG renderer,
// icon-engine plugin or image-format plugin is loaded.
QIcon builtInIcon(const QString& name);

} // namespace skarpo::qt
