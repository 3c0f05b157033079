/*
 * Writes strings and integers as JSON text appended to a buffer. A QString is encoded into room
 * for the longest possible result, which is then cut to the bytes written. Quotes, backslashes and
 * control characters are escaped; other bytes, those of multi-byte characters included, pass
 * unchanged.
 */
#include "common/record_json.h"

#include <charconv>

#include <QStringEncoder>

namespace common {

std::string JsonTreeWriter::utf8Text(const QString& value) {
    std::string text;
    // Three bytes at most for each UTF-16 unit.
    text.resize(size_t(value.size()) * 3);
    QStringEncoder encoder(QStringEncoder::Utf8);
    char* end = encoder.appendToBuffer(text.data(), value);
    text.resize(size_t(end - text.data()));
    return text;
}

namespace {

// Takes an unsigned value, because a signed char from 0x80 up would be negative and count as below
// 0x20.
bool needsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

void appendEscaped(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (!needsEscape(c)) {
            out += ch;
            continue;
        }
        out += '\\';
        switch (c) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '\b': out += 'b'; break;
            case '\t': out += 't'; break;
            case '\n': out += 'n'; break;
            case '\f': out += 'f'; break;
            case '\r': out += 'r'; break;
            default:
                out += "u00";
                // Only control characters below 0x20 get here, so two hex digits are enough: 0x1f
                // ends as 001f.
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
    }
}

}  // namespace

void JsonTextWriter::appendQuoted(std::string& out, std::string_view utf8) {
    out += '"';
    appendEscaped(out, utf8);
    out += '"';
}

void JsonTextWriter::appendQuoted(std::string& out, const QString& value) {
    out += '"';
    // Encoded in place (three bytes at most for each UTF-16 unit); most texts
    // have nothing to escape and stay as encoded.
    const size_t start = out.size();
    out.resize(start + size_t(value.size()) * 3);
    QStringEncoder encoder(QStringEncoder::Utf8);
    char* end = encoder.appendToBuffer(out.data() + start, value);
    out.resize(size_t(end - out.data()));
    const std::string_view written(out.data() + start, out.size() - start);
    size_t first = 0;
    while (first < written.size() && !needsEscape(static_cast<unsigned char>(written[first]))) ++first;
    if (first < written.size()) {
        // Copied before the cut, because the appended escapes overwrite the bytes that the view
        // points to. For a"b, first is 1: the a stays and the rest is appended again with its
        // quote escaped.
        const std::string rest(written.substr(first));
        out.resize(start + first);
        appendEscaped(out, rest);
    }
    out += '"';
}

void JsonTextWriter::appendInteger(std::string& out, qint64 value) {
    // The longest qint64 has 19 digits and a sign, so the buffer cannot run out.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

}  // namespace common
