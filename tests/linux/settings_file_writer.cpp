// Writes the crash test's values in a loop until it is killed:
//   settings_file_writer SETTINGS-FOLDER AUTOSTART-FOLDER GENERATION INDEX
// starting with the value at INDEX of GENERATION (the nine settings, then the start-at-login entry). It
// prints "started" once its first write went through.
#include "core/base/failure.h"
#include "linux/autostart_entry.h"
#include "linux/crash_writes.h"
#include "linux/settings_file.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

#include <csignal>
#include <sys/prctl.h>

int main(int argc, char** argv) {
    using namespace skarpo::test::crash;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive the test
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 2;
    skarpo::linux::SettingsFile file(QString::fromLocal8Bit(argv[1]));
    skarpo::linux::AutostartEntry autostart(QString::fromLocal8Bit(argv[2]));
    long generation = std::stol(argv[3]);
    std::size_t index = std::stoul(argv[4]);
    for (bool first = true;; first = false) {
        try {
            if (index < names.size())
                file.write({{names[index], textFor(names[index], generation)}});
            else
                autostart.enable(programFor(generation));
        } catch (const skarpo::core::Failure& failure) {
            // The test sees what went through; the next value is written all the same.
            std::fprintf(stderr, "%s\n", failure.what());
        }
        if (first) {
            std::puts("started");
            std::fflush(stdout);
        }
        if (++index > names.size()) {
            index = 0;
            ++generation;
        }
    }
}
