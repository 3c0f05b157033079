/*
 * Turns a list of mail messages into flat rows (headers, messages and a trailing spinner), keeps
 * those rows in step with changes, and paints them. The rows hold indexes into the model's message
 * list, so both must change together before a view reads them. setBuild sets the whole list;
 * appendMessages and removeMessages then edit it in place and return false until a build exists.
 * The delegate reads messages and the row context straight from the model, and uses the same
 * rectangles to paint the hover buttons and to find the one under the pointer.
 */
#include "mail/pages/widgets/mail_list_rows.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_theme.h"
#include "shared/framework/translations.h"

namespace mail {

using mail_domain::MailAddressEntity;
using mail_domain::MailFolderKind;
using mail_domain::MailMessageEntity;
using mail_domain::MailTagEntity;

// The folder decides first: in sent, drafts or scheduled a message counts as outgoing whoever its
// sender is. With another folder, or none, the sender's address decides. An empty ownEmail matches
// nobody, so a message with a blank sender does not become outgoing by accident.
bool mailIsOutgoing(const MailMessageEntity& message, std::optional<MailFolderKind> folder, const QString& ownEmail) {
    if (folder == MailFolderKind::sent || folder == MailFolderKind::drafts || folder == MailFolderKind::scheduled)
        return true;
    return !ownEmail.isEmpty() && message.from.email == ownEmail;
}

// For incoming mail the user's own address is taken out of the senders and put back once, as the
// "me" text, at the end: senders Ann, the user, Bob give Ann, Bob, me. Other senders keep their
// order, and repeats are not merged.
QString mailWriterText(const MailMessageEntity& message, bool outgoing, const QString& ownEmail) {
    if (outgoing) {
        QStringList names;
        for (const MailAddressEntity& a : message.to) names << a.display();
        return shared::tr(QStringLiteral("mail_to_prefix"), {names.join(QStringLiteral(", "))});
    }
    const QString own = ownEmail.toLower();
    // A message without a senders list falls back to its single from address, so the loop below
    // has at least one entry.
    const QList<MailAddressEntity> senders = message.senders.isEmpty() ? QList{message.from} : message.senders;
    QStringList others;
    bool me = false;
    for (const MailAddressEntity& s : senders) {
        if (!own.isEmpty() && s.email.toLower() == own) {
            me = true;
            continue;
        }
        // A name made of blanks counts as missing, and the address is shown instead.
        others << (s.name.trimmed().isEmpty() ? s.email : s.name.trimmed());
    }
    if (me) others << shared::tr(QStringLiteral("mail_me"));
    return others.join(QStringLiteral(", "));
}

// Looks for the other party by falling through: the first recipient of outgoing mail, then the
// sender if that is not the user, then the last sender who is not the user, then the first
// recipient. The user's own address comes back when nobody else is found. With an empty ownEmail
// isOwn is false for everyone, so incoming mail gives its from address.
MailAddressEntity mailAvatarAddress(const MailMessageEntity& message, bool outgoing, const QString& ownEmail) {
    const QString own = ownEmail.toLower();
    const auto isOwn = [&](const MailAddressEntity& a) { return !own.isEmpty() && a.email.toLower() == own; };
    if (outgoing && !message.to.isEmpty()) return message.to.first();
    if (!isOwn(message.from)) return message.from;
    for (auto it = message.senders.crbegin(); it != message.senders.crend(); ++it)
        if (!isOwn(*it)) return *it;
    if (!message.to.isEmpty()) return message.to.first();
    return message.from;
}

// Three states: false when nothing is checked, true when every shown message is checked, and no
// value for a mix. With a and b shown, checking a gives no value, and checking a, b and an unshown
// c gives true. If ids are checked but nothing is shown, the result is also no value.
std::optional<bool> mailCheckAllState(const QList<MailMessageEntity>& shown, const QList<QString>& checkedIds) {
    if (checkedIds.isEmpty()) return false;
    if (!shown.isEmpty() &&
        std::all_of(shown.begin(), shown.end(), [&](const MailMessageEntity& m) { return checkedIds.contains(m.id); }))
        return true;
    return std::nullopt;
}

// MailListModel

MailListModel::MailListModel(QObject* parent) : QAbstractListModel(parent) {}

// With more pages to come the count is only a lower bound, so it gets a plus sign and the plural
// text: 1 without more uses the singular, 1 with more reads "1+" in the plural.
MailListItem MailListModel::resultsHeader(int count, bool hasMore) {
    const QString number = QString::number(count) + (hasMore ? QStringLiteral("+") : QString());
    const bool one = count == 1 && !hasMore;
    return {MailListItem::Kind::header, -1,
            shared::tr(one ? QStringLiteral("mail_results_one") : QStringLiteral("mail_results_other"), {number})};
}

// Appends rows for the messages from index `from` on. The Grouping passed in carries the current
// day's bounds and the last header shown, so a later page can continue the group that the page
// before ended in without repeating its header.
void MailListModel::groupInto(QList<MailListItem>& items, const QList<MailMessageEntity>& messages, int from,
                              const QDateTime& now, Grouping& g) {
    // Messages come newest first: the local day is worked out again only
    // when a message leaves the day of the one before it.
    for (int i = from; i < int(messages.size()); ++i) {
        const qint64 ms = messages[i].date.millisecondsSinceEpoch();
        // The day runs from dayStart up to, but not including, dayEnd. A message at exactly
        // midnight therefore belongs to the day that starts then.
        if (!g.started || ms < g.dayStart || ms >= g.dayEnd) {
            const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
            const QDate day = local.date();
            g.dayStart = day.startOfDay().toMSecsSinceEpoch();
            // The end is the next date's own start, not 24 hours later, because a day with a clock
            // change is shorter or longer than that.
            g.dayEnd = day.addDays(1).startOfDay().toMSecsSinceEpoch();
            g.label = mailDateGroup(local, now);
            g.started = true;
        }
        // Labels are compared, not dates, so neighbouring days for which mailDateGroup gives the
        // same text share one header.
        if (g.label != g.shown) {
            items.append({MailListItem::Kind::header, -1, g.label});
            g.shown = g.label;
        }
        items.append({MailListItem::Kind::message, i, {}});
    }
}

// Builds the rows from nothing and resets the grouping first. A search gets one count header in
// row 0 and no day headers; other lists are grouped by day. The spinner, if present, is the last
// row. The editing methods below rely on both positions.
QList<MailListItem> MailListModel::itemsFor(const Build& build, Grouping& grouping) const {
    QList<MailListItem> items;
    items.reserve(build.messages.size() + 2);
    const int count = int(build.messages.size());
    grouping = {};
    if (build.searching) {
        items.append(resultsHeader(count, build.hasMore));
        for (int i = 0; i < count; ++i) items.append({MailListItem::Kind::message, i, {}});
    } else {
        groupInto(items, build.messages, 0, build.now, grouping);
    }
    if (build.hasMore) items.append({MailListItem::Kind::spinner, -1, {}});
    return items;
}

namespace {
// What tells two items apart: the kind, and the message id or the header's
// text (implicitly shared: making a key copies no text).
struct ItemKey {
    // Message indexes are left out on purpose: the same message can sit at another index in a new
    // list and must still compare equal.
    MailListItem::Kind kind;
    QString text;
    bool operator==(const ItemKey&) const = default;
};
using Keys = QList<ItemKey>;

// The items must be paired with the list their indexes point into: old items with the old
// messages, new items with the new ones.
Keys keysOf(const QList<MailListItem>& items, const QList<MailMessageEntity>& messages) {
    Keys out;
    out.reserve(items.size());
    for (const MailListItem& it : items)
        out.append({it.kind, it.kind == MailListItem::Kind::message ? messages[it.message].id : it.text});
    return out;
}
// Whether `small` is `big` with some keys left out, in order.
bool isSubsequence(const Keys& small, const Keys& big) {
    // Taking the earliest match each time is enough to decide this. A, D fits in A, B, C, D; D, A
    // does not, because after D is matched no A follows.
    qsizetype j = 0;
    for (qsizetype i = 0; i < big.size() && j < small.size(); ++i)
        if (big[i] == small[j]) ++j;
    return j == small.size();
}
// The rows of `big` that `small` leaves out, as ranges from the back.
QList<std::pair<int, int>> missingRanges(const Keys& small, const Keys& big) {
    // Matches keys in the same greedy way as isSubsequence, which must have held for the same
    // pair. For big A, B, C, D, E and small B, D the result is 4-4, 2-2, 0-0. Ranges from the back
    // can be removed in turn without shifting the row numbers of those still to come.
    QList<std::pair<int, int>> ranges;
    qsizetype j = 0;
    for (int i = 0; i < int(big.size()); ++i) {
        if (j < small.size() && big[i] == small[j]) {
            ++j;
            continue;
        }
        if (!ranges.isEmpty() && ranges.last().second == i - 1)
            ranges.last().second = i;
        else
            ranges.append({i, i});
    }
    std::reverse(ranges.begin(), ranges.end());
    return ranges;
}
}  // namespace

// Replaces the content with the smallest change it can recognise: nothing new, same keys, rows
// only removed, rows only added, or else a reset. The first test compares buffer addresses, which
// is cheap and works because QList shares its data until one holder writes to it; an edited copy
// has another address and goes through the full comparison.
void MailListModel::setBuild(Build build) {
    // The same messages, flags and day as the last build: the same items.
    if (m_built && build.messages.constData() == m_messages.constData() && build.messages.size() == m_messages.size() &&
        build.searching == m_searching && build.hasMore == m_hasMore && build.now.date() == m_day) {
        // No row is replaced, but views are still asked to draw them again.
        if (!m_items.isEmpty()) emit dataChanged(index(0), index(int(m_items.size()) - 1));
        return;
    }
    m_built = true;
    m_searching = build.searching;
    m_hasMore = build.hasMore;
    m_day = build.now.date();
    m_now = build.now;
    QList<MailListItem> items = itemsFor(build, m_grouping);
    // Both key lists are made before take() moves the items and messages away.
    const Keys oldKeys = keysOf(m_items, m_messages);
    const Keys newKeys = keysOf(items, build.messages);
    // Swaps in items and messages together, since the new indexes are valid only for the new list.
    // The id map holds old row numbers and is dropped, to be rebuilt by rowOf.
    const auto take = [&] {
        m_items = std::move(items);
        m_messages = std::move(build.messages);
        m_rowById.clear();
    };
    const auto changedAll = [&] {
        if (!m_items.isEmpty()) emit dataChanged(index(0), index(int(m_items.size()) - 1));
    };
    // The same rows in the same order: message contents may differ, so the data is replaced and
    // reported as changed without inserting or removing anything.
    if (oldKeys == newKeys) {
        take();
        changedAll();
        return;
    }
    if (!oldKeys.isEmpty() && isSubsequence(newKeys, oldKeys)) {
        const auto ranges = missingRanges(newKeys, oldKeys);
        // Rows go one range at a time, so the rows between keep their widgets' state.
        QList<MailListItem> current = m_items;
        // Until take() runs, the remaining items still index the old message list, which is left
        // whole. Each range is gone from m_items before endRemoveRows, because views may read the
        // model from within that signal.
        for (const auto& [first, last] : ranges) {
            beginRemoveRows({}, first, last);
            current.remove(first, last - first + 1);
            m_items = current;
            m_rowById.clear();
            endRemoveRows();
        }
        take();
        changedAll();
        return;
    }
    if (!oldKeys.isEmpty() && isSubsequence(oldKeys, newKeys)) {
        // The rows there already, silently on the new messages, then the new
        // ones added range by range from the front.
        QList<bool> kept(newKeys.size(), false);
        for (qsizetype i = 0, j = 0; i < newKeys.size() && j < oldKeys.size(); ++i)
            if (newKeys[i] == oldKeys[j]) {
                // Marks the places in the new rows that were already there. The walk is the same
                // as in missingRanges, so the unmarked places are exactly the ranges inserted
                // below.
                kept[i] = true;
                ++j;
            }
        QList<MailListItem> current;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (kept[i]) current.append(items[i]);
        // From here the surviving rows carry their new indexes, so the new messages must go in
        // with them. The number of rows has not changed yet, which is why no signal is needed
        // before the first insertion.
        m_messages = build.messages;
        m_items = current;
        m_rowById.clear();
        const auto ranges = missingRanges(oldKeys, newKeys);
        // The ranges are stored back to front, so the reverse walk starts at the top. Once the
        // earlier ones are in, each range's numbers are its final rows, and items[r] can be put
        // straight at r.
        for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
            const auto [first, last] = *it;
            beginInsertRows({}, first, last);
            for (int r = first; r <= last; ++r) current.insert(r, items[r]);
            m_items = current;
            m_rowById.clear();
            endInsertRows();
        }
        take();
        changedAll();
        return;
    }
    // Reached on the first build, and when rows were both added and removed or changed order. A
    // reset makes views drop what they keep per row; m_resets counts how often that happens.
    beginResetModel();
    take();
    ++m_resets;
    endResetModel();
}

// Adds a page at the end without rebuilding. False means nothing was changed: there is no build
// yet, or the date has moved on, so the existing day headers may no longer be right. An empty page
// succeeds and changes nothing.
bool MailListModel::appendMessages(const QList<MailMessageEntity>& added, const QDateTime& now) {
    if (!m_built || now.date() != m_day) return false;
    if (added.isEmpty()) return true;
    const int from = int(m_messages.size());
    m_messages.append(added);
    QList<MailListItem> rows;
    rows.reserve(added.size() + 1);
    if (m_searching)
        for (int i = from; i < int(m_messages.size()); ++i) rows.append({MailListItem::Kind::message, i, {}});
    else
        groupInto(rows, m_messages, from, m_now, m_grouping);
    // Before the spinner, which stays while more pages come.
    const int at = int(m_items.size()) - (m_hasMore ? 1 : 0);
    // With 10 rows, the last a spinner, and a page that adds one message to the current day and
    // one under a new header, three rows go in at 9 to 11 and the spinner moves to 12. The range
    // is never empty, since at least one message was added.
    beginInsertRows({}, at, at + int(rows.size()) - 1);
    m_items.insert(at, rows.size(), MailListItem{});
    std::copy(rows.cbegin(), rows.cend(), m_items.begin() + at);
    // Only the spinner lies behind the new rows, so the entries already in the map stay right and
    // the new ones are added. An empty map is left for rowOf to fill.
    if (!m_rowById.isEmpty())
        for (int r = at; r < at + int(rows.size()); ++r)
            if (m_items[r].kind == MailListItem::Kind::message) m_rowById.insert(m_messages[m_items[r].message].id, r);
    endInsertRows();
    // The count in row 0 includes the new messages, so its text is made again.
    if (m_searching) {
        m_items[0] = resultsHeader(int(m_messages.size()), m_hasMore);
        emit dataChanged(index(0), index(0));
    }
    return true;
}

// Takes the messages with these ids out, along with day headers left without any. False is
// returned only before the first build; ids that match nothing still give true. The order is:
// mark, remove rows, close the gaps in the message list, then correct the indexes.
bool MailListModel::removeMessages(const QList<QString>& ids) {
    if (!m_built) return false;
    // The messages that go.
    const QSet<QString> gone(ids.cbegin(), ids.cend());
    QList<bool> messageGoes(m_messages.size(), false);
    for (int i = 0; i < int(m_messages.size()); ++i) messageGoes[i] = gone.contains(m_messages.at(i).id);
    if (!messageGoes.contains(true)) return true;
    // The rows that go: the messages', and a day header whose messages all go.
    QList<bool> goes(m_items.size(), false);
    int header = -1;
    bool headerKeeps = false;
    // Called when the next header starts and once after the last row, as a group's fate is known
    // only at its end. With header, m0, m1, header, m2, removing m0 and m1 marks rows 0 to 2 and
    // keeps the second header. The search header is not tracked, so it stays even with no results.
    const auto closeGroup = [&] {
        if (header >= 0 && !headerKeeps) goes[header] = true;
    };
    for (int r = 0; r < int(m_items.size()); ++r) {
        const MailListItem& it = m_items[r];
        if (it.kind == MailListItem::Kind::message) {
            goes[r] = messageGoes[it.message];
            headerKeeps = headerKeeps || !goes[r];
        } else if (it.kind == MailListItem::Kind::header && !m_searching) {
            closeGroup();
            header = r;
            headerKeeps = false;
        }
    }
    closeGroup();

    // Range by range from the back, the messages left in place until the
    // last, so the rows still there read theirs meanwhile.
    m_rowById.clear();
    for (int last = int(m_items.size()) - 1; last >= 0; --last) {
        if (!goes[last]) continue;
        int first = last;
        while (first > 0 && goes[first - 1]) --first;
        beginRemoveRows({}, first, last);
        m_items.remove(first, last - first + 1);
        // Cleared for each range, because a view reacting to the signal may call rowOf and fill
        // the map with row numbers that the next range makes wrong.
        m_rowById.clear();
        endRemoveRows();
        last = first;
    }
    // The kept messages move up; the rows follow their new places.
    QList<int> placeOf(m_messages.size(), -1);
    int kept = 0;
    for (int i = 0; i < int(m_messages.size()); ++i) {
        if (messageGoes[i]) continue;
        // The test avoids moving a message onto itself while nothing before it has been removed.
        if (kept != i) m_messages[kept] = std::move(m_messages[i]);
        placeOf[i] = kept++;
    }
    m_messages.resize(kept);
    for (MailListItem& it : m_items)
        if (it.kind == MailListItem::Kind::message) it.message = placeOf[it.message];
    m_rowById.clear();

    if (m_searching) {
        m_items[0] = resultsHeader(int(m_messages.size()), m_hasMore);
        emit dataChanged(index(0), index(0));
        return true;
    }
    // The next page's first group follows the last header still shown.
    m_grouping.shown.clear();
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it)
        if (it->kind == MailListItem::Kind::header) {
            m_grouping.shown = it->text;
            break;
        }
    return true;
}

// Replaces messages in place by id and skips ids that have no row. Rows are not moved or
// regrouped, so a changed date does not change a message's position or header; that takes a new
// build.
void MailListModel::updateMessages(const QList<MailMessageEntity>& changed) {
    for (const MailMessageEntity& m : changed) {
        const int row = rowOf(m.id);
        if (row < 0) continue;
        m_messages[m_items[row].message] = m;
        emit dataChanged(index(row), index(row));
    }
}

// Adds or removes the spinner at the end. Message rows lie before it and keep their numbers, so
// the id map need not be cleared.
void MailListModel::setHasMore(bool hasMore) {
    if (hasMore == m_hasMore) return;
    m_hasMore = hasMore;
    const int end = int(m_items.size());
    if (hasMore) {
        beginInsertRows({}, end, end);
        m_items.append({MailListItem::Kind::spinner, -1, {}});
        endInsertRows();
    } else if (end > 0 && m_items.last().kind == MailListItem::Kind::spinner) {
        beginRemoveRows({}, end - 1, end - 1);
        m_items.removeLast();
        endRemoveRows();
    }
    // The plus sign after the search count depends on this flag, so the header is made again.
    if (m_searching && !m_items.isEmpty()) {
        m_items[0] = resultsHeader(int(m_messages.size()), m_hasMore);
        emit dataChanged(index(0), index(0));
    }
}

// The context holds how rows look (open, checked, dragged, the query), not which rows exist.
// Naming just the decoration role lets listeners tell this from a change of content.
void MailListModel::setContext(MailRowContext context) {
    m_context = std::move(context);
    if (!m_items.isEmpty()) emit dataChanged(index(0), index(int(m_items.size()) - 1), {Qt::DecorationRole});
}

int MailListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_items.size()); }

QVariant MailListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size()) return {};
    const MailListItem& it = m_items[index.row()];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        if (it.kind == MailListItem::Kind::header) return it.text;
        if (const MailMessageEntity* m = messageAt(index.row())) return m->subject;
    }
    if (role == Qt::UserRole && it.kind == MailListItem::Kind::message) return m_messages[it.message].id;
    return {};
}

// Message rows are enabled but not selectable: open and checked rows are painted from the context,
// not from the view's selection. Headers and the spinner take no part in interaction.
Qt::ItemFlags MailListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return m_items[index.row()].kind == MailListItem::Kind::message ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// Null for headers, the spinner and rows out of range. The pointer leads into the model's own
// list, so it must not be kept across a change to the model.
const MailMessageEntity* MailListModel::messageAt(int row) const {
    if (row < 0 || row >= m_items.size() || m_items[row].kind != MailListItem::Kind::message) return nullptr;
    return &m_messages[m_items[row].message];
}

// Gives -1 for an unknown id. If an id occurs twice, the later row wins. The map must be cleared
// or extended by every change that moves message rows, as it is not checked against the items
// here.
int MailListModel::rowOf(const QString& messageId) const {
    // Made on the first look-up after a change, not with every build.
    if (m_rowById.isEmpty() && !m_items.isEmpty()) {
        m_rowById.reserve(m_items.size());
        for (int r = 0; r < int(m_items.size()); ++r)
            if (m_items[r].kind == MailListItem::Kind::message) m_rowById.insert(m_messages[m_items[r].message].id, r);
    }
    return m_rowById.value(messageId, -1);
}

int MailListModel::itemHeight(int row) const {
    const MailListItem& it = m_items[row];
    switch (it.kind) {
        case MailListItem::Kind::header: return kHeaderHeight;
        case MailListItem::Kind::spinner: return kSpinnerHeight;
        case MailListItem::Kind::message: break;
    }
    // The extra height depends on the same test that makes paintMessage draw the file chips; if
    // the two differed, chips would be cut off or leave a gap.
    return kRowHeight + (m_messages[it.message].attachments.isEmpty() ? 0 : kFilesLine);
}

// MailRowDelegate

MailRowDelegate::MailRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// The cast needs a view that uses MailListModel directly; a proxy model in between would break it.
// 360 stands in while the option has no width yet.
QSize MailRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const MailListModel*>(index.model());
    return {option.rect.width() > 0 ? option.rect.width() : 360, model->itemHeight(index.row())};
}

QRectF MailRowDelegate::avatarRect(const QRect& row) {
    return QRectF(row.left() + kAvatarLeft, row.top() + 12, kAvatar, kAvatar);
}

// QRect::right() is the last pixel inside, hence the + 1 to reach the true edge. For a row 360
// wide at x 0, the bar starts at 248 and is 104 wide, four 24-wide buttons with 4 on either side,
// ending 8 short of the edge.
QRectF MailRowDelegate::hoverBarRect(const QRect& row) {
    return QRectF(row.right() + 1 - 8 - 4 * 24 - 8, row.top() + 4, 4 * 24 + 8, 32);
}

// The action's numeric value is its slot: value 2 starts 52 from the bar's left. Changing the
// enumerators' values moves both the painted icons and the areas that respond.
QRectF MailRowDelegate::hoverButtonRect(const QRect& row, HoverAction action) {
    const QRectF bar = hoverBarRect(row);
    return QRectF(bar.left() + 4 + 24 * int(action), bar.top() + 4, 24, 24);
}

// The point must be in the same coordinates as the row. The bar's padding gives no action.
// QRectF::contains includes the edges, so on a border between two buttons the one listed first
// wins.
std::optional<MailRowDelegate::HoverAction> MailRowDelegate::hoverActionAt(const QRect& row, const QPoint& at) {
    for (HoverAction a : {HoverAction::archive, HoverAction::star, HoverAction::read, HoverAction::remove})
        if (hoverButtonRect(row, a).contains(at)) return a;
    return std::nullopt;
}

// The text names what the button would do to the message as it is now: a starred one offers to
// unstar, and in the trash the last button moves it to the inbox.
QString MailRowDelegate::hoverTooltip(HoverAction action, const MailMessageEntity& message, bool inTrash) {
    switch (action) {
        case HoverAction::archive: return shared::tr(QStringLiteral("mail_archive"));
        case HoverAction::star:
            return shared::tr(message.isStarred ? QStringLiteral("mail_unstar") : QStringLiteral("mail_star"));
        case HoverAction::read:
            return shared::tr(message.isRead ? QStringLiteral("mail_mark_unread") : QStringLiteral("mail_mark_read"));
        case HoverAction::remove:
            return shared::tr(inTrash ? QStringLiteral("mail_move_to_inbox") : QStringLiteral("mail_delete"));
    }
    return {};
}

namespace {

// Draws `text` in one line in `box`, the query's hits in ink, w600, on the
// hit background; an ellipsis where it does not fit.
void paintHighlighted(QPainter& p, const QRectF& box, const QString& text, const QString& query,
                      const shared::TextStyle& base) {
    const QFont baseFont = base.font();
    const QFontMetricsF metrics(baseFont);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, box.width());
    // Hits are looked up in the shortened text, so their positions fit what is drawn; a match cut
    // off by the ellipsis is not marked.
    const QList<MailHit> hits = mailHighlights(shown, query);
    p.save();
    p.setClipRect(box);
    if (hits.isEmpty()) {
        p.setFont(baseFont);
        p.setPen(base.color);
        p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, shown);
        p.restore();
        return;
    }
    const shared::TextStyle hitStyle = mailHitStyle(base);
    const QFont hitFont = hitStyle.font();
    qreal x = box.left();
    int at = 0;
    // Draws one stretch of characters and moves x on by its measured width. For "Invoice May" with
    // a hit at 8 of length 3, the calls cover 0-8 plain, 8-11 marked, and 11-11, which returns at
    // once. Hits must come in order without overlap, or text would be drawn twice. The hit font
    // can be wider than the one used for shortening, so the clip set above cuts any excess.
    const auto run = [&](int from, int to, bool hit) {
        if (to <= from) return;
        const QString piece = shown.mid(from, to - from);
        const QFont& font = hit ? hitFont : baseFont;
        const qreal w = QFontMetricsF(font).horizontalAdvance(piece);
        if (hit) {
            p.setPen(Qt::NoPen);
            p.setBrush(MailColors::hitBackground);
            p.drawRoundedRect(QRectF(x - 1, box.center().y() - metrics.height() / 2, w + 2, metrics.height()), 3, 3);
        }
        p.setFont(font);
        p.setPen(hit ? hitStyle.color : base.color);
        p.drawText(QRectF(x, box.top(), w + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft, piece);
        x += w;
    };
    for (const MailHit& h : hits) {
        run(at, h.start, false);
        run(h.start, h.start + h.length, true);
        at = h.start + h.length;
    }
    run(at, int(shown.size()), false);
    p.restore();
}

// A file chip: at most 150 wide, 20 high: the kind's icon, the base name
// (cut) and the extension (never cut). Its width.
qreal paintFileChip(QPainter& p, const QPointF& at, const QString& fileName, qreal maxWidth) {
    const auto [base, extension] = mailFileNameParts(fileName);
    const QFont font = mailText(11, MailColors::ink).font();
    const QFontMetricsF m(font);
    const qreal extensionWidth = m.horizontalAdvance(extension);
    const qreal room = std::min<qreal>(150, maxWidth);
    // The fixed parts are 6 padding, 12 icon, 4 gap and 6 padding, 28 together. With room 150 and
    // an extension 24 wide, the base name may take 98; one that needs just 40 gives a chip 92
    // wide.
    const qreal baseRoom = std::max<qreal>(0, room - 6 - 12 - 4 - extensionWidth - 6);
    const QString baseShown = m.elidedText(base, Qt::ElideRight, baseRoom);
    const qreal width = std::min(room, 6 + 12 + 4 + m.horizontalAdvance(baseShown) + extensionWidth + 6);
    const QRectF chip(at, QSizeF(width, 20));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(MailColors::line, 1));
    p.setBrush(MailColors::white);
    // The half-pixel inset centres the 1-wide border on whole pixels, so it stays sharp and inside
    // the chip.
    p.drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    const MailFileLook look = mailFileLook(fileName);
    paintMailIcon(p, QRectF(chip.left() + 6, chip.top() + 4, 12, 12), look.icon, look.color);
    p.setFont(font);
    p.setPen(MailColors::ink);
    const qreal textLeft = chip.left() + 22;
    const qreal baseWidth = m.horizontalAdvance(baseShown);
    p.drawText(QRectF(textLeft, chip.top(), baseWidth + 1, 20), Qt::AlignVCenter | Qt::AlignLeft, baseShown);
    p.setPen(MailColors::secondary);
    p.drawText(QRectF(textLeft + baseWidth, chip.top(), extensionWidth + 1, 20), Qt::AlignVCenter | Qt::AlignLeft,
               extension);
    p.restore();
    return width;
}

}  // namespace

// Paints one message row from the model's context; the row must be a message row, as the pointer
// is used unchecked. `copy` is for the picture made by rowPicture: it is neither dimmed as a
// dragged row nor given a hover bar.
void MailRowDelegate::paintMessage(QPainter& p, const QRect& rect, const MailListModel& model, int row, bool hovered,
                                   bool copy) {
    const MailMessageEntity& m = *model.messageAt(row);
    const MailRowContext& c = model.context();
    const bool outgoing = mailIsOutgoing(m, c.folderKind, c.ownEmail);
    const bool draft = c.folderKind == MailFolderKind::drafts || m.isDraft;
    const bool inTrash = c.folderKind == MailFolderKind::trash;
    const bool open = m.id == c.openId;
    const bool checked = c.checked.contains(m.id);
    const bool selecting = !c.checked.isEmpty();
    const bool unread = !m.isRead;
    p.save();
    if (!copy && c.dragged.contains(m.id)) p.setOpacity(0.45);
    // Open wins over checked, and checked over hovered. The colour is used again under the check
    // box and the hover bar so that they blend with the row.
    const QColor ground = open      ? MailColors::openRow
                          : checked ? MailColors::checkedRow
                          : hovered ? MailColors::hoveredRow
                                    : MailColors::white;
    p.fillRect(rect, ground);
    p.fillRect(QRectF(rect.left(), rect.bottom(), rect.width(), 1), MailColors::line);
    p.setRenderHint(QPainter::Antialiasing);
    if (unread) {
        p.setPen(Qt::NoPen);
        p.setBrush(MailColors::accent);
        p.drawEllipse(QRectF(rect.left() + 4, rect.top() + 25, 6, 6));
    }
    // The avatar slot: a check box while selecting or checked.
    const QRectF avatar = avatarRect(rect);
    if (selecting || checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(ground);
        p.drawEllipse(avatar);
        paintMailCheckbox(p, avatar, checked);
    } else {
        paintMailAvatar(p, avatar, mailAvatarAddress(m, outgoing, c.ownEmail));
    }
    const qreal left = rect.left() + kTextLeft;
    qreal right = rect.right() + 1 - 12;
    // Line 1, from the right: the date, the star, the paperclip, the thread size, the tag.
    const qreal line1 = rect.top() + 10;
    const shared::TextStyle dateStyle = mailText(11, unread ? MailColors::ink : MailColors::secondary, 500);
    const QString date = mailListDate(m.date.toQDateTime(), c.now);
    const qreal dateWidth = QFontMetricsF(dateStyle.font()).horizontalAdvance(date);
    p.setFont(dateStyle.font());
    p.setPen(dateStyle.color);
    p.drawText(QRectF(right - dateWidth, line1, dateWidth + 1, 18), Qt::AlignVCenter | Qt::AlignRight, date);
    right -= dateWidth + 6;
    if (m.isStarred) {
        paintMailIcon(p, QRectF(right - 14, line1 + 2, 14, 14), MailIcons::star, MailColors::star, true);
        right -= 18;
    }
    if (m.hasAttachments()) {
        paintMailIcon(p, QRectF(right - 14, line1 + 2, 14, 14), MailIcons::paperclip, MailColors::secondary);
        right -= 18;
    }
    if (m.threadSize > 1) {
        const QString size = QString::number(m.threadSize);
        const shared::TextStyle style = mailText(11, MailColors::secondary, 500);
        const qreal w = QFontMetricsF(style.font()).horizontalAdvance(size);
        p.setFont(style.font());
        p.setPen(style.color);
        p.drawText(QRectF(right - w, line1, w + 1, 18), Qt::AlignVCenter | Qt::AlignRight, size);
        paintMailIcon(p, QRectF(right - w - 16, line1 + 2, 14, 14), MailIcons::bubbles, MailColors::secondary);
        right -= w + 20;
    }
    for (const QString& tagId : m.tags) {
        const auto tag =
            std::find_if(c.tags.begin(), c.tags.end(), [&](const MailTagEntity& t) { return t.id == tagId; });
        // Ids without a known tag are passed over. The first known tag ends the search even if its
        // chip does not fit, so at most one is drawn, and only if more than 60 stays free for the
        // writer.
        if (tag == c.tags.end()) continue;
        const qreal w = mailTagChipWidth(*tag);
        if (right - w > left + 60) {
            paintMailTagChip(p, QPointF(right - w, line1 - 1), *tag);
            right -= w + 6;
        }
        break;
    }
    qreal writerLeft = left;
    if (draft) {
        const shared::TextStyle style = mailText(13, MailColors::danger, 500);
        const QString label = shared::tr(QStringLiteral("mail_draft"));
        const qreal w = QFontMetricsF(style.font()).horizontalAdvance(label);
        p.setFont(style.font());
        p.setPen(style.color);
        p.drawText(QRectF(writerLeft, line1, w + 1, 18), Qt::AlignVCenter | Qt::AlignLeft, label);
        writerLeft += w + 6;
    }
    // The width is held at zero or more, since a narrow row can leave nothing between the draft
    // label and the pieces on the right.
    paintHighlighted(p, QRectF(writerLeft, line1, std::max<qreal>(0, right - writerLeft), 18),
                     mailWriterText(m, outgoing, c.ownEmail), c.query,
                     mailText(13, MailColors::ink, unread ? 600 : 500));
    // Lines 2 and 3: the subject and the preview.
    const qreal textRight = rect.right() + 1 - 12;
    const QString subject = m.subject.isEmpty() ? shared::tr(QStringLiteral("mail_no_subject")) : m.subject;
    paintHighlighted(p, QRectF(left, line1 + 20, textRight - left, 18), subject, c.query,
                     mailText(13, MailColors::ink, unread ? 600 : 400));
    paintHighlighted(p, QRectF(left, line1 + 39, textRight - left, 17), m.preview(), c.query,
                     mailText(12, MailColors::secondary));
    // The files line: two chips, then "+" and the others' number.
    if (!m.attachments.isEmpty()) {
        qreal x = left;
        const qreal y = line1 + 62;
        // Each chip's limit keeps 30 free at the right for the number of remaining files. Five
        // attachments show two chips and "+3".
        for (int i = 0; i < std::min<int>(2, int(m.attachments.size())); ++i)
            x += paintFileChip(p, QPointF(x, y), m.attachments[i].name, textRight - x - 30) + 6;
        if (m.attachments.size() > 2) {
            const shared::TextStyle style = mailText(11, MailColors::secondary);
            p.setFont(style.font());
            p.setPen(style.color);
            p.drawText(QRectF(x, y, 40, 20), Qt::AlignVCenter | Qt::AlignLeft,
                       QStringLiteral("+") + QString::number(m.attachments.size() - 2));
        }
    }
    // The hover bar over the top right corner.
    if (hovered && !copy && c.dragged.isEmpty()) {
        const QRectF bar = hoverBarRect(rect);
        p.setPen(QPen(MailColors::line, 1));
        p.setBrush(ground);
        p.drawRoundedRect(bar.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        const auto button = [&](HoverAction a, const QStringList& icon, QColor color, bool filled) {
            const QRectF b = hoverButtonRect(rect, a);
            // A 16-wide icon centred in its 24-wide button. The rectangle is the one hoverActionAt
            // tests, so picture and response area agree.
            paintMailIcon(p, QRectF(b.center() - QPointF(8, 8), QSizeF(16, 16)), icon, color, filled);
        };
        button(HoverAction::archive, MailIcons::archive, MailColors::strongSecondary, false);
        button(HoverAction::star, MailIcons::star, m.isStarred ? MailColors::star : MailColors::strongSecondary,
               m.isStarred);
        // The icon shows the state the click leads to: an unread message gets the open envelope.
        button(HoverAction::read, unread ? MailIcons::envelopeOpen : MailIcons::envelope, MailColors::strongSecondary,
               false);
        button(HoverAction::remove, inTrash ? MailIcons::inbox : MailIcons::trash,
               inTrash ? MailColors::strongSecondary : MailColors::danger, false);
    }
    p.restore();
}

void MailRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const MailListModel*>(index.model());
    const MailListItem& it = model->item(index.row());
    const QRect rect = option.rect;
    switch (it.kind) {
        case MailListItem::Kind::header: {
            painter->fillRect(rect, MailColors::white);
            const shared::TextStyle style = mailText(11, MailColors::strongSecondary, 500);
            painter->setFont(style.font());
            painter->setPen(style.color);
            painter->drawText(QRectF(rect).adjusted(kAvatarLeft, 6, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, it.text);
            return;
        }
        case MailListItem::Kind::spinner: {
            painter->fillRect(rect, MailColors::white);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(MailColors::accent, 2, Qt::SolidLine, Qt::RoundCap));
            const QRectF ring(QPointF(rect.center()) - QPointF(10, 10), QSizeF(20, 20));
            // drawArc counts in sixteenths of a degree, counter-clockwise, so the negative start
            // turns the ring clockwise as m_spin grows; 270 degrees leave a quarter open. The
            // inset of 1 keeps the 2-wide pen inside the 20 by 20 square.
            painter->drawArc(ring.adjusted(1, 1, -1, -1), -m_spin * 16, 270 * 16);
            painter->restore();
            return;
        }
        case MailListItem::Kind::message: break;
    }
    paintMessage(*painter, rect, *model, index.row(), index.row() == m_hovered);
}

// Message rows handle tooltips themselves. Off the buttons any tooltip still showing is hidden,
// and true is returned so that the event counts as handled. Other rows and other help events go to
// the base class. The event's position must share option.rect's coordinates.
bool MailRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index) {
    const auto* model = static_cast<const MailListModel*>(index.model());
    const MailMessageEntity* m = model->messageAt(index.row());
    if (!m || event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (const auto action = hoverActionAt(option.rect, event->pos())) {
        QToolTip::showText(event->globalPos(),
                           hoverTooltip(*action, *m, model->context().folderKind == MailFolderKind::trash), view);
        return true;
    }
    QToolTip::hideText();
    return true;
}

// The pixmap has width and height times scale in device pixels; the pixel ratio, set before the
// painter is opened, lets paintMessage work in normal row units. At scale 2, a row 360 by 80 gives
// 720 by 160 pixels. The row must be a message row.
QPixmap MailRowDelegate::rowPicture(const MailListModel& model, int row, int width, qreal scale) {
    const int height = model.itemHeight(row);
    QPixmap picture(QSize(width, height) * scale);
    picture.setDevicePixelRatio(scale);
    // A new pixmap's content is undefined until it is filled.
    picture.fill(Qt::white);
    QPainter p(&picture);
    paintMessage(p, QRect(0, 0, width, height), model, row, false, true);
    return picture;
}

}  // namespace mail
