#include "qt/desktop_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool imagePluginMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return !maps.open(QIODevice::ReadOnly) || maps.readAll().contains("/imageformats/");
}

// A window with a menu bar and a group box, painted; the group box's picture.
QImage paintedWindow() {
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("Quit"));
    auto* box = new QGroupBox(QStringLiteral("Closing"));
    new QVBoxLayout(box);
    box->layout()->addWidget(new QWidget);
    window.setCentralWidget(box);
    window.resize(240, 160);
    const auto* extension = window.menuBar()->findChild<QToolButton*>();
    EXPECT_TRUE(extension && !extension->icon().isNull()) << "the menu bar's extension arrow";
    window.grab();
    return box->grab().toImage();
}

// The menu bar and Fusion's group boxes load no image-format plugin (SVG, JPEG, ...) for their pictures, and
// look as Fusion draws them.
TEST(DesktopStyle, MenuBarAndGroupBoxLoadNoImagePluginAndLookTheSame) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    ASSERT_FALSE(imagePluginMapped()) << "a plugin was loaded before the test";
    skarpo::qt::DesktopStyle::install();
    const QImage ours = paintedWindow();
    EXPECT_FALSE(imagePluginMapped());

    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    const QImage fusions = paintedWindow();
    EXPECT_TRUE(imagePluginMapped()) << "Fusion alone reads its pictures through the plugins";
    EXPECT_EQ(ours, fusions);
}

} // namespace
