// What a screen reader is told about the windows and their controls.
#include "core/i18n/catalog.h"
#include "core/shell/main_window.h"
#include "qt/window_view.h"
#include "support/view_context.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

using namespace skarpo;

namespace {

// Finds the accessible interface Qt gives the widget the view built for a model control. A missing
// one is recorded as a failure named after the control, but null is still returned.
QAccessibleInterface* accessible(const qt::WindowView& view, const core::controls::Control& control) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view.widgetFor(control));
    EXPECT_NE(iface, nullptr) << control.name();
    return iface;
}

// The accessible name is what a screen reader reads out for the object. It is turned into a
// std::string so it compares with the model's strings and UTF-8 literals.
std::string name(QAccessibleInterface* iface) {
    return iface->text(QAccessible::Name).toStdString();
}

TEST(Accessibility, TheMainWindowIsAFrameNamedByItsCaption) {
    core::shell::MainWindow form;
    test::TestViewContext context;
    qt::WindowView view(form, context);
    form.show();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view.widget());
    ASSERT_NE(iface, nullptr);
    // Qt's role for a top-level window is Window, which is what the test calls a frame.
    EXPECT_EQ(iface->role(), QAccessible::Window);
    EXPECT_EQ(name(iface), form.caption());
}

// The model keeps the group: it may clear both buttons, which a radio group of Qt's own would refuse.
TEST(Accessibility, OptionButtonsAreRadioButtonsCheckedAsTheModelSays) {
    core::shell::MainWindow form;
    test::TestViewContext context;
    qt::WindowView view(form, context);
    QAccessibleInterface* option1 = accessible(view, form.fixedTimeMode);
    QAccessibleInterface* option2 = accessible(view, form.durationMode);
    // Reads each button's accessible state at every call, so each check sees the state after the
    // model change just before it.
    auto checked = [&] {
        return std::make_pair(option1->state().checked != 0, option2->state().checked != 0);
    };
    // Reads the widgets themselves, so what is drawn can be compared with what the screen reader
    // is told.
    auto shown = [&] {
        return std::make_pair(qobject_cast<QRadioButton*>(view.widgetFor(form.fixedTimeMode))->isChecked(),
                              qobject_cast<QRadioButton*>(view.widgetFor(form.durationMode))->isChecked());
    };

    EXPECT_EQ(option1->role(), QAccessible::RadioButton);
    EXPECT_EQ(option2->role(), QAccessible::RadioButton);
    EXPECT_EQ(name(option2), "Fermeture à durée déterminée");
    EXPECT_TRUE(option2->state().checkable);
    // On a new form, fixedTimeMode is the checked option and durationMode is clear.
    EXPECT_EQ(checked(), std::make_pair(true, false));

    form.durationMode.setValue(true);
    EXPECT_EQ(checked(), std::make_pair(false, true));
    form.durationMode.setValue(false);
    EXPECT_EQ(checked(), std::make_pair(false, false));
    // The widgets also show both options cleared, so the view does not put them in an exclusive
    // group.
    EXPECT_EQ(shown(), std::make_pair(false, false));

    // A click at (6, 6), near the button's top-left corner, goes back into the model and sets
    // fixedTimeMode.
    QTest::mouseClick(view.widgetFor(form.fixedTimeMode), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(form.fixedTimeMode.isSet());
    EXPECT_EQ(checked(), std::make_pair(true, false));

    QAccessibleInterface* check4 = accessible(view, form.closingOff);
    EXPECT_EQ(check4->role(), QAccessible::CheckBox);
    // The check box's value is an integer, and any change to it reaches the accessible state.
    form.closingOff.setValue(1);
    EXPECT_TRUE(check4->state().checked);
}

TEST(Accessibility, PictureButtonsAreNamedByTheirToolTipInTheCurrentLanguage) {
    core::shell::MainWindow form;
    test::TestViewContext context;
    qt::WindowView view(form, context);
    // The expected names are French tool tips, so the context the view is built with shows the
    // program in that language.
    EXPECT_EQ(name(accessible(view, form.saveButton)), "Enregistrer vos nouveaux paramètres");
    EXPECT_EQ(name(accessible(view, form.resetButton)), "Enregistrer les paramètres par défaut");
    EXPECT_EQ(name(accessible(view, form.hideButton)), "Masquer dans la zone de notification");
    // Changing the tool tip while the program runs renames the button, so the view reads the
    // model's tool tip each time it is asked.
    form.hideButton.setToolTip("Hide in the notification area");
    EXPECT_EQ(name(accessible(view, form.hideButton)), "Hide in the notification area");
    EXPECT_EQ(accessible(view, form.hideButton)->role(), QAccessible::Button);
}

TEST(Accessibility, InputControlsAreLabelledByTheirCaption) {
    core::shell::MainWindow form;
    test::TestViewContext context;
    qt::WindowView view(form, context);
    form.duration.addItem("1 heure");
    form.duration.setListIndex(0);
    // The field is named by stopTimeLabel's caption. The streamed message marks that the
    // surrounding frame's title must not be used instead.
    EXPECT_EQ(name(accessible(view, form.stopTime)), "Ferme à :") << "not the frame's title";
    // Changing the label's caption renames the field, so the view follows the label as it changes.
    form.stopTimeLabel.setCaption("Stop at:");
    EXPECT_EQ(name(accessible(view, form.stopTime)), "Stop at:");

    for (auto [control, caption] : {std::pair<const core::controls::Control*, const core::controls::Label*>{
                                        &form.duration, &form.durationLabel},
                                    {&form.warningLead, &form.warningLeadLabel}}) {
        // The frame around them labels them too.
        std::vector<std::string> labels;
        // Collects the names of every object that labels the control. Because the frame counts as
        // a label too, there can be more than one, so the test only requires the caption to be
        // among them.
        for (const auto& relation : accessible(view, *control)->relations(QAccessible::Label))
            labels.push_back(name(relation.first));
        EXPECT_NE(std::find(labels.begin(), labels.end(), caption->caption()), labels.end())
            << control->name();
    }
}

} // namespace
