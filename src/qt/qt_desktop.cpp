/*
 * Opens addresses and starts programs for the core through Qt, answering false when either cannot
 * be done.
 */
#include "qt/qt_desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace skarpo::qt {

bool QtDesktop::openUrl(const std::string& url) {
    // StrictMode refuses a malformed address instead of correcting it, so openUrl answers false
    // without handing it on.
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    return address.isValid() && QDesktopServices::openUrl(address);
}

bool QtDesktop::startProgram(const std::string& program, const std::vector<std::string>& arguments) {
    // An empty program name fails at once.
    if (program.empty())
        return false;
    QStringList args;
    for (const std::string& argument : arguments)
        args << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(program), args);
}

} // namespace skarpo::qt
