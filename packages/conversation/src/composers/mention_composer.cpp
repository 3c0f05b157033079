/*
 * Suggests members while a mention is typed and translates between the names shown in the field
 * and the tokens used in messages. setMembers prepares the candidates, onChanged finds the query
 * before the caret, and pick writes the chosen name and records it in `picked`. encode relies on
 * that record to turn names into tokens, and load rebuilds it from an existing message. A name
 * typed by hand but not recorded therefore stays plain text.
 */
#include "conversation/composers/mention_composer.h"

#include <algorithm>

#include "shared/framework/translations.h"

namespace conversation {

using conversation_domain::ConversationMemberEntity;
using conversation_domain::MessageEntity;

namespace {

QString everyoneLabel() { return shared::tr(QStringLiteral("all_key")); }

const QRegularExpression& memberToken() {
    static const QRegularExpression pattern(QStringLiteral("<@([^>\\s]+)>"));
    return pattern;
}

const QRegularExpression& wordBreaks() {
    static const QRegularExpression pattern(QStringLiteral("\\s+"));
    return pattern;
}

bool anyWordStartsWith(const QStringList& words, const QString& query) {
    return std::any_of(words.begin(), words.end(), [&](const QString& word) { return word.startsWith(query); });
}

}  // namespace

// The "@" must stand at the start or after a blank, so the one inside an email address opens no
// suggestions. A blank ends the query.
const QRegularExpression& MentionComposer::_queryPattern() {
    static const QRegularExpression pattern(QStringLiteral("(?:^|\\s)@([^\\s@]*)$"));
    return pattern;
}

// Takes the first that is not empty: display name, first and last name, email, id.
QString MentionComposer::_nameOf(const ConversationMemberEntity& member) {
    const QString display = member.displayName.trimmed();
    if (!display.isEmpty()) return display;
    const QString full = (member.firstName + u' ' + member.lastName).trimmed();
    if (!full.isEmpty()) return full;
    if (!member.email.isEmpty()) return member.email;
    return member.ssoId;
}

void MentionComposer::setMembers(const QList<ConversationMemberEntity>& members, bool allowAllMention,
                                 const QString& selfId) {
    QList<MentionSuggestion> list;
    // A mention is sent by id, so members without one are left out, as is the user.
    for (const ConversationMemberEntity& member : members)
        if (!member.ssoId.isEmpty() && member.ssoId != selfId) list.append({member.ssoId, _nameOf(member)});
    std::stable_sort(list.begin(), list.end(), [](const MentionSuggestion& a, const MentionSuggestion& b) {
        return a.name.toLower() < b.name.toLower();
    });
    m_words.clear();
    m_words.reserve(list.size());
    // Built after the sort and in the same order, because onChanged pairs words and suggestions by
    // index. Any word of a name can match, so "le" finds Ann Lee.
    for (const MentionSuggestion& s : list) m_words.append(s.name.toLower().split(wordBreaks(), Qt::SkipEmptyParts));
    memberSuggestions = std::move(list);
    allowAll = allowAllMention;
}

void MentionComposer::onChanged(const shared::ComposerValue& value) {
    const QString& text = value.text;
    const int caret = value.selectionStart;
    std::optional<QString> query;
    if (caret >= 0 && caret <= text.size()) {
        // The pattern ends at the caret and holds no other "@": only the last
        // "@" before the caret (with the character before it) can start it.
        const qsizetype at = text.lastIndexOf(u'@', caret - 1);
        // With the caret at 0 the search above starts from -1, which Qt counts from the end of the
        // text, so its result must not be used then.
        if (caret > 0 && at >= 0) {
            const qsizetype from = std::max<qsizetype>(0, at - 1);
            const auto match = _queryPattern().match(QStringView(text).mid(from, caret - from));
            if (match.hasMatch()) query = match.captured(1);
        }
    }
    if (!query || (memberSuggestions.isEmpty() && !allowAll)) {
        close();
        return;
    }
    const QString lowered = query->toLower();
    // The position of the "@". For "hi @an" with the caret at 6 the query has two units, which
    // gives 6 - 2 - 1 = 3.
    queryStart = caret - int(lowered.size()) - 1;
    QList<MentionSuggestion> list;
    const QString label = everyoneLabel();
    // The entry for everyone has no id and comes first. An empty query, just after typing "@", is
    // a prefix of any label.
    if (allowAll && label.toLower().startsWith(lowered)) list.append({std::nullopt, label});
    for (qsizetype i = 0; i < memberSuggestions.size() && list.size() < kMaxSuggestions; ++i)
        if (anyWordStartsWith(m_words.at(i), lowered)) list.append(memberSuggestions.at(i));
    if (list.size() > kMaxSuggestions) list.resize(kMaxSuggestions);
    if (list != suggestions.value()) suggestions.assignAll(std::move(list));
}

void MentionComposer::pick(const MentionSuggestion& chosen, shared::ComposerTextController& field) {
    // Writing the field changes the suggestions, which `chosen` may belong to.
    const MentionSuggestion suggestion = chosen;
    const shared::ComposerValue& value = field.value();
    const int caret = std::min(value.selectionStart, int(value.text.size()));
    // Without an open query, or with the caret before it, nothing is inserted and the list just
    // closes.
    if (queryStart && caret >= *queryStart) {
        const QString inserted = u'@' + suggestion.name + u' ';
        const QString text = value.text.left(*queryStart) + inserted + value.text.mid(caret);
        // Worked out before the write, since the change it causes may move or reset queryStart.
        // Picking Anna for "hi @an" gives "hi @Anna " and the caret 3 + 6 = 9.
        const int after = *queryStart + int(inserted.size());
        field.setValue(shared::ComposerValue::collapsed(text, after));
        picked.insert(suggestion.name, suggestion.ssoId);
    }
    close();
}

EncodedMentions MentionComposer::encode(const QString& text) const {
    EncodedMentions out;
    out.text = text;
    QList<QString> names = picked.keys();
    // Longer names go first. If Ann were handled before Ann Lee, the text "@Ann Lee" would become
    // Ann's token followed by Lee.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : names) {
        const QString token = u'@' + name;
        const std::optional<QString>& ssoId = picked[name];
        const QString wire = ssoId ? QStringLiteral("<@%1>").arg(*ssoId) : QStringLiteral("<!all>");
        qsizetype from = out.text.indexOf(token);
        // A picked name that was since deleted from the text is skipped, so that person is not
        // reported as mentioned.
        if (from < 0) continue;
        QString result;
        qsizetype copied = 0;
        bool replaced = false;
        for (; from >= 0; from = out.text.indexOf(token, from + 1)) {
            const qsizetype end = from + token.size();
            // The name must end here: "@Ann" is not replaced inside "@Anna", and the search goes
            // on behind it.
            if (end < out.text.size() && out.text.at(end).isLetterOrNumber()) continue;
            result += QStringView(out.text).mid(copied, from - copied);
            result += wire;
            copied = end;
            replaced = true;
        }
        if (!replaced) continue;
        result += QStringView(out.text).mid(copied);
        out.text = std::move(result);
        if (ssoId)
            out.mentionedUsers.insert(*ssoId, name);
        else
            out.mentionsAll = true;
    }
    return out;
}

// Fills the field from a message, the reverse of encode. Each name put in is also recorded in
// `picked`, so encoding the loaded text again yields tokens.
void MentionComposer::load(const MessageEntity& message, shared::ComposerTextController& field) {
    reset();
    QString text = message.text;
    const QString label = everyoneLabel();
    if (text.contains(QStringLiteral("<!all>"), Qt::CaseInsensitive)) {
        text.replace(QStringLiteral("<!all>"), u'@' + label, Qt::CaseInsensitive);
        picked.insert(label, std::nullopt);
    }
    QString loaded;
    qsizetype copied = 0;
    auto it = memberToken().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString id = m.captured(1);
        // A token whose id the message does not list has no name to show. It is not copied
        // separately but stays in the text as it is, because `copied` does not move.
        if (!message.mentionedUsers.contains(id)) continue;
        const QString name = message.mentionedUsers.value(id);
        loaded += QStringView(text).mid(copied, m.capturedStart(0) - copied);
        loaded += u'@' + name;
        copied = m.capturedEnd(0);
        picked.insert(name, id);
    }
    loaded += QStringView(text).mid(copied);
    field.setValue(shared::ComposerValue::collapsed(loaded, int(loaded.size())));
}

// Also forgets the picks, so names from an earlier text are not encoded in the next one.
void MentionComposer::reset() {
    picked.clear();
    close();
}

void MentionComposer::close() {
    queryStart.reset();
    // An empty list is not cleared again, which avoids a needless change on every key typed
    // outside a mention.
    if (!suggestions.isEmpty()) suggestions.clear();
}

}  // namespace conversation
