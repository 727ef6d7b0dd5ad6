/*
 * Asks the core's questions with a blocking QMessageBox. It maps the core's icon and button
 * choices onto Qt's, and Qt's result back to Ok or Cancel.
 */
#include "qt/qt_message_boxes.h"

#include <QMessageBox>

namespace skarpo::qt {

namespace {

// Stop shows Qt's critical icon; None, and any value outside the listed cases, shows no icon.
QMessageBox::Icon qtIcon(core::MessageBoxes::Icon icon) {
    switch (icon) {
    case core::MessageBoxes::Icon::Stop:
        return QMessageBox::Critical;
    case core::MessageBoxes::Icon::Question:
        return QMessageBox::Question;
    case core::MessageBoxes::Icon::Warning:
        return QMessageBox::Warning;
    case core::MessageBoxes::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

core::MessageBoxes::Answer QtMessageBoxes::ask(const std::string& text, const std::string& title,
                                               Buttons buttons, Icon icon) {
    QMessageBox box;
    box.setText(QString::fromStdString(text));
    box.setWindowTitle(QString::fromStdString(title));
    box.setIcon(qtIcon(icon));
    // Escape answers Cancel when the box has one, and Ok otherwise, so a box with one button
    // answers Ok however it is left.
    if (buttons == Buttons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    box.setDefaultButton(QMessageBox::Ok);
    // Any result other than Ok counts as Cancel.
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

} // namespace skarpo::qt
