/*
 * Checks the messages of a conversation from raw JSON to the values the caller gets. The first
 * tests work on the wire records alone: the page number hidden in "next", the fallbacks of a
 * message, the addresses and kinds of an attachment. The later ones send requests through the use
 * case or the repository to a fake server and look at path, query and log. The two sides meet in
 * "next": the number read from one page is what the caller passes in to ask for the following one.
 */
#include <functional>

#include <gtest/gtest.h>

#include "crm_data/modules/conversations/crm_conversations_repository_impl.h"
#include "crm_domain/modules/conversations/usecases/get_crm_conversation_messages_use_case.h"
#include "crm_fixture.h"
#include "testing/log_capture.h"
#include "testing/time_zone.h"

using common::DateTime;
using common::Json;
using crm_data::CrmMessageApiDto;
using crm_data::CrmMessagesPageApiDto;
using crm_domain::CrmMessageAttachmentEntity;
using crm_domain::CrmMessageEntity;
using crm_domain::GetCrmConversationMessagesUseCase;
using crm_domain::GetCrmConversationMessagesUseCaseParams;
using testing_support::await;
using testing_support::FakeReply;
using Query = QList<QPair<QString, QString>>;

namespace {

// Builds on the order of the members: the repository takes its client from the base's parts, and
// the use case takes the repository.
struct MessagesFixture : CrmFixture {
    std::shared_ptr<crm_data::CrmConversationsRepositoryImpl> repository =
        std::make_shared<crm_data::CrmConversationsRepositoryImpl>(
            std::make_shared<crm_data::CrmConversationsApiService>(crm_data::CrmDataModule::getCrmDio(parts)));
    GetCrmConversationMessagesUseCase messages{repository};
};

// The fields are glued behind the id, so the text must be empty or begin with a comma: "" gives
// {"id": 1}.
CrmMessageEntity messageOf(const char* fields) {
    return CrmMessageApiDto::fromJson(common::parseJson(QByteArray(R"({"id": 1)") + fields + "}")).toEntity();
}

// Runs both steps, reading and mapping, as some wrong values are refused only in the second.
CrmMessageAttachmentEntity attachmentOf(const char* json) {
    return crm_data::CrmMessageAttachmentApiDto::fromJson(common::parseJson(json)).toEntity();
}

TEST(CrmMessages, TheNextPageIsReadFromANumberOrALink) {
    // The values are kept as raw JSON text because the kind matters: 4, "4" and 4.0 are three
    // different cases, and only the first two give a page.
    const struct {
        const char* next;  // as it stands in the answer
        std::optional<qint64> page;
    } cases[] = {
        {"4", 4},
        {R"("4")", 4},
        {R"(" 4 ")", 4},
        {R"("0x10")", 16},
        {R"("https://crm.quorvel.test/crm/integrations/widget/messages?identity=c1&page=4")", 4},
        {R"("/crm/integrations/widget/messages?page=4&ordering=-created_at")", 4},
        {R"("?page=%204")", 4},
        {"4.0", std::nullopt},
        {"4e0", std::nullopt},
        {R"("https://crm.quorvel.test/crm/integrations/widget/messages?cursor=cD0y")", std::nullopt},
        {R"("https://crm.quorvel.test/crm/messages?page=last")", std::nullopt},
        {R"("four")", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[4]", std::nullopt},
        {R"({"page": 4})", std::nullopt},
        {"18446744073709551615", std::nullopt},
    };
    // The parser keeps an integer and a number with a point apart.
    ASSERT_TRUE(common::parseJson("4").is_number_integer());
    ASSERT_TRUE(common::parseJson("4.0").is_number_float());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        // A text is tried as a number or as a link with a page in its query. "?page=%204" is
        // decoded to " 4" and trimmed to 4, and "0x10" is read as hexadecimal, giving 16. The
        // integer 18446744073709551615 does not fit into qint64 and gives none instead of wrapping
        // to a negative page.
        EXPECT_EQ(CrmMessagesPageApiDto::pageOf(common::parseJson(c.next)), c.page);
        // "next" never fails the page.
        const auto page = CrmMessagesPageApiDto::fromJson(common::parseJson(QByteArray(R"({"next": )") + c.next + "}"));
        EXPECT_EQ(page.toEntity().next, c.page);
        // Has to hold for the odd values too, such as the list and the object that give no page.
        EXPECT_EQ(CrmMessagesPageApiDto::fromJson(page.toJson()), page);
    }
}

TEST(CrmMessages, EachMessageFallsBackByItsOwnRule) {
    // The expected times are converted to local time, so the zone is pinned to keep the result the
    // same on every machine.
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    // The message with nothing but an id is the common base. Each row changes only the fields it
    // names, so the comparison also proves that no other field moved.
    CrmMessageEntity bare;
    bare.id = 1;
    const struct {
        const char* name;
        const char* fields;
        std::function<void(CrmMessageEntity&)> differs;
        bool failed;
    } cases[] = {
        {"only an id", "", [](auto&) {}, false},
        {"outbound in any letters", R"(, "direction": "outBound")", [](auto& e) { e.isOutbound = true; }, false},
        {"inbound", R"(, "direction": "INBOUND")", [](auto&) {}, false},
        {"sent by an automation, edited and read",
         R"(, "author": "bot", "author_name": "  Quorvel agent ", "sent_by_automation": true, "text": "  Hello ",
             "type": "image", "read_at": "2024-03-05T10:01:00Z", "edited_at": "2024-03-05T10:02:00Z",
             "created_at": "2024-03-05T10:00:00Z")",
         [](auto& e) {
             e.author = "bot";
             // The author's name loses its outer blanks, whereas the text of the message below
             // keeps them, as they may be part of what was written.
             e.authorName = "Quorvel agent";
             e.isByAutomation = true;
             e.text = "  Hello ";
             e.type = "image";
             // All three times are given in UTC and held as local ones: 10:01 UTC is 12:01 in
             // Bucharest on this day.
             e.readAt = DateTime::utc(2024, 3, 5, 10, 1).toLocal();
             e.editedAt = DateTime::utc(2024, 3, 5, 10, 2).toLocal();
             e.createdAt = DateTime::utc(2024, 3, 5, 10).toLocal();
         },
         false},
        {"a time that is no date is none", R"(, "created_at": "soon")", [](auto&) {}, false},
        {"deleted", R"(, "is_deleted": true, "text": null)", [](auto& e) { e.isDeleted = true; }, false},
        {"failed by its status", R"(, "status": "failed", "error_message": "")", [](auto& e) { e.status = "failed"; },
         true},
        {"failed by an error text, whatever the status", R"(, "status": "sent", "error_message": "Window closed")",
         [](auto& e) { e.errorMessage = "Window closed"; }, true},
        {"a status of other letters has not failed", R"(, "status": "FAILED")", [](auto& e) { e.status = "FAILED"; },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrmMessageEntity expected = bare;
        c.differs(expected);
        const CrmMessageEntity got = messageOf(c.fields);
        EXPECT_EQ(got, expected) << got.toString().toStdString();
        // hasFailed is worked out from two fields: the exact status "failed", or an error text
        // that is not empty. So "sent" with "Window closed" has failed, while "FAILED" without an
        // error text has not.
        EXPECT_EQ(got.hasFailed(), c.failed);
    }
    // The rows compare with bare, whose defaults come from the entity itself; these two lines fix
    // what the defaults are, so a change to them cannot go unseen.
    EXPECT_EQ(bare.type, "text");
    EXPECT_EQ(bare.status, "sent");
}

TEST(CrmMessages, AnAttachmentShowsItsBestAddressAndKnowsItsKind) {
    const struct {
        const char* name;
        const char* json;
        // Filled by position: title, type, content type, size, address to show, thumbnail, address
        // to download, width, height. A new field in the entity before the end would shift the
        // values of every row.
        CrmMessageAttachmentEntity expected;
        bool audio, video, image;
    } cases[] = {
        {"the display preview first",
         R"({"title": " Plan.png ", "type": "file", "file": "f", "download_url": "d",
             "preview": {"display_url": "disp", "full_url": "full", "thumb_url": "t", "width": 640, "height": 480.7},
             "metadata": {"_content_type": "image/png", "_size": 2048.0, "other": [1]}})",
         {"Plan.png", "file", "image/png", 2048, "disp", "t", "d", 640, 480},
         false,
         false,
         true},
        {"then the full one",
         R"({"file": "f", "preview": {"full_url": "full"}})",
         {"", "", std::nullopt, std::nullopt, "full", std::nullopt, "f", std::nullopt, std::nullopt},
         false,
         false,
         false},
        {"without a preview the file, also to download",
         R"({"type": "document", "file": "f", "metadata": {}})",
         {"", "document", std::nullopt, std::nullopt, "f", std::nullopt, "f", std::nullopt, std::nullopt},
         false,
         false,
         false},
        {"a voice note without metadata is audio",
         R"({"type": "voice"})",
         {"", "voice", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          std::nullopt},
         true,
         false,
         false},
        {"a voice note sent as video is both",
         R"({"type": "voice", "metadata": {"_content_type": "video/mp4"}})",
         {"", "voice", "video/mp4", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         true,
         true,
         false},
        {"an audio content type",
         R"({"type": "file", "metadata": {"_content_type": "audio/ogg", "_size": null}})",
         {"", "file", "audio/ogg", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         true,
         false,
         false},
        {"a kind of other letters without a content type",
         R"({"type": "Image"})",
         {"", "Image", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          std::nullopt},
         false,
         false,
         false},
        {"a video",
         R"({"type": "video", "metadata": {"_content_type": "IMAGE/png"}})",
         {"", "video", "IMAGE/png", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         false,
         true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = attachmentOf(c.json);
        // The address to show is taken from the display preview, then the full one, then the file.
        // The download address has its own order, download_url before file, so the first row shows
        // "disp" but downloads "d". Sizes are cut to whole numbers: a height of 480.7 gives 480.
        EXPECT_EQ(got, c.expected) << got.toString().toStdString();
        // The type and the content type both count, so the kinds do not exclude each other: a
        // "voice" with "video/mp4" is audio and video at once. Letters matter as well: neither the
        // type "Image" nor the content type "IMAGE/png" makes an image.
        EXPECT_EQ(got.isAudio(), c.audio);
        EXPECT_EQ(got.isVideo(), c.video);
        EXPECT_EQ(got.isImage(), c.image);
    }
    // The metadata is kept whole, and the record reads back from what it writes.
    const auto dto = crm_data::CrmMessageAttachmentApiDto::fromJson(
        common::parseJson(R"({"metadata": {"_size": 1, "nested": {"a": [1, 2.5, null]}}, "preview": {"width": 3}})"));
    // Unknown keys, nested lists and nulls must survive, although only the size and the content
    // type are used for the entity.
    EXPECT_EQ(dto.metadata, common::parseJson(R"({"_size": 1, "nested": {"a": [1, 2.5, null]}})"));
    EXPECT_EQ(crm_data::CrmMessageAttachmentApiDto::fromJson(dto.toJson()), dto);
    std::string text;
    dto.writeJson(text);
    // The direct writer and the dump of toJson have to agree in every character, nested metadata
    // included.
    EXPECT_EQ(text, dto.toJson().dump());
}

TEST(CrmMessages, APageKeepsTheServersOrderAndFailsWhole) {
    // The ids are out of order on purpose, so any sorting would show. The id 3.0 is taken as 3,
    // and a "previous" of the wrong kind does no harm.
    const auto page = CrmMessagesPageApiDto::fromJson(
        common::parseJson(R"({"next": 2, "previous": "ignored", "results": [{"id": 9}, {"id": 3.0}, {"id": 5}]})"));
    QList<qint64> ids;
    for (const auto& m : page.toEntity().messages) ids << m.id;
    EXPECT_EQ(ids, (QList<qint64>{9, 3, 5}));
    // Missing results mean an empty page, while results of another kind, as in the first text
    // below, are an error.
    EXPECT_TRUE(CrmMessagesPageApiDto::fromJson(Json::object()).toEntity().messages.isEmpty());

    // One wrong value anywhere fails the page, even inside an attachment's preview. Numbers and
    // texts are not converted into each other here: the id "1" is refused, and so is a 0 for
    // is_deleted.
    for (const char* wrong : {
             R"({"results": {}})",
             R"({"results": [{"text": "no id"}]})",
             R"({"results": [{"id": "1"}]})",
             R"({"results": [{"id": 1, "text": 5}]})",
             R"({"results": [{"id": 1, "is_deleted": 0}]})",
             R"({"results": [{"id": 1, "attachment": []}]})",
             R"({"results": [{"id": 1, "attachment": {"preview": "p"}}]})",
             R"({"results": [{"id": 1, "attachment": {"metadata": []}}]})",
             R"([])",
         })
        EXPECT_THROW(CrmMessagesPageApiDto::fromJson(common::parseJson(wrong)), common::TypeError) << wrong;
    // Read, then refused when mapped.
    for (const char* wrong : {R"({"results": [{"id": 1, "attachment": {"metadata": {"_size": "2048"}}}]})",
                              R"({"results": [{"id": 1, "attachment": {"metadata": {"_content_type": 5}}}]})"})
        EXPECT_THROW(CrmMessagesPageApiDto::fromJson(common::parseJson(wrong)).toEntity(), common::TypeError) << wrong;
}

TEST(CrmMessages, TheRequestAsksNewestFirstAndAddsThePageAfterTheFirst) {
    MessagesFixture f;
    // The replies come in this order, so the first request gets the link to page 2 and the second
    // an answer with no further page.
    f.server.onSequence("GET", "/crm/integrations/quorvel_chat/messages",
                        {FakeReply::json(200, Json{{"next", "https://crm/x?page=2"}, {"results", Json::array()}}),
                         FakeReply::json(200, Json{{"next", nullptr}, {"results", Json::array({{{"id", 7}}})}})});
    const auto first =
        await(f.messages.call(GetCrmConversationMessagesUseCaseParams{"quorvel_chat", "conv 1/a", std::nullopt}));
    ASSERT_TRUE(first.isRight());
    // Stops the test if no page was read from the link, since the second request is meant to carry
    // exactly this value.
    ASSERT_EQ(first.right().next, 2);
    const auto second =
        await(f.messages.call(GetCrmConversationMessagesUseCaseParams{"quorvel_chat", "conv 1/a", first.right().next}));
    ASSERT_TRUE(second.isRight());
    EXPECT_FALSE(second.right().next);
    ASSERT_EQ(second.right().messages.size(), 1);
    ASSERT_EQ(f.server.requests().size(), 2);
    // The conversation's id contains a blank and a slash, but it travels in the query and leaves
    // the path untouched.
    EXPECT_EQ(f.server.requests()[0].encodedPath, "/crm/integrations/quorvel_chat/messages");
    EXPECT_EQ(queryOf(f.server.requests()[0]), (Query{{"identity", "conv 1/a"}, {"ordering", "-created_at"}}));
    // Identity and ordering must be repeated with the page; otherwise page 2 could belong to a
    // differently sorted list.
    EXPECT_EQ(queryOf(f.server.requests()[1]),
              (Query{{"identity", "conv 1/a"}, {"ordering", "-created_at"}, {"page", "2"}}));
}

TEST(CrmMessages, AChannelCodeIsOnePathSegmentOrNothingIsSent) {
    // Each code is taken literally. A slash becomes %2F so that it cannot open a new segment, and
    // a percent sign becomes %25, which turns "..%2F.." into "..%252F..".
    const struct {
        const char* channel;
        const char* encodedPath;  // none: nothing may be sent
    } cases[] = {
        {"a/b", "/crm/integrations/a%2Fb/messages"},
        {"x?y=1", "/crm/integrations/x%3Fy%3D1/messages"},
        {"..%2F..", "/crm/integrations/..%252F../messages"},
        {"whats app#1", "/crm/integrations/whats%20app%231/messages"},
        {"..", nullptr},
        {".", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        MessagesFixture f;
        // Answers whatever path arrives. A wrongly built path is then recorded and shows up in the
        // comparison of paths, instead of ending as an unanswered request.
        f.server.setFallback([](const auto&) {
            return FakeReply::json(200, Json{{"next", nullptr}, {"results", Json::array()}});
        });
        testing_support::LogCapture log;
        const auto result = await(f.repository->getMessages(c.channel, "c1", std::nullopt));
        // Percent-encoding leaves dots as they are, so "." and ".." would still act as steps
        // within the path, and an empty code would leave an empty segment. These three are refused
        // before a request is made.
        if (!c.encodedPath) {
            ASSERT_TRUE(result.isLeft());
            EXPECT_TRUE(result.left()->is<common::OtherFailure>());
            EXPECT_TRUE(f.server.requests().isEmpty());
            // A refusal without any request takes the same way out as a failed answer: a failure
            // value and one log line under the method's name.
            const QStringList lines = log.lines().filter("error on ");
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines.first().startsWith("error on getMessages ")) << lines.first().toStdString();
            continue;
        }
        ASSERT_TRUE(result.isRight());
        ASSERT_EQ(f.server.requests().size(), 1);
        EXPECT_EQ(f.server.requests()[0].encodedPath, c.encodedPath);
        EXPECT_EQ(queryOf(f.server.requests()[0]), (Query{{"identity", "c1"}, {"ordering", "-created_at"}}));
    }
}

TEST(CrmMessages, FailuresAreValuesWithOneLogLineWithoutTheBody) {
    const struct {
        const char* name;
        FakeReply reply;
        // -1 belongs to a ServerFailure without an HTTP answer, so only 0 can serve as the mark
        // for the other kind.
        int status;  // 0: an OtherFailure
    } cases[] = {
        {"a 403", FakeReply::json(403, Json{{"detail", "secret-body"}}), 403},
        {"no answer", FakeReply::dropped(), -1},
        {"no body", FakeReply::empty(200), 0},
        {"a message without an id", FakeReply::json(200, Json{{"results", Json::array({{{"text", "secret-body"}}})}}),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessagesFixture f;
        f.server.on("GET", "/crm/integrations/widget/messages", c.reply);
        testing_support::LogCapture log;
        // Asks for page 2 directly, which shows that the repository takes a page number without
        // having read the one before.
        const auto result = await(f.repository->getMessages("widget", "c1", 2));
        ASSERT_TRUE(result.isLeft());
        // A dropped connection still counts as a ServerFailure, with -1 as its status. An empty
        // answer with status 200 does not: the request succeeded, but there is no page to read.
        if (c.status)
            EXPECT_EQ(result.left()->as<common::ServerFailure>()->statusCode(), c.status);
        else
            EXPECT_TRUE(result.left()->is<common::OtherFailure>());
        const QStringList lines = log.lines().filter("error on ");
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.first().startsWith("error on getMessages ")) << lines.first().toStdString();
        // The 403 carries this text in its body, so its absence shows that the log form without
        // the body is in use.
        if (c.status) EXPECT_FALSE(lines.first().contains("secret-body"));
    }
}

TEST(CrmMessages, EqualRecordsHashAlikeAndNameTheirFields) {
    const auto a = messageOf(R"(, "attachment": {"type": "voice", "metadata": {"_size": 10}})");
    auto b = a;
    EXPECT_EQ(qHash(a), qHash(b));
    // Changes a value nested in the copy's attachment; the original keeps its 10, as the
    // comparison right after shows.
    b.attachment->size = 11;
    EXPECT_NE(a, b);
    // Different values may share a hash in general. For this fixed pair the hashes are expected to
    // differ, which shows that the attachment's size goes into the message's hash.
    EXPECT_NE(qHash(a), qHash(b));
    EXPECT_TRUE(
        a.toString().startsWith("CrmMessageEntity(id: 1, isOutbound: false, author: , authorName: , "
                                "isByAutomation: false, text: , type: text, attachment: "
                                "CrmMessageAttachmentEntity(title: , type: voice, contentType: null, size: 10"))
        << a.toString().toStdString();
    const auto dto = crm_data::CrmMessageAttachmentApiDto::fromJson(common::parseJson(R"({"metadata": {"b": 1}})"));
    // Both records differ only inside the free-form metadata, so equality and hash must look into
    // it and not just at the named fields.
    auto other = crm_data::CrmMessageAttachmentApiDto::fromJson(common::parseJson(R"({"metadata": {"b": 2}})"));
    EXPECT_NE(dto, other);
    EXPECT_NE(qHash(dto), qHash(other));
    // Metadata is printed last and without quotes, as {b: 1}, which is not the form that dump
    // gives.
    EXPECT_TRUE(dto.toString().endsWith("metadata: {b: 1})")) << dto.toString().toStdString();
    EXPECT_EQ((crm_domain::CrmMessagesPageEntity{3, {}}).toString(), "CrmMessagesPageEntity(next: 3, messages: [])");
}

}  // namespace
