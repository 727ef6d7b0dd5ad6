#include "qt/built_in_icon.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

namespace skarpo::qt {

QIcon builtInIcon(const QString& name) {
    QIcon icon;
    const QDir folder(QStringLiteral(":/icons/") + name);
    for (const QString& file : folder.entryList(QDir::Files)) {
        // Read as PNG and nothing else: left to guess, the reader offers the file to every image-format
        // plugin first (loading each, the SVG one among them) before its own PNG reader. addPixmap, unlike
        // addFile, does not look for an icon-engine plugin either.
        const QString path = folder.filePath(file);
        // Each picture is decoded once: the window, the tray and the secondary windows share its pixels.
        QPixmap pixmap;
        if (!QPixmapCache::find(path, &pixmap)) {
            QImageReader reader(path, "png");
            reader.setAutoDetectImageFormat(false);
            pixmap = QPixmap::fromImage(reader.read());
            QPixmapCache::insert(path, pixmap);
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace skarpo::qt
