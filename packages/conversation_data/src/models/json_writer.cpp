#include "conversation_data/models/json_writer.h"

namespace conversation_data {

namespace {
// Escapes as nlohmann's dump does without ensure_ascii: quotes, backslashes
// and control characters; everything else stays UTF-8.
void appendEscaped(std::string& out, const QByteArray& utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : utf8) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}
}  // namespace

void JsonTextWriter::write(const QString& value) { appendEscaped(m_text, value.toUtf8()); }

void JsonTextWriter::writeKey(const char* key) {
    if (!m_first) m_text += ',';
    m_first = false;
    appendEscaped(m_text, QByteArray::fromRawData(key, qsizetype(strlen(key))));
    m_text += ':';
}

}  // namespace conversation_data
