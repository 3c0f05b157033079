#pragma once

#include <chrono>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "common/date_time.h"
#include "conversation_domain/entities/member_entity.h"
#include "conversation_domain/entities/shared_items_entity.h"
#include "shared/widgets/chat/fullscreen_chat_image.h"

// The rows of a conversation's details: its tabs, its shared items as
// shown and grouped by month, and its members in their order. Plain values
// and pure rules, shared by the chat info page, the profile panel, the
// members page and their benchmarks.
namespace conversation {

// The tabs of the details, in this order.
enum class ChatInfoTab { media, files, links, voice, members };

inline const QList<ChatInfoTab> kAllChatInfoTabs = {ChatInfoTab::media, ChatInfoTab::files, ChatInfoTab::links,
                                                    ChatInfoTab::voice, ChatInfoTab::members};
// The tabs of shared items (every tab but members).
inline const QList<ChatInfoTab> kSharedChatInfoTabs = {ChatInfoTab::media, ChatInfoTab::files, ChatInfoTab::links,
                                                       ChatInfoTab::voice};

// The translation key of the tab's label.
QString labelKey(ChatInfoTab tab);
// The chat service's tab of the shared items; none for members.
std::optional<conversation_domain::SharedItemsTab> sharedTab(ChatInfoTab tab);

// One shared item as the lists show it.
struct ChatAttachmentViewItem {
    QString id;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> previewUrl;
    std::optional<QString> url;
    std::optional<common::DateTime> sentAt;
    bool isVideo = false;
    std::optional<QString> durationText;
    QList<int> waveform;

    // The lower-cased text after the title's last dot; empty without a dot.
    QString extension() const;

    // The row of `item` on `tab` (never members).
    static ChatAttachmentViewItem fromEntity(ChatInfoTab tab, const conversation_domain::SharedItemEntity& item);

    bool operator==(const ChatAttachmentViewItem&) const = default;
};

// One month of a tab: the month's label ("" for items without a time) and its items in order.
struct ChatAttachmentGroupViewItem {
    QString label;
    QList<ChatAttachmentViewItem> items;

    bool operator==(const ChatAttachmentGroupViewItem&) const = default;
};

// The items that match `query` (trimmed, any case, in the title and the
// subtitle), grouped by the month they were shared in, groups in the order
// their months first appear.
QList<ChatAttachmentGroupViewItem> groupAttachments(const QList<ChatAttachmentViewItem>& items, const QString& query);

// The same groups, kept as a list grows at its end: an item that comes later
// joins its month's group at that group's end or opens a group after the
// others, so a page of items changes only the groups it adds to, and costs
// what the page holds.
class ChatAttachmentGrouper {
public:
    explicit ChatAttachmentGrouper(const QString& query = {});

    // Groups items [from, end) of `items`, which come after every item grouped
    // so far; returns the first group they changed, none when none matched.
    std::optional<qsizetype> add(const QList<ChatAttachmentViewItem>& items, qsizetype from = 0);
    const QList<ChatAttachmentGroupViewItem>& groups() const { return m_groups; }

private:
    // One local month as the instants it starts and ends at, and its group.
    struct Month {
        qint64 from;
        qint64 to;
        qsizetype group;
        bool contains(qint64 ms) const { return ms >= from && ms < to; }
    };
    qsizetype monthGroup(qint64 ms);
    qsizetype labelGroup(const QString& label);

    QString m_needle;
    QList<ChatAttachmentGroupViewItem> m_groups;
    QHash<QString, qsizetype> m_groupOf;
    // Items come mostly in time order, so the month found last answers most
    // of them without any time-zone conversion.
    QList<Month> m_months;
    qsizetype m_lastMonth = -1;
};

// The pictures of the grouped items, in the order of their groups, for the
// full-screen gallery: a page's pictures go in where their groups end (a
// group only grows at its end and new groups come last), so that a page
// costs what it brings, not the whole list.
class ChatAttachmentGallery {
public:
    // Brings `images` up to date with `groups`; with `regrouped` (or groups
    // that shrank) it starts again.
    void follow(const QList<ChatAttachmentGroupViewItem>& groups, bool regrouped,
                QList<shared::FullscreenChatImage>& images);
    // The tag a picture of the grid and of the gallery share.
    static QString heroTag(const ChatAttachmentViewItem& item);

private:
    struct Seen {
        qsizetype items = 0;  // the group's items looked at
        qsizetype end = 0;    // where its pictures end in the list
    };
    QList<Seen> m_seen;
};

// The length of a video or note: whole minutes, ":" and two-digit seconds.
QString formatDuration(std::chrono::milliseconds duration);

// One member row.
struct MemberViewItem {
    QString ssoId;
    QString name;
    QString email;
    QString role;  // "owner", "admin" or another value
    std::optional<QString> photoUrl;
    bool isMe = false;
    // The lower-cased name, and the lower-cased name, a blank and e-mail:
    // the keys of the order and of the search, made once per row.
    QString sortKey;
    QString searchKey;

    bool isOwner() const { return role == QLatin1String("owner"); }
    bool isAdmin() const { return role == QLatin1String("admin"); }
    // 0 the signed-in user, 1 the owner, 2 admins, 3 everybody else.
    int rank() const { return isMe ? 0 : isOwner() ? 1 : isAdmin() ? 2 : 3; }

    static MemberViewItem fromEntity(const conversation_domain::ConversationMemberEntity& member,
                                     const std::optional<QString>& myEmail, const std::optional<QString>& mySsoId);

    bool operator==(const MemberViewItem&) const = default;
};

// The signed-in user's e-mail and SSO id, none while nobody is signed in.
struct MemberIdentity {
    std::optional<QString> email;
    std::optional<QString> ssoId;
    static MemberIdentity current();
};

// The members as rows: the user first, then the owner, the admins and the
// others, each group by lower-cased name compared code unit by code unit.
QList<MemberViewItem> sortedMembers(const QList<conversation_domain::ConversationMemberEntity>& members,
                                    const MemberIdentity& me = MemberIdentity::current());
// The rows whose lower-cased name and e-mail contain the trimmed,
// lower-cased `query`, in order; all of them for an empty query.
QList<MemberViewItem> filterMembers(const QList<MemberViewItem>& members, const QString& query);

}  // namespace conversation
