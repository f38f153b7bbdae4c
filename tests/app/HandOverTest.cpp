// The hand-over socket: only this user's viewer and only this user's starts talk over it.
#include "app/InstanceHandOver.h"
#include "app/InstanceServer.h"
#include "base/NativePath.h"
#include "base/PeerUser.h"
#include "tests/app/ShellTest.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <future>
#include <optional>

namespace {

class HandOverTest : public ShellTest {
protected:
    QString socketPath() const { return m_runtimeDir + QStringLiteral("/handover.socket"); }

    // Sends on a thread of its own while this thread's event loop serves the server.
    static bool sendServed(const QString& path, unsigned ownUser, const std::vector<std::u16string>& paths)
    {
        std::future<bool> sent = std::async(std::launch::async,
                                            [&] { return InstanceHandOver::send(path, ownUser, paths); });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return sent.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 60000));
        return sent.get();
    }
};

TEST_F(HandOverTest, PathsReachTheSameUsersViewerWithTheirBytes)
{
    std::optional<std::vector<std::u16string>> received;
    InstanceServer server(socketPath(), currentUserId(), [&](std::vector<std::u16string> paths) { received = paths; });
    ASSERT_TRUE(server.listen());

    struct stat info {};
    ASSERT_EQ(stat(socketPath().toUtf8().constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;
    EXPECT_EQ(info.st_uid, currentUserId());

    const std::vector<std::u16string> paths = {pathFromNative("/mail/Odd\xff/a.eml"), u"/mail/Inbox"};
    EXPECT_TRUE(sendServed(socketPath(), currentUserId(), paths));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.has_value(); }, 10000));
    EXPECT_EQ(*received, paths);
}

TEST_F(HandOverTest, OtherUsersAreRefusedOnBothEnds)
{
    bool called = false;
    // A viewer that lets only another user in drops our connection unread...
    {
        InstanceServer server(socketPath(), currentUserId() + 1, [&](std::vector<std::u16string>) { called = true; });
        ASSERT_TRUE(server.listen());
        EXPECT_FALSE(sendServed(socketPath(), currentUserId(), {u"/mail/Inbox"}));
    }
    // ...and a start tells its paths to no viewer run by someone else.
    InstanceServer server(socketPath(), currentUserId(), [&](std::vector<std::u16string>) { called = true; });
    ASSERT_TRUE(server.listen());
    EXPECT_FALSE(sendServed(socketPath(), currentUserId() + 1, {u"/mail/Inbox"}));
    QTest::qWait(100);
    EXPECT_FALSE(called);
    // Nobody listening: the start gives up at once.
    EXPECT_FALSE(InstanceHandOver::send(m_runtimeDir + QStringLiteral("/none.socket"), currentUserId(), {u"/a"}));
}

TEST(HandOverMessage, DecodesOnlyCompleteMessages)
{
    const std::vector<std::u16string> paths = {u"/a b", pathFromNative("/\xfe\xff")};
    const QByteArray message = InstanceServer::encode(paths);
    std::vector<std::u16string> decoded;
    for (qsizetype length = 0; length < message.size(); ++length)
        EXPECT_FALSE(InstanceServer::decode(message.left(length), decoded)) << length;
    ASSERT_TRUE(InstanceServer::decode(message, decoded));
    EXPECT_EQ(decoded, paths);
}

}  // namespace
