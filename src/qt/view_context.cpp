/*
 * Gives the windows' font: the application's font set to 7.5 points.
 */
#include "qt/view_context.h"

#include <QApplication>

namespace skarpo::qt {

QFont windowFont() {
    QFont font = QApplication::font();
    font.setPointSizeF(7.5);
    return font;
}

} // namespace skarpo::qt
