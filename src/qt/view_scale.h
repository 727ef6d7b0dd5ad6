#pragma once

class QScreen;

namespace skarpo::qt {

// Places come from the models in twips (1/1440 inch); the screen's logical dots per inch turn them into
// pixels.
class ViewScale {
  public:
    explicit ViewScale(double logicalDpi) : m_dpi(logicalDpi) {}
    // The scale of `screen`; 96 dpi when there is none.
    static ViewScale ofScreen(const QScreen* screen);

    double logicalDpi() const { return m_dpi; }
    int toPixels(int twips) const;
    double twipsPerPixel() const { return 1440.0 / m_dpi; }

  private:
    double m_dpi;
};

} // namespace skarpo::qt
