/*
 * Shows a PictureBox model as a label holding its image at 32 by 32 pixels, or, when there is no
 * image, as a plain widget that fills its own background.
 */
#include "core/controls/picture_box.h"
#include "qt/binders/binder.h"

#include <QLabel>

namespace skarpo::qt::binders {

void pictureBox(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<core::controls::PictureBox&>(control);
    QWidget* w = nullptr;
    if (!model.image().empty()) {
        auto* image = new QLabel(context.parentOf(control));
        image->setPixmap(iconFor(model.image()).pixmap(32, 32));
        w = image;
    } else {
        // A page of a tab strip.
        w = new QWidget(context.parentOf(control));
        w->setAutoFillBackground(true);
    }
    // Nothing changes after creation, so the refresh is empty.
    context.bind(control, w, [] {});
}

} // namespace skarpo::qt::binders
