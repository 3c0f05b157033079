/*
 * Drives repository calls against scripted replies and checks what was sent as well as what came
 * back: flag and folder changes, marking a folder read, sending, and the directory search. Several
 * handlers stored in `api` tell requests apart by the name and number of their method calls, so
 * regrouping calls in the repository changes which scripted reply it gets. Some helpers read the
 * latest API request and must be used before another one goes out. The sending fixture keeps its
 * replies in members read on each request, so a test can change them between two sends.
 */
#include "mail_domain/entities/mail_access_failure.h"
#include "mail_fixture.h"

namespace mail_test {
namespace {

using mail_domain::MailAddressEntity;

class MailChangesTest : public ::testing::Test, public MailFixture {
protected:
    // A conversation: the message "m" and its thread's messages with their mailboxes.
    void serveConversation(Json own, Json thread) {
        api = [own, thread](const Json& calls) {
            // Three calls starting with an Email/get for two properties are the lookup made before
            // a change. Other requests get the reply to the change itself: the set, the message
            // read back, and its thread.
            if (calls.size() == 3 && calls[0][0] == "Email/get" && calls[0][1]["properties"].size() == 2)
                return jmapReply(Json::array({Json::array({"Email/get", {{"list", Json::array({own})}}, "e"}),
                                              Json::array({"Thread/get", {{"list", Json::array()}}, "t"}),
                                              Json::array({"Email/get", {{"list", thread}}, "g"})}));
            return jmapReply(Json::array({Json::array({"Email/set", {{"updated", Json::object()}}, "s"}),
                                          Json::array({"Email/get", {{"list", Json::array({own})}}, "g"}),
                                          Json::array({"Thread/get", {{"list", Json::array()}}, "t"})}));
        };
    }
    // Needs at least one recorded API request. The result is null when the last one does not start
    // with Email/set, so a change that was never sent fails the comparison.
    Json lastPatches() {
        const Json calls = callsOf(apiRequests().size() - 1);
        return calls[0][0] == "Email/set" ? calls[0][1]["update"] : Json();
    }
};

TEST_F(MailChangesTest, ChangesReachTheConversationInTheSameFolders) {
    const Json own = {{"id", "m"}, {"threadId", "t"}, {"mailboxIds", {{"in", true}}}};
    // `a` shares the mailbox `in` with `m`, while `b` is only in `sent` and so must not appear in
    // any of the expected patches.
    const Json thread = Json::array({Json{{"id", "m"}, {"mailboxIds", {{"in", true}}}},
                                     Json{{"id", "a"}, {"mailboxIds", {{"in", true}, {"c1", true}}}},
                                     Json{{"id", "b"}, {"mailboxIds", {{"sent", true}}}}});
    struct Case {
        // An empty optional means that this property is not to be changed.
        std::optional<QString> folder;
        std::optional<bool> read;
        std::optional<bool> starred;
        Json patches;
    };
    // A null in a patch removes the entry. Moving to `ar` takes both messages out of `in` and
    // leaves `a` in `c1`; moving to `in`, where `m` already is, patches `m` alone. `starred` and
    // `scheduled` produce no mailbox patch at all, and the star goes to the named message only,
    // while the read flag also reaches `a`.
    const Case cases[] = {
        {std::nullopt, true, std::nullopt, {{"m", {{"keywords/$seen", true}}}, {"a", {{"keywords/$seen", true}}}}},
        {std::nullopt,
         false,
         std::nullopt,
         {{"m", {{"keywords/$seen", nullptr}}}, {"a", {{"keywords/$seen", nullptr}}}}},
        {QStringLiteral("ar"),
         std::nullopt,
         std::nullopt,
         {{"m", {{"mailboxIds/in", nullptr}, {"mailboxIds/ar", true}}},
          {"a", {{"mailboxIds/in", nullptr}, {"mailboxIds/ar", true}}}}},
        {QStringLiteral("in"), std::nullopt, std::nullopt, {{"m", {{"mailboxIds/in", true}}}}},
        {QStringLiteral("starred"),
         true,
         true,
         {{"m", {{"keywords/$flagged", true}, {"keywords/$seen", true}}}, {"a", {{"keywords/$seen", true}}}}},
        {QStringLiteral("scheduled"), std::nullopt, false, {{"m", {{"keywords/$flagged", nullptr}}}}},
    };
    serveConversation(own, thread);
    for (const Case& c : cases) {
        const auto result = run(repository->updateMessage("m", c.folder, c.read, c.starred));
        // The text after `<<` is evaluated only when the assertion fails, so left() is not touched
        // on a success.
        ASSERT_TRUE(result.isRight()) << describe(result.left());
        EXPECT_EQ(lastPatches(), c.patches) << c.folder.value_or("-").toStdString();
    }
    // Starring alone is one request: the change and the reading back.
    const qsizetype before = apiRequests().size();
    run(repository->updateMessage("m", std::nullopt, std::nullopt, true));
    EXPECT_EQ(apiRequests().size(), before + 1);
    // No lookup is needed because a star does not spread to the conversation; the three calls are
    // the set, the message and its thread.
    EXPECT_EQ(callsOf(before).size(), 3);
}

TEST_F(MailChangesTest, ARefusedOrMissingMessageFails) {
    // The refusal must win although the same reply also returns the message in its Email/get part.
    api = [](const Json&) {
        return jmapReply(
            Json::array({Json::array({"Email/set", {{"notUpdated", {{"m", {{"type", "forbidden"}}}}}}, "s"}),
                         Json::array({"Email/get", {{"list", Json::array({Json{{"id", "m"}}})}}, "g"})}));
    };
    auto result = run(repository->updateMessage("m", std::nullopt, std::nullopt, true));
    EXPECT_EQ(*result.left()->as<common::OtherFailure>()->message(), "JmapException(forbidden)");
    api = [](const Json&) {
        return jmapReply(Json::array({Json::array({"Email/get", {{"list", Json::array()}}, "e"})}));
    };
    // Changing the read flag starts with the lookup, so an empty list ends the call there.
    result = run(repository->updateMessage("m", std::nullopt, true, std::nullopt));
    EXPECT_EQ(*result.left()->as<common::OtherFailure>()->message(), "Message not found");
}

TEST_F(MailChangesTest, AFolderIsMarkedReadInPassesOfFiveHundred) {
    struct Case {
        int unread;
        int passes;  // queries sent
        int leftUnread;
    };
    // A page shorter than 500 is the last one: 1200 goes as 500, 500 and 200, three queries.
    // Exactly 500 needs a second, empty query to find the end. The work stops after 20 passes, so
    // 20000 unread messages leave 20000 - 20 * 500 = 10000.
    for (const Case c : {Case{0, 1, 0}, Case{1200, 3, 0}, Case{500, 2, 0}, Case{20000, 20, 10000}}) {
        int unread = c.unread;
        // Requests of the previous case would otherwise be counted in the query total below.
        server.clearRequests();
        // Captured by reference so that each Email/set lowers the number the next query sees. The
        // variable lives for one round only, and the next round installs a new handler before it
        // sends anything.
        api = [&unread](const Json& calls) {
            if (calls[0][0] == "Email/set") {
                unread -= int(calls[0][1]["update"].size());
                return jmapReply(Json::array());
            }
            Json ids = Json::array();
            // The ids repeat from pass to pass; only their number matters to this fake mailbox.
            for (int i = 0; i < std::min(unread, 500); ++i) ids.push_back("m" + std::to_string(i));
            return jmapReply(Json::array({Json::array({"Email/query", {{"ids", ids}}, "q"})}));
        };
        ASSERT_TRUE(run(repository->markFolderRead("starred")).isRight());
        int queries = 0;
        for (qsizetype i = 0; i < apiRequests().size(); ++i)
            if (callsOf(i)[0][0] == "Email/query") {
                ++queries;
                // The name `starred` is translated into a keyword condition instead of a mailbox
                // id.
                EXPECT_EQ(callsOf(i)[0][1]["filter"],
                          Json::parse(
                              R"({"operator":"AND","conditions":[{"hasKeyword":"$flagged"},{"notKeyword":"$seen"}]})"));
            }
        // Email/set requests are not counted, just the queries.
        EXPECT_EQ(queries, c.passes) << c.unread;
        EXPECT_EQ(unread, c.leftUnread);
    }
}

class SendTest : public MailChangesTest {
protected:
    void SetUp() override {
        // Captures `this`, not the replies, so members assigned after SetUp take effect on the
        // next request.
        api = [this](const Json& calls) {
            const std::string method = calls[0][0];
            if (method == "Mailbox/get" && calls.size() == 2)
                return jmapReply(
                    Json::array({Json::array({"Mailbox/get",
                                              {{"list", Json::array({Json{{"id", "dr"}, {"role", "drafts"}},
                                                                     Json{{"id", "se"}, {"role", "sent"}},
                                                                     Json{{"id", "ar"}, {"role", "archive"}}})}},
                                              "m"})}));
            if (method == "Identity/get") {
                Json out = Json::array({Json::array({"Identity/get", {{"list", identities}}, "i"})});
                // The second call is present only for a reply to another message, and asks for the
                // headers of the answered one.
                if (calls.size() == 2)
                    out.push_back(Json::array({"Email/get", {{"list", Json::array({answered})}}, "r"}));
                return jmapReply(out);
            }
            // The draft and its submission travel in one request, so both results are returned
            // together.
            if (method == "Email/set")
                return jmapReply(Json::array({Json::array({"Email/set", setReply, "e"}),
                                              Json::array({"EmailSubmission/set", submissionReply, "s"})}));
            return jmapReply(Json::array());
        };
    }
    // This and submission() read the latest API request, which must be the one that creates the
    // draft.
    Json draft() { return callsOf(apiRequests().size() - 1)[0][1]["create"]["draft"]; }
    Json submission() { return callsOf(apiRequests().size() - 1)[1][1]; }

    // The second identity matches the account address apart from letter case and has no name, so
    // choosing it shows both the case-blind match and the fallback for the name.
    Json identities = Json::array({Json{{"id", "other"}, {"email", "ops@quorvel.test"}, {"name", "Ops"}},
                                   Json{{"id", "me"}, {"email", "DEMO@quorvel.test"}}});
    Json answered = Json{{"id", "m0"}, {"messageId", {"first@x"}}, {"references", {"root@x"}}};
    // The keys `draft` and `send` are the creation ids used in the request; the results are looked
    // up under them.
    Json setReply = Json{{"created", {{"draft", {{"id", "new"}, {"threadId", "th"}}}}}};
    Json submissionReply = Json{{"created", {{"send", {{"id", "S1"}}}}}};
};

TEST_F(SendTest, ADraftIsCreatedAndSubmittedToMoveFromDraftsToSent) {
    // Arguments in order: body, copies, subject, recipients, blind copies, and the id of the
    // message being answered.
    const auto result =
        run(repository->send("Hello", {}, "Hi", {{"ann@x.test", "  "}, {"bob@x.test", " Bob "}}, {}, std::nullopt));
    ASSERT_TRUE(result.isRight()) << describe(result.left());
    const Json d = draft();
    QStringList keys;
    for (const auto& [key, value] : d.items()) keys << QString::fromStdString(key);
    // The keys are compared in order, and the absence of cc, bcc, inReplyTo and references shows
    // that empty values are left out, not sent as empty lists.
    EXPECT_EQ(keys, (QStringList{"mailboxIds", "keywords", "from", "to", "subject", "bodyValues", "textBody"}));
    EXPECT_EQ(d["mailboxIds"], (Json{{"dr", true}}));
    EXPECT_EQ(d["keywords"], (Json{{"$draft", true}, {"$seen", true}}));
    // The address is spelled as in the identity, while the name comes from the display name in the
    // own-mailboxes reply.
    EXPECT_EQ(d["from"], Json::parse(R"([{"name":"Ana Petrescu","email":"DEMO@quorvel.test"}])"));
    // Names are trimmed, and one made of spaces only is dropped.
    EXPECT_EQ(d["to"], Json::parse(R"([{"email":"ann@x.test"},{"name":"Bob","email":"bob@x.test"}])"));
    EXPECT_EQ(d["textBody"], Json::parse(R"([{"partId":"text","type":"text/plain"}])"));
    // `#draft` refers to the message created by the first call of the same request, whose real id
    // is not known yet.
    EXPECT_EQ(submission()["create"], Json::parse(R"({"send":{"identityId":"me","emailId":"#draft"}})"));
    // The server applies this patch only once the submission succeeds: out of `dr`, into `se`, and
    // no longer a draft.
    EXPECT_EQ(submission()["onSuccessUpdateEmail"],
              Json::parse(R"({"#send":{"mailboxIds/dr":null,"mailboxIds/se":true,"keywords/$draft":null}})"));
    const auto& sent = result.right();
    EXPECT_EQ(sent.id, "new");
    EXPECT_EQ(sent.threadId, "th");
    // The returned entity already names the Sent mailbox, although the draft was created in
    // Drafts.
    EXPECT_EQ(sent.folderId, "se");
    EXPECT_EQ(sent.from, (MailAddressEntity{"DEMO@quorvel.test", "Ana Petrescu"}));
    EXPECT_TRUE(sent.isRead);
    EXPECT_EQ(sent.body, "Hello");

    // Identities for other addresses only: the first one, with its address.
    identities = Json::array({Json{{"id", "other"}, {"email", "ops@quorvel.test"}, {"name", "Ops"}}});
    const auto other = run(repository->send("b", {{"c@x.test", ""}}, "s", {{"a@x.test", ""}}, {}, std::nullopt));
    EXPECT_EQ(other.right().from, (MailAddressEntity{"ops@quorvel.test", "Ops"}));
    EXPECT_EQ(draft()["cc"], Json::parse(R"([{"email":"c@x.test"}])"));
    EXPECT_EQ(submission()["create"]["send"]["identityId"], "other");
}

TEST_F(SendTest, BlindCopiesGoInTheEnvelopeOnlyAndRepliesCarryTheThreadingHeaders) {
    const auto result =
        run(repository->send("b", {{"Cc@x.test", ""}, {"a@x.test", ""}}, "Re: s", {{"a@x.test", "A"}, {"b@x.test", ""}},
                             {{"hidden@x.test", ""}, {"B@x.test", ""}}, QStringLiteral("m0")));
    ASSERT_TRUE(result.isRight());
    EXPECT_FALSE(draft().contains("bcc"));
    EXPECT_EQ(
        submission()["create"]["send"]["envelope"],
        Json::parse(R"({"mailFrom":{"email":"DEMO@quorvel.test"},"rcptTo":[{"email":"a@x.test"},{"email":"b@x.test"},
                             {"email":"Cc@x.test"},{"email":"hidden@x.test"}]})"));
    EXPECT_EQ(draft()["inReplyTo"], Json::parse(R"(["first@x"])"));
    // The answered message's own references come first and its message id is appended.
    EXPECT_EQ(draft()["references"], Json::parse(R"(["root@x","first@x"])"));
    // The identities and the answered message are fetched in the request just before the one that
    // sends.
    const Json lookup = callsOf(apiRequests().size() - 2);
    EXPECT_EQ(lookup[1][1]["ids"], Json::parse(R"(["m0"])"));
    EXPECT_EQ(lookup[1][1]["properties"], Json::parse(R"(["messageId","references"])"));

    // With null references the chain starts at the answered message's own id.
    answered = Json{{"id", "m0"}, {"messageId", {"only@x"}}, {"references", nullptr}};
    run(repository->send("b", {}, "Re: s", {{"a@x.test", ""}}, {}, QStringLiteral("m0")));
    EXPECT_EQ(draft()["references"], Json::parse(R"(["only@x"])"));
    // Without blind copies no envelope is sent.
    EXPECT_FALSE(submission()["create"]["send"].contains("envelope"));
}

TEST_F(SendTest, RefusalsAndMissingMailboxesFail) {
    struct Case {
        Json set;
        Json submission;
        // Null keeps the identities of the earlier case. An empty array is a value of its own and
        // means that there are none.
        Json identities;
        QString message;
    };
    const Json ok = Json{{"created", {{"draft", {{"id", "new"}}}}}};
    // An error text joins type and description; an error object with neither falls back to the
    // name of the list it came in. The row without identities stands last because its change to
    // the member remains.
    const Case cases[] = {
        {{{"notCreated", {{"draft", {{"type", "invalidProperties"}, {"description", "to"}}}}}},
         Json::object(),
         nullptr,
         "JmapException(invalidProperties: to)"},
        {ok, {{"notCreated", {{"send", Json::object()}}}}, nullptr, "JmapException(notCreated)"},
        {ok, Json::object(), Json::array(), "The mailbox has no identity to send from"},
    };
    for (const Case& c : cases) {
        setReply = c.set;
        submissionReply = c.submission;
        if (!c.identities.is_null()) identities = c.identities;
        const auto result = run(repository->send("b", {}, "s", {{"a@x.test", ""}}, {}, std::nullopt));
        ASSERT_TRUE(result.isLeft());
        EXPECT_EQ(*result.left()->as<common::OtherFailure>()->message(), c.message);
    }
    server.on("GET", "/core/mail/own-mailboxes/", FakeReply::json(200, Json::array()));
    // A second fixture with its own server and repository. Its constructor calls the static
    // ApiUrl::setHosts again, so the address set last is that of `fresh`.
    MailFixture fresh;
    // Offers only an inbox, so the search for the Drafts and Sent roles comes up empty.
    fresh.api = [](const Json&) {
        return jmapReply(Json::array(
            {Json::array({"Mailbox/get", {{"list", Json::array({Json{{"id", "i"}, {"role", "inbox"}}})}}, "m"})}));
    };
    const auto noSent = fresh.run(fresh.repository->send("b", {}, "s", {{"a@x.test", ""}}, {}, std::nullopt));
    EXPECT_EQ(*noSent.left()->as<common::OtherFailure>()->message(), "The mailbox has no Drafts or Sent");
}

TEST_F(MailChangesTest, TheDirectoryOffersOnlyEntriesWithAnAddress) {
    server.on("GET", "/core/mail/directory/",
              FakeReply::json(200, Json::array({Json{{"name", "Ann"}, {"address", "ann@x.test"}},
                                                Json{{"name", "Nobody"}}, 3, Json{{"address", "bob@x.test"}}})));
    const auto found = run(repository->searchDirectory("  an n "));
    // Of four entries, the one without an address and the bare number are dropped; a missing name
    // becomes an empty one.
    EXPECT_EQ(found.right(), (QList<MailAddressEntity>{{"ann@x.test", "Ann"}, {"bob@x.test", ""}}));
    // Spaces around the search text are trimmed, the one inside is kept.
    EXPECT_EQ(server.requestsTo("/core/mail/directory/").last().query.queryItemValue("search"), "an n");
    // Takes the place of the route registered above, so the next search is refused.
    server.on("GET", "/core/mail/directory/", FakeReply::json(403, Json{{"code", "not_a_member"}}));
    EXPECT_EQ(mail_domain::mailAccessErrorOf(run(repository->searchDirectory("x")).left()),
              mail_domain::MailAccessError::notAMember);
}

}  // namespace
}  // namespace mail_test
