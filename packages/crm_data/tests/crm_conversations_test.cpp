#include <functional>

#include <gtest/gtest.h>

#include <QSet>

#include "crm_data/modules/conversations/crm_conversations_repository_impl.h"
#include "crm_domain/modules/conversations/usecases/get_crm_conversations_use_case.h"
#include "crm_fixture.h"
#include "testing/log_capture.h"
#include "testing/time_zone.h"

using common::DateTime;
using common::Json;
using crm_data::CrmConversationApiDto;
using crm_data::CrmConversationsPageApiDto;
using crm_domain::CrmConversationEntity;
using crm_domain::CrmConversationPersonEntity;
using crm_domain::GetCrmConversationsUseCase;
using crm_domain::GetCrmConversationsUseCaseParams;
using testing_support::await;
using testing_support::FakeReply;
using Query = QList<QPair<QString, QString>>;

namespace {

struct ConversationsFixture : CrmFixture {
    std::shared_ptr<crm_data::CrmConversationsRepositoryImpl> repository =
        std::make_shared<crm_data::CrmConversationsRepositoryImpl>(
            std::make_shared<crm_data::CrmConversationsApiService>(crm_data::CrmDataModule::getCrmDio(parts)));
    GetCrmConversationsUseCase inbox{repository};
};

CrmConversationEntity conversationOf(const char* fields) {
    return CrmConversationApiDto::fromJson(common::parseJson(QByteArray(R"({"conversation_id": "c1")") + fields + "}"))
        .toEntity();
}

TEST(CrmConversations, EachFieldFallsBackByItsOwnRule) {
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    // What a conversation of only an id maps to; each case says what differs.
    CrmConversationEntity bare;
    bare.id = "c1";
    const struct {
        const char* name;
        const char* fields;
        std::function<void(CrmConversationEntity&)> differs;
    } cases[] = {
        {"only an id", "", [](auto&) {}},
        {"the presented channel is shown, the channel is the address",
         R"(, "channel": "widget", "presented_channel": "whatsapp")",
         [](auto& e) {
             e.channel = "whatsapp";
             e.channelCode = "widget";
         }},
        {"a channel alone is both", R"(, "channel": "email", "presented_channel": null)",
         [](auto& e) { e.channel = e.channelCode = "email"; }},
        {"a presented channel alone is both", R"(, "presented_channel": "telegram")",
         [](auto& e) { e.channel = e.channelCode = "telegram"; }},
        {"an empty avatar is none", R"(, "avatar_url": "", "title": " Mara ")", [](auto& e) { e.title = " Mara "; }},
        {"an avatar", R"(, "avatar_url": "https://cdn.test/a.png")",
         [](auto& e) { e.avatarUrl = "https://cdn.test/a.png"; }},
        {"read, counts and links as sent",
         R"(, "is_read": false, "unread_count": 3.9, "lead_id": 7, "opportunity_id": 101, "contact_id": 501,
             "last_message_text": "  hi ", "last_message_attachments_count": 2, "last_message_is_deleted": true,
             "can_reply": true, "is_private": true)",
         [](auto& e) {
             e.isRead = false;
             e.unreadCount = 3;
             e.leadId = 7;
             e.opportunityId = 101;
             e.contactId = 501;
             e.lastMessageText = "  hi ";
             e.lastMessageAttachmentsCount = 2;
             e.lastMessageIsDeleted = true;
             e.canReply = true;
             e.isPrivate = true;
         }},
        {"an assignee without the flag is assigned",
         R"(, "assignee": {"id": "sso-1", "name": "  Ana Petrescu ", "email": "ana@x.test",
             "photo": {"file": "https://cdn.test/ana.png"}, "is_me": true})",
         [](auto& e) {
             e.isUnassigned = false;
             e.assignee =
                 CrmConversationPersonEntity{"sso-1", "Ana Petrescu", "ana@x.test", "https://cdn.test/ana.png", true};
         }},
        {"an assignee without name or photo file", R"(, "assignee": {"id": "u2", "photo": {}})",
         [](auto& e) {
             e.isUnassigned = false;
             e.assignee = CrmConversationPersonEntity{"u2", "", std::nullopt, std::nullopt, false};
         }},
        {"the flag wins over the assignee", R"(, "is_unassigned": true, "assignee": {"id": "u2"})",
         [](auto& e) {
             e.assignee = CrmConversationPersonEntity{"u2", "", std::nullopt, std::nullopt, false};
         }},
        {"not unassigned though nobody holds it", R"(, "is_unassigned": false)",
         [](auto& e) { e.isUnassigned = false; }},
        {"a closed one", R"(, "state": "done")", [](auto& e) { e.state = "done"; }},
        {"a state of other letters is open", R"(, "state": "DONE")", [](auto& e) { e.state = "DONE"; }},
        {"a last message time", R"(, "last_message_at": "2024-03-05T10:00:00Z")",
         [](auto& e) { e.lastMessageAt = DateTime::utc(2024, 3, 5, 10).toLocal(); }},
        {"a time that is no date is none", R"(, "last_message_at": "yesterday")", [](auto&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrmConversationEntity expected = bare;
        c.differs(expected);
        const CrmConversationEntity got = conversationOf(c.fields);
        EXPECT_EQ(got, expected) << got.toString().toStdString();
        EXPECT_EQ(got.isOpen(), got.state != "done");
    }
    EXPECT_TRUE(bare.isOpen());
    EXPECT_FALSE(conversationOf(R"(, "state": "done")").isOpen());
    EXPECT_TRUE(conversationOf(R"(, "state": "Done")").isOpen());
}

TEST(CrmConversations, APageKeepsTheServersOrderAndFailsWhole) {
    const auto page = CrmConversationsPageApiDto::fromJson(common::parseJson(R"({"next": 3.0, "previous": 1,
        "results": [{"conversation_id": "b"}, {"conversation_id": "a"}, {"conversation_id": "c"}]})"));
    const auto entity = page.toEntity();
    EXPECT_EQ(entity.next, 3);
    EXPECT_EQ(entity.previous, 1);
    QStringList ids;
    for (const auto& c : entity.conversations) ids << c.id;
    EXPECT_EQ(ids, (QStringList{"b", "a", "c"}));
    EXPECT_TRUE(CrmConversationsPageApiDto::fromJson(Json::object()).toEntity().conversations.isEmpty());

    // Written back, read again: the same record, the same text both ways.
    const auto full = CrmConversationsPageApiDto::fromJson(common::parseJson(R"({"next": null, "results": [
        {"conversation_id": "c1", "channel": "widget", "assignee": {"id": "u", "photo": {"file": "f"}},
         "unread_count": 2, "is_read": false, "state": "done"}]})"));
    EXPECT_EQ(CrmConversationsPageApiDto::fromJson(full.toJson()), full);
    std::string text;
    full.writeJson(text);
    EXPECT_EQ(text, full.toJson().dump());

    for (const char* wrong : {
             R"({"next": "3"})",
             R"({"results": {}})",
             R"({"results": [{"title": "no id"}]})",
             R"({"results": [{"conversation_id": 12}]})",
             R"({"results": [{"conversation_id": "c", "unread_count": "2"}]})",
             R"({"results": [{"conversation_id": "c", "is_read": 1}]})",
             R"({"results": [{"conversation_id": "c", "assignee": "sso-1"}]})",
             R"({"results": [{"conversation_id": "c", "assignee": {"name": "no id"}}]})",
             R"({"results": [{"conversation_id": "c", "assignee": {"id": "u", "photo": "f"}}]})",
             R"([])",
             "null",
         })
        EXPECT_THROW(CrmConversationsPageApiDto::fromJson(common::parseJson(wrong)), common::TypeError) << wrong;
}

TEST(CrmConversations, TheInboxQueryHoldsWhatIsGivenInOrder) {
    const struct {
        const char* name;
        GetCrmConversationsUseCaseParams params;
        Query query;
    } cases[] = {
        {"nothing given", {}, {}},
        {"scope and state only", {"mine", "open", std::nullopt, std::nullopt}, {{"scope", "mine"}, {"state", "open"}}},
        {"an empty search is sent", {std::nullopt, std::nullopt, "", std::nullopt}, {{"search", ""}}},
        {"everything",
         {"unassigned", "done", "Mara Ionescu", 3},
         {{"scope", "unassigned"}, {"state", "done"}, {"search", "Mara Ionescu"}, {"page", "3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConversationsFixture f;
        f.server.on("GET", "/crm/integrations/conversations",
                    FakeReply::json(200, Json{{"next", 2}, {"results", Json::array({{{"conversation_id", "c1"}}})}}));
        const auto result = await(f.inbox.call(c.params));
        ASSERT_TRUE(result.isRight());
        EXPECT_EQ(result.right().next, 2);
        ASSERT_EQ(result.right().conversations.size(), 1);
        ASSERT_EQ(f.server.requests().size(), 1);
        EXPECT_EQ(queryOf(f.server.requests()[0]), c.query);
        EXPECT_TRUE(f.server.requests()[0].body.isEmpty());
        EXPECT_EQ(f.server.requests()[0].header("Authorization"), "Bearer acc-c");
    }
}

TEST(CrmConversations, FailuresAreValuesWithOneLogLineWithoutTheBody) {
    const struct {
        const char* name;
        FakeReply reply;
        int status;  // 0: not a ServerFailure
        std::optional<Json> body;
    } cases[] = {
        {"a 404 with a body", FakeReply::json(404, Json{{"detail", "Not found secret-body"}}), 404,
         Json{{"detail", "Not found secret-body"}}},
        {"no answer", FakeReply::dropped(), -1, std::nullopt},
        {"an answer without a body", FakeReply::empty(200), 0, std::nullopt},
        {"a page of the wrong shape",
         FakeReply::json(200, Json{{"results", Json::array({{{"title", "secret-body"}}})}}), 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConversationsFixture f;
        f.server.on("GET", "/crm/integrations/conversations", c.reply);
        testing_support::LogCapture log;
        const auto result = await(f.repository->getConversations("mine", std::nullopt, std::nullopt, std::nullopt));
        ASSERT_TRUE(result.isLeft());
        if (c.status != 0) {
            const auto* server = result.left()->as<common::ServerFailure>();
            ASSERT_TRUE(server);
            EXPECT_EQ(server->statusCode(), c.status);
            EXPECT_EQ(server->errorObject(), c.body);
        } else {
            EXPECT_TRUE(result.left()->is<common::OtherFailure>());
        }
        const QStringList lines = log.lines().filter("error on ");
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.first().startsWith("error on getConversations ")) << lines.first().toStdString();
        if (c.status != 0) EXPECT_FALSE(lines.first().contains("secret-body"));
    }
}

TEST(CrmConversations, EqualRecordsHashAlikeAndNameTheirFields) {
    const CrmConversationEntity a = conversationOf(R"(, "channel": "widget", "assignee": {"id": "u"})");
    CrmConversationEntity b = a;
    EXPECT_EQ(qHash(a), qHash(b));
    b.assignee->isMe = true;
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
    QSet<CrmConversationEntity> set{a, b, a};
    EXPECT_EQ(set.size(), 2);
    EXPECT_TRUE(
        a.toString().startsWith("CrmConversationEntity(id: c1, channel: widget, channelCode: widget, title: , "
                                "avatarUrl: null, isRead: true, unreadCount: 0, "))
        << a.toString().toStdString();
    EXPECT_TRUE(
        a.toString().contains("assignee: CrmConversationPersonEntity(id: u, name: , email: null, photoUrl: null, isMe: "
                              "false), state: open)"));
    const auto dto = CrmConversationApiDto::fromJson(Json{{"conversation_id", "c1"}});
    EXPECT_EQ(qHash(dto), qHash(CrmConversationApiDto::fromJson(dto.toJson())));
    EXPECT_TRUE(dto.toString().startsWith("CrmConversationApiDto(id: c1, channel: null, presentedChannel: null"));
    const crm_domain::CrmConversationsPageEntity page{2, std::nullopt, {a}};
    EXPECT_EQ(page.toString().left(45), "CrmConversationsPageEntity(next: 2, previous:");
}

}  // namespace
