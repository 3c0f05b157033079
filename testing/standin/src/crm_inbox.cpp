// The CRM stand-in's inbox: conversations over the organisation's channels
// and their messages.
#include <algorithm>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QUrlQuery>

#include "standin/crm_service.h"
#include "standin/request_fields.h"
#include "wire_values.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

constexpr qsizetype kConversationsPage = 10;
constexpr qsizetype kMessagesPage = 20;

// The items of page `number` (from 1) of `size` each.
Json slice(const Json& items, qint64 number, qsizetype size) {
    Json results = Json::array();
    const qsizetype first = qsizetype(number - 1) * size;
    for (qsizetype i = first; i < qsizetype(items.size()) && i < first + size; ++i) results.push_back(items[size_t(i)]);
    return results;
}

QString fullName(const User& u) { return (u.firstName + u' ' + u.lastName).trimmed(); }

// A sample picture: shelves of goods on a warm wall, 320 x 240.
QByteArray shelfPicture(const QString& name) {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xD8, 0xC0));
    QPainter p(&image);
    const bool second = name.endsWith(QLatin1String(".png"));
    const QColor goods[] = {QColor(0x1F, 0x7A, 0x63), QColor(0xB5, 0x47, 0x08), QColor(0x1D, 0x4F, 0xB8),
                            QColor(0x9D, 0x17, 0x4D)};
    for (int shelf = 0; shelf < (second ? 2 : 3); ++shelf) {
        const int y = 70 + shelf * (second ? 100 : 70);
        p.fillRect(20, y, 280, 8, QColor(0x6B, 0x4A, 0x2F));
        for (int box = 0; box < 6; ++box)
            p.fillRect(30 + box * 45, y - 40 + (box % 2) * 10, 34, 40 - (box % 2) * 10, goods[(box + shelf) % 4]);
    }
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The kinds of message a conversation's history cycles through, from the
// oldest; `i` counts from the oldest too.
Json sampleMessage(const QString& files, const QString& conversation, qint64 id, int i, const QDateTime& at,
                   const QString& contact, const User& agent, bool byAgent) {
    const bool outbound = i % 2 == 1;
    Json m = {{"id", id},
              {"direction", outbound ? "outbound" : "inbound"},
              {"author", outbound ? wire::text(agent.ssoId) : wire::text(conversation)},
              {"author_name", outbound ? wire::text(fullName(agent)) : wire::text(u' ' + contact + u' ')},
              {"sent_by_automation", false},
              {"text", wire::text(QStringLiteral("Message %1 about the Northwind order").arg(i + 1))},
              {"type", "text"},
              {"attachment", nullptr},
              {"status", outbound ? "delivered" : "received"},
              {"error_message", nullptr},
              {"is_deleted", false},
              {"read_at", outbound ? wire::isoTime(at.addSecs(120)) : Json(nullptr)},
              {"edited_at", nullptr},
              {"created_at", wire::isoTime(at)}};
    const QString base = files + QStringLiteral("%1/%2").arg(conversation).arg(id);
    const auto file = [&](const char* type, const char* title, const char* contentType, qint64 size) {
        m["type"] = type;
        m["attachment"] = {{"title", title},
                           {"type", type},
                           {"file", wire::text(base + u'/' + QLatin1String(title).trimmed())},
                           {"download_url", wire::text(base + QStringLiteral("/download"))},
                           {"preview", nullptr},
                           {"metadata", {{"_content_type", contentType}, {"_size", double(size)}}}};
    };
    switch (i % 12) {
        case 2:
            file("image", "shelf.jpg", "image/jpeg", 284211);
            m["text"] = "";
            m["attachment"]["preview"] = {{"width", 1280},
                                          {"height", 960},
                                          {"thumb_url", wire::text(base + QStringLiteral("/thumb.jpg"))},
                                          {"display_url", wire::text(base + QStringLiteral("/display.jpg"))},
                                          {"full_url", wire::text(base + QStringLiteral("/full.jpg"))}};
            break;
        case 3:
            file("document", " Offer Northwind 2026.pdf ", "application/pdf", 1048576);
            m["text"] = "The offer, as promised";
            break;
        case 4:
            file("voice", "voice-note.ogg", "audio/ogg", 48213);
            m["text"] = "";
            break;
        case 5:
            m["status"] = "failed";
            m["error_message"] = "The 24-hour reply window has closed";
            m["read_at"] = nullptr;
            break;
        case 6:
            m["is_deleted"] = true;
            m["text"] = "";
            break;
        case 7:
            m["edited_at"] = wire::isoTime(at.addSecs(300));
            m["text"] = "Corrected: delivery on Thursday, not Tuesday";
            break;
        case 8:
            file("image", "two-shelves.png", "image/png", 91230);
            m["attachment"]["preview"] = {
                {"width", 640}, {"height", 480}, {"full_url", wire::text(base + QStringLiteral("/full.png"))}};
            break;
        case 9:
            file("video", "walkthrough.mp4", "video/mp4", 7340032);
            m["text"] = "A short walkthrough of the shop";
            break;
        case 11: m["text"] = "**Thanks!** We will be in touch."; break;
        default: break;
    }
    if (outbound && byAgent) {
        m["author"] = "agent";
        m["author_name"] = "Quorvel agent";
        m["sent_by_automation"] = true;
    }
    return m;
}

}  // namespace

void CrmService::addSampleInbox(qint64 organizationId, const QList<User>& users, const QDateTime& now) {
    Organization& org = m_organizations[organizationId];
    const QList<const User*> members = sampleOwners(organizationId, users);
    if (members.isEmpty()) return;
    const User& me = *members[0];
    const User& lee = *members[1];
    const QDateTime utcNow = now.toUTC();
    struct Sample {
        QString id;
        const char* channel;
        const char* presented;  // null: none sent
        QString title;
        const User* assignee;
        int unread;
        bool done;
        std::optional<qint64> opportunity;
        std::optional<qint64> contact;
        int messages;
        bool byAgent;  // the opportunity's agent answers
    };
    const Sample named[] = {
        {"wa-northwind", "whatsapp", "whatsapp", "Radu Ionescu", nullptr, 3, false, 101, 501, 47, true},
        {"tg-harbor", "telegram", "telegram", "Harbor Print", &me, 0, false, 102, 502, 26, false},
        {"wd-4821", "widget", "widget", "Website visitor 4821", nullptr, 1, false, std::nullopt, std::nullopt, 5,
         false},
        {"qc-ioana", "quorvel_chat", "quorvel_chat", "Ioana Dobre", &lee, 0, false, std::nullopt, 503, 12, false},
        {"em-victor", "email", "email", "Victor Pop", &me, 2, false, std::nullopt, 504, 8, false},
        {"ph-0721", "phone", nullptr, "+40 721 555 010", &lee, 0, true, std::nullopt, std::nullopt, 3, false},
        {"sg-elena", "signal", nullptr, "Elena Stan", nullptr, 1, false, std::nullopt, std::nullopt, 4, false},
        {"em-closed", "email", "email", "Sofia Lupu", &me, 0, true, std::nullopt, 505, 6, false},
        {"wd-proxy", "widget", "whatsapp", "Mihai Munteanu", &me, 4, false, std::nullopt, std::nullopt, 9, false},
    };
    QList<Sample> all(std::begin(named), std::end(named));
    // More of the same kinds, so that every view pages.
    static const char* const kChannels[] = {"widget", "quorvel_chat", "email", "whatsapp", "telegram", "phone"};
    static const char* const kNames[] = {"Andrei Rusu", "Elena Marin", "Mara Pop", "Victor Stan", "Sofia Dobre"};
    for (int i = 0; i < 30; ++i) {
        const User* holder = i % 3 == 0 ? &me : i % 3 == 1 ? &lee : nullptr;
        all.append({QStringLiteral("more-%1").arg(i + 1), kChannels[i % 6], kChannels[i % 6],
                    QLatin1String(kNames[i % 5]), holder, i % 4 == 0 ? 1 : 0, i % 5 == 4, std::nullopt, std::nullopt,
                    2 + i % 3, false});
    }
    qint64 messageId = 70000;
    for (qsizetype n = 0; n < all.size(); ++n) {
        const Sample& s = all[n];
        const QString& id = s.id;
        // Newest first: each conversation's last message a little older than the one before.
        const QDateTime last = utcNow.addSecs(-600 - 1800 * n);
        Json history = Json::array();
        for (int i = 0; i < s.messages; ++i) {
            // Three hours apart, so that a long history spans several days.
            const QDateTime at = last.addSecs(-3 * 3600 * (s.messages - 1 - i));
            history.push_back(sampleMessage(m_baseUrl + QStringLiteral("files/"), id, ++messageId, i, at, s.title,
                                            s.assignee ? *s.assignee : me, s.byAgent));
        }
        std::reverse(history.begin(), history.end());
        const Json& newest = history.front();
        org.messages.insert(id, history);
        org.conversations.push_back(
            {{"conversation_id", wire::text(id)},
             {"channel", s.channel},
             {"presented_channel", s.presented ? Json(s.presented) : Json(nullptr)},
             {"title", wire::text(s.title)},
             {"avatar_url",
              n % 4 == 0 ? Json("") : wire::text(QStringLiteral("https://cdn.quorvel.test/avatars/%1.png").arg(id))},
             {"is_read", s.unread == 0},
             {"unread_count", s.unread},
             {"lead_id", nullptr},
             {"opportunity_id", s.opportunity ? Json(*s.opportunity) : Json(nullptr)},
             {"contact_id", s.contact ? Json(*s.contact) : Json(nullptr)},
             {"last_message_at", newest["created_at"]},
             {"last_message_text", newest["text"]},
             {"last_message_attachments_count", newest["attachment"].is_null() ? 0 : 1},
             {"last_message_is_deleted", newest["is_deleted"]},
             {"can_reply", !s.done},
             {"is_private", false},
             {"state", s.done ? "done" : "open"},
             {"_assignee", s.assignee ? Json(s.assignee->id) : Json(nullptr)}});
    }
}

std::optional<FakeReply> CrmService::inbox(const Organization& org, const QString& path, const RecordedRequest& request,
                                           const Caller& caller, const QList<User>& users) const {
    if (request.method != "GET" || !path.startsWith(QLatin1String("integrations/"))) return std::nullopt;
    const QStringList parts = path.split(u'/');
    const auto pageNumber = [&] {
        const qint64 number = RequestFields::query(request, "page").toLongLong();
        return number > 0 ? number : 1;
    };
    if (path == QLatin1String("integrations/conversations")) {
        const QString scope = RequestFields::query(request, "scope");
        const QString state = RequestFields::query(request, "state");
        const QString search = RequestFields::query(request, "search").trimmed();
        Json matching = Json::array();
        for (Json c : org.conversations) {
            const Json holder = c["_assignee"];
            c.erase("_assignee");
            if (scope == QLatin1String("my") && holder != caller.userId) continue;
            if (scope == QLatin1String("unassigned") && !holder.is_null()) continue;
            if (!state.isEmpty() && c["state"] != state.toStdString()) continue;
            if (!search.isEmpty() &&
                !QString::fromStdString(c["title"].get<std::string>()).contains(search, Qt::CaseInsensitive) &&
                !QString::fromStdString(c["last_message_text"].get<std::string>())
                     .contains(search, Qt::CaseInsensitive))
                continue;
            c["assignee"] = nullptr;
            for (const User& u : users)
                if (holder == u.id)
                    c["assignee"] = {{"id", wire::text(u.ssoId)},
                                     {"name", wire::text(fullName(u))},
                                     {"email", wire::text(u.email)},
                                     {"photo", nullptr},
                                     {"is_me", u.id == caller.userId}};
            // The service says so itself only where it knows.
            if (!holder.is_null()) c["is_unassigned"] = false;
            matching.push_back(std::move(c));
        }
        // Numbered pages: the program reads "next" here as a number only.
        const qint64 number = pageNumber();
        const bool more = number * kConversationsPage < qsizetype(matching.size());
        return FakeReply::json(200, Json{{"count", matching.size()},
                                         {"next", more ? Json(number + 1) : Json(nullptr)},
                                         {"previous", number > 1 ? Json(number - 1) : Json(nullptr)},
                                         {"results", slice(matching, number, kConversationsPage)}});
    }
    if (parts.size() != 3 || parts[2] != QLatin1String("messages")) return std::nullopt;
    const QString id = RequestFields::query(request, "identity");
    bool known = false;
    for (const Json& c : org.conversations)
        if (c["conversation_id"] == id.toStdString() && c["channel"] == parts[1].toStdString()) known = true;
    if (!known) return wire::fail(404, "No such conversation on this channel.");
    if (RequestFields::query(request, "ordering") != QLatin1String("-created_at"))
        return FakeReply::json(400, Json{{"ordering", Json::array({"Only \"-created_at\" is supported."})}});
    const Json& history = org.messages[id];
    const qint64 number = pageNumber();
    Json next = nullptr;
    if (number * kMessagesPage < qsizetype(history.size())) {
        QUrlQuery query = request.query;
        query.removeAllQueryItems(QStringLiteral("page"));
        query.addQueryItem(QStringLiteral("page"), QString::number(number + 1));
        next = wire::text(m_baseUrl + path + u'?' + query.toString(QUrl::FullyEncoded));
    }
    return FakeReply::json(200, Json{{"next", next}, {"results", slice(history, number, kMessagesPage)}});
}

std::optional<FakeReply> CrmService::openFile(const QString& path, const RecordedRequest& request) const {
    if (request.method != "GET" || !path.startsWith(QLatin1String("files/"))) return std::nullopt;
    const QStringList parts = path.split(u'/');
    if (parts.size() != 4 || parts[3].isEmpty()) return wire::fail(404, "No such file.");
    const QString& name = parts[3];
    if (name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".png"))) {
        FakeReply reply = FakeReply::text(200, shelfPicture(name));
        reply.contentType = "image/png";
        return reply;
    }
    FakeReply reply = FakeReply::text(200, QByteArrayLiteral("A sample file of the CRM stand-in.\n"));
    reply.contentType = "application/octet-stream";
    return reply;
}

}  // namespace standin
