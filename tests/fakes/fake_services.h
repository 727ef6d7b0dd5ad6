#pragma once

#include "core/base/time_of_day.h"
#include "fakes/fake_autostart.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_network.h"
#include "fakes/fake_notifications.h"
#include "fakes/fake_reporter.h"
#include "fakes/fake_secondary_windows.h"
#include "fakes/fake_settings_storage.h"
#include "fakes/fake_tray.h"

namespace skarpo::fakes {

// Every service outside the program, faked: what an application is built on in the tests, the fuzzer and the
// benchmarks (each may put a real one in the place of a fake).
struct FakeServices {
    explicit FakeServices(core::TimeOfDay time = {}) : clock(time) {}
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    FakeClock clock;
    FakeNetwork network;
    FakeSettingsStorage settings;
    FakeAutostart autostart;
    FakeMessageBoxes messages;
    FakeTray tray;
    FakeFileSystem files;
    FakeSecondaryWindows secondary;
    FakeReporter reporter;
    FakeNotifications notifications;
};

} // namespace skarpo::fakes
