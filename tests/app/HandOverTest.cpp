// The hand-over socket: only this user's viewer and only this user's starts talk over it.
#include "app/HandOverReader.h"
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
        // The server works on the event loop of the test's thread, so a send that blocked this
        // thread would wait for an answer nobody could give. The lambda refers to the arguments
        // without copying them, which holds because get() waits for the sender before they go.
        std::future<bool> sent = std::async(std::launch::async,
                                            [&] { return InstanceHandOver::send(path, ownUser, paths); });
        // A wait of zero only asks whether the result is there, so qWaitFor can go on processing
        // the server's events between the checks.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return sent.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 60000));
        return sent.get();
    }
};

TEST_F(HandOverTest, PathsReachTheSameUsersViewerWithTheirBytes)
{
    // Declared before the server, because the callback writes to it by reference and must not
    // outlive it.
    std::optional<std::vector<std::u16string>> received;
    InstanceServer server(socketPath(), currentUserId(), [&](std::vector<std::u16string> paths, std::size_t) { received = paths; });
    ASSERT_TRUE(server.listen());

    struct stat info {};
    ASSERT_EQ(stat(socketPath().toUtf8().constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // The mask 077 keeps the bits of the group and of others: mode 0600 gives 0, while 0644 would
    // give 044 and fail.
    EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;
    EXPECT_EQ(info.st_uid, currentUserId());

    // The byte 0xff occurs in no valid UTF-8 text, so this path shows that a name which is not
    // proper text crosses the socket unchanged.
    const std::vector<std::u16string> paths = {pathFromNative("/mail/Odd\xff/a.eml"), u"/mail/Inbox"};
    EXPECT_TRUE(sendServed(socketPath(), currentUserId(), paths));
    // A successful send does not by itself show that the callback has run, so the test waits for
    // the value.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.has_value(); }, 10000));
    EXPECT_EQ(*received, paths);
}

TEST_F(HandOverTest, OtherUsersAreRefusedOnBothEnds)
{
    bool called = false;
    // A viewer that lets only another user in drops our connection unread...
    {
        // The enclosing block ends this server before the next one listens on the same path.
        InstanceServer server(socketPath(), currentUserId() + 1, [&](std::vector<std::u16string>, std::size_t) { called = true; });
        ASSERT_TRUE(server.listen());
        EXPECT_FALSE(sendServed(socketPath(), currentUserId(), {u"/mail/Inbox"}));
    }
    // ...and a start tells its paths to no viewer run by someone else.
    InstanceServer server(socketPath(), currentUserId(), [&](std::vector<std::u16string>, std::size_t) { called = true; });
    ASSERT_TRUE(server.listen());
    EXPECT_FALSE(sendServed(socketPath(), currentUserId() + 1, {u"/mail/Inbox"}));
    // A message taken by mistake might reach the callback only after the send has returned; this
    // gives it 100 ms of event processing to show up.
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
    // Every prefix is tried, from the empty one to the one a single byte short, so a message cut
    // off at any point is not taken for a shorter list of paths.
    for (qsizetype length = 0; length < message.size(); ++length)
        EXPECT_FALSE(InstanceServer::decode(message.left(length), decoded)) << length;
    ASSERT_TRUE(InstanceServer::decode(message, decoded));
    EXPECT_EQ(decoded, paths);
}

}  // namespace

// A message is read as it arrives, however it is cut, and only the first paths are kept.
TEST(HandOverMessage, KeepsTheFirstPathsAndCountsTheRest)
{
    std::vector<std::u16string> paths;
    // The names run from one to seven letters, so pieces of a fixed size cut the message at
    // changing places within the paths.
    for (int i = 0; i < 2500; ++i)
        paths.push_back(u"/mail/" + std::u16string(static_cast<std::size_t>(i % 7 + 1), u'a') + u".eml");
    const QByteArray message = InstanceServer::encode(paths);
    for (const qsizetype piece : {qsizetype{1}, qsizetype{3}, qsizetype{4096}, message.size()}) {
        HandOverReader reader;
        bool complete = false;
        for (qsizetype at = 0; at < message.size(); at += piece) {
            // The check stands before the call, so a reader that reports the end too early fails
            // in the next round, while the true of the last piece is left for the assertion after
            // the loop.
            EXPECT_FALSE(complete) << piece;
            complete = reader.take(message.constData() + at, static_cast<std::size_t>(std::min(piece, message.size() - at)));
        }
        ASSERT_TRUE(complete) << piece;
        EXPECT_EQ(reader.paths(), std::vector<std::u16string>(paths.begin(), paths.begin() + 1000)) << piece;
        EXPECT_EQ(reader.leftOut(), 1500u) << piece;
    }
}

TEST_F(HandOverTest, PathsBeyondTheBoundAreCountedNotTaken)
{
    std::optional<std::pair<std::size_t, std::size_t>> received;
    InstanceServer server(socketPath(), currentUserId(),
                          [&](std::vector<std::u16string> paths, std::size_t leftOut) { received = {paths.size(), leftOut}; });
    ASSERT_TRUE(server.listen());
    // The send succeeds although the list is too long: going over the bound drops paths, not the
    // message. Of 5000 paths 1000 are kept, which leaves 4000 to count.
    EXPECT_TRUE(sendServed(socketPath(), currentUserId(), std::vector<std::u16string>(5000, u"/mail/Inbox")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.has_value(); }, 10000));
    EXPECT_EQ(received->first, HandOverReader::kMaxPaths);
    EXPECT_EQ(received->second, 4000u);
}
