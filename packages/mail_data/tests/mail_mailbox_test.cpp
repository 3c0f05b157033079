/*
 * Checks how a mailbox of folders, tags and address is put together from server replies. The first
 * tests call the static rules of MailFolders directly with JSON, so no server takes part. The
 * fixture tests then run getMailbox through the repository: serve installs a handler in api, the
 * load sends its requests there, and the assertions read both the returned entity and the recorded
 * requests. Handlers can be swapped between the loads of one test, but the recorded requests and
 * the token count add up, so the order of loads and checks matters.
 */
#include "mail_data/repositories/mail_folders.h"
#include "mail_domain/entities/mail_access_failure.h"
#include "mail_fixture.h"
#include "testing/log_capture.h"

namespace mail_test {
namespace {

using mail_data::MailFolders;
using mail_domain::MailAccessError;
using mail_domain::MailFolderKind;

// An omitted role or parent is written as an explicit null, not left out. The rule must also cope
// with absent keys, which the last kind case covers with a bare id.
Json box(const char* id, const char* name, Json role = nullptr, Json parent = nullptr, int total = 0, int unread = 0,
         int sortOrder = 0) {
    return Json{{"id", id},
                {"name", name},
                {"role", role},
                {"parentId", parent},
                {"totalEmails", total},
                {"unreadEmails", unread},
                {"sortOrder", sortOrder}};
}

TEST(MailFoldersTest, TheKindRuleGoesByRoleThenParentThenName) {
    struct Case {
        QList<Json> mailboxes;
        // The rule gets the whole list and an index, because a role held by another mailbox can
        // take the kind away from the one asked about.
        qsizetype index;
        MailFolderKind kind;
    };
    const QList<Json> sentTwice = {box("i", "Inbox", "inbox"), box("s", "Sent", "sent"), box("x", " SENT Items ")};
    // A name counts only when the mailbox has neither role nor parent: "junk e-mail" under parent
    // p is custom, and "Inbox" with the role important is custom too. In the drafts case the role
    // holder comes second, so the rule must look beyond the index it was given. Names are trimmed
    // and compared without case.
    const Case cases[] = {
        {sentTwice, 1, MailFolderKind::sent},
        {sentTwice, 2, MailFolderKind::custom},  // the role holder wins
        {{box("j", "  Junk E-mail ")}, 0, MailFolderKind::spam},
        {{box("j", "junk e-mail", nullptr, "p")}, 0, MailFolderKind::custom},
        {{box("s", "ScHeDuLeD")}, 0, MailFolderKind::scheduled},
        {{box("a", "Archives"), box("t", "Deleted Items"), box("b", "bin")}, 2, MailFolderKind::trash},
        {{box("r", "Whatever", "junk")}, 0, MailFolderKind::spam},
        {{box("r", "Inbox", "important")}, 0, MailFolderKind::custom},
        {{box("d", "drafts"), box("d2", "Other", "drafts")}, 0, MailFolderKind::custom},
        {{Json{{"id", "n"}}}, 0, MailFolderKind::custom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailFolders::kindOfMailbox(c.mailboxes, c.index), c.kind) << c.mailboxes[c.index].dump();
}

TEST(MailFoldersTest, TagColoursReadNumbersAndHexTextsElseThePalette) {
    struct Case {
        Json value;
        qsizetype position;
        quint32 color;
    };
    // A number keeps its low 24 bits and becomes opaque, so 0x80123456 gives 0xFF123456. Three hex
    // digits are doubled (abc to AABBCC), six become opaque, and eight keep their own alpha. Other
    // values take the palette colour of the position: five digits at position 1 give 0xFF2BB673.
    // "+1234567" has eight characters but a sign is not a hex digit, so it must not be parsed as a
    // number.
    const Case cases[] = {
        {0x123456, 0, 0xFF123456},    {Json(0x80123456u), 0, 0xFF123456}, {"#abc", 0, 0xFFAABBCC},
        {" #2BB673 ", 0, 0xFF2BB673}, {"802BB673", 0, 0x802BB673},        {"#zzzzzz", 3, 0xFFE5484D},
        {"#12345", 1, 0xFF2BB673},    {nullptr, 7, 0xFF4F7DF3},           {true, 6, 0xFFE05DAA},
        {"+1234567", 2, 0xFFF5A623},
    };
    for (const Case& c : cases) EXPECT_EQ(MailFolders::tagColor(c.value, c.position), c.color) << c.value.dump();
}

TEST(MailFoldersTest, TagsComeFromEitherFormOfTheMetadata) {
    // Four entries, of which the plain string is dropped. It still takes up position 1, so the
    // entries after it keep positions 2 and 3 for their fallback ids and palette colours.
    const Json list = Json::array({Json{{"name", "Clients"}, {"color", "#abc"}}, "not a tag",
                                   Json{{"id", 7}, {"label", "Ops"}}, Json{{"color", 1}}});
    // The flat key holds the list as JSON text inside a string, so it has to be parsed a second
    // time.
    const auto flat = MailFolders::tagsOf(Json{{"vendor.quorvel/tags", list.dump()}});
    ASSERT_EQ(flat.size(), 3);
    EXPECT_EQ(flat[0], (mail_domain::MailTagEntity{"Clients", "Clients", 0xFFAABBCC}));
    EXPECT_EQ(flat[1], (mail_domain::MailTagEntity{"7", "Ops", 0xFFF5A623}));  // position 2 of the list
    // With neither id nor name, the position in the list, 3, becomes the id and the name stays
    // empty. The number 1 is a valid colour and gains full alpha.
    EXPECT_EQ(flat[2], (mail_domain::MailTagEntity{"3", "", 0xFF000001}));

    const auto nested = MailFolders::tagsOf(Json{{"vendor.quorvel", {{"tags", {{"tags", list}}}}}});
    EXPECT_EQ(nested, flat);
    // Tags may also be the values of an object. They come out in the order written, b before a,
    // not sorted by key.
    const auto byValue = MailFolders::tagsOf(
        Json{{"vendor.quorvel/tags", {{"b", {{"id", "b"}, {"name", "B"}}}, {"a", {{"id", "a"}, {"name", "A"}}}}}});
    ASSERT_EQ(byValue.size(), 2);
    EXPECT_EQ(byValue[0].id, "b");
    EXPECT_TRUE(MailFolders::tagsOf(Json{{"vendor.quorvel/tags", 5}}).isEmpty());
    EXPECT_TRUE(MailFolders::tagsOf(Json()).isEmpty());
}

// Fixture for whole mailbox loads. A test calls serve before getMailbox, since the handler in api
// decides what the load receives.
class MailboxTest : public ::testing::Test, public MailFixture {
protected:
    // A JMAP server of these mailboxes: Archive creation answered by
    // `archiveCreated` (none: refused), tags from `metadata`.
    void serve(QList<Json> mailboxes, std::optional<QString> archiveCreated, Json metadata = Json::object(),
               int starred = 4, int scheduled = 2) {
        // The parameters are captured by value, because the handler runs long after serve has
        // returned.
        api = [=](const Json& calls) {
            const std::string method = calls[0][0];
            // The folder load is told apart from the tag load by its call count: it pairs
            // Mailbox/get with the query that counts starred messages, while a lone Mailbox/get
            // falls through to the metadata reply at the end.
            if (method == "Mailbox/get" && calls.size() == 2)
                return jmapReply(Json::array({Json::array({"Mailbox/get", {{"list", mailboxes}}, "m"}),
                                              Json::array({"Email/query", {{"total", starred}}, "s"})}));
            if (method == "Mailbox/set") {
                // The reply is keyed by the creation id "archive" that the request used. A null
                // here stands for a refusal.
                Json created = archiveCreated ? Json{{"archive", {{"id", *archiveCreated}}}} : Json(nullptr);
                return jmapReply(Json::array({Json::array({"Mailbox/set", {{"created", created}}, "c"})}));
            }
            if (method == "EmailSubmission/query")
                return jmapReply(Json::array({Json::array({"EmailSubmission/query", {{"total", scheduled}}, "q"})}));
            return jmapReply(Json::array(
                {Json::array({"Mailbox/get", {{"list", Json::array({Json{{"metadata", metadata}}})}}, "t"})}));
        };
    }
    // Collects the method names of the requests recorded since the test began, not just those of
    // the latest load.
    QStringList methods() const {
        QStringList out;
        for (qsizetype i = 0; i < apiRequests().size(); ++i)
            for (const Json& call : callsOf(i)) out << QString::fromStdString(call[0].get<std::string>());
        return out;
    }
};

TEST_F(MailboxTest, FoldersComeInKindOrderWithTheMadeUpOnesThenTheCustomOnes) {
    // The custom folders go by sort order first: zeta has 1 and so precedes the two with 5. Beta
    // then comes before beta although the server sent beta first. The second inbox is dropped from
    // the list, and INBOX is shown as Inbox.
    serve({box("c2", "beta", nullptr, nullptr, 1, 0, 5), box("tr", "Trash", "trash"),
           box("c1", "Beta", nullptr, nullptr, 2, 1, 5), box("in", "INBOX", "inbox", nullptr, 10, 3),
           box("sent", "Sent", "sent"), box("ar", "Archive", "archive"), box("dr", "Drafts", "drafts"),
           box("c0", "zeta", nullptr, "in", 0, 0, 1), box("in2", "Inbox 2", "inbox")},
          std::nullopt, Json{{"vendor.quorvel/tags", R"([{"id":"t1","name":"Clients","color":"#2BB673"}])"}});
    const auto result = run(repository->getMailbox());
    ASSERT_TRUE(result.isRight()) << describe(result.left());
    const mail_domain::MailboxEntity& mailbox = result.right();
    QStringList ids;
    for (const auto& f : mailbox.folders) ids << f.id + ":" + f.name;
    EXPECT_EQ(ids, (QStringList{"in:Inbox", "starred:Starred", "dr:Drafts", "scheduled:Scheduled", "sent:Sent",
                                "ar:Archive", "tr:Trash", "c0:zeta", "c1:Beta", "c2:beta"}));
    EXPECT_EQ(mailbox.folders[0].unreadEmails, 3);
    // The made-up folders have no mailbox to count from, so Starred takes the Email/query total of
    // 4 and Scheduled the EmailSubmission/query total of 2.
    EXPECT_EQ(mailbox.folders[1].totalEmails, 4);
    EXPECT_EQ(mailbox.folders[3].totalEmails, 2);
    EXPECT_EQ(mailbox.address, (mail_domain::MailAddressEntity{kAccount, "Ana Petrescu"}));
    EXPECT_EQ(mailbox.label, "Personal mailbox");
    ASSERT_EQ(mailbox.tags.size(), 1);
    EXPECT_EQ(mailbox.tags[0].color, 0xFF2BB673);
    // The server already has a folder of the archive kind, so the load must not try to create
    // another.
    EXPECT_FALSE(methods().contains("Mailbox/set"));
    // Tags are asked for with the metadata capability, of the inbox that came last.
    const Json tagsRequest = apiRequests().last().json();
    EXPECT_EQ(tagsRequest["using"].back(), "urn:ietf:params:jmap:metadata");
    // in2 is missing from the folders above, yet its id is the one used for the metadata.
    EXPECT_EQ(tagsRequest["methodCalls"][0][1]["ids"], Json::array({"in2"}));
    EXPECT_EQ(repository->folders().size(), 10);
}

TEST_F(MailboxTest, AMissingArchiveIsCreatedAndAServerScheduledFolderReplacesTheMadeUpOne) {
    // "scheduled" has no role and is recognised by its name alone.
    serve({box("in", "Inbox", "inbox"), box("sch", "scheduled", nullptr, nullptr, 6)}, QStringLiteral("new-ar"));
    auto mailbox = run(repository->getMailbox()).right();
    ASSERT_TRUE(mailbox.folderOf(MailFolderKind::archive));
    EXPECT_EQ(mailbox.folderOf(MailFolderKind::archive)->id, "new-ar");
    EXPECT_EQ(mailbox.folderOf(MailFolderKind::scheduled)->id, "sch");
    EXPECT_EQ(mailbox.folderOf(MailFolderKind::scheduled)->totalEmails, 6);
    // The server's own folder brings its total of 6, so no count is requested. This has to be
    // checked before the next load, which does send that query and would add it to the recorded
    // methods.
    EXPECT_FALSE(methods().contains("EmailSubmission/query"));
    // Request 0 loaded the folders, so request 1 is the creation.
    EXPECT_EQ(callsOf(1)[0][1]["create"],
              (Json{{"archive", {{"name", "Archive"}, {"role", "archive"}, {"parentId", nullptr}}}}));

    // Refused, or failing: no Archive, and the load goes on.
    serve({box("in", "Inbox", "inbox")}, std::nullopt);
    mailbox = run(repository->getMailbox()).right();
    EXPECT_FALSE(mailbox.folderOf(MailFolderKind::archive));
    testing_support::LogCapture logs;
    // Only the folder list is answered, without the starred count. Later requests get a 500, so
    // the archive, the scheduled count and the tags fail in one load.
    api = [](const Json& calls) {
        if (calls[0][0] == "Mailbox/get" && calls.size() == 2)
            return jmapReply(Json::array(
                {Json::array({"Mailbox/get", {{"list", Json::array({box("in", "Inbox", "inbox")})}}, "m"})}));
        return FakeReply::json(500, Json{{"detail", "down"}});
    };
    mailbox = run(repository->getMailbox()).right();
    EXPECT_FALSE(mailbox.folderOf(MailFolderKind::archive));
    // The made-up folder remains when its count fails, with a total of 0.
    EXPECT_EQ(mailbox.folderOf(MailFolderKind::scheduled)->totalEmails, 0);
    EXPECT_TRUE(mailbox.tags.isEmpty());
    EXPECT_TRUE(logs.contains("Mail: an Archive could not be made: "));
    EXPECT_TRUE(logs.contains("Mail: the scheduled messages could not be counted: "));
    EXPECT_TRUE(logs.contains("Mail: the tags could not be read: "));
}

TEST_F(MailboxTest, AccessErrorsBecomeMailAccessFailures) {
    struct Case {
        FakeReply ownMailboxes;
        std::optional<MailAccessError> error;
        int status;
    };
    // A successful reply can still mean no access: an empty list, a suspended mailbox or a closed
    // one gives status 403, though the server said 200. The entry "x" is not an object and is
    // skipped. For error replies the code decides and the server's status is kept; the number 7 is
    // not a usable code, so no access error results.
    const QList<Case> cases = {
        {FakeReply::json(200, Json::array()), MailAccessError::noMailbox, 403},
        {FakeReply::json(200, Json::array({"x", Json{{"status", "suspended"}}})), MailAccessError::mailboxSuspended,
         403},
        {FakeReply::json(200, Json::array({Json{{"status", "closed"}}})), MailAccessError::noMailbox, 403},
        {FakeReply::json(403, Json{{"code", "mail_suspended"}}), MailAccessError::mailSuspended, 403},
        {FakeReply::json(404, Json{{"code", "no_mailbox"}}), MailAccessError::noMailbox, 404},
        {FakeReply::json(403, Json{{"code", "not_a_member"}}), MailAccessError::notAMember, 403},
        {FakeReply::json(409, Json{{"code", "mailbox_suspended"}}), MailAccessError::mailboxSuspended, 409},
        {FakeReply::json(403, Json{{"code", 7}}), std::nullopt, 403},
        {FakeReply::json(500, Json{{"code", "other"}}), std::nullopt, 500},
    };
    for (const Case& c : cases) {
        server.on("GET", "/core/mail/own-mailboxes/", c.ownMailboxes);
        const auto result = run(repository->getMailbox());
        ASSERT_TRUE(result.isLeft());
        const auto* failure = result.left()->as<common::ServerFailure>();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->statusCode(), c.status);
        EXPECT_EQ(mail_domain::mailAccessErrorOf(result.left()), c.error);
        // A reply that maps to no access error keeps its parsed body for the caller.
        if (!c.error)
            EXPECT_EQ(*failure->errorObject(),
                      c.ownMailboxes.body.isEmpty() ? Json() : common::parseJson(c.ownMailboxes.body));
    }
    // A session without a mail account is no mailbox either.
    server.on("GET", "/core/mail/own-mailboxes/", FakeReply::json(200, Json::array({Json{{"status", "active"}}})));
    // The own-mailboxes reply must succeed here, or the load would fail before the session
    // document matters.
    sessionDocument.erase("primaryAccounts");
    const auto result = run(repository->getMailbox());
    EXPECT_EQ(mail_domain::mailAccessErrorOf(result.left()), MailAccessError::noMailbox);
    EXPECT_EQ(result.left()->as<common::ServerFailure>()->statusCode(), 403);
    // No reply at all: status 0 and the error's text.
    server.on("GET", "/core/mail/own-mailboxes/", FakeReply::dropped());
    const auto dropped = run(repository->getMailbox());
    EXPECT_EQ(dropped.left()->as<common::ServerFailure>()->statusCode(), 0);
    EXPECT_TRUE(dropped.left()->as<common::ServerFailure>()->errorObject()->is_string());
}

TEST_F(MailboxTest, AnotherMailboxAddressResetsTheTokenAndAMailboxWithoutAddressStillLoads) {
    serve({box("in", "Inbox", "inbox")}, QStringLiteral("ar"));
    ASSERT_TRUE(run(repository->getMailbox()).isRight());
    ASSERT_TRUE(run(repository->getMailbox()).isRight());
    // Two loads for the same address share one token.
    EXPECT_EQ(tokenCount, 1);
    // This entry has neither address nor status, and the load still succeeds. The changed address
    // brings the token count to 2.
    server.on("GET", "/core/mail/own-mailboxes/", FakeReply::json(200, Json::array({Json{{"display_name", "X"}}})));
    const auto result = run(repository->getMailbox());
    ASSERT_TRUE(result.isRight());
    EXPECT_EQ(result.right().address.email, QString());
    EXPECT_EQ(tokenCount, 2);
    EXPECT_EQ(server.requestsTo("/core/mail/token/").first().json(), (Json{{"address", kAccount}}));
    EXPECT_EQ(server.requestsTo("/core/mail/token/").last().json(), (Json{{"address", ""}}));
}

}  // namespace
}  // namespace mail_test
