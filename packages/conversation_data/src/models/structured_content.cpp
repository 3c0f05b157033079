/*
 * Builds system events, polls and meeting notes from loosely shaped JSON, with the message body as
 * a second source for events and notes. The three public functions at the end take the raw JSON
 * and lean on the small readers above them, which turn odd or missing values into defaults, empty
 * texts or none instead of rejecting the message. A null poll or null notes value gives no entity,
 * while a non-null value of the wrong type gives one filled with defaults.
 */
#include "conversation_data/models/structured_content.h"

#include <QRegularExpression>

#include "conversation_data/models/chat_mapping.h"
#include "models/wire_json.h"

namespace conversation_data {

using common::Json;
using namespace conversation_domain;

namespace {

// An absent key reads as JSON null, so callers test the value and not whether the key exists.
const Json& valueAt(const Json& object, const char* key) { return common::json::at(object, key); }

using wire::looseInt;
using wire::textForm;

// A JSON number's integer part, a decimal text, or none.
std::optional<qint64> intOrNone(const Json& value) {
    // The number 12.9 gives 12, but the text "12.9" gives none, because toLongLong accepts whole
    // numbers only. Unlike looseInt, failure stays distinct from a real 0.
    if (value.is_number()) return wire::integerPart(value);
    if (!value.is_string()) return std::nullopt;
    bool ok = false;
    const qint64 parsed = common::toQString(value.get_ref<const std::string&>()).toLongLong(&ok);
    return ok ? std::optional(parsed) : std::nullopt;
}

std::optional<common::DateTime> dateOf(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return parseLocalDateTime(common::toQString(value.get_ref<const std::string&>()));
}

// --- system events ---

Json detailsFromBody(const QString& body, const QString& type, const Json& payload) {
    Json details = Json::object();
    const QStringList pieces = body.split(QLatin1Char('|'));
    // Piece 0 is the event type, so keys start at piece 1. The split is at the first "=":
    // "joined|by=Ann|note=a=b" gives by "Ann" and note "a=b", both as text.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype eq = pieces[i].indexOf(QLatin1Char('='));
        if (eq < 1) continue;  // "=x" and a piece without "=" carry no key
        details[pieces[i].left(eq).toStdString()] = pieces[i].mid(eq + 1);
    }
    // Payload entries are written after the body's and replace those with the same key; "type"
    // comes last so that neither source can override the type chosen by the caller.
    if (payload.is_object())
        for (auto it = payload.begin(); it != payload.end(); ++it) details[it.key()] = it.value();
    details["type"] = type;
    return details;
}

// --- polls ---

// A voter's name: the text of a plain value, or the trimmed display name, or
// first and last name of the voter object (or of its nested "user").
QString voterName(const Json& voter) {
    if (!voter.is_object()) return textForm(voter).value_or(QString());
    // A nested "user" object replaces the voter as the source of all name parts; the two are not
    // mixed. The final trim removes the joining space when the first or last name is missing.
    const Json& person = valueAt(voter, "user").is_object() ? valueAt(voter, "user") : voter;
    const QString display = textForm(valueAt(person, "display_name")).value_or(QString()).trimmed();
    if (!display.isEmpty()) return display;
    return (textForm(valueAt(person, "first_name")).value_or(QString()) + QLatin1Char(' ') +
            textForm(valueAt(person, "last_name")).value_or(QString()))
        .trimmed();
}

std::optional<QString> voterId(const Json& voter) {
    // Uses the same nested "user" rule as voterName, so name and id come from the same object.
    const Json& user = valueAt(voter, "user");
    return textForm(valueAt(user.is_object() ? user : voter, "sso_id"));
}

PollOptionEntity optionFrom(const Json& option, qint64 position) {
    PollOptionEntity entity;
    const Json& id = valueAt(option, "id");
    // An option without an id takes its zero-based place in the options array, whereas an id that
    // is present but unreadable becomes 0.
    entity.id = id.is_null() ? position : looseInt(id);
    entity.text = textForm(valueAt(option, "text")).value_or(QString());
    entity.votes = looseInt(valueAt(option, "votes"));
    const Json& voters = valueAt(option, "voters");
    if (voters.is_array()) {
        for (const Json& voter : voters) {
            const QString name = voterName(voter);
            // Names and ids are collected independently: a plain text voter adds a name and no id,
            // and a nameless voter can still add an id. The same index in the two lists therefore
            // need not mean the same voter.
            if (!name.isEmpty()) entity.voterNames.append(name);
            if (!voter.is_object()) continue;
            if (auto ssoId = voterId(voter)) entity.voterIds.append(*ssoId);
        }
    }
    return entity;
}

// --- meeting notes ---

// The text of a value: a trimmed text, or for an object the text of its
// "text", else "title", else "summary" value.
QString noteText(const Json& value) {
    if (value.is_string()) return common::toQString(value.get_ref<const std::string&>()).trimmed();
    if (!value.is_object()) return {};
    // The first key that is not null decides, even if its text turns out empty: {"text": "",
    // "title": "Plan"} gives an empty text. The call recurses, so {"text": {"title": "Plan"}}
    // gives "Plan".
    for (const char* key : {"text", "title", "summary"})
        if (!valueAt(value, key).is_null()) return noteText(valueAt(value, key));
    return {};
}

QList<QString> noteTexts(const Json& value) {
    QList<QString> texts;
    if (!value.is_array()) return texts;
    for (const Json& item : value) {
        QString text = noteText(item);
        if (!text.isEmpty()) texts.append(text);
    }
    return texts;
}

// Blank text counts as none here, so a set result has visible content.
std::optional<QString> trimmedTextForm(const Json& value) {
    std::optional<QString> text = textForm(value);
    if (!text) return std::nullopt;
    *text = text->trimmed();
    if (text->isEmpty()) return std::nullopt;
    return text;
}

QList<MeetingActionItemEntity> actionItemsFrom(const Json& value) {
    QList<MeetingActionItemEntity> items;
    if (!value.is_array()) return items;
    for (const Json& item : value) {
        MeetingActionItemEntity entity{noteText(item), std::nullopt, std::nullopt};
        // An item is kept for its text alone; an owner or due date without text is dropped. Plain
        // text items are kept with neither.
        if (entity.text.isEmpty()) continue;
        if (item.is_object()) {
            entity.ownerName = trimmedTextForm(valueAt(item, "owner_name"));
            entity.due = trimmedTextForm(valueAt(item, "due"));
        }
        items.append(entity);
    }
    return items;
}

QList<MeetingTopicEntity> topicsFrom(const Json& value) {
    QList<MeetingTopicEntity> topics;
    if (!value.is_array()) return topics;
    for (const Json& item : value) {
        if (!item.is_object()) continue;
        // The initialisers are title, start and summary by position. Start stays none until
        // "start_ms" parses, and a topic without a title is skipped.
        MeetingTopicEntity topic{noteText(valueAt(item, "title")), std::nullopt, noteText(valueAt(item, "summary"))};
        if (topic.title.isEmpty()) continue;
        if (auto ms = intOrNone(valueAt(item, "start_ms"))) topic.start = std::chrono::milliseconds(*ms);
        topics.append(topic);
    }
    return topics;
}

QList<QString> paragraphsOf(const QString& body) {
    // Since \s also matches newlines, several blank lines in a row act as one separator: "A\n\n
    // \nB" gives "A" and "B". A single newline does not split.
    static const QRegularExpression blankLine(QStringLiteral("\\n\\s*\\n"));
    QList<QString> paragraphs;
    for (const QString& piece : body.split(blankLine)) {
        QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty()) paragraphs.append(trimmed);
    }
    return paragraphs;
}

QString overviewFrom(const Json& summary, const QList<QString>& paragraphs) {
    // Keys are tried in order of preference, and a blank text moves on to the next key, unlike in
    // noteText.
    for (const char* key : {"overview", "tldr", "summary", "text", "abstract", "description"}) {
        const Json& value = valueAt(summary, key);
        if (!value.is_string()) continue;
        QString text = common::toQString(value.get_ref<const std::string&>()).trimmed();
        if (!text.isEmpty()) return text;
    }
    // The first paragraph serves as the title fallback, so the overview falls back to the second,
    // even when the title came from the summary.
    return paragraphs.size() >= 2 ? paragraphs[1] : QString();
}

}  // namespace

// Picks the event type from the payload first, then from the body. None is returned only when the
// payload is not an object and the body is not usable as an event.
std::optional<SystemEventEntity> systemEventFrom(const Json& payload, const std::optional<QString>& body,
                                                 const std::optional<QString>& kind) {
    const bool object = payload.is_object();
    const QString typeText = object ? textForm(valueAt(payload, "type")).value_or(QString()) : QString();
    // A payload that names its own type is complete by itself, and the body is ignored.
    if (object && !typeText.isEmpty())
        return SystemEventEntity{systemEventTypeFromValue(typeText), JsonObject(payload)};

    // An object payload lets the body be read whatever the kind is; without one the kind must be
    // "system". An absent kind compares unequal.
    const bool readBody = (kind == QLatin1String("system") || object) && body && !body->isEmpty();
    if (!readBody) {
        if (!object) return std::nullopt;
        return SystemEventEntity{SystemEventType::unknown, JsonObject(payload)};
    }
    // The type is everything before the first bar, or the whole body if there is none:
    // "joined|by=Ann" gives "joined".
    const QString type = body->section(QLatin1Char('|'), 0, 0);
    return SystemEventEntity{systemEventTypeFromValue(type), JsonObject(detailsFromBody(*body, type, payload))};
}

std::optional<PollEntity> pollFrom(const Json& poll) {
    if (poll.is_null()) return std::nullopt;
    static const Json empty = Json::object();
    // The static empty object lets the lookups below run unchanged on a non-object poll, each
    // finding null.
    const Json& p = poll.is_object() ? poll : empty;
    PollEntity entity;
    entity.question = textForm(valueAt(p, "question")).value_or(QString());
    // Only a JSON true counts; a missing key, the text "true" or the number 1 reads as false.
    entity.anonymous = valueAt(p, "anonymous") == true;
    entity.multiple = valueAt(p, "multiple") == true;
    entity.closesAt = dateOf(valueAt(p, "closes_at"));
    entity.closedAt = dateOf(valueAt(p, "closed_at"));
    entity.totalVoters = looseInt(valueAt(p, "total_voters"));
    const Json& myVotes = valueAt(p, "my_votes");
    // Votes may be plain option ids or objects carrying one: [3, {"id": 5}] gives 3 and 5.
    if (myVotes.is_array())
        for (const Json& vote : myVotes) entity.myVotes.append(looseInt(vote.is_object() ? valueAt(vote, "id") : vote));
    const Json& options = valueAt(p, "options");
    if (options.is_array()) {
        qint64 position = 0;
        for (const Json& option : options) {
            if (option.is_object()) entity.options.append(optionFrom(option, position));
            // The position advances past skipped entries too, so in [null, {"text": "A"}] option A
            // gets the fallback id 1, its place in the array as received.
            ++position;
        }
    }
    return entity;
}

std::optional<MeetingNotesEntity> meetingNotesFrom(const Json& notes, const std::optional<QString>& body) {
    if (notes.is_null()) return std::nullopt;
    static const Json empty = Json::object();
    const Json& n = notes.is_object() ? notes : empty;
    // A summary of another type is treated as empty, which leaves the title and overview to the
    // body paragraphs and the lists empty.
    const Json& summary = valueAt(n, "summary").is_object() ? valueAt(n, "summary") : empty;
    const QList<QString> paragraphs = paragraphsOf(body.value_or(QString()));

    MeetingNotesEntity entity;
    entity.transcriptionId = textForm(valueAt(n, "transcription_id"));
    entity.callId = textForm(valueAt(n, "call_id"));
    entity.status = textForm(valueAt(n, "status"));
    if (auto seconds = intOrNone(valueAt(n, "duration_seconds"))) entity.duration = std::chrono::seconds(*seconds);
    entity.people = intOrNone(valueAt(n, "people"));
    entity.title = noteText(valueAt(summary, "title"));
    if (entity.title.isEmpty() && !paragraphs.isEmpty()) {
        static const QRegularExpression label(QStringLiteral("^[^:]*:\\s*"));
        // Replacement works in place, hence the copy. The pattern is anchored at the start, so
        // only the text up to the first colon goes: "Notes: Weekly sync" becomes "Weekly sync",
        // and a paragraph without a colon is unchanged.
        entity.title = QString(paragraphs.first()).replace(label, QString());
    }
    entity.overview = overviewFrom(summary, paragraphs);
    entity.decisions = noteTexts(valueAt(summary, "decisions"));
    entity.actionItems = actionItemsFrom(valueAt(summary, "action_items"));
    entity.openQuestions = noteTexts(valueAt(summary, "open_questions"));
    entity.topics = topicsFrom(valueAt(summary, "topics"));
    return entity;
}

}  // namespace conversation_data
