#include "qt/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <memory>

using namespace skarpo;
using qt::SingleInstance;

namespace {

// Real local sockets in a folder of the test's own. A later start blocks while it waits for the answer, so
// it runs on a thread of its own while this one serves the running program's events.
class SingleInstanceTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skarpo.socket"));

    // A later start: asks, and when nobody took the request, listens in its turn (as main() does).
    struct Start {
        bool left;
        std::unique_ptr<SingleInstance> instance;
    };
    Start laterStart() {
        Start start{false, std::make_unique<SingleInstance>(path)};
        SingleInstance& instance = *start.instance;
        auto asked =
            std::async(std::launch::async, [&instance] { return instance.askRunningInstanceToShow(); });
        while (asked.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        start.left = asked.get();
        if (!start.left) {
            EXPECT_TRUE(start.instance->listen());
        }
        return start;
    }
};

TEST_F(SingleInstanceTest, ARunningProgramShowsItsWindowAndTheLaterStartLeaves) {
    EXPECT_FALSE(laterStart().left) << "nobody runs yet";

    SingleInstance running(path);
    ASSERT_TRUE(running.listen());
    int requests = 0;
    running.onShowRequest = [&] {
        ++requests;
        return true;
    };
    EXPECT_TRUE(laterStart().left);
    EXPECT_TRUE(laterStart().left);
    EXPECT_EQ(requests, 2);
}

// The running program's main window is closed (the About window keeps it alive): it gives way, the later
// start runs as a program of its own and answers the starts after it, also once the old program has ended.
TEST_F(SingleInstanceTest, AProgramWithoutItsMainWindowGivesWayToTheLaterStart) {
    auto old = std::make_unique<SingleInstance>(path);
    ASSERT_TRUE(old->listen());
    int oldRequests = 0;
    old->onShowRequest = [&] {
        ++oldRequests;
        return false;
    };

    Start fresh = laterStart();
    EXPECT_FALSE(fresh.left);
    EXPECT_EQ(oldRequests, 1);
    int freshRequests = 0;
    fresh.instance->onShowRequest = [&] {
        ++freshRequests;
        return true;
    };

    EXPECT_TRUE(laterStart().left);
    old.reset(); // the old program ends; its socket must not take the new one's with it
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(laterStart().left);
    EXPECT_EQ(oldRequests, 1);
    EXPECT_EQ(freshRequests, 2);
}

// A socket file left by a program that crashed: nobody answers, and the start takes the place.
TEST_F(SingleInstanceTest, ASocketLeftByACrashedProgramIsTakenOver) {
    {
        QLocalServer crashed;
        ASSERT_TRUE(crashed.listen(path));
        // A crash leaves the file: keep it by taking it out of the way before the server closes, then back.
        ASSERT_TRUE(QFile::rename(path, path + ".kept"));
    }
    ASSERT_TRUE(QFile::rename(path + ".kept", path));
    Start start = laterStart();
    EXPECT_FALSE(start.left);
    start.instance->onShowRequest = [] { return true; };
    EXPECT_TRUE(laterStart().left);
}

// A running program that takes the request without answering (a build from before the answers) keeps it.
TEST_F(SingleInstanceTest, ARunningProgramThatDoesNotAnswerKeepsTheRequest) {
    QLocalServer older;
    ASSERT_TRUE(older.listen(path));
    QByteArray received;
    QObject::connect(&older, &QLocalServer::newConnection, [&] {
        QLocalSocket* peer = older.nextPendingConnection();
        QObject::connect(peer, &QLocalSocket::readyRead, [&, peer] {
            received += peer->readAll();
            peer->disconnectFromServer();
        });
    });
    EXPECT_TRUE(laterStart().left);
    EXPECT_EQ(received, "show\n");
}

} // namespace
