#include "core/controls/option_button.h"
#include "qt/binders/binder.h"
#include "qt/guarded.h"
#include "qt/view_context.h"

#include <QRadioButton>

namespace skarpo::qt::binders {

namespace {

// An option button of a group that the model keeps. Auto-exclusive, so that it is announced as a radio button
// and the arrow keys move the choice as in any radio group; but the model may clear every button of the
// group, which Qt refuses to an auto-exclusive button.
class OptionButtonWidget : public QRadioButton {
  public:
    explicit OptionButtonWidget(QWidget* parent) : QRadioButton(parent) { setAutoExclusive(true); }

    void showSet(bool set) {
        setAutoExclusive(false);
        setChecked(set);
        setAutoExclusive(true);
    }
    // A click is changing the state: the change is told by the click that follows.
    bool clicking() const { return m_clicking; }

  protected:
    void nextCheckState() override {
        m_clicking = true;
        QRadioButton::nextCheckState();
        m_clicking = false;
    }

  private:
    bool m_clicking = false;
};

} // namespace

void optionButton(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<core::controls::OptionButton&>(control);
    core::Reporter& reporter = context.view().reporter;
    auto* w = new OptionButtonWidget(context.parentOf(control));
    const auto update = context.bind(control, w, [&model, w] {
        w->setText(q(model.caption()));
        w->showSet(model.isSet());
    });
    auto choose = [&model, &reporter, update] {
        guarded(reporter, model.name(), [&model] { model.userClick(); });
        update();
    };
    // A click (mouse, Space, an arrow key moving the choice) comes as `clicked`, also on the button already
    // set; the accessibility Toggle action sets the button without a click.
    QObject::connect(w, &QRadioButton::clicked, w, choose);
    QObject::connect(w, &QRadioButton::toggled, w, [w, choose](bool on) {
        if (on && !w->clicking())
            choose();
    });
}

} // namespace skarpo::qt::binders
