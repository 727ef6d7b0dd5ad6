#pragma once

class QWidget;

namespace skarpo::qt {

// Qt announces a plain top-level widget as a filler: `window` is announced as a frame, named by its title, as
// each of the program's windows is.
void announceAsFrame(QWidget* window);

} // namespace skarpo::qt
