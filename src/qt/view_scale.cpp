/*
 * Builds a screen's scale and converts twips to rounded pixels.
 */
#include "qt/view_scale.h"

#include <QScreen>
#include <QtGlobal>

namespace skarpo::qt {

ViewScale ViewScale::ofScreen(const QScreen* screen) {
    return ViewScale(screen ? screen->logicalDotsPerInch() : 96.0);
}

int ViewScale::toPixels(int twips) const {
    // At 96 dpi, 150 twips give 10 pixels.
    return qRound(twips * m_dpi / 1440.0);
}

} // namespace skarpo::qt
