#include "conversation_data/models/json_writer.h"

#include <string_view>

#include "common/record_json.h"

namespace conversation_data {

// Escaped as the dump escapes, by the one text escape of the wire records.
void JsonTextWriter::write(const QString& value) { common::JsonTextWriter::appendQuoted(m_text, value); }

void JsonTextWriter::writeKey(const char* key) {
    if (!m_first) m_text += ',';
    m_first = false;
    common::JsonTextWriter::appendQuoted(m_text, std::string_view(key));
    m_text += ':';
}

}  // namespace conversation_data
