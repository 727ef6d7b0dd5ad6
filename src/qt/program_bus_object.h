#pragma once

#include "core/app/program_observer.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace skarpo::core {
class Reporter;
}
namespace skarpo::core::app {
class Application;
}

namespace skarpo::qt {

// The running program's object on the session bus, org.skarpo.Skarpo1 on /org/skarpo/Skarpo: what a later
// start and scripts may ask of it (data/org.skarpo.Skarpo1.xml describes it). A method's name and signature,
// once published, stay.
//
// It reads and commands the Application as the main window does: a script edits the settings being edited in
// the window, not the saved file. Every answer is given at once from what the program knows; a request that
// cannot be carried out answers an error of org.skarpo.Skarpo1.Error. The properties are sent again with
// PropertiesChanged whenever they change.
class ProgramBusObject : public QObject, protected QDBusContext, public core::app::ProgramObserver {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.skarpo.Skarpo1")
    Q_PROPERTY(bool Online READ online)
    Q_PROPERTY(QString Connection READ connection)
    Q_PROPERTY(bool Active READ active)
    Q_PROPERTY(QString Mode READ mode)
    Q_PROPERTY(QString StopTime READ stopTime)
    Q_PROPERTY(uint TimeLeft READ timeLeft)
    Q_PROPERTY(uint PostponesLeft READ postponesLeft)
  public:
    static inline const QString Path = QStringLiteral("/org/skarpo/Skarpo");
    static inline const QString Interface = QStringLiteral("org.skarpo.Skarpo1");
    // Prefix of the errors a method answers: ".NotOnLine", ".InvalidTime", ...
    static inline const QString ErrorPrefix = QStringLiteral("org.skarpo.Skarpo1.Error.");

    explicit ProgramBusObject(QDBusConnection bus);

    // Answers Show from now on with `show`. A call that came earlier, while the program was still starting,
    // waited for this and is answered now.
    void answerShow(std::function<bool()> show);
    // Serves the properties and the other methods from `app` from now on, and follows its changes; until
    // then the methods answer Error.Starting. `app` must outlive the service: stopServing before it goes.
    void serve(core::app::Application& app, core::Reporter& reporter);
    void stopServing();

    bool online() const;
    QString connection() const;
    bool active() const;
    QString mode() const;
    QString stopTime() const;
    uint timeLeft() const;
    uint postponesLeft() const;

    // ProgramObserver
    void changed(core::app::Changes what) override;
    void warningDue(int minutesLeft) override;
    void hungUp() override;

  public slots:
    // True: the main window is shown and brought to the front. False: the program has no window left to show
    // and gives way (it has let go of its name before this answer leaves).
    Q_SCRIPTABLE bool Show();
    Q_SCRIPTABLE void HangUp();
    Q_SCRIPTABLE void Dial();
    // While a warning is due: the coming stop 10 minutes later, for this stop only.
    Q_SCRIPTABLE void Postpone();
    // Sets the stop time and chooses the fixed-time mode.
    Q_SCRIPTABLE void SetStopTime(const QString& time);
    // Chooses the duration (one of the list's) and the duration mode: the duration counts from now.
    Q_SCRIPTABLE void SetDuration(uint minutes);
    Q_SCRIPTABLE void SetActive(bool active);

  signals:
    Q_SCRIPTABLE void WarningDue(uint minutesLeft);
    Q_SCRIPTABLE void HungUp();

  private:
    // The properties' values as a script reads them; compared at every change the program tells of (twice a
    // second), so kept as plain values rather than a map of variants.
    struct Values {
        bool online = false;
        QString connection;
        bool active = false;
        QString mode;
        QString stopTime;
        uint timeLeft = 0;
        uint postponesLeft = 0;
        bool operator==(const Values&) const = default;
    };
    Values values() const;
    // Runs `request` for a method call, unless the program is still starting: a failure answers Error.Failed
    // and goes to the log.
    void carryOut(const char* doing, const std::function<void(core::app::Application&)>& request);
    void refuse(const QString& error, const QString& text);

    QDBusConnection m_bus;
    std::function<bool()> m_show;
    QList<QDBusMessage> m_early;
    core::app::Application* m_app = nullptr;
    core::Reporter* m_reporter = nullptr;
    // What the bus was last told of the properties.
    Values m_told;
};

} // namespace skarpo::qt
