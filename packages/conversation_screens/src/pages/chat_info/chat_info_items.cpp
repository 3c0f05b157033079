/*
 * Turns domain entities into the rows and groups the chat info views draw, and keeps their order,
 * search and image list in step. Shared items pass from ChatAttachmentViewItem::fromEntity into
 * ChatAttachmentGrouper, which filters them and puts them in month groups, and
 * ChatAttachmentGallery then derives one flat image list from those groups. The grouper and the
 * gallery both keep state between calls, so a longer list can be taken in without starting again.
 * Members take a separate path: fromEntity builds a row, sortedMembers orders the rows and
 * filterMembers narrows them.
 */
#include "conversation_screens/pages/chat_info/chat_info_items.h"

#include <algorithm>

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include "conversation_screens/widgets/voice_note_views.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/widgets/chat/attachment_rows.h"

namespace conversation {

using conversation_domain::SharedItemsTab;

QString labelKey(ChatInfoTab tab) {
    switch (tab) {
        case ChatInfoTab::media: return QStringLiteral("chat_info_media");
        case ChatInfoTab::files: return QStringLiteral("chat_info_files");
        case ChatInfoTab::links: return QStringLiteral("chat_info_links");
        case ChatInfoTab::voice: return QStringLiteral("chat_info_voice");
        case ChatInfoTab::members: return QStringLiteral("members_key");
    }
    // The switch has no default label, so a compiler that warns about unhandled enumerators can
    // point here when a tab is added. A tab without a key gives an empty string.
    return {};
}

// Members have no SharedItemsTab counterpart, so the caller has to test the result before using
// it.
std::optional<SharedItemsTab> sharedTab(ChatInfoTab tab) {
    switch (tab) {
        case ChatInfoTab::media: return SharedItemsTab::media;
        case ChatInfoTab::files: return SharedItemsTab::files;
        case ChatInfoTab::links: return SharedItemsTab::links;
        case ChatInfoTab::voice: return SharedItemsTab::voice;
        case ChatInfoTab::members: return std::nullopt;
    }
    return std::nullopt;
}

// Takes what follows the last dot, in lower case: "report.PDF" gives "pdf" and "a.tar.gz" gives
// "gz". A title without a dot, or ending in one, gives an empty string.
QString ChatAttachmentViewItem::extension() const {
    const qsizetype dot = title.lastIndexOf(u'.');
    return dot < 0 ? QString() : title.mid(dot + 1).toLower();
}

QString formatDuration(std::chrono::milliseconds duration) { return voiceTimeLabel(duration); }

namespace {
QString localText(const common::DateTime& time, const QString& pattern) {
    return QLocale().toString(time.toLocal().toQDateTime(), pattern);
}
}  // namespace

ChatAttachmentViewItem ChatAttachmentViewItem::fromEntity(ChatInfoTab tab,
                                                          const conversation_domain::SharedItemEntity& item) {
    static const QRegularExpression scheme(QStringLiteral("^https?://(www\\.)?"));
    const auto& attachment = item.attachment;
    ChatAttachmentViewItem row;
    // A row without an attachment id is named after its message and address, so two different
    // links in one message keep distinct ids.
    row.id =
        attachment && !attachment->id.isEmpty() ? attachment->id : item.messageId + u'-' + item.url.value_or(QString());
    // Set before the switch because the files and voice cases build their subtitles from
    // row.sentAt.
    row.sentAt = item.sentAt ? item.sentAt : (attachment ? attachment->createdAt : std::nullopt);
    switch (tab) {
        case ChatInfoTab::media:
            row.title = attachment ? attachment->filename : QString();
            if (attachment) {
                // Without a thumbnail the preview falls back to the attachment's own address.
                row.previewUrl = attachment->thumbnailUrl ? attachment->thumbnailUrl : attachment->url;
                row.url = attachment->url;
                row.isVideo = attachment->isVideo();
                if (attachment->duration) row.durationText = formatDuration(*attachment->duration);
            }
            break;
        case ChatInfoTab::files: {
            row.title = attachment ? attachment->filename : QString();
            // Only known parts are collected, so a missing size or date leaves no stray separator;
            // with neither, the subtitle stays unset.
            QStringList parts;
            if (attachment && attachment->size) parts << shared::formatFileSize(attachment->size);
            if (row.sentAt) parts << localText(*row.sentAt, QStringLiteral("d MMM"));
            if (!parts.isEmpty()) row.subtitle = parts.join(QStringLiteral(" · "));
            if (attachment) row.url = attachment->url;
            break;
        }
        case ChatInfoTab::links: {
            const QString address =
                item.url ? *item.url : (attachment && attachment->url ? *attachment->url : QString());
            row.title = QString(address).remove(scheme);
            row.subtitle = item.senderName;
            row.url = address;
            break;
        }
        case ChatInfoTab::voice:
            row.title = item.senderName.value_or(QString());
            if (row.sentAt) row.subtitle = localText(*row.sentAt, QStringLiteral("d MMM, HH:mm"));
            if (attachment) {
                row.url = attachment->url;
                for (const qint64 sample : attachment->waveform) row.waveform << int(sample);
            }
            break;
        case ChatInfoTab::members: break;
    }
    return row;
}

QList<ChatAttachmentGroupViewItem> groupAttachments(const QList<ChatAttachmentViewItem>& items, const QString& query) {
    ChatAttachmentGrouper grouper(query);
    grouper.add(items);
    return grouper.groups();
}

// Trimmed and lower-cased once here, as add() compares with lower-cased text. A blank query gives
// an empty needle, which lets every item through.
ChatAttachmentGrouper::ChatAttachmentGrouper(const QString& query) : m_needle(query.trimmed().toLower()) {}

// Adds the items from index "from" on, so a caller whose list grew from 50 to 80 can pass the
// whole list with 50. Returns the lowest group index that gained an item, or nullopt when nothing
// matched. Groups stand in the order they were first met, not sorted by date, so the order of the
// input decides theirs.
std::optional<qsizetype> ChatAttachmentGrouper::add(const QList<ChatAttachmentViewItem>& items, qsizetype from) {
    std::optional<qsizetype> first;
    for (qsizetype i = std::max<qsizetype>(0, from); i < items.size(); ++i) {
        const ChatAttachmentViewItem& item = items[i];
        if (!m_needle.isEmpty()) {
            const QString haystack = (item.title + u' ' + item.subtitle.value_or(QString())).toLower();
            if (!haystack.contains(m_needle)) continue;
        }
        // Undated items share one group, the one with the empty label.
        const qsizetype group = item.sentAt ? monthGroup(item.sentAt->millisecondsSinceEpoch()) : labelGroup(QString());
        m_groups[group].items.append(item);
        if (!first || group < *first) first = group;
    }
    return first;
}

// Consecutive items often share a month, so the last one used is tried first, then the others
// known. Only a new month costs calendar work and a formatted label: 15 March gives bounds at
// local midnight on 1 March and 1 April.
qsizetype ChatAttachmentGrouper::monthGroup(qint64 ms) {
    if (m_lastMonth >= 0 && m_months[m_lastMonth].contains(ms)) return m_months[m_lastMonth].group;
    for (qsizetype i = 0; i < m_months.size(); ++i)
        if (m_months[i].contains(ms)) return m_months[(m_lastMonth = i)].group;
    const QDate day = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).date();
    const QDate first(day.year(), day.month(), 1);
    m_months.append({QDateTime(first, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch(),
                     QDateTime(first.addMonths(1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch(),
                     labelGroup(QLocale().toString(first, QStringLiteral("MMMM yyyy")))});
    m_lastMonth = m_months.size() - 1;
    return m_months.last().group;
}

qsizetype ChatAttachmentGrouper::labelGroup(const QString& label) {
    const auto at = m_groupOf.constFind(label);
    if (at != m_groupOf.constEnd()) return *at;
    // The index is stored before the append, when size() is still the position the new group will
    // take.
    m_groupOf.insert(label, m_groups.size());
    m_groups.append({label, {}});
    return m_groups.size() - 1;
}

// Brings images up to date while touching only what is new. For each group m_seen holds how many
// items were handled and where its images end in the flat list. Growth is noticed by count alone,
// so a caller that replaced items without lowering a count must pass regrouped.
void ChatAttachmentGallery::follow(const QList<ChatAttachmentGroupViewItem>& groups, bool regrouped,
                                   QList<shared::FullscreenChatImage>& images) {
    bool shrank = groups.size() < m_seen.size();
    // Indexing groups[g] is within range here: the loop is entered only if there are at least as
    // many groups as m_seen has entries.
    for (qsizetype g = 0; g < m_seen.size() && !shrank; ++g) shrank = groups[g].items.size() < m_seen[g].items;
    if (regrouped || shrank) {
        images.clear();
        m_seen.clear();
    }
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (g == m_seen.size()) m_seen.append({0, images.size()});
        const QList<ChatAttachmentViewItem>& items = groups[g].items;
        QList<shared::FullscreenChatImage> taken;
        for (qsizetype i = m_seen[g].items; i < items.size(); ++i)
            if (!items[i].isVideo && !items[i].url.value_or(QString()).isEmpty())
                taken.append({heroTag(items[i]), *items[i].url});
        // Skipped videos and items without an address count as seen too, or the next call would
        // examine them again.
        m_seen[g].items = items.size();
        if (taken.isEmpty()) continue;
        // New images go at the end of their own group, and the ends from there on shift. With ends
        // 2 and 5, one new image in the first group lands at index 2 and the ends become 3 and 6.
        images.insert(m_seen[g].end, taken.size(), {});
        std::move(taken.begin(), taken.end(), images.begin() + m_seen[g].end);
        for (qsizetype later = g; later < m_seen.size(); ++later) m_seen[later].end += taken.size();
    }
}

QString ChatAttachmentGallery::heroTag(const ChatAttachmentViewItem& item) {
    return QStringLiteral("chat_info_media_") + item.id;
}

MemberViewItem MemberViewItem::fromEntity(const conversation_domain::ConversationMemberEntity& member,
                                          const std::optional<QString>& myEmail,
                                          const std::optional<QString>& mySsoId) {
    MemberViewItem row;
    const QString full = (member.firstName + u' ' + member.lastName).trimmed();
    // The first non-empty choice wins. Trimming full above makes a member with neither name count
    // as empty rather than as a single blank.
    row.name = !member.displayName.isEmpty() ? member.displayName
               : !full.isEmpty()             ? full
               : !member.email.isEmpty()     ? member.email
                                             : member.ssoId;
    row.ssoId = member.ssoId;
    row.email = member.email;
    row.role = member.role.value_or(QString());
    row.photoUrl = member.photoUrl;
    // A matching, non-empty ssoId settles it; otherwise the emails are compared without regard to
    // case.
    if (!member.ssoId.isEmpty() && mySsoId && member.ssoId == *mySsoId)
        row.isMe = true;
    else if (!member.email.isEmpty())
        row.isMe = myEmail && !myEmail->isEmpty() && member.email.toLower() == myEmail->toLower();
    row.sortKey = row.name.toLower();
    row.searchKey = row.sortKey + u' ' + row.email.toLower();
    return row;
}

// With no provider or no user the identity is empty, and fromEntity then marks no row as the
// user's own.
MemberIdentity MemberIdentity::current() {
    if (!shared::Controllers::isRegistered<shared::ICurrentUserProvider>()) return {};
    const auto& user = shared::Controllers::find<shared::ICurrentUserProvider>().coreUserModel().value();
    if (!user) return {};
    return {user->email, user->ssoId};
}

QList<MemberViewItem> sortedMembers(const QList<conversation_domain::ConversationMemberEntity>& members,
                                    const MemberIdentity& me) {
    QList<MemberViewItem> rows;
    rows.reserve(members.size());
    for (const auto& member : members) rows.append(MemberViewItem::fromEntity(member, me.email, me.ssoId));
    // Rank comes first, then the lower-cased name; being stable, the sort leaves equal rows in
    // their incoming order. As code units are compared, "zoe" comes before "ștefan".
    std::stable_sort(rows.begin(), rows.end(), [](const MemberViewItem& a, const MemberViewItem& b) {
        const int ra = a.rank();
        const int rb = b.rank();
        if (ra != rb) return ra < rb;
        // Code unit by code unit, as the keys are: no collation.
        return QStringView(a.sortKey).compare(QStringView(b.sortKey), Qt::CaseSensitive) < 0;
    });
    return rows;
}

// Looks in the lower-cased name and email together and keeps the incoming order, so a sorted list
// stays sorted.
QList<MemberViewItem> filterMembers(const QList<MemberViewItem>& members, const QString& query) {
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty()) return members;
    QList<MemberViewItem> kept;
    for (const MemberViewItem& row : members)
        if (row.searchKey.contains(needle)) kept.append(row);
    return kept;
}

}  // namespace conversation
