// The row record and the list model that holds rows for one painted list.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "conversation/list/conversation_list_model.h"
#include "conversation/list/conversation_view_item.h"
#include "conversation/list/conversations_controller.h"
#include "shared/framework/translations.h"

using conversation::ConversationListModel;
using conversation::ConversationType;
using conversation::ConversationViewItem;
using namespace conversation_domain;

namespace {

// Builds a member whose unnamed parts are empty strings. An empty name part is what sends the
// title rules on to the next source.
ConversationMemberEntity person(const char* sso, const char* display, const char* first = "", const char* last = "",
                                const char* email = "") {
    ConversationMemberEntity m;
    m.ssoId = sso;
    m.displayName = display;
    m.firstName = first;
    m.lastName = last;
    m.email = email;
    return m;
}

// Each conversation gets the same id "c"; a test that puts several into one list has to set its
// own.
ConversationEntity conversationOf(ConversationKind kind, const char* title, QList<ConversationMemberEntity> members) {
    ConversationEntity c;
    c.id = "c";
    c.kind = kind;
    c.title = title;
    c.membersPreview = std::move(members);
    return c;
}

}  // namespace

TEST(ConversationRow, TitlesFollowTheFirstRuleThatApplies) {
    // Some expected titles are translated texts, so the language is fixed first.
    shared::Translations::instance().setLocale("en", "en");
    ConversationEntity support = conversationOf(ConversationKind::group, "", {person("a", "Ana")});
    support.support = ConversationSupportEntity{};
    // Copied before the line name is set, so `support` stays without one and both cases can be
    // tested.
    ConversationEntity namedSupport = support;
    namedSupport.support->lineName = "  billing ";
    ConversationEntity agentNamed = conversationOf(ConversationKind::agent, "", {});
    agentNamed.agent = ConversationAgentEntity{"ag", " helper ", std::nullopt};
    // `untitled` is expected to be true whenever the title was made up from something other than
    // the conversation's own title, even a support line's or an agent's name.
    struct Case {
        const char* name;
        ConversationEntity entity;
        std::optional<QString> fallback;
        QString title;
        bool untitled;
    };
    // An own title wins over the members, the support text over the member Ana, and an agent's
    // name over the fallback. A group shortens its members, taking first and last name before the
    // display name: "Vur" and "vezi" give "Vur V.", not "Display". A direct conversation shows the
    // display name in full, else first and last name, else the e-mail. Names are trimmed and only
    // the first letter of the result is raised, so " ana " and " pop " become "Ana pop". A title
    // of blanks counts as none.
    const QList<Case> cases = {
        // The initials are those of the names' last word: Dazu and vezi.
        {"group of a display name and a first name",
         conversationOf(ConversationKind::group, "",
                        {person("a", "Dize Devor Dazu"), person("b", "Display", "Vur", "vezi")}),
         std::nullopt, "Dize D., Vur V.", true},
        {"group member with one word", conversationOf(ConversationKind::group, "", {person("a", "mononym")}),
         std::nullopt, "Mononym", true},
        {"dm with a display name kept as stored",
         conversationOf(ConversationKind::dm, "", {person("a", "ana Maria Pop", "Ana", "Pop")}), std::nullopt,
         "Ana Maria Pop", true},
        {"dm without a display name", conversationOf(ConversationKind::dm, "", {person("a", "", " ana ", " pop ")}),
         std::nullopt, "Ana pop", true},
        {"dm with only an e-mail", conversationOf(ConversationKind::dm, "", {person("a", "", "", "", "x@y.test")}),
         std::nullopt, "X@y.test", true},
        {"own title trimmed", conversationOf(ConversationKind::group, "  team ", {person("a", "Ana")}), std::nullopt,
         "Team", false},
        {"support without names", support, std::nullopt, shared::tr("support"), true},
        {"support line name", namedSupport, std::nullopt, "Billing", true},
        {"agent without a name, fallback", conversationOf(ConversationKind::agent, "", {}), QString("my bot"), "My bot",
         true},
        {"agent without a name", conversationOf(ConversationKind::agent, " ", {}), std::nullopt, shared::tr("ai_agent"),
         true},
        {"agent name", agentNamed, QString("unused"), "Helper", true},
        {"no members and no fallback", conversationOf(ConversationKind::group, "", {}), std::nullopt, "", true},
        {"title starting with a sign", conversationOf(ConversationKind::group, "#general", {}), std::nullopt,
         "#general", false},
        {"title starting with a lower-case accented letter", conversationOf(ConversationKind::group, "état", {}),
         std::nullopt, "État", false},
        {"title whose first letter upper-cases to two", conversationOf(ConversationKind::group, "ßx", {}), std::nullopt,
         "SSx", false},
    };
    for (const Case& c : cases) {
        const ConversationViewItem row = ConversationViewItem::fromEntity(c.entity, c.fallback);
        EXPECT_EQ(row.title, c.title) << c.name;
        EXPECT_EQ(row.isUntitled, c.untitled) << c.name;
    }
    // The cases above compare with tr() itself and could pass on an untranslated key; this rules
    // that out.
    EXPECT_NE(shared::tr("support"), "support") << "the key has its translation";
}

TEST(ConversationRow, PeerPresenceAvatarAndType) {
    ConversationMemberEntity peer = person("p1", "Lee");
    peer.photoUrl = "https://x.test/p.png";
    peer.status = MemberStatusEntity{"🌴", "away", std::nullopt};
    // The peer is the first member of the preview; the second is there to show that it is not
    // taken.
    ConversationEntity dm = conversationOf(ConversationKind::dm, "", {peer, person("p2", "Other")});
    dm.isOnline = false;
    dm.isInCall = true;
    // Differs from the peer's photo, so the check below tells which of the two is used.
    dm.photoUrl = "https://x.test/own.png";
    const ConversationViewItem row = ConversationViewItem::fromEntity(dm);
    EXPECT_EQ(row.peerSsoId, QString("p1"));
    EXPECT_EQ(row.photoUrl, QString("https://x.test/p.png"));
    // Being in a call counts only together with being online: the same entity with isOnline set to
    // true gives true further down.
    EXPECT_FALSE(row.inCall) << "in a call but offline";
    ASSERT_TRUE(row.status);
    EXPECT_EQ(row.status->text, "away");
    EXPECT_EQ(row.type, ConversationType::chats);

    dm.isOnline = true;
    EXPECT_TRUE(ConversationViewItem::fromEntity(dm).inCall);
    // 5,000,000 microseconds, so the status ended five seconds ago. Without an end, as above, it
    // is shown.
    peer.status->expiresAt =
        common::DateTime::fromMicrosecondsSinceEpoch(common::DateTime::now().microsecondsSinceEpoch() - 5000000);
    // The preview holds a copy of the peer, so the changed one has to be put in again.
    dm.membersPreview = {peer};
    EXPECT_FALSE(ConversationViewItem::fromEntity(dm).status) << "an ended status is not shown";

    dm.membersPreview.clear();
    const ConversationViewItem empty = ConversationViewItem::fromEntity(dm);
    EXPECT_FALSE(empty.peerSsoId);
    // The conversation still has its own photo here. A direct conversation without a peer does not
    // fall back to it.
    EXPECT_FALSE(empty.photoUrl);
    EXPECT_FALSE(empty.status);

    ConversationEntity agent = conversationOf(ConversationKind::agent, "", {});
    agent.photoUrl = "own";
    // An agent's conversation does use its own photo, but only until the agent has an avatar,
    // which then comes first.
    EXPECT_EQ(ConversationViewItem::fromEntity(agent).photoUrl, QString("own"));
    agent.agent = ConversationAgentEntity{"a", "", QString("avatar")};
    EXPECT_EQ(ConversationViewItem::fromEntity(agent).photoUrl, QString("avatar"));
    EXPECT_EQ(ConversationViewItem::fromEntity(agent).type, ConversationType::agents);
    // Channels and agents have types of their own; a room counts among the chats, like a direct
    // conversation.
    EXPECT_EQ(ConversationViewItem::fromEntity(conversationOf(ConversationKind::channel, "x", {})).type,
              ConversationType::channels);
    EXPECT_EQ(ConversationViewItem::fromEntity(conversationOf(ConversationKind::room, "x", {})).type,
              ConversationType::chats);
}

namespace {
// The title equals the id, so that rows are easy to tell apart; the peer is given only where the
// peer index is tested.
ConversationViewItem rowOf(const QString& id, std::optional<QString> peer = std::nullopt) {
    ConversationViewItem row;
    row.id = id;
    row.title = id;
    row.peerSsoId = std::move(peer);
    return row;
}
}  // namespace

TEST(ConversationListModel, AFreshPageMovesIntoRowsAndRepeatedIdsCloseUp) {
    QList<ConversationEntity> page;
    // Six entries with "a" and "b" repeated, which leaves four rows. The repeats lie between other
    // rows, so closing the gaps has to move "c" and "d" up.
    for (const char* id : {"a", "b", "a", "c", "b", "d"}) {
        ConversationEntity c = conversationOf(ConversationKind::group, id, {});
        c.id = id;
        // Each entry gets a message that carries its id, so that a row which took over another's
        // message would show.
        c.lastMessage = MessageEntity{};
        c.lastMessage->id = QString("m-") + id;
        c.lastMessage->text = QString("said in ") + id;
        page << c;
    }
    // The second "a" gets another title, to see which of the two is kept.
    page[2].title = "second a";
    const QList<ConversationEntity> kept = page;  // someone else holds the page
    const QList<ConversationViewItem> copied = conversation::ConversationsController::rowsOf(kept);
    QList<ConversationEntity> fresh = page;
    // A copied QList shares its data with the original. Detaching gives this one its own, which is
    // what allows the rows to take the contents over instead of copying them.
    fresh.detach();
    const QList<ConversationViewItem> moved = conversation::ConversationsController::rowsOf(std::move(fresh));
    // The page that was moved from is not read again; the comparison is with rows copied from the
    // shared one.
    EXPECT_EQ(moved, copied) << "moving gives the rows copying gives";
    // Position 3 is still "c", so rowsOf() keeps the repeats; leaving them out is the work of
    // assign().
    EXPECT_EQ(moved.at(3).lastMessage->text, "said in c");

    ConversationListModel model;
    model.assign(moved);
    EXPECT_EQ(model.ids(), (QStringList{"a", "b", "c", "d"}));
    for (const QString& id : model.ids()) {
        // The lookup by id must give the position after closing up: "d" was sixth and is now at 3.
        EXPECT_EQ(model.indexOf(id), model.ids().indexOf(id));
        EXPECT_EQ(model.find(id)->lastMessage->id, "m-" + id) << "each row keeps its own message";
    }
    EXPECT_EQ(model.find("a")->title, "A") << "the first of a repeated id stands";
}

TEST(ConversationListModel, FramesMoveInsertRemoveAndChangeRowsWithoutAReset) {
    ConversationListModel model;
    model.assign({rowOf("a", "pa"), rowOf("b"), rowOf("c", "pc"), rowOf("a")});
    EXPECT_EQ(model.ids(), (QStringList{"a", "b", "c"})) << "an id stands once";
    // The spies are created after assign(), so its own signals are not counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    ConversationViewItem newer = rowOf("c", "pc2");
    newer.title = "C!";
    // From a, b, c the calls give: c, a, b; then d, c, a, b; e at the end; b gone; which leaves d,
    // c, a, e. The row put on top also replaces the old contents, hence a change besides the move.
    model.putOnTop(newer);             // a move and a change
    model.putOnTop(rowOf("d", "pa"));  // an insert
    model.append(rowOf("e"));
    model.remove("b");
    model.change("a", [](ConversationViewItem& r) { r.unreadCount = 3; });
    model.putOnTop(model.at(0));  // already on top: a change only

    EXPECT_EQ(model.ids(), (QStringList{"d", "c", "a", "e"}));
    // Each step shifts positions, so the lookup by id is compared with the real place of each row.
    for (const QString& id : model.ids()) EXPECT_EQ(model.at(model.indexOf(id)).id, id);
    EXPECT_EQ(model.find("c")->title, "C!");
    EXPECT_EQ(model.find("a")->unreadCount, 3);
    EXPECT_EQ(model.indexOf("b"), -1);
    // A reset would make a view drop its selection and scroll position, so single changes must be
    // announced as what they are.
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(inserts.size(), 2);
    EXPECT_EQ(removes.size(), 1);
    // From c replaced, a changed and d put on top again. That last call moves nothing, so it adds
    // no move.
    EXPECT_EQ(changes.size(), 3);
    EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole).toString(), "C!");

    // The peer index follows the rows it holds.
    auto peers = model.idsOfPeer("pa");
    // The order of a peer's ids is not what is tested here, so they are sorted before comparing.
    std::sort(peers.begin(), peers.end());
    EXPECT_EQ(peers, (QList<QString>{"a", "d"}));
    // Replacing row c changed its peer from pc to pc2; the index must drop the old entry and not
    // only add the new.
    EXPECT_EQ(model.idsOfPeer("pc"), QList<QString>{}) << "the replaced row's old peer is gone";
    EXPECT_EQ(model.idsOfPeer("pc2"), QList<QString>{"c"});
    model.remove("d");
    // Two rows shared this peer. Removing one must leave the other in the index.
    EXPECT_EQ(model.idsOfPeer("pa"), QList<QString>{"a"});
}

namespace {
QList<ConversationViewItem> pageOf(std::initializer_list<const char*> ids) {
    QList<ConversationViewItem> rows;
    for (const char* id : ids) rows << rowOf(id);
    return rows;
}
}  // namespace

TEST(ConversationListModel, PagesComeInAndGoInOneStepEachAndKeepTheirOrder) {
    ConversationListModel model;
    // These two rows become page 0; appended pages count up from there and prepended ones down.
    model.assign(pageOf({"a", "b"}));
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy shifts(&model, &ConversationListModel::shiftedAtTop);

    // Of c, b, d, c only c and d are new. The value returned is the number of the page, here 1,
    // not a count of rows.
    EXPECT_EQ(model.appendPage(pageOf({"c", "b", "d", "c"})), 1) << "known and repeated ids are left out";
    EXPECT_EQ(model.appendPage(pageOf({"e", "f"})), 2);
    EXPECT_EQ(model.ids(), (QStringList{"a", "b", "c", "d", "e", "f"}));
    ASSERT_EQ(inserts.size(), 2);
    // Arguments 1 and 2 of rowsInserted are the first and last new row: 2 to 3, behind a and b.
    EXPECT_EQ(inserts.at(0).at(1).toInt(), 2);
    EXPECT_EQ(inserts.at(0).at(2).toInt(), 3) << "one insertion of the page's new rows";

    // A row put on top joins the first page; one moved out of the last page
    // leaves that page smaller.
    model.putOnTop(rowOf("e"));
    // Row e has left page 2 for page 0. The pages are now e, a, b; then c, d; then f. The value
    // returned here is the number of rows let go.
    EXPECT_EQ(model.releaseFirstPage(), 3) << "e, a and b";
    EXPECT_EQ(model.ids(), (QStringList{"c", "d", "f"}));
    EXPECT_TRUE(model.releasedAbove());
    EXPECT_EQ(model.firstPage(), 1);
    ASSERT_EQ(shifts.size(), 1);
    // The signal carries by how many rows the rest has shifted; it is negative when rows above are
    // let go and positive when they return.
    EXPECT_EQ(shifts.at(0).at(0).toInt(), -3);
    for (const QString& id : model.ids()) EXPECT_EQ(model.at(model.indexOf(id)).id, id);

    // While the top is let go, a row that moves there leaves the list.
    model.putOnTop(rowOf("d"));
    model.putOnTop(rowOf("z"));
    // Row d was in the list and is taken out; z was not and is not added. Both belong to the part
    // above, which is not held and will come with its page.
    EXPECT_EQ(model.ids(), (QStringList{"c", "f"}));

    EXPECT_EQ(model.releaseLastPage(), 1) << "f";
    // At least one page stays, so the list is never emptied by letting go.
    EXPECT_EQ(model.releaseLastPage(), 0) << "the only page held stays";
    EXPECT_EQ(model.ids(), QStringList{"c"});

    // The pages come back in front, the first one closing the gap above.
    inserts.clear();
    // Row c is still held, so only b is added, as page 0. The false says that there is more above,
    // and the gap stays open.
    EXPECT_EQ(model.prependPage(pageOf({"b", "c"}), false), 0);
    EXPECT_TRUE(model.releasedAbove());
    // The true says that the top is reached. Page numbers go below zero because rows have moved up
    // since the first load.
    EXPECT_EQ(model.prependPage(pageOf({"z", "a"}), true), -1);
    EXPECT_FALSE(model.releasedAbove());
    EXPECT_EQ(model.ids(), (QStringList{"z", "a", "b", "c"}));
    ASSERT_EQ(inserts.size(), 2);
    // Rows 0 to 1, announced as one insertion, and the signal below reports a shift of 2.
    EXPECT_EQ(inserts.at(1).at(1).toInt(), 0);
    EXPECT_EQ(inserts.at(1).at(2).toInt(), 1);
    EXPECT_EQ(shifts.last().at(0).toInt(), 2);
    for (const QString& id : model.ids()) EXPECT_EQ(model.at(model.indexOf(id)).id, id);
    // Row c moves from page 1 to the top page, which then holds c, z and a. Letting that page go
    // leaves only b of page 0.
    model.putOnTop(rowOf("c"));
    EXPECT_EQ(model.ids(), (QStringList{"c", "z", "a", "b"})) << "the top is held again";
    EXPECT_EQ(model.releaseFirstPage(), 3) << "c, z and a: page -1";
    EXPECT_EQ(model.ids(), QStringList{"b"});
}

TEST(ConversationsController, TabOrderIsCompletedAfterTheNearestPredecessor) {
    using conversation::ConversationsController;
    const QStringList defaults = ConversationsController::kDefaultTabOrder;
    struct Case {
        QStringList given;
        QStringList reference;
        QStringList expected;
    };
    const QList<Case> cases = {
        {{"group", "dm"}, defaults, {"group", "dm", "meetings", "agents", "channel"}},
        {{"channel", "dm"}, defaults, {"channel", "group", "dm", "meetings", "agents"}},
        {{}, defaults, defaults},
        {{"agents"}, defaults, {"dm", "meetings", "agents", "channel", "group"}},
        {{"x"}, {"a", "b"}, {"a", "b", "x"}},
    };
    // A missing tab goes right behind the nearest tab before it in the reference. With channel and
    // dm given, group follows channel, and meetings and agents follow dm. One without such a
    // predecessor goes to the front, as a does before x. The given tabs keep their order, and a
    // name the reference does not know stays.
    for (const Case& c : cases)
        EXPECT_EQ(ConversationsController::_withMissing(c.given, c.reference), c.expected)
            << c.given.join(",").toStdString();
}
