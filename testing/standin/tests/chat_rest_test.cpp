// The chat service's commands and attachment uploads end to end: the sample
// users signed in on the program's own chat clients, against the stand-in
// over 127.0.0.1.
#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QFile>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "auth_data/api/auth_api_service.h"
#include "auth_data/repositories/auth_repository_impl.h"
#include "common/http/api_hosts.h"
#include "common/service_locator.h"
#include "common/storage/secure_storage.h"
#include "conversation_data/di/conversation_data_module.h"
#include "conversation_data/repositories/conversation_repository_impl.h"
#include "conversation_domain/di/conversation_domain_module.h"
#include "standin/chat_service.h"
#include "standin/standin_services.h"
#include "standin_program.h"
#include "super_data/data_module.h"
#include "testing/await.h"

using common::Json;
using testing_support::await;
using namespace conversation_domain;

namespace {

// One installation of the program signed in as `email` to the sample
// organisation, with the chat data as the chat module wires it.
struct ChatDevice {
    // The order of the steps matters. The network registrations supply the HTTP client and local
    // source the login is built from, and the chat module is configured on the same locator before
    // its client and repository are looked up. A constructor cannot hold an ASSERT, so the outcome
    // of the login goes into `signedIn` for the test to check.
    explicit ChatDevice(const QString& email) {
        super_data::registerNetworkDependencies(locator, storage);
        auth_data::AuthRepositoryImpl auth(
            std::make_shared<auth_data::AuthApiService>(locator.get<common::HttpClient>(super_data::dio::kAuth)),
            locator.get<common::AuthLocalSource>());
        signedIn = await(auth.login(email, QStringLiteral("quorvel-demo"), QStringLiteral("northwind"))).isRight();
        // The chat commands need this token besides the login: with the list emptied, creating a
        // direct conversation is answered with 403.
        locator.get<common::AuthSession>()->setApps(
            {{QStringLiteral("chat"), standin::StandinServices::appToken(QStringLiteral("chat"), 1)}});
        // The path lies in this device's own directory, so two devices in one test do not open the
        // same store.
        await(conversation_data::configureDependencies(locator, dir.filePath(QStringLiteral("obx-conversation"))));
        conversation_domain::init(locator);
        chat = locator.get<common::HttpClient>(conversation_data::kChatDio);
        repository = locator.get<ConversationRepository>();
    }

    // Declared first and so destroyed last: the directory is removed after the repository, the
    // client and the locator have been released.
    QTemporaryDir dir;
    common::ServiceLocator locator;
    // Kept in memory and created per device, so Ana's sign-in does not replace Lee's when both run
    // in one test.
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
    // Stays false when the login fails. The constructor carries on regardless, so a test asserts
    // this before it uses the repository.
    bool signedIn = false;
    common::HttpClientPtr chat;
    std::shared_ptr<ConversationRepository> repository;
};

// Turns a failure into an exception carrying its text, which GoogleTest reports while ending the
// test, so the lines after a call can rely on the value. The value is returned by copy because the
// argument is usually a temporary.
template <class T>
T valueOf(const common::Result<T>& result) {
    if (result.isLeft()) throw std::runtime_error(result.left()->toString().toStdString());
    return result.right();
}

SendMessageUseCaseParams text(const QString& conversationId, const QString& body, const QString& clientMsgId) {
    return {.conversationId = conversationId, .body = body, .clientMsgId = clientMsgId};
}

// A failure that is no ServerFailure gives 0, so a comparison with 400 or 403 fails with a
// readable number instead of following a null pointer.
int statusOf(const common::FailurePtr& failure) {
    const auto* server = failure->as<common::ServerFailure>();
    return server ? server->statusCode() : 0;
}

// The fixed seed gives the same bytes in every run, and bounded(256) covers 0 to 255. The loop
// overwrites the whole uninitialised buffer.
QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(11);
    for (char& b : bytes) b = char(generator.bounded(256));
    return bytes;
}

// A download without any credential, as a picture is loaded from its address.
QCoro::Task<std::pair<int, QByteArray>> download(QString url) {
    // The request is built from the address alone and bypasses the device's chat client, so
    // whatever grants access has to be in the URL itself.
    QNetworkReply* reply = common::HttpClient::networkManager().get(QNetworkRequest(QUrl(url)));
    co_await reply;
    // deleteLater waits for the event loop, so the status and the body can still be read from the
    // reply below.
    reply->deleteLater();
    co_return std::pair(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll());
}

class ChatCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(services.isListening());
        services.addSampleData();
        services.setConsole([](const QString&) {});
        // A frame is reduced to its channel and event, for example "chat:<id> message.new". The
        // tests look these strings up whole, so the single space between the parts matters.
        services.chat().setPublisher([this](const QString& channel, const Json& frame) {
            frames << channel + u' ' + QString::fromStdString(frame.value("event", ""));
        });
        // The hosts are set for the whole process and must be in place before a ChatDevice is
        // built, because its constructor already signs in.
        common::ApiUrl::setHosts(services.hosts());
        ASSERT_TRUE(dir.isValid());
    }

    // The QFile is closed on return, so the bytes are on disk before an upload opens the path.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QString file(const QString& name, const QByteArray& bytes) {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }

    standin::StandinServices services;
    QStringList frames;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(ChatCommandsTest, AFileSentWithAMessageIsDownloadedFromItsSignedAddress) {
    ChatDevice ana(QStringLiteral("demo@quorvel.test"));
    ASSERT_TRUE(ana.signedIn);
    const QByteArray bytes = randomBytes(700 * 1024);

    // The sample users' direct conversation already holds the sample messages.
    const ConversationEntity direct = valueOf(await(ana.repository->createDirectConversation({"sso-demo-2"})));
    // With messages already present, the later check on `seq` proves that a new message continues
    // the numbering: after 12 comes 13, not 1.
    ASSERT_GT(direct.lastSeq, 0);
    const AttachmentEntity uploaded =
        valueOf(await(ana.repository->uploadAttachment({file("Site plan.png", bytes), false, std::nullopt})));
    const MessageEntity sent = valueOf(await(ana.repository->sendMessage(
        {.conversationId = direct.id, .body = "The plan", .clientMsgId = "cm-1", .attachmentIds = {uploaded.id}})));

    EXPECT_EQ(direct.kind, ConversationKind::dm);
    EXPECT_EQ(direct.title, "Lee Moran");
    // The bytes are random and no real PNG, so the type has to follow from the file name.
    EXPECT_EQ(uploaded.contentType, "image/png");
    EXPECT_EQ(uploaded.size, bytes.size());
    EXPECT_EQ(sent.conversationId, direct.id);
    EXPECT_EQ(sent.clientMsgId, "cm-1");
    EXPECT_EQ(sent.seq, direct.lastSeq + 1);
    ASSERT_EQ(sent.attachments.size(), 1);
    EXPECT_EQ(sent.attachments[0].id, uploaded.id);
    EXPECT_EQ(sent.attachments[0].filename, "Site plan.png");
    ASSERT_TRUE(sent.attachments[0].url);
    EXPECT_TRUE(sent.attachments[0].urlExpiresAt);

    const auto [status, downloaded] = await(download(*sent.attachments[0].url));
    EXPECT_EQ(status, 200);
    // Compared inside EXPECT_TRUE so that a mismatch does not print 700 KiB of binary data twice.
    EXPECT_TRUE(downloaded == bytes);
    QString forgedUrl = *sent.attachments[0].url;
    // Puts one extra digit in front of the signature and leaves the rest of the address as it was,
    // so the 403 can come from nothing but the signature.
    forgedUrl.replace(QStringLiteral("signature="), QStringLiteral("signature=0"));
    EXPECT_EQ(await(download(forgedUrl)).first, 403);

    // The file is among the conversation's shared files.
    common::HttpRequest shared;
    shared.path = "api/conversations/" + direct.id + "/shared/";
    shared.queryParameters = {{"tab", "files"}};
    const Json files = await(ana.chat->fetch(shared)).data.at("results");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.at(0).at("attachment").at("id"), uploaded.id.toStdString());

    // The same direct conversation comes back; an unconfirmed attachment is refused.
    EXPECT_EQ(valueOf(await(ana.repository->createDirectConversation({"sso-demo-2"}))).id, direct.id);
    const auto unknown = await(ana.repository->sendMessage(
        {.conversationId = direct.id, .body = "x", .clientMsgId = "cm-2", .attachmentIds = {"no-such-file"}}));
    ASSERT_TRUE(unknown.isLeft());
    EXPECT_EQ(statusOf(unknown.left()), 400);
    EXPECT_TRUE(frames.contains(QStringLiteral("chat:") + direct.id + QStringLiteral(" message.new")));

    // A file whose name holds "fail-upload" is refused at its upload.
    const auto refused =
        await(ana.repository->uploadAttachment({file("a fail-upload.pdf", "12345"), false, std::nullopt}));
    ASSERT_TRUE(refused.isLeft());
    EXPECT_EQ(statusOf(refused.left()), 403);
}

// The steps build on one another: the reaction, the pin and the edit all act on `hello`, the
// forward and the deletion on `reply`, and the last sends on Lee's changing membership.
TEST_F(ChatCommandsTest, TwoMembersWorkAGroupThroughEveryCommand) {
    ChatDevice ana(QStringLiteral("demo@quorvel.test"));
    ChatDevice lee(QStringLiteral("lee+ops@quorvel.test"));
    ASSERT_TRUE(ana.signedIn);
    ASSERT_TRUE(lee.signedIn);
    auto& a = *ana.repository;
    auto& l = *lee.repository;

    const ConversationEntity group =
        valueOf(await(a.createConversation({ConversationKind::group, "Launch", "", false, {"sso-demo-2"}})));
    // One member is named in the request and the creator is counted too: 1 + 1 = 2.
    EXPECT_EQ(group.memberCount, 2);
    const MessageEntity hello = valueOf(await(a.sendMessage(text(group.id, "Hello", "cm-1"))));
    const MessageEntity reply = valueOf(await(
        l.sendMessage({.conversationId = group.id, .body = "Hi", .clientMsgId = "cm-2", .threadSeq = hello.seq})));
    EXPECT_EQ(reply.threadSeq, hello.seq);

    EXPECT_TRUE(await(l.setReaction({hello.id, QString::fromUtf8("👍"), true})).isRight());
    EXPECT_TRUE(await(a.setMessagePinned({hello.id, true})).isRight());
    // Edited after the reaction and the pin, so the answer has to show that an edit keeps both.
    const MessageEntity edited = valueOf(await(a.editMessage({group.id, hello.id, "Hello all"})));
    EXPECT_EQ(edited.text, "Hello all");
    EXPECT_TRUE(edited.editedAt);
    ASSERT_EQ(edited.reactions.size(), 1);
    EXPECT_EQ(edited.reactions[0].emoji, QString::fromUtf8("👍"));
    EXPECT_TRUE(edited.pin);
    // Lee is a member of the group but not the author of the message, hence 403.
    EXPECT_EQ(statusOf(await(l.editMessage({group.id, hello.id, "mine now"})).left()), 403);

    const MessageEntity poll = valueOf(await(a.createPoll(
        {.conversationId = group.id, .clientMsgId = "cm-3", .question = "Ship Friday?", .options = {"Yes", "No"}})));
    // Options are numbered from 1 in a vote but stored from index 0, so the vote {1} is for "Yes"
    // and is counted at `options.value(0)`.
    const auto voted = valueOf(await(l.votePoll({poll.id, {1}})));
    ASSERT_TRUE(voted);
    EXPECT_EQ(voted->myVotes, QList<qint64>{1});
    EXPECT_EQ(voted->options.value(0).votes, 1);
    // Having voted does not allow Lee to close the poll. It stays open for Ana, who created it and
    // closes it next.
    EXPECT_EQ(statusOf(await(l.closePoll(poll.id)).left()), 403);
    const auto closed = valueOf(await(a.closePoll(poll.id)));
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closed->closedAt);

    // A braced list is evaluated from left to right and completely before the loop starts, so
    // `reply` is forwarded before the last entry deletes it.
    for (const auto& done : {await(a.renameConversation({group.id, "Launch week"})),
                             await(a.muteConversation({group.id, common::DateTime::now().addSeconds(3600)})),
                             await(a.unmuteConversation({group.id})), await(l.markRead({group.id, poll.seq.value()})),
                             await(a.markAllRead({})), await(l.sendTyping({group.id})),
                             await(a.forwardMessage({reply.id, {group.id}, ""})), await(a.sendActivity({true})),
                             await(a.setMyStatus(MemberStatusEntity{"", "Focus", std::nullopt})),
                             await(a.setAutoNotes(AutoNotesMode::meetings)), await(l.deleteMessage({reply.id}))})
        EXPECT_TRUE(done.isRight()) << done.left()->toString().toStdString();

    // Lee leaves; the group is closed to him from then on.
    EXPECT_TRUE(await(l.removeMember({group.id, "sso-demo-2"})).isRight());
    // Refused with 403 while Lee is outside the group. The same kind of send succeeds once Ana has
    // added him again.
    EXPECT_EQ(statusOf(await(l.sendMessage(text(group.id, "Still here?", "cm-4"))).left()), 403);
    EXPECT_TRUE(await(a.addMembers({group.id, {"sso-demo-2"}})).isRight());
    EXPECT_TRUE(await(l.sendMessage(text(group.id, "Back", "cm-5"))).isRight());
    EXPECT_TRUE(await(a.setConversationArchived({group.id, true})).isRight());
    // Lee is a member at this point, so the refusal comes from the archived state and is a 400
    // instead of the 403 above.
    EXPECT_EQ(statusOf(await(l.sendMessage(text(group.id, "Archived?", "cm-6"))).left()), 400);

    for (const char* event : {"message.new", "reaction.changed", "message.pinned", "message.edited", "message.poll",
                              "member.read", "typing.started", "message.deleted", "user.status"})
        EXPECT_TRUE(frames.contains(QStringLiteral("chat:") + group.id + u' ' + QLatin1String(event))) << event;
    EXPECT_TRUE(frames.contains(QStringLiteral("user:sso-demo-2 unread.changed")));
    EXPECT_TRUE(frames.contains(QStringLiteral("user:sso-demo-1 read.all")));
}

TEST_F(ChatCommandsTest, WithoutTheChatApplicationTokenNothingIsChanged) {
    ChatDevice ana(QStringLiteral("demo@quorvel.test"));
    ASSERT_TRUE(ana.signedIn);
    // The login stays valid and only the application tokens are removed, which ties the 403 to the
    // missing chat token.
    ana.locator.get<common::AuthSession>()->setApps({});

    const auto refused = await(ana.repository->createDirectConversation({"sso-demo-2"}));

    ASSERT_TRUE(refused.isLeft());
    EXPECT_EQ(statusOf(refused.left()), 403);
    EXPECT_TRUE(frames.isEmpty());
}

namespace {

// The peak resident memory of this process since the last reset, in KiB.
qint64 peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// On Linux, writing 5 to this file sets the peak back to the current resident size, so memory used
// earlier in the process no longer counts.
bool resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

}  // namespace

// The stand-in runs as a program of its own, so only the uploader's memory is
// measured: the file goes from disk to the socket piece by piece.
TEST(ChatUploadMemory, A256MiBUploadGrowsTheUploaderByLessThan16MiB) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine, so the peak says nothing here";
#endif
#endif
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    StandinProgram standin;
    ASSERT_TRUE(standin.started());
    // The other hosts keep their defaults; core and chat are the ones pointed at the separate
    // program.
    common::ApiHosts addresses = common::ApiHosts::defaults();
    addresses.core = standin.host("core");
    addresses.chat = standin.host("chat");
    common::ApiUrl::setHosts(addresses);

    const QString path = dir.filePath("video.mp4");
    {
        // The inner scope closes the file, so all 256 blocks are flushed before the upload reads
        // them.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < block.size(); ++i) block[i] = char(i * 7 % 256);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(out.write(block), block.size());
    }
    ChatDevice ana(QStringLiteral("demo@quorvel.test"));
    ASSERT_TRUE(ana.signedIn);
    // A small upload first, so that the connection and the caches are warm.
    ASSERT_TRUE(await(ana.repository->uploadAttachment({.filePath = standin.hostsFile()})).isRight());

    const bool measured = resetPeak();
    // Read after the reset, so it is the level at the start of the upload, and the difference to
    // `after` is the growth the upload caused.
    const qint64 before = peakKiB();
    const auto result = await(ana.repository->uploadAttachment({.filePath = path}), std::chrono::minutes(5));
    const qint64 after = peakKiB();

    standin.process().kill();
    standin.process().waitForFinished();
    ASSERT_TRUE(result.isRight()) << result.left()->toString().toStdString();
    // 256 × 1,048,576 = 268,435,456 bytes. A low growth would prove nothing if only part of the
    // file had been sent.
    EXPECT_EQ(result.right().size, 256LL * 1024 * 1024);
    ASSERT_TRUE(measured) << "the peak memory cannot be reset here";
    RecordProperty("growth_kib", std::to_string(after - before));
    // Both values are in KiB: the limit is 16 × 1024 = 16,384, while holding the whole file in
    // memory would add about 262,144.
    EXPECT_LT(after - before, 16 * 1024) << "grew by " << (after - before) << " KiB";
}
