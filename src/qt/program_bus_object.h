#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace skarpo::qt {

// The running program's object on the session bus: what a later start (and, in time, a script) may ask of it.
// Its interface grows by one scriptable slot per method; a method's name and signature, once published, stay.
class ProgramBusObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.skarpo.Skarpo1")
  public:
    static inline const QString Path = QStringLiteral("/org/skarpo/Skarpo");
    static inline const QString Interface = QStringLiteral("org.skarpo.Skarpo1");

    explicit ProgramBusObject(QDBusConnection bus);

    // Answers Show from now on with `show`. A call that came earlier, while the program was still starting,
    // waited for this and is answered now.
    void answerShow(std::function<bool()> show);

  public slots:
    // True: the main window is shown and brought to the front. False: the program has no window left to show
    // and gives way (it has let go of its name before this answer leaves).
    Q_SCRIPTABLE bool Show();

  private:
    QDBusConnection m_bus;
    std::function<bool()> m_show;
    QList<QDBusMessage> m_early;
};

} // namespace skarpo::qt
