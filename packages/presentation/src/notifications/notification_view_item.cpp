/*
 * Turns a stored notification into the plain record that a list row shows. viewItem() parses the
 * HTML body first, because a change found there can decide the kind, then derives the application,
 * title, link target, period and time text from the category, the link and the sent time. Rows
 * made together share one Batch, so they are measured against the same day. What outlives a call
 * is a replaceable clock and a few constants built once. An unknown category, a missing date or an
 * absent link gives an empty or neutral value, not an error.
 */
#include "presentation/notifications/notification_view_item.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include "common/html_entities.h"
#include "shared/framework/translations.h"

namespace presentation {

namespace notification_view_item_parts {

// An empty function here means the system clock. The reference to the static lets setClock()
// replace it and now() read it.
std::function<QDateTime()>& clockOverride() {
    static std::function<QDateTime()> now;
    return now;
}

// The patterns of the body, compiled once for the process.
struct BodyPatterns {
    QRegularExpression lineBreak{QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption};
    QRegularExpression blockEnd{QStringLiteral("</p>|</div>|</li>"), QRegularExpression::CaseInsensitiveOption};
    QRegularExpression tag{QStringLiteral("<[^>]+>")};
    // Both captures are lazy, so blanks around the values stay outside them: "• Stage: New → Won"
    // gives "New" and "Won". A bullet and a colon are needed as well as an arrow, so prose with an
    // arrow in it is not taken for a change.
    QRegularExpression change{QStringLiteral("^\\s*[•\\-*]\\s*[^:\\n]+:\\s*(.+?)\\s*(?:⮕|→|->|=>)\\s*(.+?)\\s*$"),
                              QRegularExpression::MultilineOption};
    // "Deal updated with changes:" becomes "Deal updated.", "Stage changes:" "Stage.".
    QRegularExpression heading{QStringLiteral("(?:\\s+with)?[.\\s]*changes:\\s*$"),
                               QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption};
    // A further change line, written again with a bullet and an arrow that every font has.
    QRegularExpression otherChange{
        QStringLiteral("^[ \\t]*[•\\-*][ \\t]*([^:\\n]+?):[ \\t]*(.+?)[ \\t]*(?:⮕|→|->|=>)[ \\t]*(.+?)[ \\t]*$"),
        QRegularExpression::MultilineOption};
    // A markdown bullet at the start of a line.
    QRegularExpression bullet{QStringLiteral("^[ \\t]*[*\\-][ \\t]+"), QRegularExpression::MultilineOption};
    QRegularExpression blanksBeforeNewline{QStringLiteral("[ \\t]+\\n")};
    QRegularExpression manyNewlines{QStringLiteral("\\n{3,}")};

    // Compiles the patterns up front instead of at their first match. A pattern added above
    // belongs in this list too.
    BodyPatterns() {
        for (QRegularExpression* p : {&lineBreak, &blockEnd, &tag, &change, &heading, &otherChange, &bullet,
                                      &blanksBeforeNewline, &manyNewlines})
            p->optimize();
    }
};

const BodyPatterns& bodyPatterns() {
    static const BodyPatterns p;
    return p;
}

}  // namespace notification_view_item_parts

// The array is indexed by the enum's number, so the names must stand in the order of the
// enumerators, with one for each. The same holds for the three functions that follow.
QString toString(NotificationApp value) {
    static const char* names[] = {"chat", "crm", "tms", "hrm"};
    return QStringLiteral("NotificationApp.") + QLatin1String(names[int(value)]);
}
QString toString(NotificationKind value) {
    static const char* names[] = {"mention", "call", "move", "won", "info"};
    return QStringLiteral("NotificationKind.") + QLatin1String(names[int(value)]);
}
QString toString(NotificationAction value) {
    static const char* names[] = {"openTask", "openOpportunity", "openLead", "open"};
    return QStringLiteral("NotificationAction.") + QLatin1String(names[int(value)]);
}
QString toString(NotificationPeriod value) {
    static const char* names[] = {"today", "yesterday", "thisWeek", "earlier"};
    return QStringLiteral("NotificationPeriod.") + QLatin1String(names[int(value)]);
}

QString notificationAppLabel(NotificationApp app) {
    switch (app) {
        case NotificationApp::chat: return shared::tr(QStringLiteral("chat"));
        case NotificationApp::crm: return shared::tr(QStringLiteral("CRM"));
        case NotificationApp::tms: return shared::tr(QStringLiteral("tasks"));
        case NotificationApp::hrm: return shared::tr(QStringLiteral("HRM"));
    }
    // Reached only by a number that is no enumerator; the label is then empty.
    return {};
}

QDateTime NotificationRules::now() {
    using namespace notification_view_item_parts;
    return clockOverride() ? clockOverride()() : QDateTime::currentDateTime();
}

// Passing an empty function brings the system clock back.
void NotificationRules::setClock(std::function<QDateTime()> now) {
    using namespace notification_view_item_parts;
    clockOverride() = std::move(now);
}

// Looks only at the text before the first underscore, in any letter case: "crm_lead_new" gives
// crm. An unknown first word gives no application, and such a row is then shown only where rows
// are not filtered by application.
std::optional<NotificationApp> NotificationRules::appOf(const QString& category) {
    const qsizetype cut = category.indexOf(u'_');
    const QString first = (cut < 0 ? category : category.left(cut)).toUpper();
    if (first == QLatin1String("CRM")) return NotificationApp::crm;
    if (first == QLatin1String("TMS") || first == QLatin1String("TASK") || first == QLatin1String("TASKS"))
        return NotificationApp::tms;
    if (first == QLatin1String("HRM")) return NotificationApp::hrm;
    static const QStringList chat{QStringLiteral("CHAT"), QStringLiteral("CONVERSATION"),
                                  QStringLiteral("CONVERSATIONS"), QStringLiteral("MESSAGE"),
                                  QStringLiteral("MESSAGES")};
    if (chat.contains(first)) return NotificationApp::chat;
    return std::nullopt;
}

// The order of the tests is the priority. "CRM_DEAL_WON" with a change in its body stays won, and
// a call or mention with a change keeps its own kind; the change counts only after those three.
NotificationKind NotificationRules::kindOf(const QString& category, bool hasChange) {
    const QString c = category.toLower();
    if (c.contains(QLatin1String("won"))) return NotificationKind::won;
    if (c.contains(QLatin1String("mention"))) return NotificationKind::mention;
    if (c.contains(QLatin1String("call"))) return NotificationKind::call;
    if (hasChange) return NotificationKind::move;
    if (c.contains(QLatin1String("update"))) return NotificationKind::move;
    if (c.contains(QLatin1String("status")) || c.contains(QLatin1String("stage"))) return NotificationKind::move;
    return NotificationKind::info;
}

std::optional<NotificationAction> NotificationRules::actionOf(const std::optional<QString>& redirectUrl) {
    if (!redirectUrl) return std::nullopt;
    const QUrl url(*redirectUrl, QUrl::StrictMode);
    // For a valid URL only the path is searched, so "/open?next=/leads/5" gives open and not
    // openLead. Text that is no valid URL is searched whole.
    const QString path = url.isValid() ? url.path() : *redirectUrl;
    // The first match wins: "/leads/4/tasks/9" opens the lead.
    if (path.contains(QLatin1String("/opportunities/"))) return NotificationAction::openOpportunity;
    if (path.contains(QLatin1String("/leads/"))) return NotificationAction::openLead;
    if (path.contains(QLatin1String("/tasks/"))) return NotificationAction::openTask;
    return NotificationAction::open;
}

std::optional<QString> NotificationRules::conversationOf(const std::optional<QString>& redirectUrl) {
    if (!redirectUrl) return std::nullopt;
    static const QRegularExpression chat(QStringLiteral("^/chat/conversations/([A-Za-z0-9_-]{1,128})/?$"));
    const QUrl url(*redirectUrl, QUrl::StrictMode);
    // An invalid URL becomes an empty path, which cannot match, so no raw text gets through as an
    // id. The pattern is anchored at both ends: "/chat/conversations/ab-12/" gives "ab-12", while
    // a longer path gives nothing.
    const QRegularExpressionMatch match = chat.match(url.isValid() ? url.path() : QString());
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1);
}

std::optional<qint64> NotificationRules::daysAgo(const std::optional<common::DateTime>& sentAt) {
    if (!sentAt) return std::nullopt;
    // Counts calendar days, not spans of 24 hours: sent at 23:50 and read at 00:10 is 1. A time in
    // the future gives a negative number.
    return sentAt->date().daysTo(now().date());
}

// Reads the clock once, so a list built across midnight does not mix two meanings of today.
NotificationRules::Batch NotificationRules::Batch::of(const QString& language) {
    return {.today = now().date(), .locale = QLocale(language)};
}

NotificationPeriod NotificationRules::periodOf(std::optional<qint64> daysAgo) {
    if (!daysAgo) return NotificationPeriod::earlier;
    // A negative count, from a sent time ahead of the local clock, also falls under today. Day 6
    // is still thisWeek and day 7 is earlier, so a weekday name never means two different days.
    if (*daysAgo <= 0) return NotificationPeriod::today;
    if (*daysAgo == 1) return NotificationPeriod::yesterday;
    if (*daysAgo <= 6) return NotificationPeriod::thisWeek;
    return NotificationPeriod::earlier;
}

QString NotificationRules::timeOf(const std::optional<common::DateTime>& sentAt, std::optional<qint64> daysAgo,
                                  const QString& language) {
    if (!sentAt || !daysAgo) return {};
    return timeAt(sentAt->toQDateTime(), *daysAgo, Batch::of(language));
}

QString NotificationRules::timeAt(const QDateTime& local, qint64 daysAgo, const Batch& batch) {
    // The sent time's own wall clock, its date and time written apart: no
    // further trip through the time zone.
    const QDate date = local.date();
    const QString clock = batch.locale.toString(local.time(), QStringLiteral("HH:mm"));
    // These limits go with periodOf(): today and yesterday show the clock alone, days 2 to 6 add
    // the weekday. Past that the clock is dropped, and the year appears only if it differs from
    // the batch's year, even for a row just over a week old.
    if (daysAgo <= 1) return clock;
    if (daysAgo <= 6) return batch.locale.toString(date, QStringLiteral("ddd")) + u' ' + clock;
    if (date.year() == batch.today.year()) return batch.locale.toString(date, QStringLiteral("d MMM"));
    return batch.locale.toString(date, QStringLiteral("d MMM yyyy"));
}

QString NotificationRules::titleOf(const QString& category) {
    QStringList parts = category.split(u'_', Qt::SkipEmptyParts);
    // The application word goes only if it is known and something is left after it:
    // "CRM_DEAL_UPDATED" becomes "Deal updated", but "CRM" alone becomes "Crm".
    if (parts.size() > 1 && appOf(category)) parts.removeFirst();
    QString title = parts.join(u' ').toLower();
    // Also protects the access to the first character below, which needs a title that is not
    // empty.
    if (title.isEmpty()) return shared::tr(QStringLiteral("notifications"));
    title[0] = title[0].toUpper();
    return title;
}

namespace notification_view_item_parts {

// A change line needs one of the arrows; a text without any cannot hold one.
bool mayHoldChange(const QString& text) {
    return text.contains(u'→') || text.contains(u'⮕') || text.contains(QLatin1String("->")) ||
           text.contains(QLatin1String("=>"));
}

}  // namespace notification_view_item_parts

ParsedNotificationBody NotificationRules::parseBody(const QString& html) {
    using namespace notification_view_item_parts;
    const BodyPatterns& p = bodyPatterns();
    QString text = html;
    // Each pattern runs only where its first character occurs.
    if (text.contains(u'<')) {
        // Breaks and block ends must become newlines before the general tag pattern runs, or it
        // would remove them and join the lines.
        text.replace(p.lineBreak, QStringLiteral("\n"));
        text.replace(p.blockEnd, QStringLiteral("\n"));
        text.replace(p.tag, QString());
    }
    // Decoded after the tags are stripped, so an escaped "<" in the text is not taken for markup,
    // and before the search for arrows, so that "-&gt;" counts as one.
    text = common::decodeHtmlEntities(std::move(text));

    ParsedNotificationBody out;
    const QRegularExpressionMatch change = mayHoldChange(text) ? p.change.match(text) : QRegularExpressionMatch();
    if (change.hasMatch()) {
        out.changeFrom = change.captured(1);
        out.changeTo = change.captured(2);
        // Only the first change leaves the text, as the row has its own fields for it. "Deal
        // updated with changes:" followed by "• Stage: New → Won" leaves just the heading.
        text.remove(change.capturedStart(), change.capturedLength());
        // The heading is shortened only if no other change line follows. With a second one left,
        // "changes:" still introduces it and stays.
        if (!mayHoldChange(text) || !p.change.match(text).hasMatch()) text.replace(p.heading, QStringLiteral("."));
    }
    // Comes before the bullet step, which would turn a leading "-" into "•" but leave the arrow as
    // it was.
    if (mayHoldChange(text)) text.replace(p.otherChange, QStringLiteral("• \\1: \\2 → \\3"));
    if (text.contains(u'*') || text.contains(u'-')) text.replace(p.bullet, QStringLiteral("• "));
    if (text.contains(u'\n')) {
        // Blanks go first, so that lines holding only spaces count as empty: "a\n \n \nb" becomes
        // three newlines in a row, which the next step cuts to two.
        text.replace(p.blanksBeforeNewline, QStringLiteral("\n"));
        text.replace(p.manyNewlines, QStringLiteral("\n\n"));
    }
    out.body = text.trimmed();
    return out;
}

NotificationViewItem NotificationRules::viewItem(const notifications_domain::NotificationEntity& n,
                                                 const QString& language) {
    return viewItem(n, Batch::of(language));
}

NotificationViewItem NotificationRules::viewItem(const notifications_domain::NotificationEntity& n,
                                                 const Batch& batch) {
    ParsedNotificationBody parsed = parseBody(n.body);
    // The sent time read in the local zone once.
    const std::optional<QDateTime> local = n.sentAt ? std::optional<QDateTime>(n.sentAt->toQDateTime()) : std::nullopt;
    // Set exactly when local is set, which is what lets the time below be read from *days after
    // testing local alone.
    const std::optional<qint64> days = local ? std::optional<qint64>(local->date().daysTo(batch.today)) : std::nullopt;
    // Taken before the two values are moved into the result, where they could no longer be tested.
    const bool hasChange = parsed.changeFrom && parsed.changeTo;
    // A reaction that came without words still says what happened.
    if (parsed.body.isEmpty() && !hasChange && n.category.contains(QLatin1String("reaction"), Qt::CaseInsensitive))
        parsed.body = shared::tr(QStringLiteral("notifications_reaction_body"));
    return NotificationViewItem{
        .id = QString::number(n.id),
        .app = appOf(n.category),
        .kind = kindOf(n.category, hasChange),
        .period = periodOf(days),
        .subject = n.subject.isEmpty() ? titleOf(n.category) : n.subject,
        .body = std::move(parsed.body),
        .time = local ? timeAt(*local, *days, batch) : QString(),
        .action = actionOf(n.redirectUrl),
        .conversationId = conversationOf(n.redirectUrl),
        .changeFrom = std::move(parsed.changeFrom),
        .changeTo = std::move(parsed.changeTo),
        .unread = !n.isRead,
    };
}

}  // namespace presentation
