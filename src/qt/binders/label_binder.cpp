/*
 * Shows a Label model as a QLabel, on one line or as a wrapping paragraph depending on its height.
 * Its caption is refreshed through context.bind, and a label that captions another control takes
 * that control as its buddy once every control is bound.
 */
#include "core/controls/label.h"
#include "qt/binders/binder.h"

#include <QLabel>

namespace skarpo::qt::binders {

using core::controls::Alignment;
using core::controls::Label;

namespace {

// Left, and any value not listed, ends at left alignment; every case centres vertically.
Qt::Alignment alignmentOf(Alignment a) {
    switch (a) {
    case Alignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Alignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

void label(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<Label&>(control);
    auto* w = new QLabel(context.parentOf(control));
    // A label taller than a line holds a paragraph.
    const bool paragraph = model.place().height > 300;
    w->setWordWrap(paragraph);
    // A paragraph keeps its horizontal alignment but swaps vertical centring for AlignTop.
    w->setAlignment(paragraph ? (alignmentOf(model.alignment()) & ~Qt::AlignVCenter) | Qt::AlignTop
                              : alignmentOf(model.alignment()));
    context.bind(control, w, [&model, w] { w->setText(q(model.caption())); });
    // Assistive tools name the control by its caption.
    if (const core::controls::Control* captioned = model.captionFor)
        context.whenAllBound([&context, w, captioned] { w->setBuddy(context.widgetFor(*captioned)); });
}

} // namespace skarpo::qt::binders
