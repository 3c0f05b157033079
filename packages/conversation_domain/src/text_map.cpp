/*
 * Keeps text pairs in a list in order of first insertion and finds them by linear search. Equality
 * and hash ignore that order while toString and keys show it, so equal maps can have different
 * texts.
 */
#include "conversation_domain/entities/text_map.h"

#include <QHash>
#include <QStringList>

namespace conversation_domain {

TextMap::TextMap(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) insert(e.first, e.second);
}

void TextMap::insert(const QString& key, const QString& value) {
    for (Entry& e : m_entries) {
        if (e.first == key) {
            // A known key keeps its place and takes the new value, so the last duplicate in an
            // initializer list wins.
            e.second = value;
            return;
        }
    }
    m_entries.append({key, value});
}

bool TextMap::contains(const QString& key) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == key; });
}

QString TextMap::value(const QString& key) const {
    for (const Entry& e : m_entries)
        if (e.first == key) return e.second;
    // An absent key gives a null string; contains tells it from a key stored with empty text.
    return {};
}

QList<QString> TextMap::keys() const {
    QList<QString> out;
    out.reserve(m_entries.size());
    for (const Entry& e : m_entries) out.append(e.first);
    return out;
}

bool TextMap::operator==(const TextMap& other) const {
    if (m_entries.size() != other.m_entries.size()) return false;
    // With equal sizes and unique keys, checking one direction is enough.
    for (const Entry& e : m_entries)
        if (!other.contains(e.first) || other.value(e.first) != e.second) return false;
    return true;
}

QString TextMap::toString() const {
    QStringList parts;
    for (const Entry& e : m_entries) parts.append(e.first + QStringLiteral(": ") + e.second);
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

size_t qHash(const TextMap& map, size_t seed) {
    size_t sum = 0;
    // A sum is the same in whatever order the entries come, which keeps the hash in line with
    // operator==.
    for (const TextMap::Entry& e : map.entries()) sum += qHashMulti(0, e.first, e.second);
    return qHashMulti(seed, sum);
}

}  // namespace conversation_domain
