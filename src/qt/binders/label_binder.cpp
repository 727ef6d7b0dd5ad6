#include "core/controls/label.h"
#include "qt/binders/binder.h"
#include "qt/guarded.h"
#include "qt/view_context.h"

#include <QLabel>
#include <QMouseEvent>

namespace skarpo::qt::binders {

using core::controls::Alignment;
using core::controls::Label;

namespace {

// A label the user can click.
class ClickableLabel : public QLabel {
  public:
    ClickableLabel(Label& model, core::Reporter& reporter, QWidget* parent)
        : QLabel(parent), m_model(model), m_reporter(reporter) {}

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            guarded(m_reporter, m_model.name(), [this] { m_model.click(); });
    }

  private:
    Label& m_model;
    core::Reporter& m_reporter;
};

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
    auto* w = new ClickableLabel(model, context.view().reporter, context.parentOf(control));
    // A label taller than a line holds a paragraph.
    const bool paragraph = model.place().height > 300;
    w->setWordWrap(paragraph);
    w->setAlignment(paragraph ? (alignmentOf(model.alignment()) & ~Qt::AlignVCenter) | Qt::AlignTop
                              : alignmentOf(model.alignment()));
    if (model.bold || model.underline || model.pointSize > 0) {
        QFont font = context.view().font;
        font.setBold(model.bold);
        font.setUnderline(model.underline);
        if (model.pointSize > 0)
            font.setPointSize(model.pointSize);
        w->setFont(font);
    }
    if (model.foreColour != Label::NoColour) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::WindowText, colourOf(model.foreColour));
        w->setPalette(palette);
    }
    if (model.linkCursor)
        w->setCursor(Qt::PointingHandCursor);
    context.bind(control, w, [&model, w] { w->setText(q(model.caption())); });
    // Assistive tools name the control by its caption.
    if (const core::controls::Control* captioned = model.captionFor)
        context.whenAllBound([&context, w, captioned] { w->setBuddy(context.widgetFor(*captioned)); });
}

} // namespace skarpo::qt::binders
