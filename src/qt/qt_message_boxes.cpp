#include "qt/qt_message_boxes.h"

#include <QMessageBox>

namespace skarpo::qt {

using core::MbCritical;
using core::MbExclamation;
using core::MbOkCancel;
using core::MbQuestion;
using core::MessageAnswer;

MessageAnswer QtMessageBoxes::show(const std::string& text, const std::string& title, int style) {
    QMessageBox box;
    box.setText(QString::fromStdString(text));
    box.setWindowTitle(QString::fromStdString(title));
    const int icon = style & 0x70;
    box.setIcon(icon == MbCritical      ? QMessageBox::Critical
                : icon == MbQuestion    ? QMessageBox::Question
                : icon == MbExclamation ? QMessageBox::Warning
                                        : QMessageBox::NoIcon);
    if ((style & 0x0F) == MbOkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

} // namespace skarpo::qt
