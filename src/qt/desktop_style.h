#pragma once

#include <QProxyStyle>

namespace skarpo::qt {

// The desktop's own style, unchanged to the eye, reading the few pictures that Qt's built-in styles keep as
// PNG files as PNG and nothing else.
//
// Left to guess a file's format, Qt offers it to every image-format plugin installed before its own PNG
// reader, which loads each plugin and its libraries (SVG, JPEG, GIF, ICO: six libraries, a few milliseconds
// of the start and half a mebibyte) for two pictures of a few hundred bytes: the menu bar's extension arrow,
// made with the bar, and the frame of Fusion's group boxes, at their first paint. The arrows are read here;
// Fusion's frame is decoded here into the pixmap cache under the name Qt looks it up by. Should a later Qt
// name it otherwise, Qt reads the frame itself as before: slower, never wrong.
class DesktopStyle final : public QProxyStyle {
  public:
    // Makes the application's style this one over a fresh copy of the style it has, when Qt's own style
    // factory knows that style by name; else leaves the style alone.
    static void install();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

  private:
    explicit DesktopStyle(QStyle* base);
    // Whether the style is one of Qt's built-in ones, whose pictures are the files read here.
    bool m_builtIn = false;
};

} // namespace skarpo::qt
