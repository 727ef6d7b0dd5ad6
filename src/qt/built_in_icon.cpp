#include "qt/built_in_icon.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

namespace skarpo::qt {

QIcon builtInIcon(const QString& name) {
    QIcon icon;
    const QDir folder(QStringLiteral(":/icons/") + name);
    for (const QString& file : folder.entryList(QDir::Files)) {
        // Read as PNG and nothing else: left to guess, the reader offers the file to every image-format
        // plugin first (loading each, the SVG one among them) before its own PNG reader. addPixmap, unlike
        // addFile, does not look for an icon-engine plugin either.
        QImageReader reader(folder.filePath(file), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace skarpo::qt
