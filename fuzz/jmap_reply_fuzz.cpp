// Feeds arbitrary JSON, as a JMAP server's reply, to the reader of method
// responses and every listed object to the mapping of Email objects (bodies
// too). Neither may fail but with the JMAP errors; a mapped message keeps
// the object's id and counts only the tags its keywords name.
#include <cstddef>
#include <cstdint>
#include <exception>

#include <QByteArray>

#include "mail_data/repositories/mail_messages.h"
#include "mail_data/sources/jmap_client.h"
#include "mail_data/sources/jmap_field.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    common::Json reply;
    try {
        reply = common::parseJson(bytes);
    } catch (const std::exception&) {
        return 0;  // not JSON: the HTTP client hands it over as text
    }
    mail_data::JmapResults results;
    try {
        results = mail_data::JmapClient::readMethodResponses(reply);
    } catch (const mail_data::JmapException&) {
        return 0;
    } catch (const mail_data::JmapMalformedReply&) {
        return 0;
    }
    static const QHash<QString, mail_domain::MailFolderEntity> folders = {
        {"in", {"in", "Inbox", mail_domain::MailFolderKind::inbox, 0, 0}}};
    for (const common::Json& result : results) {
        mail_data::MailMessageContext context;
        context.whole = true;
        context.preferredFolderId = QStringLiteral("in");
        context.threadSizes = mail_data::MailMessages::threadSizes(result);
        context.senders = mail_data::MailMessages::threadSenders(result);
        for (const common::Json& email : mail_data::MailMessages::listOf(result)) {
            const auto message = mail_data::MailMessages::message(email, folders, context);
            if (message.id != mail_data::MailMessages::text(email, "id").value_or(QString())) __builtin_trap();
            if (message.tags.size() > qsizetype(mail_data::jmapField(email, "keywords").size())) __builtin_trap();
        }
        mail_data::MailMessages::page(result, result, result, result, QStringLiteral("in"), folders);
    }
    return 0;
}
