/*
 * Uploads files through the chat repository against a fake HTTP server and checks what that server
 * saw: a POST that creates the attachment, a PUT of the bytes to the address it answers, and a
 * POST that confirms. SetUp scripts an answer for each step. Tests then lay single handlers over
 * these to force a failure or an expired token, or change the upload address, and compare the
 * recorded requests with the value or failure returned. Tests that upload in a loop clear the
 * recorded requests first, since the server keeps adding to them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "chat_client_fixture.h"
#include "testing/log_capture.h"

using common::Json;
using testing_support::await;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using namespace conversation_domain;
using namespace std::chrono_literals;

namespace {

const QString kCreate = ChatClientFixture::chat("api/attachments/");
const QString kConfirm = ChatClientFixture::chat("api/attachments/att-1/confirm/");

// The chat clients, a folder of files to upload, and a chat service that
// creates the attachment "att-1" to be PUT at `uploadUrl`.
class AttachmentUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        serveAWorkingService();
    }

    // The failure table calls this again before each case. Registering the same method and path
    // anew must take the place of the former handler, or one case's failure would carry over into
    // the next.
    void serveAWorkingService() {
        uploadUrl = f.server.baseUrl() + "chat/uploads/att-1";
        // The handler captures this and reads uploadUrl when the request comes, so the credentials
        // test can change the address after SetUp without registering again.
        f.server.on("POST", kCreate, [this](const RecordedRequest&) {
            return FakeReply::json(201, Json{{"attachment_id", "att-1"},
                                             {"upload_url", uploadUrl.toStdString()},
                                             {"object_key", "k/att-1"},
                                             {"expires_in", 900}});
        });
        f.server.on("PUT", "/chat/uploads/att-1", FakeReply::empty(200));
        f.server.on("POST", kConfirm, FakeReply::empty(204));
    }

    // WriteOnly truncates, so a name used by two cases, such as note.m4a, holds only the latest
    // bytes. The file is closed when out leaves its scope, so the content is written before the
    // caller uses the path.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    QStringList requestLines() const {
        QStringList lines;
        for (const auto& r : f.server.requests()) lines << QString::fromLatin1(r.method) + u' ' + r.path;
        return lines;
    }

    ChatClientFixture f;
    QTemporaryDir dir;
    QString uploadUrl;
};

}  // namespace

TEST_F(AttachmentUploadTest, TheCreateBodyAnnouncesNameTypeSizeAndVoice) {
    const struct {
        const char* name;
        const char* file;
        bool voice;
        std::optional<std::chrono::microseconds> duration;
        const char* body;
    } cases[] = {
        {"an ordinary picture", "Plan B.png", false, std::nullopt,
         R"({"filename":"Plan B.png","content_type":"image/png","size":5})"},
        {"an unknown extension", "export.qvx", false, std::nullopt,
         R"({"filename":"export.qvx","content_type":"application/octet-stream","size":5})"},
        {"a voice note of 1.5 s", "note.m4a", true, 1500ms,
         R"({"filename":"note.m4a","content_type":"audio/mp4","size":5,"kind":"voice","duration_ms":1500})"},
        {"999 microseconds", "note.m4a", true, 999us,
         R"({"filename":"note.m4a","content_type":"audio/mp4","size":5,"kind":"voice","duration_ms":0})"},
        {"a duration without the voice flag", "clip.pdf", false, 2s,
         R"({"filename":"clip.pdf","content_type":"application/pdf","size":5,"duration_ms":2000})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server records across cases; without this the second case would find two creates.
        f.server.clearRequests();
        const QString path = file(QString::fromUtf8(c.file), "12345");

        const auto result = await(f.repository->uploadAttachment({path, c.voice, c.duration}));

        ASSERT_TRUE(result.isRight()) << result.left()->toString().toStdString();
        const auto created = f.server.requestsTo(kCreate);
        ASSERT_EQ(created.size(), 1);
        // Comparing the exact text also pins the key order and the keys left out: a picture has
        // neither kind nor duration_ms. The duration is cut to whole milliseconds, not rounded, so
        // 999 microseconds give 0 and 1.5 s gives 1500.
        EXPECT_EQ(created[0].body.toStdString(), c.body);
    }
}

TEST_F(AttachmentUploadTest, TheFileIsPutAndConfirmedAndTheEntityHoldsWhatIsKnownLocally) {
    QByteArray bytes(300 * 1024, Qt::Uninitialized);
    // The pattern repeats every 251 bytes, a length that divides no power of two, so a lost,
    // doubled or swapped block shows up in the comparison. It also runs through zero bytes and
    // values above 127, which a text conversion would damage.
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 31 % 251);
    const QString path = file("voice note.m4a", bytes);

    const auto result = await(f.repository->uploadAttachment({path, true, 1500ms}));

    ASSERT_TRUE(result.isRight()) << result.left()->toString().toStdString();
    EXPECT_EQ(requestLines(), (QStringList{"POST " + kCreate, "PUT /chat/uploads/att-1", "POST " + kConfirm}));
    const RecordedRequest& put = f.server.requests()[1];
    EXPECT_TRUE(put.body == bytes);
    EXPECT_EQ(put.header("content-type"), "audio/mp4");
    EXPECT_EQ(put.header("content-length"), QByteArray::number(bytes.size()));
    EXPECT_TRUE(f.server.requests()[2].body.isEmpty());

    // The id comes from the create reply; name, type, size and duration come from the file and the
    // call's arguments. Fields not set here keep their defaults and are expected unset in the
    // result.
    AttachmentEntity expected;
    expected.id = "att-1";
    expected.filename = "voice note.m4a";
    expected.contentType = "audio/mp4";
    expected.size = bytes.size();
    expected.duration = 1500ms;
    EXPECT_EQ(result.right(), expected);  // no kind, no url, no waveform
}

TEST_F(AttachmentUploadTest, OnlyTheChatServicesOwnOriginGetsTheChatCredentials) {
    FakeHttpServer other;  // another port of the same host is another origin
    other.on("PUT", "/bucket/att-1", FakeReply::empty(200));
    const struct {
        const char* name;
        QString url;
        FakeHttpServer* receiver;
        bool credentials;
    } cases[] = {
        {"the chat service's own address", f.server.baseUrl() + "chat/uploads/att-1", &f.server, true},
        {"the same origin written in capitals",
         QStringLiteral("HTTP://127.0.0.1:%1/chat/uploads/att-1").arg(f.server.port()), &f.server, true},
        {"another port", other.baseUrl() + "bucket/att-1?X-Signature=abc%2Bdef", &other, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.server.clearRequests();
        other.clearRequests();
        uploadUrl = c.url;
        testing_support::LogCapture log;

        ASSERT_TRUE(await(f.repository->uploadAttachment({.filePath = file("a.txt", "hello")})).isRight());

        // The log names the PUT, never its signature, body or credentials.
        EXPECT_TRUE(log.contains("--> PUT ")) << log.all().toStdString();
        for (const char* hidden : {"X-Signature", "abc", "hello", "tok-acc-7", "app-chat"})
            EXPECT_FALSE(log.contains(hidden)) << hidden;

        QList<RecordedRequest> puts;
        for (const auto& r : c.receiver->requests())
            if (r.method == "PUT") puts << r;
        ASSERT_EQ(puts.size(), 1);
        const RecordedRequest& put = puts[0];
        // Both directions are checked: the headers must be present for the chat origin and absent
        // for a foreign one, which would otherwise be handed the tokens.
        EXPECT_EQ(put.header("Authorization").has_value(), c.credentials);
        EXPECT_EQ(put.header("SAAS-APP-TOKEN").has_value(), c.credentials);
        EXPECT_EQ(put.header("app-platform").has_value(), c.credentials);  // the chat client's headers
        if (c.credentials) EXPECT_EQ(put.header("Authorization"), "Bearer tok-acc-7");
        // The address carries %2B, a plus sign already encoded. If the client encoded it again it
        // would arrive as %252B and decode to abc%2Bdef instead of abc+def.
        if (!c.credentials) EXPECT_EQ(put.query.queryItemValue("X-Signature", QUrl::FullyDecoded), "abc+def");
        EXPECT_EQ(put.body, "hello");
        EXPECT_EQ(f.server.requestsTo(kConfirm).size(), 1);
    }
}

TEST_F(AttachmentUploadTest, TheFirstFailingStepEndsTheUpload) {
    const QString present = file("report.pdf", "%PDF-1.4");
    const struct {
        const char* name;
        QString path;
        std::function<void(FakeHttpServer&)> script;
        // The exact requests expected: none for a path that can't be read as a file, and otherwise
        // nothing after the step that fails.
        QStringList requests;
        std::optional<int> status;  // a ServerFailure's; none: an OtherFailure
    } cases[] = {
        {"a missing file", dir.filePath("gone.pdf"), [](FakeHttpServer&) {}, {}, std::nullopt},
        {"a folder", dir.path(), [](FakeHttpServer&) {}, {}, std::nullopt},
        {"the create fails",
         present,
         [](FakeHttpServer& s) {
             s.on("POST", kCreate, FakeReply::json(500, Json{{"detail", "boom"}}));
         },
         {"POST " + kCreate},
         500},
        {"the create answers no upload address",
         present,
         [](FakeHttpServer& s) {
             s.on("POST", kCreate, FakeReply::json(201, Json{{"attachment_id", "att-1"}}));
         },
         {"POST " + kCreate},
         std::nullopt},
        {"the create answers nothing",
         present,
         [](FakeHttpServer& s) { s.on("POST", kCreate, FakeReply::empty(204)); },
         {"POST " + kCreate},
         std::nullopt},
        {"the PUT is refused",
         present,
         [](FakeHttpServer& s) { s.on("PUT", "/chat/uploads/att-1", FakeReply::text(403, "denied")); },
         {"POST " + kCreate, "PUT /chat/uploads/att-1"},
         403},
        {"the PUT loses its connection",
         present,
         [](FakeHttpServer& s) { s.on("PUT", "/chat/uploads/att-1", FakeReply::dropped()); },
         {"POST " + kCreate, "PUT /chat/uploads/att-1"},
         -1},
        {"the confirm fails",
         present,
         [](FakeHttpServer& s) { s.on("POST", kConfirm, FakeReply::empty(502)); },
         {"POST " + kCreate, "PUT /chat/uploads/att-1", "POST " + kConfirm},
         502},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: handlers are reset first, then the case's failure is laid over them.
        // Clearing drops the former case's requests but leaves the handlers.
        serveAWorkingService();
        c.script(f.server);
        f.server.clearRequests();

        const auto result = await(f.repository->uploadAttachment({.filePath = c.path}));

        ASSERT_TRUE(result.isLeft());
        // Qt sends a PUT once more when the reused connection it went on drops.
        QStringList requests = requestLines();
        // The first of each line is kept, so the order of the steps still counts. A run without a
        // resend has no equal lines, since each step has its own method and path.
        requests.removeDuplicates();
        EXPECT_EQ(requests, c.requests);
        // A refusal or a lost connection gives a ServerFailure, with -1 as the status when no
        // answer came. An unreadable path or a create reply without the needed fields gives an
        // OtherFailure, even though 201 and 204 are success codes.
        if (c.status) {
            ASSERT_TRUE(result.left()->is<common::ServerFailure>()) << result.left()->toString().toStdString();
            EXPECT_EQ(result.left()->as<common::ServerFailure>()->statusCode(), *c.status);
        } else {
            EXPECT_TRUE(result.left()->is<common::OtherFailure>()) << result.left()->toString().toStdString();
        }
    }
}

TEST_F(AttachmentUploadTest, AnExpiredTokenOnTheChatHostsPutRefreshesOnceAndSendsTheSameBytesAgain) {
    // Replaces the PUT handler of SetUp: the stored token is answered with 401 and only the
    // refreshed one with 200, so the upload can succeed only by way of the refresh.
    f.server.on("PUT", "/chat/uploads/att-1", [](const RecordedRequest& r) {
        if (r.header("Authorization") == "Bearer tok-new") return FakeReply::empty(200);
        return FakeReply::json(401, Json{{"detail", "Given token not valid"}, {"code", "token_not_valid"}});
    });
    f.server.on("POST", ChatClientFixture::kRefreshPath,
                FakeReply::json(200, Json{{"access", "tok-new"}, {"refresh", "tok-ref-8"}}));
    QByteArray bytes(1024 * 1024 + 3, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(i % 253);

    const auto result = await(f.repository->uploadAttachment({.filePath = file("scan.jpg", bytes)}));

    ASSERT_TRUE(result.isRight()) << result.left()->toString().toStdString();
    EXPECT_EQ(f.server.requestsTo(ChatClientFixture::kRefreshPath).size(), 1);
    const auto puts = f.server.requestsTo("/chat/uploads/att-1");
    ASSERT_EQ(puts.size(), 2);
    EXPECT_EQ(puts[0].header("Authorization"), "Bearer tok-acc-7");
    EXPECT_EQ(puts[1].header("Authorization"), "Bearer tok-new");
    // The first attempt has already sent the file to its end, so the second must start from byte 0
    // again; a reader left at the end would send an empty or short body.
    for (const auto& put : puts) {
        EXPECT_TRUE(put.body == bytes);
        EXPECT_EQ(put.header("content-length"), QByteArray::number(bytes.size()));
        EXPECT_EQ(put.header("content-type"), "image/jpeg");
    }
    EXPECT_EQ(f.server.requestsTo(kConfirm).size(), 1);
}
