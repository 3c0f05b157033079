#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "chat_info_fixture.h"
#include "common/detach.h"
#include "conversation/voice/voice_player.h"
#include "conversation_screens/pages/chat_info/chat_info_items.h"
#include "shared/widgets/chat/fullscreen_chat_image_page.h"
#include "testing/time_zone.h"

using common::DateTime;
using conversation::ChatAttachmentViewItem;
using conversation::ChatInfoController;
using conversation::ChatInfoTab;
using conversation::MemberViewItem;
using conversation_domain::ConversationMemberEntity;
using conversation_domain::SharedItemEntity;

namespace {

// The title doubles as the id, so titles within one list should differ. An empty subtitle leaves
// the field unset rather than set to an empty string.
ChatAttachmentViewItem item(const QString& title, std::optional<DateTime> sentAt, QString subtitle = {}) {
    ChatAttachmentViewItem row;
    row.id = title;
    row.title = title;
    row.sentAt = sentAt;
    if (!subtitle.isEmpty()) row.subtitle = subtitle;
    return row;
}

// An empty role leaves the optional unset; the other fields are filled even when empty, which lets
// a test build a member without an SSO id or a display name.
ConversationMemberEntity member(QString sso, QString display, QString role = {}, QString email = {}) {
    ConversationMemberEntity m;
    m.ssoId = std::move(sso);
    m.displayName = std::move(display);
    m.email = std::move(email);
    if (!role.isEmpty()) m.role = role;
    return m;
}

// Keeps the order of the rows, so comparing the result checks sorting as well as membership.
QStringList names(const QList<MemberViewItem>& rows) {
    QStringList out;
    for (const auto& row : rows) out << row.name;
    return out;
}

}  // namespace

TEST(ChatInfoRules, MonthGroupsKeepFirstAppearanceAndSearchIgnoresCaseAndBlanks) {
    // Month labels depend on the time zone and the default locale, so both are pinned before
    // anything is grouped. The locale is process-wide and stays set after this test.
    testing_support::TimeZoneScope zone("UTC0");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QList<ChatAttachmentViewItem> items = {
        item("Plan.pdf", DateTime::local(2025, 3, 20, 10, 0), "1.0 MB · 20 Mar"),
        item("Budget.xlsx", DateTime::local(2025, 2, 11, 9, 0)),
        item("notes.txt", std::nullopt),
        item("Review.PDF", DateTime::local(2025, 3, 2, 8, 0)),
    };
    // The March item in fourth place joins the group that Plan.pdf opened instead of starting a
    // second March. Four items thus give three groups: March with two, February with one and the
    // undated one.
    const auto groups = conversation::groupAttachments(items, QString());
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].label, "March 2025");
    EXPECT_EQ(groups[0].items.size(), 2);
    EXPECT_EQ(groups[0].items[1].title, "Review.PDF");
    EXPECT_EQ(groups[1].label, "February 2025");
    EXPECT_EQ(groups[2].label, "") << "an item without a time groups under the empty label where it first appears";

    // The query is trimmed and matched without regard to case. "20 mar" finds Plan.pdf through its
    // subtitle, since no title contains it. A query of blanks counts as no query and keeps the
    // four items, listed in group order: Review.PDF comes before Budget.xlsx although it was added
    // later.
    const struct {
        const char* query;
        QStringList titles;
    } searches[] = {
        {"  PDF ", {"Plan.pdf", "Review.PDF"}},
        {"20 mar", {"Plan.pdf"}},
        {"zzz", {}},
        {"   ", {"Plan.pdf", "Review.PDF", "Budget.xlsx", "notes.txt"}},
    };
    for (const auto& s : searches) {
        QStringList titles;
        for (const auto& g : conversation::groupAttachments(items, QString::fromUtf8(s.query)))
            for (const auto& i : g.items) titles << i.title;
        EXPECT_EQ(titles, s.titles) << s.query;
    }
}

// Pages grouped as they come give the groups of everything grouped at once:
// a page that extends the last month, one that opens a new month, and items
// that go back to a month shown earlier or have no time.
TEST(ChatInfoRules, PagesJoinTheirMonthsInOrderAndSayTheFirstGroupTheyChanged) {
    testing_support::TimeZoneScope zone("UTC0");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // For each page, the lowest group index it touched and the full state after it. In the fourth
    // page notes.txt opens group 2 while Late.pdf goes back to group 0, so 0 is reported. February
    // 28 at 23:59 and February 1 at 0:00 are the edges of one month.
    const struct {
        QList<ChatAttachmentViewItem> page;
        std::optional<qsizetype> changed;
        QStringList labels;
        QList<qsizetype> sizes;
    } pages[] = {
        {{item("Plan.pdf", DateTime::local(2025, 3, 20, 10, 0)), item("Review.pdf", DateTime::local(2025, 3, 2, 8, 0))},
         0,
         {"March 2025"},
         {2}},
        {{item("Budget.xlsx", DateTime::local(2025, 2, 28, 23, 59))}, 1, {"March 2025", "February 2025"}, {2, 1}},
        {{item("Brief.docx", DateTime::local(2025, 2, 1, 0, 0))}, 1, {"March 2025", "February 2025"}, {2, 2}},
        {{item("notes.txt", std::nullopt), item("Late.pdf", DateTime::local(2025, 3, 31, 23, 0))},
         0,
         {"March 2025", "February 2025", ""},
         {3, 2, 1}},
        {{item("Old.fig", DateTime::local(2024, 12, 24, 9, 0))},
         3,
         {"March 2025", "February 2025", "", "December 2024"},
         {3, 2, 1, 1}},
    };
    conversation::ChatAttachmentGrouper grouper;
    QList<ChatAttachmentViewItem> all;
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page.first().title.toStdString());
        // Taken before the page is appended: the grouper gets the whole list so far and the index
        // where the new items begin. Taken afterwards, it would point past the end and the page
        // would be left out.
        const qsizetype from = all.size();
        all += p.page;
        EXPECT_EQ(grouper.add(all, from), p.changed);
        QStringList labels;
        QList<qsizetype> sizes;
        for (const auto& g : grouper.groups()) {
            labels << g.label;
            sizes << g.items.size();
        }
        EXPECT_EQ(labels, p.labels);
        EXPECT_EQ(sizes, p.sizes);
        EXPECT_EQ(grouper.groups(), conversation::groupAttachments(all, QString())) << "order and content";
    }
    EXPECT_EQ(grouper.groups()[0].items[2].title, "Late.pdf") << "a late item goes to the end of its month";

    // Under a query a page without a match changes nothing.
    conversation::ChatAttachmentGrouper searching(QStringLiteral(" PLAN "));
    // Starting at index 1 skips Plan.pdf, the one title in the list that matches, so no group
    // changes and the result is empty rather than 0.
    EXPECT_EQ(searching.add(all, 1), std::nullopt);
    EXPECT_TRUE(searching.groups().isEmpty());
    // The list without Plan.pdf has six items, and Plan B.pdf becomes the seventh. Adding from
    // index 6 opens the first group, hence 0, and its label comes from the matching item although
    // December 2024 also holds an item that does not match.
    const QList<ChatAttachmentViewItem> more = all.mid(1) << item("Plan B.pdf", DateTime::local(2024, 12, 2, 9, 0));
    EXPECT_EQ(searching.add(more, more.size() - 1), 0);
    EXPECT_EQ(searching.groups(), conversation::groupAttachments(more, QStringLiteral("plan")));
    EXPECT_EQ(searching.groups().value(0).label, "December 2024");
}

namespace {

// A picture of the media tab: a video or an item without an address is none.
ChatAttachmentViewItem picture(const QString& title, std::optional<DateTime> sentAt, bool video = false,
                               bool withUrl = true) {
    // The title also ends the address and the hero tag, which lets the expected lists below be
    // written from titles alone.
    ChatAttachmentViewItem row = item(title, sentAt);
    row.isVideo = video;
    if (withUrl) row.url = QStringLiteral("https://files.quorvel.test/") + title;
    return row;
}

// The gallery's list, read the long way: every picture of every group in order.
QStringList everyPicture(const QList<conversation::ChatAttachmentGroupViewItem>& groups) {
    // Serves as the reference for the gallery's incremental list. It walks the groups rather than
    // the pages, because a late item belongs at the end of its month and not at the end of the
    // list.
    QStringList tags;
    for (const auto& group : groups)
        for (const auto& row : group.items)
            if (!row.isVideo && row.url) tags << conversation::ChatAttachmentGallery::heroTag(row);
    return tags;
}

// Hero tags identify the pictures, so comparing them checks both which pictures are there and
// their order.
QStringList tagsOf(const QList<shared::FullscreenChatImage>& images) {
    QStringList tags;
    for (const auto& image : images) tags << image.heroTag;
    return tags;
}

}  // namespace

// Pages join the gallery where their groups end, as they join the grid: one
// into the last month, one that opens a month, one that goes back to a month
// shown earlier; videos and items without an address are no pictures; a
// regroup, or groups that shrank, start the list again.
TEST(ChatInfoRules, TheGalleryTakesEachPageWhereItsGroupsEndAndStartsAgainAfterARegroup) {
    testing_support::TimeZoneScope zone("UTC0");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The third page reaches back to March, adds an item without an address and opens the undated
    // group. The fourth opens December 2024 and also reaches back to February, so one page changes
    // two groups that are not neighbours.
    const QList<ChatAttachmentViewItem> pages[] = {
        {picture("a", DateTime::local(2025, 3, 20, 10, 0)), picture("clip", DateTime::local(2025, 3, 18, 9, 0), true),
         picture("b", DateTime::local(2025, 3, 2, 8, 0))},
        {picture("c", DateTime::local(2025, 2, 28, 23, 59)), picture("d", DateTime::local(2025, 2, 1, 0, 0))},
        {picture("late", DateTime::local(2025, 3, 31, 23, 0)),
         picture("bare", DateTime::local(2025, 3, 1), false, false), picture("undated", std::nullopt)},
        {picture("e", DateTime::local(2024, 12, 24, 9, 0)), picture("late-feb", DateTime::local(2025, 2, 27))},
    };
    // These live across the pages on purpose: the gallery has to carry over where each group ended
    // last time in order to insert new pictures there. A fresh pair per page would test only the
    // first fill.
    conversation::ChatAttachmentGrouper grouper;
    conversation::ChatAttachmentGallery gallery;
    QList<shared::FullscreenChatImage> images;
    QList<ChatAttachmentViewItem> all;
    for (const auto& page : pages) {
        SCOPED_TRACE(page.first().title.toStdString());
        const qsizetype from = all.size();
        all += page;
        grouper.add(all, from);
        // The grouper must have taken the page first, since the gallery reads the groups and not
        // the page. The false says that the groups were extended, not built anew.
        gallery.follow(grouper.groups(), false, images);
        EXPECT_EQ(tagsOf(images), everyPicture(grouper.groups()));
    }
    // Insertion happens in the middle: "late" lands after "b" and before "c", and "late-feb" after
    // "d". The video "clip" and the address-less "bare" are missing although both sit in the March
    // group.
    EXPECT_EQ(tagsOf(images), QStringList({"chat_info_media_a", "chat_info_media_b", "chat_info_media_late",
                                           "chat_info_media_c", "chat_info_media_d", "chat_info_media_late-feb",
                                           "chat_info_media_undated", "chat_info_media_e"}));
    EXPECT_EQ(images.first().source, "https://files.quorvel.test/a");

    // Another query groups again: the list starts again, told or not.
    conversation::ChatAttachmentGrouper searching(QStringLiteral("late"));
    searching.add(all);
    // The full list has four groups and the query leaves two. With the flag false, the gallery has
    // to notice from the smaller number of groups that its remembered ends no longer apply.
    for (const bool regrouped : {true, false}) {
        SCOPED_TRACE(regrouped ? "told" : "groups that shrank");
        // Both rounds work on copies, so the second starts from the same full gallery and list as
        // the first.
        conversation::ChatAttachmentGallery again = gallery;
        QList<shared::FullscreenChatImage> shown = images;
        again.follow(searching.groups(), regrouped, shown);
        EXPECT_EQ(tagsOf(shown), QStringList({"chat_info_media_late", "chat_info_media_late-feb"}));
    }
}

TEST(ChatInfoRules, FileSizesDurationsAndBadges) {
    // The unit is picked before rounding. 1048575 bytes are still below one MB, so 1023.999 KB is
    // shown as "1024 KB". One decimal is kept below ten units: 10239 bytes are 9.999 KB and print
    // as "10.0 KB", while 10240 print as "10 KB".
    const struct {
        qint64 bytes;
        const char* text;
    } sizes[] = {{1023, "1023 B"}, {1024, "1.0 KB"},     {10239, "10.0 KB"},
                 {10240, "10 KB"}, {1048575, "1024 KB"}, {1048576, "1.0 MB"}};
    for (const auto& k : sizes) {
        SharedItemEntity shared;
        shared.messageId = "m1";
        conversation_domain::AttachmentEntity a;
        a.id = "a1";
        a.filename = "Report.PDF";
        a.size = k.bytes;
        shared.attachment = a;
        const auto row = ChatAttachmentViewItem::fromEntity(ChatInfoTab::files, shared);
        EXPECT_EQ(row.subtitle, QString::fromLatin1(k.text)) << k.bytes;
        EXPECT_EQ(conversation::fileBadge(row).text, "PDF") << "the extension is lower-cased";
    }
    // Related extensions share a short badge, as xlsx gives XLS. A name without an extension and
    // one with an extension that has no badge of its own, such as zip, both fall back to FILE.
    for (const auto& [title, badge] :
         {std::pair{"Plan.xlsx", "XLS"}, std::pair{"a.docx", "DOC"}, std::pair{"frames.fig", "FIG"},
          std::pair{"README", "FILE"}, std::pair{"archive.zip", "FILE"}})
        EXPECT_EQ(conversation::fileBadge(item(title, std::nullopt)).text, badge) << title;
    using namespace std::chrono;
    // Minutes are not carried into hours, so 3600 seconds read "60:00"; seconds are padded to two
    // digits and minutes are not.
    EXPECT_EQ(conversation::formatDuration(seconds(65)), "1:05");
    EXPECT_EQ(conversation::formatDuration(seconds(3600)), "60:00");
    EXPECT_EQ(conversation::formatDuration(seconds(9)), "0:09");

    SharedItemEntity link;
    link.messageId = "m9";
    link.url = "https://www.quorvel.test/a?b=1";
    link.senderName = "Lee";
    const auto row = ChatAttachmentViewItem::fromEntity(ChatInfoTab::links, link);
    EXPECT_EQ(row.id, "m9-https://www.quorvel.test/a?b=1");
    EXPECT_EQ(row.title, "quorvel.test/a?b=1");
    EXPECT_EQ(row.subtitle, "Lee");
    EXPECT_EQ(row.url, link.url);
}

TEST(ChatInfoRules, MembersComeUserOwnerAdminsOthersByLowerCasedCodeUnits) {
    const conversation::MemberIdentity me{QStringLiteral("Me@Quorvel.test"), QStringLiteral("sso-me")};
    // Given out of order so that each rule has to move something. Two rows are the user: one by
    // SSO id, one by an e-mail that differs in case. They come first, sorted between themselves by
    // name, so "Mixed case" precedes "Zoe Me" whatever their roles.
    const QList<ConversationMemberEntity> entities = {
        member("sso-b", "Bob", "member"),
        member("sso-adam", "adam", "member"),
        member("sso-owner", "Zed", "owner"),
        member("sso-admin2", "Carla", "admin"),
        member("sso-admin1", "Ann", "admin"),
        member("sso-me", "Zoe Me", "admin"),
        member("", "", "member", "ghost@x.test"),
        member("sso-empty", "", "guest"),
        member("", "Mixed case", "member", "ME@quorvel.TEST"),
    };
    const auto rows = conversation::sortedMembers(entities, me);
    // "adam" before "Bob" shows that names are lower-cased before comparing; by raw code units the
    // capital B would come first. The guest is ranked with the plain members, where "sso-empty"
    // sorts last by its name.
    EXPECT_EQ(names(rows),
              QStringList({"Mixed case", "Zoe Me", "Zed", "Ann", "Carla", "adam", "Bob", "ghost@x.test", "sso-empty"}));
    EXPECT_TRUE(rows[0].isMe) << "an empty SSO id is still the user by e-mail, in any case";
    EXPECT_TRUE(rows[1].isMe);
    EXPECT_FALSE(rows[2].isMe);
    EXPECT_EQ(rows[2].role, "owner");
    EXPECT_EQ(rows.last().name, "sso-empty") << "without names or e-mail the SSO id names the row";

    // Filtering works on the sorted rows and keeps their order. The query is trimmed and case is
    // ignored, and a blank query returns the whole list.
    EXPECT_EQ(names(conversation::filterMembers(rows, "  ANN ")), QStringList({"Ann"}));
    EXPECT_EQ(names(conversation::filterMembers(rows, "x.test")), QStringList({"ghost@x.test"}));
    EXPECT_EQ(conversation::filterMembers(rows, " ").size(), rows.size());
}

TEST(ChatInfoController, TabsFollowTheKindAndADirectChatLooksUpThePhoneOnce) {
    ChatInfoFixture f;
    const QString dm = f.idOf(QStringLiteral("Lee Moran"));
    const struct {
        QString id;
        qsizetype tabs;
        bool canRename;
        bool showsCalls;
    } cases[] = {
        {dm, 4, false, true},
        {f.idOf(QStringLiteral("Design crit")), 5, true, true},
        {f.idOf(QStringLiteral("Studio community")), 5, false, false},
    };
    for (const auto& k : cases) {
        // Each chat gets its own tag, so the three controllers stay registered side by side and
        // the direct chat's can be found again further down.
        ChatInfoController* c = f.start(k.id, QStringLiteral("tabs:") + k.id);
        EXPECT_EQ(c->tabs().size(), k.tabs) << k.id.toStdString();
        EXPECT_EQ(c->canRename(), k.canRename);
        EXPECT_EQ(c->showsCalls(), k.showsCalls);
        EXPECT_TRUE(c->canAddMember());
    }
    // Registered without being started for a chat, which shows the values the page can read before
    // anything has loaded: five tabs, no calls and an empty title.
    auto& unloaded = *shared::Controllers::put(std::make_unique<ChatInfoController>(), QStringLiteral("none"));
    EXPECT_EQ(unloaded.tabs().size(), 5) << "a kind not known yet is not a direct chat";
    EXPECT_FALSE(unloaded.canCall());
    EXPECT_EQ(unloaded.title(), "");

    // Asking whether it is registered first turns a missing controller into a failed assertion
    // below instead of a lookup of something that is not there.
    ChatInfoController* c = shared::Controllers::isRegistered<ChatInfoController>(QStringLiteral("tabs:") + dm)
                                ? &shared::Controllers::find<ChatInfoController>(QStringLiteral("tabs:") + dm)
                                : nullptr;
    ASSERT_TRUE(c);
    // The phone comes from a separate user lookup, so it can arrive after the chat itself has
    // loaded.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return c->contactPhone.value().has_value(); }));
    EXPECT_EQ(c->title(), "Lee Moran");
    EXPECT_EQ(c->contactEmail(), "lee+ops@quorvel.test");
    EXPECT_EQ(c->contactPhone.value(), "+40 (721) 555-014");
    ASSERT_TRUE(c->contactStatus().has_value());
    EXPECT_EQ(c->contactStatus()->label(), "🎨 In the studio until six");
    // A refetch after an update does not ask for the phone again.
    c->emitEvent(shared::EventViewModel(QStringLiteral("conversationUpdated"), dm));
    const int reads = f.requests("GET", QStringLiteral("/chat/api/conversations/%1/").arg(dm));
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return f.requests("GET", QStringLiteral("/chat/api/conversations/%1/").arg(dm)) > reads; }));
    // Gives a second phone lookup started by the refetch the chance to be sent before the lookups
    // are counted.
    testing_support::flushEvents();
    int lookups = 0;
    // Counts the user searches for this contact's address; full decoding is needed for the plus
    // sign in it to compare as written. The first load must account for the single match.
    for (const auto& r : f.userReads())
        lookups += r.query.queryItemValue("search", QUrl::FullyDecoded) == "lee+ops@quorvel.test";
    EXPECT_EQ(lookups, 1);
}

TEST(ChatInfoController, PagesAppendUntilTheEndAndAFailedFirstPageIsAskedAgain) {
    ChatInfoFixture f;
    const QString crit = f.idOf(QStringLiteral("Design crit"));
    const QString path = QStringLiteral("/chat/api/conversations/%1/shared/").arg(crit);
    // The first files page fails once; the stand-in answers the rest.
    auto failures = std::make_shared<int>(1);
    // The conditions are ordered so that the counter drops only for a files request without a
    // cursor; the media page loaded at the start does not use up the failure. The counter is
    // shared because the handler outlives single calls.
    f.services.server().on("GET", path, [&f, path, failures](const testing_support::RecordedRequest& r) {
        if (r.query.queryItemValue("tab") == "files" && !r.query.hasQueryItem("cursor") && (*failures)-- > 0)
            return FakeReply::json(400, Json{{"detail", "Shared items are resting"}});
        return f.standinReply(path, r);
    });
    // The page size is set in the callback that start takes, so the first media page already comes
    // with four items.
    ChatInfoController* c = f.start(crit, QStringLiteral("paging"), [](ChatInfoController& c) { c.pageSize = 4; });
    EXPECT_EQ(c->items.value().value(ChatInfoTab::media).size(), 4);

    c->selectTab(ChatInfoTab::files);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !c->isLoading(ChatInfoTab::files); }));
    EXPECT_TRUE(c->items.value().value(ChatInfoTab::files).isEmpty());
    // A tab that has no entry in nextCursors has not had its first page. That is what sets a
    // failed load apart from a tab that is loaded and empty, and why selecting the tab again sends
    // the request again.
    EXPECT_FALSE(c->nextCursors.contains(ChatInfoTab::files));
    EXPECT_TRUE(f.snacks.shown.contains("Shared items are resting"));
    c->selectTab(ChatInfoTab::media);
    c->selectTab(ChatInfoTab::files);  // asks again: the first page never came
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return c->items.value().value(ChatInfoTab::files).size() == 4; }));
    EXPECT_EQ(f.sharedReads(crit, "media"), 1) << "returning to a loaded tab asks nothing";
    EXPECT_EQ(c->items.value().value(ChatInfoTab::files).first().title, "old-screens.zip") << "newest first";
    // Nine files at four a page: 4 from the first page, then 8, then a last page with a single
    // item.
    for (int expected : {8, 9}) {
        c->loadMore();
        ASSERT_TRUE(testing_support::processEventsUntil([&] {
            return c->items.value().value(ChatInfoTab::files).size() == expected;
        })) << expected;
    }
    // After the last page the cursor has no value, and loadMore takes that as the end of the list.
    EXPECT_FALSE(c->nextCursors.value(ChatInfoTab::files).has_value());
    const int reads = f.sharedReads(crit, "files");
    c->loadMore();
    testing_support::flushEvents();
    EXPECT_EQ(f.sharedReads(crit, "files"), reads) << "no request after the last page";

    // A page asked without a cursor replaces the list.
    c->nextCursors.remove(ChatInfoTab::files);
    c->_loadPage(ChatInfoTab::files);
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return c->items.value().value(ChatInfoTab::files).size() == 4; }));

    // Members load once on their tab; loadMore then asks nothing.
    c->selectTab(ChatInfoTab::members);
    // The members are kept in a list of their own, outside the items and cursors of the attachment
    // tabs. The user comes first and the owner second, as in the sorting rules above.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return c->members.size() == 8; }));
    EXPECT_EQ(c->members.at(0).ssoId, kDemoSso);
    EXPECT_EQ(c->members.at(1).role, "owner");
    const int memberReads = f.requests("GET", QStringLiteral("/chat/api/conversations/%1/members/").arg(crit));
    c->loadMore();
    testing_support::flushEvents();
    EXPECT_EQ(f.requests("GET", QStringLiteral("/chat/api/conversations/%1/members/").arg(crit)), memberReads);
}

// A picture of the media tab opens the gallery on it; a page that comes while
// the gallery is open joins it where its groups end, the picture shown stays,
// and Escape closes it.
TEST(ChatInfoController, APictureOpensTheGalleryOnItAndAPageJoinsItWhileItIsOpen) {
    ChatInfoFixture f;
    const QString crit = f.idOf(QStringLiteral("Design crit"));
    ChatInfoController* c = f.start(crit, QStringLiteral("gallery"), [](ChatInfoController& c) { c.pageSize = 4; });
    const QList<ChatAttachmentViewItem> media = c->items.value().value(ChatInfoTab::media);
    // Walks back to the last picture of the first page, skipping videos and items without an
    // address. When there are several pictures this also checks that the gallery opens at the
    // chosen one and not at its first.
    qsizetype at = media.size() - 1;
    while (at >= 0 && (media[at].isVideo || !media[at].url)) --at;
    ASSERT_GE(at, 0) << "a picture on the first page";
    const QString tag = conversation::ChatAttachmentGallery::heroTag(media[at]);

    bool closed = false;
    // The await on open ends when the gallery closes, so it runs detached while the test goes on.
    // The values are passed as parameters because a coroutine copies those into its frame, whereas
    // captures would go away with the temporary lambda.
    common::detach(
        [](ChatInfoController* c, ChatAttachmentViewItem item, bool* closed) -> QCoro::Task<> {
            co_await c->open(item);
            *closed = true;
        }(c, media[at], &closed),
        QStringLiteral("gallery"));
    // The page may be deleted when it closes; a QPointer then turns null, which the last check
    // relies on.
    QPointer<shared::FullscreenChatImagePage> gallery;
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return (gallery = f.nav->findChild<shared::FullscreenChatImagePage*>()) != nullptr; }));
    EXPECT_EQ(tagsOf(gallery->images()), everyPicture(c->groups()));
    EXPECT_EQ(gallery->images().value(gallery->index()).heroTag, tag);

    const qsizetype before = gallery->images().size();
    c->loadMore();
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return c->items.value().value(ChatInfoTab::media).size() > media.size(); }));
    // The items grow before the open gallery is certain to have heard of them, so pending events
    // run before its pictures are counted.
    testing_support::flushEvents();
    EXPECT_GT(gallery->images().size(), before) << "the stand-in's second page has pictures";
    EXPECT_EQ(tagsOf(gallery->images()), everyPicture(c->groups()));
    // Compares the tag and not the index: pictures inserted into an earlier month shift the index,
    // while the picture on screen has to stay the same.
    EXPECT_EQ(gallery->images().value(gallery->index()).heroTag, tag);

    QTest::keyClick(gallery, Qt::Key_Escape);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return closed; }));
    // Either outcome counts as closed, since the page may be hidden for a while before it is
    // deleted.
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return gallery.isNull() || !gallery->isVisible(); }));
}

// The controller's groups follow the pages as they come: each page is told
// as the first group it changed, a search groups everything again, and a
// change of the members leaves the groups alone.
TEST(ChatInfoController, PagesExtendTheGroupsAndOnlyTheTabOrTheQueryRegroups) {
    testing_support::TimeZoneScope zone("UTC0");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ChatInfoFixture f;
    const QString crit = f.idOf(QStringLiteral("Design crit"));
    // One inner list per page. Budget-v2.xlsx and Frames.fig are a minute apart on both sides of
    // the month's end, so that page splits into two months; the UTC zone set above keeps the
    // boundary there.
    f.serveFiles(crit, {
                           {{"Plan.pdf", "2026-11-20T10:00:00Z"}, {"Budget.xlsx", "2026-11-12T10:00:00Z"}},
                           {{"Brief.docx", "2026-11-03T10:00:00Z"}},
                           {{"Budget-v2.xlsx", "2026-11-01T00:00:00Z"}, {"Frames.fig", "2026-10-31T23:59:00Z"}},
                           {{"Notes.pdf", "2026-10-02T10:00:00Z"}},
                       });
    ChatInfoController* c = f.start(crit);
    QList<conversation::ChatAttachmentGroupsChange> changes;
    auto heard = c->groupsChanges().listen([&](const auto& change) { changes << change; }, &f.context);
    // Flattens the groups into one line per month, label first, so that a single comparison covers
    // labels, titles and order.
    auto shown = [&] {
        QStringList out;
        for (const auto& g : c->groups()) {
            QStringList titles;
            for (const auto& i : g.items) titles << i.title;
            out << g.label + u':' + titles.join(u',');
        }
        return out;
    };
    c->selectTab(ChatInfoTab::files);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return c->nextCursors.contains(ChatInfoTab::files); }));
    // Selecting the tab reports a change before its items have come, and the first page reports
    // another. Both are regroups, since there is nothing older to extend.
    ASSERT_EQ(changes.size(), 2) << "the new tab, then its first page";
    EXPECT_TRUE(changes[1].regrouped);
    EXPECT_EQ(shown(), QStringList({"November 2026:Plan.pdf,Budget.xlsx"}));

    // The second of these pages appends to November and opens October, so it reports the lower
    // index, 0. The third touches only October and reports 1, which leaves November as it was.
    const struct {
        qsizetype fromGroup;
        QStringList groups;
    } pages[] = {
        {0, {"November 2026:Plan.pdf,Budget.xlsx,Brief.docx"}},
        {0, {"November 2026:Plan.pdf,Budget.xlsx,Brief.docx,Budget-v2.xlsx", "October 2026:Frames.fig"}},
        {1, {"November 2026:Plan.pdf,Budget.xlsx,Brief.docx,Budget-v2.xlsx", "October 2026:Frames.fig,Notes.pdf"}},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.groups.join(u' ').toStdString());
        changes.clear();
        const qsizetype held = c->items.value().value(ChatInfoTab::files).size();
        c->loadMore();
        // Waits for the load to end as well as for the items to grow, so the next round does not
        // call loadMore while a request is still running.
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return c->items.value().value(ChatInfoTab::files).size() > held && !c->isLoadingSelectedTab(); }));
        ASSERT_EQ(changes.size(), 1);
        EXPECT_FALSE(changes[0].regrouped);
        EXPECT_EQ(changes[0].fromGroup, p.fromGroup);
        EXPECT_EQ(shown(), p.groups);
        EXPECT_EQ(c->groups(), conversation::groupAttachments(c->items.value().value(ChatInfoTab::files), QString()));
    }

    changes.clear();
    c->members.assignAll({});
    c->isEditingName.set(true);
    EXPECT_TRUE(changes.isEmpty()) << "other values leave the groups alone";

    // Both matches are in November, so October disappears instead of staying as an empty group.
    // The change is reported within the call, without waiting for the event loop.
    c->onQueryChanged(QStringLiteral("budget"));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_TRUE(changes[0].regrouped);
    EXPECT_EQ(shown(), QStringList({"November 2026:Budget.xlsx,Budget-v2.xlsx"}));
    c->cancelSearch();
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(shown().size(), 2);
    // Media was loaded at the start, so one change is enough here, unlike the two that came with
    // the first visit to files.
    c->selectTab(ChatInfoTab::media);
    EXPECT_EQ(changes.size(), 3);
    EXPECT_EQ(c->groups(), conversation::groupAttachments(c->items.value().value(ChatInfoTab::media), QString()));
}

TEST(ChatInfoController, VoiceItemsKnowTheirLengthAndSearchReportsNoMatch) {
    ChatInfoFixture f;
    const QString crit = f.idOf(QStringLiteral("Design crit"));
    ChatInfoController* c = f.start(crit);
    c->selectTab(ChatInfoTab::voice);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return c->nextCursors.contains(ChatInfoTab::voice); }));
    const auto voice = c->items.value().value(ChatInfoTab::voice);
    ASSERT_EQ(voice.size(), 3);
    // The length is known to the player under the item's id as soon as the page has loaded, before
    // anything is played.
    EXPECT_EQ(c->voicePlayer->durations.value().value(voice[0].id), std::chrono::milliseconds(2000));
    EXPECT_EQ(voice[0].waveform.size(), 28);
    c->selectTab(ChatInfoTab::files);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return c->nextCursors.contains(ChatInfoTab::files); }));
    c->startSearch();
    c->onQueryChanged(QStringLiteral("  SETTINGS  "));
    int kept = 0;
    // The matches may be spread over several months, so they are summed across the groups; the
    // padded, upper-cased query still finds four.
    for (const auto& g : c->groups()) kept += int(g.items.size());
    EXPECT_EQ(kept, 4);
    c->onQueryChanged(QStringLiteral("Nothing Here"));
    EXPECT_TRUE(c->groups().isEmpty());
    // The text for a search without matches names both the query and the tab. Once the search is
    // cancelled, the text for an empty tab is used instead.
    EXPECT_EQ(c->emptyText(), shared::tr("chat_details_no_match", {"Nothing Here", "files"}));
    c->cancelSearch();
    EXPECT_EQ(c->emptyText(), shared::tr("chat_details_empty", {"files"}));
}

TEST(ChatInfoController, RenameSavesInPlaceAndAFailureShowsTwoSnackBarsAndKeepsEditing) {
    ChatInfoFixture f;
    const QString crit = f.idOf(QStringLiteral("Design crit"));
    ChatInfoController* c = f.start(crit);
    c->startSearch();
    c->startEditingName();
    EXPECT_FALSE(c->isSearching.value()) << "renaming ends a search";
    EXPECT_TRUE(c->isEditingName.value());
    EXPECT_EQ(c->nameController.value(), "Design crit");
    // The name is trimmed before it is compared with the current one, so added blanks are no
    // change and no PATCH is sent.
    c->nameController.set(QStringLiteral("  Design crit "));
    c->saveName();
    EXPECT_FALSE(c->isEditingName.value()) << "an unchanged name just ends editing";
    const QString path = QStringLiteral("/chat/api/conversations/%1/").arg(crit);
    EXPECT_EQ(f.requests("PATCH", path), 0);

    f.services.server().on("PATCH", path, FakeReply::json(400, Json{{"detail", "Names are frozen today"}}));
    c->startEditingName();
    c->nameController.set(QStringLiteral("Design crit weekly"));
    c->saveName();
    // The flag is set inside saveName, before any reply can arrive; the refused cancel right after
    // depends on that.
    EXPECT_TRUE(c->isSavingName.value());
    c->cancelEditingName();
    EXPECT_TRUE(c->isEditingName.value()) << "no cancel while saving";
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !c->isSavingName.value(); }));
    // The server's own detail is shown first and the general message second. The draft stays in
    // the field, which is what allows saveName to be called again below without typing the name
    // anew.
    EXPECT_EQ(f.snacks.shown, QStringList({"Names are frozen today", shared::tr("conversation_rename_failed")}));
    EXPECT_TRUE(c->isEditingName.value());
    EXPECT_EQ(c->nameController.value(), "Design crit weekly");

    f.services.server().on("PATCH", path,
                           [&f, path](const testing_support::RecordedRequest& r) { return f.standinReply(path, r); });
    c->saveName();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !c->isEditingName.value(); }));
    EXPECT_EQ(c->title(), "Design crit weekly");
    EXPECT_EQ(f.sentBody("PATCH", path), Json({{"name", "Design crit weekly"}}));
    // The update event can follow the end of editing, so it is waited for separately. It carries
    // the chat's id.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !f.posted.isEmpty(); }));
    EXPECT_EQ(f.posted.first(), "conversationUpdated:" + crit);
}

TEST(ChatInfoController, OnlyWebAddressesOpenOutsideAndContactsKeepMailAndPhone) {
    ChatInfoFixture f;
    auto launcher = std::make_shared<RecordingLauncher>();
    // The launcher is shared by the whole process, so the desktop one is put back at the end of
    // the test; the recording one keeps addresses instead of opening them.
    shared::UrlLauncherUtils::setLauncher(launcher);
    ChatInfoController* c = f.start(f.idOf(QStringLiteral("Design crit")));
    c->selectTab(ChatInfoTab::links);
    // Of the six, the two with an http or https scheme go out. The rest, including the text that
    // is no address, are dropped without reaching the launcher.
    for (const char* address : {"https://quorvel.test/a", "javascript:alert(1)", "file:///etc/passwd",
                                "ftp://files.test/x", "http://quorvel.test/b", "not an address"}) {
        ChatAttachmentViewItem link;
        link.id = address;
        link.url = QString::fromLatin1(address);
        // Each open is awaited before the next, so the recorded order is the order of the list and
        // a refused address has finished being handled.
        testing_support::await(c->open(link));
    }
    EXPECT_EQ(launcher->opened, QStringList({"https://quorvel.test/a", "http://quorvel.test/b"}));
    launcher->opened.clear();
    // For the phone address the blanks, brackets and hyphen are removed and the leading plus is
    // kept, giving tel:+40721555014. Contacts accept the tel and mailto schemes that links refuse,
    // but a file address is refused here too.
    c->openContact(conversation::contactPhoneAddress(QStringLiteral("+40 (721) 555-014")));
    c->openContact(conversation::contactEmailAddress(QStringLiteral("lee+ops@quorvel.test")));
    c->openContact(QUrl(QStringLiteral("file:///etc/passwd")));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return launcher->opened.size() == 2; }));
    // Two addresses are expected of three calls. Flushing after the second gives a wrongly
    // accepted third one time to show up in the list.
    testing_support::flushEvents();
    EXPECT_EQ(launcher->opened, QStringList({"tel:+40721555014", "mailto:lee+ops@quorvel.test"}));
    shared::UrlLauncherUtils::setLauncher(std::make_shared<shared::DesktopUrlLauncher>());
}
