/*
 * Runs the two media steps, making an attachment and sending a file, against two fake servers: one
 * plays the relationship service, the other the storage that upload addresses lead to. The
 * repository gets a separate HTTP client for each step, and the requests recorded by each server
 * show which one was reached and with which headers. The first step's answer carries the address
 * that the second step needs. Further tests cover how an attachment record is read, which
 * addresses are refused, and how failures are logged and mapped.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/modules/media/repositories/media_repository_impl.h"
#include "domain/modules/media/usecases/media_use_cases.h"
#include "relationship_fixture.h"
#include "testing/log_capture.h"

using namespace data;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;

namespace {

struct MediaFixture : RelationshipFixture {
    MediaFixture() {
        // The order of the two services matters: the first makes the attachment with the user's
        // credentials, the second sends the file and must carry none.
        repository = std::make_shared<MediaRepositoryImpl>(std::make_shared<MediaApiService>(relationshipDio()),
                                                           std::make_shared<UnAuthMediaApiService>(mediaDio()));
    }
    // Returns the full path inside the temporary directory. The file is closed, and its bytes
    // flushed, when the local QFile goes out of scope, so the caller can read it at once. The
    // check is an EXPECT because ASSERT can't be used in a function that returns a value.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Deletes the directory when the fixture ends, so returned paths are valid no longer than
    // that.
    QTemporaryDir dir;
    testing_support::FakeHttpServer storage;  // where the pre-signed addresses lead
    std::shared_ptr<MediaRepositoryImpl> repository;
};

}  // namespace

// The picture's two steps as the editors run them: the attachment made on
// the relationship service, then the file sent to the address it named on
// another server, with nothing of the user's credentials.
TEST(RelationshipMedia, APictureIsMadeThenSentToItsUploadAddressWithoutCredentials) {
    MediaFixture f;
    // The base address already ends with a slash. The query is not part of the route registered
    // below as /bucket/41.png, so it is checked on its own later.
    const QString uploadUrl = f.storage.baseUrl() + QStringLiteral("bucket/41.png?signature=abc");
    f.server.on("POST", "/relationship/attachments/",
                FakeReply::json(201, Json{{"id", 41.0},
                                          {"file", (f.storage.baseUrl() + "bucket/41.png").toStdString()},
                                          {"file_name", "image.png"},
                                          {"upload_url", uploadUrl.toStdString()}}));
    f.storage.on("PUT", "/bucket/41.png", FakeReply::empty(200));
    QByteArray picture(300'000, '\0');
    // The pattern repeats every 251 bytes, which does not line up with blocks of a power of two: a
    // block at 4096 starts with 80, not 0. A lost or swapped block of that size would therefore
    // show in the comparison of the bodies.
    for (int i = 0; i < picture.size(); ++i) picture[i] = char(i % 251);
    const QString path = f.writeFile(QStringLiteral("picked.png"), picture);

    const auto created = await(domain::UploadFileUseCase(f.repository).call({QStringLiteral("image.png")}));
    ASSERT_TRUE(created.isRight());
    // The answer gives the id as 41.0, and the entity holds the integer 41.
    EXPECT_EQ(created.right(), (domain::AttachmentEntity{41, f.storage.baseUrl() + "bucket/41.png", uploadUrl,
                                                         QStringLiteral("image.png")}));
    const auto& make = f.server.requests().first();
    EXPECT_EQ(make.json(), (Json{{"file_name", "image.png"}}));
    // These two headers are checked here so that their absence from the upload below means
    // something.
    EXPECT_EQ(make.header("Authorization"), "Bearer acc-rel");
    EXPECT_EQ(make.header("SAAS-APP-TOKEN"), "app-networking");

    const auto sent = await(domain::LoadMediaUseCase(f.repository).call({*created.right().uploadUrl, path}));
    ASSERT_TRUE(sent.isRight());
    EXPECT_TRUE(sent.right());
    ASSERT_EQ(f.storage.requests().size(), 1);
    const auto& put = f.storage.requests().first();
    EXPECT_EQ(put.method, "PUT");
    // The signature has to survive in the query, since the upload address is used as the service
    // gave it.
    EXPECT_EQ(put.query.queryItemValue(QStringLiteral("signature")), "abc");
    EXPECT_EQ(put.body, picture);
    EXPECT_EQ(put.header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(put.header("Content-Length"), QByteArray::number(picture.size()));
    // A single header with the exact size: a second Content-Length would not show in the value
    // check above.
    EXPECT_EQ(put.headerCount("Content-Length"), 1);
    EXPECT_TRUE(put.header("user-agent"));
    EXPECT_FALSE(put.header("Authorization"));
    EXPECT_FALSE(put.header("SAAS-APP-TOKEN"));
    EXPECT_EQ(f.server.requests().size(), 1);  // nothing more went to the relationship service
}

TEST(RelationshipMedia, TheAttachmentRecordReadsItsAddressesAndNames) {
    struct Case {
        const char* what;
        Json answer;
        domain::AttachmentEntity expected;
    };
    // The fallback goes one way: a missing file address is filled from the upload address, but a
    // missing upload address stays empty. A missing file name reads as empty text, just like an
    // empty one, while a missing id stays absent and 5.9 becomes 5.
    const QList<Case> cases{
        {"an upload address without a file address serves as both",
         Json{{"id", 3}, {"upload_url", "https://s.test/up/3"}, {"file_name", "a.png"}},
         {3, "https://s.test/up/3", QStringLiteral("https://s.test/up/3"), "a.png"}},
        {"an empty file name is the empty text",
         Json{{"id", 4}, {"file", "https://s.test/4"}, {"file_name", ""}},
         {4, "https://s.test/4", std::nullopt, ""}},
        {"a fractional id keeps its integer part", Json{{"id", 5.9}, {"file", ""}}, {5, "", std::nullopt, ""}},
        {"nothing at all", Json::object(), {std::nullopt, "", std::nullopt, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ApiAttachmentExtension::apiToEntity(AttachmentApiDto::fromJson(c.answer)), c.expected);
    }
    // A value of another type fails the record.
    EXPECT_THROW(AttachmentApiDto::fromJson(Json{{"file", 7}}), common::TypeError);
    const AttachmentApiDto dto = AttachmentApiDto::fromJson(Json{{"id", 2}, {"file", "f"}});
    EXPECT_EQ(dto.toJson().dump(), R"({"id":2,"file":"f","file_name":null,"upload_url":null})");
    EXPECT_TRUE(dto.toString().startsWith("AttachmentApiDto(id: 2"));
    // The DTO keeps the missing name as null and the entity turns it into empty text, so nothing
    // follows "fileName: ". The missing upload address stays null in both.
    EXPECT_EQ(ApiAttachmentExtension::apiToEntity(dto).toString(),
              "AttachmentEntity(id: 2, file: f, uploadUrl: null, fileName: )");
}

// Only an http or https address is sent to: Qt would write a "file:" PUT
// into the local file. The address is refused before the file is opened,
// so a file that is not there fails the same way.
TEST(RelationshipMedia, AnAddressThatIsNotHttpIsRefusedBeforeTheFileIsOpened) {
    MediaFixture f;
    // Just a path; no file is made here. It must still not exist at the end, or the PUT to its
    // "file:" address was carried out.
    const QString target = f.dir.filePath(QStringLiteral("written-by-put"));
    const QString picture = f.writeFile(QStringLiteral("p.png"), "png bytes");
    // The last address has the right scheme but a single slash, so "no-host" is its path and the
    // host is empty. Checking the scheme alone would let it through.
    for (const QString& address : {QUrl::fromLocalFile(target).toString(), QStringLiteral("ftp://127.0.0.1/up/1"),
                                   QString(), QStringLiteral("relative/upload"), QStringLiteral("http:/no-host")}) {
        SCOPED_TRACE(address.toStdString());
        testing_support::LogCapture log;
        // One file exists and the other does not. The same message for both shows that the address
        // is checked first; otherwise the missing file would fail with a read error.
        for (const QString& file : {picture, f.dir.filePath(QStringLiteral("missing.png"))}) {
            const auto sent = await(f.repository->loadMedia(address, file));
            ASSERT_TRUE(sent.isLeft());
            EXPECT_EQ(otherMessage(sent.left()), "the upload address is not an http or https address");
        }
        EXPECT_TRUE(log.lines().first().startsWith("getPhoto error "));
    }
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(f.server.requests().isEmpty());
    EXPECT_TRUE(f.storage.requests().isEmpty());
}

TEST(RelationshipMedia, FailuresOfEitherStepAreLoggedUnderTheirLabelsAndMapped) {
    MediaFixture f;
    const QString uploadUrl = f.storage.baseUrl() + QStringLiteral("bucket/9");
    const QString path = f.writeFile(QStringLiteral("gone.png"), "bytes");
    // Written and then removed, so the path is well formed but there is nothing left to open.
    ASSERT_TRUE(QFile::remove(path));

    testing_support::LogCapture log;
    const auto vanished = await(f.repository->loadMedia(uploadUrl, path));
    ASSERT_TRUE(vanished.isLeft());
    EXPECT_TRUE(vanished.left()->is<common::OtherFailure>());
    // One failure gives exactly one line, and the storage gets no request because the file is read
    // before anything is sent.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith("getPhoto error cannot read the file"));
    EXPECT_TRUE(f.storage.requests().isEmpty());

    // The storage refuses: its answer and status reach the caller.
    const QString kept = f.writeFile(QStringLiteral("kept.png"), "bytes");
    f.storage.on("PUT", "/bucket/9", FakeReply::json(403, Json{{"detail", "expired"}}));
    // Drops the line of the failure above, so the count below belongs to this call alone.
    log.clear();
    const auto refused = await(f.repository->loadMedia(uploadUrl, kept));
    ASSERT_TRUE(serverFailure(failureOf(refused)));
    EXPECT_EQ(serverFailure(failureOf(refused))->statusCode(), 403);
    EXPECT_EQ(serverFailure(failureOf(refused))->errorObject(), (Json{{"detail", "expired"}}));
    // Counts just the lines with this label, so other log lines would not disturb the check.
    EXPECT_EQ(linesStartingWith(log, "getPhoto error ").size(), 1);

    f.server.on("POST", "/relationship/attachments/", FakeReply::json(400, Json{{"file_name", {"required"}}}));
    log.clear();
    // The first step has a label of its own, "uploadPhoto error", while sending the file logs
    // under "getPhoto error".
    const auto notMade = await(f.repository->uploadPhoto(QStringLiteral("image.png")));
    ASSERT_TRUE(serverFailure(failureOf(notMade)));
    EXPECT_EQ(serverFailure(failureOf(notMade))->statusCode(), 400);
    EXPECT_EQ(linesStartingWith(log, "uploadPhoto error ").size(), 1);
    // The log was cleared before this call, the one whose request carries the credentials, so
    // these checks cover what its failure wrote: neither the token nor the app token may appear.
    EXPECT_FALSE(log.contains("acc-rel"));
    EXPECT_FALSE(log.contains("app-networking"));
}
