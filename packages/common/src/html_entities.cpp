/*
 * Turns HTML character references in a text into the characters they stand for. A single regular
 * expression finds the candidates; numeric ones are converted and range-checked, named ones are
 * looked up in a fixed table built on first use. Whatever fails either step stays in the result
 * exactly as written, so decoding never fails as a whole.
 */
#include "common/html_entities.h"

#include <optional>

#include <QHash>
#include <QRegularExpression>

namespace common {

namespace {

// The named entities that mail, notification and pasted HTML use for
// punctuation, quotes, arrows and signs.
const QHash<QString, char32_t>& namedEntities() {
    // Keys are case-sensitive: "rarr" and "rArr" are different arrows, and "LT" finds nothing.
    static const QHash<QString, char32_t> names{
        {QStringLiteral("nbsp"), U' '},        {QStringLiteral("lt"), U'<'},
        {QStringLiteral("gt"), U'>'},          {QStringLiteral("quot"), U'"'},
        {QStringLiteral("apos"), U'\''},       {QStringLiteral("amp"), U'&'},
        {QStringLiteral("ndash"), U'\u2013'},  {QStringLiteral("mdash"), U'\u2014'},
        {QStringLiteral("hellip"), U'\u2026'}, {QStringLiteral("lsquo"), U'\u2018'},
        {QStringLiteral("rsquo"), U'\u2019'},  {QStringLiteral("sbquo"), U'\u201A'},
        {QStringLiteral("ldquo"), U'\u201C'},  {QStringLiteral("rdquo"), U'\u201D'},
        {QStringLiteral("bdquo"), U'\u201E'},  {QStringLiteral("laquo"), U'\u00AB'},
        {QStringLiteral("raquo"), U'\u00BB'},  {QStringLiteral("bull"), U'\u2022'},
        {QStringLiteral("middot"), U'\u00B7'}, {QStringLiteral("rarr"), U'\u2192'},
        {QStringLiteral("larr"), U'\u2190'},   {QStringLiteral("harr"), U'\u2194'},
        {QStringLiteral("rArr"), U'\u21D2'},   {QStringLiteral("times"), U'\u00D7'},
        {QStringLiteral("divide"), U'\u00F7'}, {QStringLiteral("minus"), U'\u2212'},
        {QStringLiteral("plusmn"), U'\u00B1'}, {QStringLiteral("deg"), U'\u00B0'},
        {QStringLiteral("copy"), U'\u00A9'},   {QStringLiteral("reg"), U'\u00AE'},
        {QStringLiteral("trade"), U'\u2122'},  {QStringLiteral("euro"), U'\u20AC'},
        {QStringLiteral("pound"), U'\u00A3'},  {QStringLiteral("yen"), U'\u00A5'},
        {QStringLiteral("cent"), U'\u00A2'},   {QStringLiteral("sect"), U'\u00A7'},
        {QStringLiteral("para"), U'\u00B6'},   {QStringLiteral("shy"), U'\u00AD'},
        {QStringLiteral("thinsp"), U'\u2009'}, {QStringLiteral("ensp"), U'\u2002'},
        {QStringLiteral("emsp"), U'\u2003'},   {QStringLiteral("zwj"), U'\u200D'},
        {QStringLiteral("zwnj"), U'\u200C'},
    };
    return names;
}

// A numeric entity's character; none for a code that is no character.
std::optional<char32_t> codePoint(QStringView digits, int base) {
    bool ok = false;
    const uint code = digits.toUInt(&ok, base);
    // The pattern lets through up to 9999999 in decimal and FFFFFF in hex, both beyond Unicode's
    // last code point, so the range is checked here. Zero and lone surrogates are refused too:
    // "&#0;" stays as text.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return char32_t(code);
}

}  // namespace

QString decodeHtmlEntities(QString text) {
    if (!text.contains(u'&')) return text;
    // One pass from left to right: what an entity decodes to is never read
    // again, so "&amp;lt;" stays the text "&lt;".
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});"));
    QString out;
    out.reserve(text.size());
    qsizetype consumed = 0;
    auto matches = entity.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QStringView name = match.capturedView(1);
        std::optional<char32_t> character;
        // The hex prefix has to be tested before the plain "#", or "#x41" would be read as decimal
        // "x41" and refused; here it gives 65, "A".
        if (name.startsWith(u"#x") || name.startsWith(u"#X"))
            character = codePoint(name.mid(2), 16);
        else if (name.startsWith(u'#'))
            character = codePoint(name.mid(1), 10);
        else if (const auto found = namedEntities().constFind(name.toString()); found != namedEntities().cend())
            character = *found;
        // `consumed` is not moved, so the next copy takes this entity along with the text around
        // it. In "a &lt; b &foo; c" the first match sets it to 6, the second is skipped, and the
        // final copy adds " b &foo; c".
        if (!character) continue;  // an unknown name stays as it was written
        out += QStringView(text).mid(consumed, match.capturedStart() - consumed);
        // A code above 0xFFFF becomes two UTF-16 units, which a single QChar could not hold.
        out += QString::fromUcs4(&*character, 1);
        consumed = match.capturedEnd();
    }
    out += QStringView(text).mid(consumed);
    return out;
}

}  // namespace common
