#include "qt/built_in_icon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <map>

namespace skarpo::qt {

namespace {

// The drawings of one picture, one a size, read when a size is first asked for: a button shown at 32 pixels
// never reads its 96-pixel drawing. Decoded pictures stay in the pixmap cache, so the window, the
// tray and the secondary windows share their pixels.
class BuiltInIconEngine final : public QIconEngine {
  public:
    explicit BuiltInIconEngine(const QString& name) : m_folder(QStringLiteral(":/icons/") + name) {
        for (const QString& file : QDir(m_folder).entryList(QDir::Files)) {
            const int side = QStringView(file).chopped(5).toInt(); // "32.argb"
            if (side > 0)
                m_files.emplace(side, m_folder + QLatin1Char('/') + file);
        }
    }

    QIconEngine* clone() const override { return new BuiltInIconEngine(*this); }
    QString key() const override { return QStringLiteral("skarpo-built-in"); }
    bool isNull() override { return m_files.empty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const auto& [side, file] : m_files)
            sizes << QSize(side, side);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = drawnSide(size);
        return side > 0 ? QSize(side, side).scaled(size, Qt::KeepAspectRatio).boundedTo(QSize(side, side))
                        : QSize();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int side = drawnSide(size);
        if (side <= 0)
            return {};
        QPixmap pixmap = decoded(m_files.at(side), side);
        if (pixmap.width() > size.width() || pixmap.height() > size.height())
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            // Greyed or highlighted as the style makes every other icon.
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal scale = painter->device()->devicePixelRatio();
        QPixmap image = pixmap(rect.size() * scale, mode, state);
        image.setDevicePixelRatio(scale);
        painter->drawPixmap(rect, image);
    }

  private:
    // The smallest drawing that covers `size`, else the largest: a picture is scaled down, never up.
    int drawnSide(const QSize& size) const {
        if (m_files.empty())
            return 0;
        const auto fits = m_files.lower_bound(std::max(size.width(), size.height()));
        return fits != m_files.end() ? fits->first : m_files.rbegin()->first;
    }

    // The drawing of `side` pixels: its 32-bit ARGB words, row after row, as the build wrote them.
    static QPixmap decoded(const QString& path, int side) {
        QPixmap pixmap;
        if (!QPixmapCache::find(path, &pixmap)) {
            QFile file(path);
            const QByteArray words = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            if (words.size() != qsizetype{side} * side * 4)
                return {};
            const QImage image(reinterpret_cast<const uchar*>(words.constData()), side, side, side * 4,
                               QImage::Format_ARGB32);
            pixmap = QPixmap::fromImage(image); // a copy: the words go with this call
            QPixmapCache::insert(path, pixmap);
        }
        return pixmap;
    }

    QString m_folder;
    std::map<int, QString> m_files; // by side, in pixels
};

} // namespace

QIcon builtInIcon(const QString& name) {
    return QIcon(new BuiltInIconEngine(name));
}

} // namespace skarpo::qt
