/*
 * Checks the pictures built into the program's resources. builtInIcon turns a name into a QIcon
 * whose sizes are the drawings stored as ":/icons/<name>/<side>.argb". A drawing is decoded into
 * QPixmapCache under that path the first time a size needs it, and decoded() reads the cache to
 * see which drawings were decoded. The tests also check that a disabled icon is greyed, that an
 * unknown name is null, and that each stored file matches its PNG in the SKARPO_DRAWN_ICONS
 * directory.
 */
#include "qt/built_in_icon.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>

using skarpo::qt::builtInIcon;

namespace {

// Tells whether the cache holds a decoded drawing. For example, "save" and 48 give the key
// ":/icons/save/48.argb".
bool decoded(const char* name, int side) {
    QPixmap pixmap;
    return QPixmapCache::find(QStringLiteral(":/icons/%1/%2.argb").arg(QLatin1String(name)).arg(side),
                              &pixmap);
}

// Each drawing is decoded when a size is first asked for, and the one asked for is the smallest that covers
// it: a button at 32 pixels never decodes its larger drawings.
TEST(BuiltInIcon, DecodesOnlyTheDrawingThatCoversTheSizeAskedFor) {
    // Clearing the cache stops drawings decoded by earlier tests from counting here.
    QPixmapCache::clear();
    const QIcon save = builtInIcon(QStringLiteral("save"));
    EXPECT_EQ(save.availableSizes(), (QList<QSize>{{32, 32}, {48, 48}, {64, 64}, {96, 96}}));
    EXPECT_FALSE(decoded("save", 32)) << "nothing is decoded before it is shown";

    struct Case {
        int asked;
        int drawing; // the drawing decoded for it
        int shown;   // the side of the pixmap given
    };
    // A request for 40 decodes the 48 drawing and scales it down to 40. A request for 200 gets the
    // largest drawing, 96, which is not scaled up. A request for 16 decodes 32.
    for (const Case& c : {Case{32, 32, 32}, Case{40, 48, 40}, Case{200, 96, 96}, Case{16, 32, 16}}) {
        SCOPED_TRACE(c.asked);
        const QPixmap pixmap = save.pixmap(QSize(c.asked, c.asked), 1.0);
        EXPECT_EQ(pixmap.size(), QSize(c.shown, c.shown));
        EXPECT_TRUE(decoded("save", c.drawing));
    }
    // No request chose 64: 40 chose 48, and 200 chose 96.
    EXPECT_FALSE(decoded("save", 64)) << "no size asked for needed it";
}

TEST(BuiltInIcon, ADisabledPictureIsGreyedAndAnUnknownOneIsNull) {
    const QIcon skarpo = builtInIcon(QStringLiteral("skarpo"));
    const QImage normal = skarpo.pixmap(QSize(32, 32), 1.0).toImage();
    const QImage disabled = skarpo.pixmap(QSize(32, 32), 1.0, QIcon::Disabled).toImage();
    ASSERT_EQ(disabled.size(), normal.size());
    EXPECT_NE(disabled, normal);
    bool grey = true;
    for (int y = 0; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x) {
            const QColor pixel = disabled.pixelColor(x, y);
            // A pixel counts as grey when it is fully transparent or its red, green and blue are
            // equal.
            grey = grey &&
                   (pixel.alpha() == 0 || (pixel.red() == pixel.green() && pixel.green() == pixel.blue()));
        }
    EXPECT_TRUE(grey);
    EXPECT_TRUE(builtInIcon(QStringLiteral("none")).isNull());
    EXPECT_FALSE(skarpo.isNull());
}

// The build keeps each drawing as plain pixels: the same picture, pixel for pixel.
TEST(BuiltInIcon, EachStoredPictureIsTheDrawingItself) {
    int compared = 0;
    for (QDirIterator it(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString stored = it.next(); // ":/icons/save/48.argb"
        SCOPED_TRACE(stored.toStdString());
        // Splitting ":/icons/save/48.argb" gives ":", "icons", "save" and "48.argb". Element 2 is
        // the icon's name, and chopping the five characters ".argb" leaves "48".
        const QStringList parts = stored.split(QLatin1Char('/'));
        const int side = QStringView(parts.last()).chopped(5).toInt();
        const QImage drawn(QStringLiteral(SKARPO_DRAWN_ICONS "/%1/%2.png").arg(parts.at(2)).arg(side));
        ASSERT_FALSE(drawn.isNull());
        const QPixmap shown = builtInIcon(parts.at(2)).pixmap(QSize(side, side), 1.0);
        // Both images are converted to one format, so the comparison is of pixel values and not of
        // storage formats.
        EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        ++compared;
    }
    // Counting every file compared catches drawings that are missing or extra: 8 + 3 × 4 = 20.
    EXPECT_EQ(compared, 8 + 3 * 4) << "the program's icon at eight sizes, each button's at four";
}

} // namespace
