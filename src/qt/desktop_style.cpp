#include "qt/desktop_style.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOption>

namespace skarpo::qt {

namespace {

const QString Pictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");

QPixmap readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// A number as Qt writes it into a pixmap cache name: every hexadecimal digit, the lowest first.
template <typename T> QString digits(T value) {
    QString text;
    for (std::size_t i = 0; i < sizeof(T) * 2; ++i, value >>= 4)
        text += QLatin1Char("0123456789abcdef"[value & 0xf]);
    return text;
}

// Fusion paints its group boxes' frames from this file, through QPixmap's loading by file name, which looks
// in the pixmap cache first under a name made of the file's path, time, size and the pixmap's kind.
void decodeFusionFrame() {
    const QFileInfo file(Pictures + QStringLiteral("fusion_groupbox.png"));
    if (!file.exists())
        return;
    const QString name = QStringLiteral("qt_pixmap") + file.absoluteFilePath() +
                         digits(static_cast<quint32>(file.lastModified().toSecsSinceEpoch())) +
                         digits(static_cast<quint64>(file.size())) + digits(quint32{0}); // a plain pixmap
    QPixmap found;
    if (!QPixmapCache::find(name, &found))
        QPixmapCache::insert(name, readPng(file.filePath()));
}

// Qt's own arrow, at each size it draws it: "toolbar-ext-h-16.png" and the like.
QIcon arrow(const QString& prefix) {
    QIcon icon;
    for (const QString& file : QDir(Pictures).entryList({prefix + QStringLiteral("-*.png")}, QDir::Files)) {
        bool number = false;
        static_cast<void>(
            QStringView(file).sliced(prefix.size() + 1).chopped(4).toInt(&number)); // not "rtl-8"
        if (number)
            icon.addPixmap(readPng(Pictures + file));
    }
    return icon;
}

} // namespace

DesktopStyle::DesktopStyle(QStyle* base) : QProxyStyle(base) {
    const QString name = base->name().toLower();
    m_builtIn = name == QLatin1String("fusion") || name == QLatin1String("windows");
    if (name == QLatin1String("fusion"))
        decodeFusionFrame();
}

void DesktopStyle::install() {
    if (QStyle* base = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new DesktopStyle(base));
}

QIcon DesktopStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    if (m_builtIn) {
        const bool rightToLeft =
            (option ? option->direction : QApplication::layoutDirection()) == Qt::RightToLeft;
        if (icon == SP_ToolBarHorizontalExtensionButton)
            return arrow(rightToLeft ? QStringLiteral("toolbar-ext-h-rtl") : QStringLiteral("toolbar-ext-h"));
        if (icon == SP_ToolBarVerticalExtensionButton)
            return arrow(QStringLiteral("toolbar-ext-v"));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace skarpo::qt
