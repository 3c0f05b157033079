#pragma once

#include <optional>

#include <QString>

#include "common/json.h"

namespace mail_data {

// The two texts of a whole message read from its JMAP body structure.
class MailBodies {
public:
    // The joined "textBody" parts (HTML parts as text), else the "htmlBody"
    // parts; trimmed, possibly empty.
    static QString body(const common::Json& email);
    // The joined "text/html" parts of "htmlBody"; none when empty.
    static std::optional<QString> html(const common::Json& email);
    // HTML made readable as plain text: script, style and head elements go,
    // line breaks and block ends become new lines, list items bullets, tags
    // go, entities are read, blanks folded. Linear in the length of `html`.
    static QString plain(const QString& html);
};

}  // namespace mail_data
