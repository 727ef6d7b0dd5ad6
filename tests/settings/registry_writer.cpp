// Writes the crash test's values in a loop until it is killed:
//   registry_writer SETTINGS-FOLDER AUTOSTART-FOLDER GENERATION INDEX
// starting with the value at INDEX of GENERATION (the nine settings, then the Run entry). It prints "started"
// once its first write went through.
#include "crash_writes.h"
#include "platform/failure.h"
#include "platform/linux/file_registry.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

#include <csignal>
#include <sys/prctl.h>

int main(int argc, char** argv) {
    using namespace skarpo::tests::crash;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive the test
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 2;
    skarpo::platform::FileRegistry registry(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    long generation = std::stol(argv[3]);
    std::size_t index = std::stoul(argv[4]);
    for (bool first = true;; first = false) {
        try {
            if (index < names.size()) {
                registry.setKeyPath(settingsKey);
                registry.writeValue(names[index], textFor(names[index], generation));
            } else {
                registry.setKeyPath(runKey);
                registry.writeValue("Skarpo", programFor(generation));
            }
        } catch (const skarpo::Failure& failure) {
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
