/*
 * Works out what kind of folder a JMAP mailbox is and reads the user's tags from server metadata.
 * A mailbox's role decides first; its name is a fallback for top-level mailboxes on servers that
 * set no role. Tags are accepted in several JSON shapes, which tagsOf brings down to one list
 * before it reads the entries, with tagColor giving each its colour.
 */
#include "mail_data/repositories/mail_folders.h"
#include "mail_data/sources/jmap_field.h"

#include <QRegularExpression>

namespace mail_data {

using common::Json;
using mail_domain::MailFolderKind;
using mail_domain::MailTagEntity;

namespace {

// Opaque ARGB colours for tags without a usable one. tagColor takes the position modulo 7, so that
// number must change together with the length of this list.
constexpr quint32 kTagPalette[] = {0xFF4F7DF3, 0xFF2BB673, 0xFFF5A623, 0xFFE5484D, 0xFF8E59FF, 0xFF00A3BF, 0xFFE05DAA};

std::optional<MailFolderKind> kindOfName(const QString& name) {
    struct Names {
        MailFolderKind kind;
        std::initializer_list<const char*> names;
    };
    static const Names table[] = {
        {MailFolderKind::archive, {"archive", "archives"}},
        {MailFolderKind::spam, {"junk", "junk mail", "junk e-mail", "spam"}},
        {MailFolderKind::trash, {"trash", "deleted items", "deleted messages", "bin"}},
        {MailFolderKind::sent, {"sent", "sent items", "sent mail", "sent messages"}},
        {MailFolderKind::drafts, {"drafts"}},
        {MailFolderKind::scheduled, {"scheduled"}},
    };
    // The names in the table must be lower case, since the trimmed, lowered name has to equal one
    // of them in full: " Deleted Items" is trash, "Old trash" is nothing.
    const QString key = name.trimmed().toLower();
    for (const Names& row : table)
        for (const char* candidate : row.names)
            if (key == QLatin1String(candidate)) return row.kind;
    return std::nullopt;
}

// A value of the tag list turned into text, as the server's numbers and texts are.
QString textForm(const Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    // A number such as 7 becomes "7"; other values become their JSON text.
    return QString::fromStdString(value.dump());
}

}  // namespace

// Roles are compared exactly, in lower case as JMAP defines them. An unknown role gives null,
// which sends kindOfMailbox on to the name.
std::optional<MailFolderKind> MailFolders::kindOfRole(const Json& role) {
    if (!role.is_string()) return std::nullopt;
    const std::string r = role.get<std::string>();
    if (r == "inbox") return MailFolderKind::inbox;
    if (r == "drafts") return MailFolderKind::drafts;
    if (r == "sent") return MailFolderKind::sent;
    if (r == "archive") return MailFolderKind::archive;
    if (r == "junk") return MailFolderKind::spam;
    if (r == "trash") return MailFolderKind::trash;
    return std::nullopt;
}

// `index` must be a valid position in `all`; the whole list is needed because the roles of the
// other mailboxes matter.
MailFolderKind MailFolders::kindOfMailbox(const QList<Json>& all, qsizetype index) {
    const Json& mailbox = all[index];
    if (const auto byRole = kindOfRole(jmapField(mailbox, "role"))) return *byRole;
    // A nested folder is never judged by its name, so a "Sent" inside a project folder stays
    // custom.
    if (!jmapField(mailbox, "parentId").is_null()) return MailFolderKind::custom;
    const Json& name = jmapField(mailbox, "name");
    const auto byName = kindOfName(name.is_string() ? QString::fromStdString(name.get<std::string>()) : QString());
    if (!byName) return MailFolderKind::custom;
    // A role elsewhere beats a name here: a roleless "Sent Items" beside a mailbox with the role
    // "sent" stays custom, so the folder the server chose keeps the kind.
    for (qsizetype i = 0; i < all.size(); ++i)
        if (i != index && kindOfRole(jmapField(all[i], "role")) == byName) return MailFolderKind::custom;
    return *byName;
}

quint32 MailFolders::tagColor(const Json& value, qsizetype position) {
    if (value.is_number()) {
        const qint64 number = value.is_number_float() ? qint64(value.get<double>()) : value.get<qint64>();
        // The low 32 bits with the alpha byte forced to opaque: 0x4F7DF3 becomes 0xFF4F7DF3.
        return quint32(number) | 0xFF000000u;
    }
    if (value.is_string()) {
        QString text = QString::fromStdString(value.get<std::string>()).trimmed();
        if (text.startsWith(u'#')) text.remove(0, 1);
        // Short forms grow to eight digits in two steps: "#abc" becomes "aabbcc", then "FFaabbcc".
        // Eight given digits keep their own alpha, and other lengths end at the palette.
        if (text.size() == 3) text = QString(text[0]) + text[0] + text[1] + text[1] + text[2] + text[2];
        if (text.size() == 6) text.prepend(QStringLiteral("FF"));
        bool ok = false;
        const uint parsed = text.size() == 8 ? text.toUInt(&ok, 16) : 0;
        // A sign or blank inside is no hexadecimal digit.
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{8}$"));
        if (ok && hex.match(text).hasMatch()) return parsed;
    }
    return kTagPalette[position % 7];
}

QList<MailTagEntity> MailFolders::tagsOf(const Json& metadata) {
    // The tags may sit in a nested object or under one flat key; the nested place wins.
    Json value = jmapField(jmapField(metadata, "vendor.quorvel"), "tags");
    if (value.is_null()) value = jmapField(metadata, "vendor.quorvel/tags");
    // The list may also be stored as a text that itself holds JSON.
    if (value.is_string()) value = common::parseJson(QByteArray::fromStdString(value.get<std::string>()));
    if (value.is_object()) {
        if (value.contains("tags")) {
            // Copied out first, as the assignment replaces the object that holds it.
            value = Json(value["tags"]);
        } else {
            Json values = Json::array();
            // An object without "tags" is taken as a map of tags: its values form the list and its
            // keys are dropped.
            for (const auto& [key, item] : value.items()) values.push_back(item);
            value = std::move(values);
        }
    }
    QList<MailTagEntity> tags;
    if (!value.is_array()) return tags;
    qsizetype position = 0;
    for (const Json& item : value) {
        // Skipped entries count too, so the fallback id and colour follow the place in the
        // server's list: in [null, {}] the second entry gets the id "1" and the second palette
        // colour.
        const qsizetype at = position++;
        if (!item.is_object()) continue;
        auto first = [&](std::initializer_list<const char*> keys) -> const Json* {
            for (const char* key : keys)
                if (item.contains(key) && !item[key].is_null()) return &item[key];
            return nullptr;
        };
        MailTagEntity tag;
        const Json* id = first({"id", "name"});
        tag.id = id ? textForm(*id) : QString::number(at);
        // Id and name stand in for each other: {"id": 7} gives a tag with both "7".
        const Json* name = first({"name", "label", "id"});
        tag.name = name ? textForm(*name) : QString();
        tag.color = tagColor(jmapField(item, "color"), at);
        tags.append(tag);
    }
    return tags;
}

}  // namespace mail_data
