#include "tessival_plugin/instance_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "private_runtime.h"

namespace tessival::testing {
namespace {

const QString kName = QStringLiteral("Quorvel.Test.Instance");

bool answers(const QString& path) {
    QLocalSocket socket;
    socket.connectToServer(path);
    return socket.waitForConnected(1000);
}

// What an instance that was killed leaves behind: a socket file that no
// server listens on.
void plantStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    ASSERT_LT(size_t(encoded.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// Every claimer waits here until all have arrived, so that they go on together.
void meet(std::atomic<int>& arrived, int claimers) {
    ++arrived;
    while (arrived.load() < claimers) QThread::yieldCurrentThread();
}

TEST(InstanceChannel, OfManyStartsClaimingAtOnceExactlyOneListens) {
    PrivateRuntime runtime;
    constexpr int kClaimers = 6;
    constexpr int kRounds = 15;
    for (int round = 0; round < kRounds; ++round) {
        std::atomic<int> ready = 0;
        std::atomic<int> tried = 0;
        std::atomic<int> listening = 0;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < kClaimers; ++i) {
            threads.emplace_back(QThread::create([&] {
                meet(ready, kClaimers);
                const std::unique_ptr<QLocalServer> server(listenInstanceServer(kName, nullptr));
                if (server) ++listening;
                // The winner keeps its server until every rival has tried.
                meet(tried, kClaimers);
            }));
            threads.back()->start();
        }
        for (auto& thread : threads) ASSERT_TRUE(thread->wait(30000));
        ASSERT_EQ(listening.load(), 1) << "round " << round;
    }
}

struct Occupant {
    const char* name;
    // Puts what holds the socket's place before the claim; returns the live
    // server it started, if any.
    std::function<std::unique_ptr<QLocalServer>(const QString& path)> plant;
    bool claimed;
};

TEST(InstanceChannel, AStaleSocketIsReplacedAndALiveServerKept) {
    const std::vector<Occupant> occupants{
        {"nothing", [](const QString&) { return nullptr; }, true},
        {"a stale socket",
         [](const QString& path) {
             plantStaleSocket(path);
             return nullptr;
         },
         true},
        {"a live server",
         [](const QString& path) {
             auto server = std::make_unique<QLocalServer>();
             EXPECT_TRUE(server->listen(path));
             return server;
         },
         false},
    };
    for (const Occupant& occupant : occupants) {
        SCOPED_TRACE(occupant.name);
        PrivateRuntime runtime;
        const QString path = instanceSocketPath(kName);
        ASSERT_EQ(path, QDir(runtime.runtime()).filePath(kName));
        const std::unique_ptr<QLocalServer> live = occupant.plant(path);
        const std::unique_ptr<QLocalServer> claimed(listenInstanceServer(kName, nullptr));
        EXPECT_EQ(claimed != nullptr, occupant.claimed);
        EXPECT_TRUE(answers(path));  // the claimer's server, or the live one left in place
        if (live) EXPECT_TRUE(live->isListening());
    }
}

struct RuntimeCase {
    const char* name;
    // Prepares XDG_RUNTIME_DIR and the fallback folder; false when this
    // machine cannot set the case up.
    std::function<bool(const PrivateRuntime&)> prepare;
    // The folder the socket goes to; empty when no server may start.
    std::function<QString(const PrivateRuntime&)> expected;
    bool needsSuperuser = false;
};

bool setMode(const QString& path, mode_t mode) { return ::chmod(QFile::encodeName(path).constData(), mode) == 0; }
bool makeFolder(const QString& path, mode_t mode) {
    return ::mkdir(QFile::encodeName(path).constData(), mode) == 0 && setMode(path, mode);
}

TEST(InstanceChannel, TheSocketGoesOnlyToAFolderOfTheUsersOwn) {
    const auto runtimeFolder = [](const PrivateRuntime& r) { return r.runtime(); };
    const auto fallbackFolder = [](const PrivateRuntime& r) { return r.fallback(); };
    const auto none = [](const PrivateRuntime&) { return QString(); };
    const std::vector<RuntimeCase> cases{
        {"a private runtime folder", [](const PrivateRuntime&) { return true; }, runtimeFolder},
        {"a runtime folder others can enter", [](const PrivateRuntime& r) { return setMode(r.runtime(), 0755); },
         fallbackFolder},
        {"no runtime folder: the fallback is made",
         [](const PrivateRuntime&) {
             qunsetenv("XDG_RUNTIME_DIR");
             return true;
         },
         fallbackFolder},
        {"a link planted at the fallback",
         [](const PrivateRuntime& r) {
             qunsetenv("XDG_RUNTIME_DIR");
             return QFile::link(r.runtime(), r.fallback());
         },
         none},
        {"a fallback anyone can write to",
         [](const PrivateRuntime& r) {
             qunsetenv("XDG_RUNTIME_DIR");
             return makeFolder(r.fallback(), 0777);
         },
         none},
        {"a fallback of another user",
         [](const PrivateRuntime& r) {
             qunsetenv("XDG_RUNTIME_DIR");
             // Only the superuser can give a folder away.
             return makeFolder(r.fallback(), 0700) &&
                    ::chown(QFile::encodeName(r.fallback()).constData(), 65534, 65534) == 0;
         },
         none, true},
    };
    for (const RuntimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateRuntime runtime;
        const bool prepared = c.prepare(runtime);
        if (!prepared && c.needsSuperuser && ::getuid() != 0) continue;
        ASSERT_TRUE(prepared) << "could not set the case up";
        const QString folder = c.expected(runtime);
        const std::unique_ptr<QLocalServer> server(listenInstanceServer(kName, nullptr));
        EXPECT_EQ(server != nullptr, !folder.isEmpty());
        if (server) {
            EXPECT_EQ(QFileInfo(server->fullServerName()).absolutePath().toStdString(), folder.toStdString());
            EXPECT_EQ(modeOf(folder), 0700u);
        } else {
            EXPECT_TRUE(instanceSocketPath(kName).isEmpty());
            // Nothing was made in the runtime folder (the planted link's target).
            EXPECT_TRUE(QDir(runtime.runtime()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
        }
    }
}

}  // namespace
}  // namespace tessival::testing
