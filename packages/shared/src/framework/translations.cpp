/*
 * Loads interface texts from one JSON file per language and looks them up by key, with
 * placeholders and plural forms. A streaming reader fills an ordered list of entries, the loader
 * lays the wanted language over the English keys, and Translations keeps the result as a hash.
 * setLocale reads in the calling thread; loadLocale reads on a worker, which builds a table and
 * touches no member of Translations, and applies it when the read ends. A lookup made before a
 * table is in place waits for the pending read or loads English.
 */
#include "shared/framework/translations.h"

#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <qcoro/qcorofuture.h>
#include <QFile>
#include <QLocale>
#include <QtConcurrent>

#include "common/assets.h"
#include "common/json.h"
#include "common/logger.h"

namespace shared {

namespace {

// A translation file: its keys in the file's order, each with its text (none
// for a value that is not a text), and where each key stands. The index
// points into the list: entries move, and are never copied.
struct Entries {
    // A move hands over the list's buffer, so the strings and the views on them stay where they
    // are. After a copy, or growth of an indexed list, the index could look at another list's
    // strings or at freed ones.
    Entries() = default;
    Entries(Entries&&) = default;
    Entries& operator=(Entries&&) = default;
    Entries(const Entries&) = delete;
    Entries& operator=(const Entries&) = delete;

    std::vector<std::pair<std::string, std::optional<std::string>>> list;
    std::unordered_map<std::string_view, std::size_t> index;

    // Null means the key is absent; a pointer to an empty value means the key is there but its
    // value is not a text.
    const std::optional<std::string>* find(std::string_view key) const {
        const auto it = index.find(key);
        return it == index.end() ? nullptr : &list[it->second].second;
    }
};

// Reads the top level of a JSON object as it streams by. A DOM of the
// program's ordered objects would look for every key among those before it,
// which over thousands of keys is most of the reading.
class EntriesReader : public nlohmann::json_sax<common::Json> {
public:
    explicit EntriesReader(Entries& entries) : m_entries(entries) {}
    bool sawObject() const { return m_sawObject; }

    bool null() override { return value(std::nullopt); }
    bool boolean(bool) override { return value(std::nullopt); }
    bool number_integer(number_integer_t) override { return value(std::nullopt); }
    bool number_unsigned(number_unsigned_t) override { return value(std::nullopt); }
    bool number_float(number_float_t, const string_t&) override { return value(std::nullopt); }
    bool string(string_t& text) override { return value(std::move(text)); }
    bool binary(binary_t&) override { return value(std::nullopt); }
    bool start_object(std::size_t) override { return open(true); }
    bool key(string_t& key) override {
        if (m_depth == 1) m_key = std::move(key);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // Malformed JSON leaves as an exception, so a false result from the parser means a top
        // level that is not an object.
        throw std::runtime_error(error.what());
    }

private:
    // A value inside the top object's values is part of that value only.
    bool value(std::optional<std::string> text) {
        if (m_depth == 0) return false;  // the file is a single value, not an object
        if (m_depth == 1) put(std::move(text));
        return true;
    }
    // For {"a": "x", "b": {"c": "y"}} the list gets a with its text and b without one; c is at
    // depth 2 and leaves no entry.
    bool open(bool object) {
        if (m_depth == 0) {
            if (!object) return false;
            m_sawObject = true;
        } else if (m_depth == 1) {
            put(std::nullopt);
        }
        ++m_depth;
        return true;
    }
    bool close() {
        --m_depth;
        return true;
    }
    void put(std::optional<std::string> text) { m_entries.list.emplace_back(std::move(m_key), std::move(text)); }

    Entries& m_entries;
    std::string m_key;
    int m_depth = 0;
    bool m_sawObject = false;
};

// Indexes the list as it stands; false when a key stands twice in it.
bool indexEntries(Entries& entries) {
    entries.index.clear();
    entries.index.reserve(entries.list.size());
    for (std::size_t i = 0; i < entries.list.size(); ++i)
        if (!entries.index.emplace(entries.list[i].first, i).second) return false;
    return true;
}

Entries readEntries(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot open " + path.toStdString());
    const QByteArray text = file.readAll();
    Entries entries;
    // The index names keys inside the list: it is built once the list stops growing.
    {
        EntriesReader reader(entries);
        const bool whole = common::Json::sax_parse(text.constData(), text.constData() + text.size(), &reader);
        if (!whole || !reader.sawObject()) throw std::runtime_error(path.toStdString() + " is not a JSON object");
    }
    if (!indexEntries(entries)) {
        // A key given twice keeps its first place and takes its last value.
        decltype(Entries::list) unique;
        // This map owns its keys, since the strings in the old list are moved away during the
        // loop. Keys a, b, a with texts 1, 2, 3 end as a with 3, then b with 2.
        std::unordered_map<std::string, std::size_t> at;
        for (auto& [key, value] : entries.list) {
            const auto [it, first] = at.emplace(key, unique.size());
            if (first)
                unique.emplace_back(std::move(key), std::move(value));
            else
                unique[it->second].second = std::move(value);
        }
        entries.list = std::move(unique);
        indexEntries(entries);
    }
    return entries;
}

QString what(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

LocalizationLoader& LocalizationLoader::instance() {
    static LocalizationLoader loader;
    return loader;
}

const QStringList& LocalizationLoader::languageCodes() {
    static const QStringList codes{QStringLiteral("ro"), QStringLiteral("ru"), QStringLiteral("en"),
                                   QStringLiteral("de")};
    return codes;
}

QString LocalizationLoader::fileFor(const QString& code) {
    return common::assetPath(QStringLiteral("translations/") + code + QStringLiteral(".json"));
}

// English decides which keys exist and in what order, apart from extra plural forms. A key missing
// from the language's file falls back to the English text, while one present with a value that is
// not a text stays without text. If the English file cannot be read, the table comes out empty,
// even when the other file was read.
QList<std::pair<QString, std::optional<QString>>> LocalizationLoader::load(const QString& language) const {
    const QString englishPath = fileFor(QStringLiteral("en"));
    Entries english;
    try {
        english = readEntries(englishPath);
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("get error on localization 1 ") + what(e) + u' ');
    }
    Entries other;
    // English over English: the file is read once.
    const Entries* current = &english;
    if (fileFor(language) != englishPath) {
        current = &other;
        try {
            other = readEntries(fileFor(language));
        } catch (const std::exception& e) {
            // A language file that fails is replaced by English. An exception from the last
            // attempt is not caught here: it reaches readTable, which logs it and returns an empty
            // table.
            try {
                other = readEntries(englishPath);
                common::consoleLog(QStringLiteral("get error on localization2 ") + what(e) + u' ');
            } catch (const std::exception& second) {
                common::consoleLog(QStringLiteral("get error on localization 3") + what(second) + u' ');
                other = readEntries(englishPath);
            }
        }
    }
    const auto text = [](const std::optional<std::string>& value) {
        return value ? std::optional<QString>(QString::fromStdString(*value)) : std::nullopt;
    };
    QList<std::pair<QString, std::optional<QString>>> table;
    table.reserve(qsizetype(english.list.size()));
    for (const auto& [key, englishValue] : english.list) {
        const std::optional<std::string>* found = current->find(key);
        table.append({QString::fromStdString(key), text(found ? *found : englishValue)});
    }
    // The plural forms that only this language's grammar has ("_few", "_many").
    const QStringList forms = Translations::pluralForms(language);
    for (const auto& [key, value] : current->list) {
        // For Russian, items_few is added when English has items_one but no items_few; without
        // items_one it is dropped, as is a key without an underscore.
        const auto cut = key.rfind('_');
        if (cut == std::string::npos || english.find(key) || !value ||
            !forms.contains(QString::fromStdString(key.substr(cut + 1))) || !english.find(key.substr(0, cut) + "_one"))
            continue;
        table.append({QString::fromStdString(key), QString::fromStdString(*value)});
    }
    return table;
}

struct Translations::PendingTable {
    quint64 id = 0;
    QString code;
    QString language;
    QFuture<Table> table;
};

Translations::Translations() = default;

Translations::~Translations() = default;

Translations& Translations::instance() {
    static Translations translations;
    return translations;
}

namespace {

// A failed load ends here with a log line and an empty table; lookups then return their keys.
QHash<QString, std::optional<QString>> readTable(const QString& language) {
    QHash<QString, std::optional<QString>> table;
    try {
        for (auto& [key, text] : LocalizationLoader::instance().load(language)) table.insert(key, text);
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("translations not loaded ") + QString::fromUtf8(e.what()));
    }
    return table;
}

}  // namespace

void Translations::setLocale(const QString& code, const QString& language) {
    // The table being read is the one asked for: it is waited for, not read again.
    if (m_pending && m_pending->code == code && m_pending->language == language) {
        applyPending();
        return;
    }
    // Forgetting the pending read makes the loadLocale that waits for it do nothing on waking.
    m_pending.reset();
    if (m_loaded && code == m_locale.value()) return;
    apply(code, language, readTable(language));
}

QCoro::Task<> Translations::loadLocale(QString code, QString language) {
    if (m_loaded && code == m_locale.value()) {
        m_pending.reset();
        co_return;
    }
    // If ru is asked for as request 1 and de as request 2 before the first ends, request 1 wakes
    // to find another id, or no pending read, and leaves the table alone.
    const quint64 id = ++m_lastPending;
    QFuture<Table> table = QtConcurrent::run([language] { return readTable(language); });
    m_pending.reset(new PendingTable{id, code, language, table});
    co_await table;
    // Another locale asked for meanwhile, or a text that could not wait took it.
    if (m_pending && m_pending->id == id) applyPending();
}

void Translations::ensureLoaded() {
    if (m_loaded) return;
    if (m_pending)
        applyPending();
    else
        setLocale(QStringLiteral("en"), QStringLiteral("en"));
}

// The pending read is taken out before anything is applied, so that a loadLocale waking later
// finds none and does not apply the same table twice.
void Translations::applyPending() {
    const std::unique_ptr<PendingTable> pending = std::move(m_pending);
    // Waits for the worker when the read has not ended yet.
    apply(pending->code, pending->language, pending->table.result());
}

// The locale value changes last because onLanguage binds to it. A callback may look texts up at
// once, so the table, the plural language and the loaded flag have to be in place already.
void Translations::apply(const QString& code, const QString& language, Table table) {
    m_table = std::move(table);
    m_language = language;
    // Month and day names, and every other text the locale writes, follow the interface language.
    QLocale::setDefault(QLocale(language));
    m_loaded = true;
    m_locale.update([&code](QString& current) { current = code; });
}

QString Translations::translate(const QString& key, const QStringList& args) {
    ensureLoaded();
    const auto it = m_table.constFind(key);
    if (it == m_table.constEnd() || !it->has_value()) {
        common::consoleLog(QStringLiteral("Localization key [") + key + QStringLiteral("] not found"));
        return key;
    }
    QString text = **it;
    // The search goes on behind each inserted argument, so a {} inside an argument is kept as
    // text. "{} of {}" with 3 and 10 gives "3 of 10"; surplus arguments are ignored and surplus
    // placeholders stay.
    qsizetype from = 0;
    for (const QString& arg : args) {
        const qsizetype at = text.indexOf(QStringLiteral("{}"), from);
        if (at < 0) break;
        text.replace(at, 2, arg);
        from = at + arg.size();
    }
    return text;
}

bool Translations::has(const QString& key) const {
    const auto it = m_table.constFind(key);
    return it != m_table.constEnd() && it->has_value();
}

// The count is always the first argument. For 3 in Russian the keys tried are key_few, key_other
// and then the bare key, whose absence translate logs.
QString Translations::translateCount(const QString& key, qint64 count, const QStringList& args) {
    ensureLoaded();
    const QStringList all = QStringList{QString::number(count)} + args;
    for (const QString& form : {pluralForm(m_language, count), QStringLiteral("other")}) {
        const QString formKey = key + u'_' + form;
        if (has(formKey)) return translate(formKey, all);
    }
    return translate(key, all);
}

// An optional _zero text wins for a count of 0; without it 0 goes by the language's rule, which is
// many in Russian and few in Romanian.
QString Translations::plural(const QString& key, qint64 count, const QStringList& args) {
    ensureLoaded();
    const QString zeroKey = key + QStringLiteral("_zero");
    if (count == 0 && has(zeroKey)) return translate(zeroKey, QStringList{QString::number(count)} + args);
    return translateCount(key, count, args);
}

QString Translations::pluralForm(const QString& language, qint64 count) {
    const qint64 n = count < 0 ? -count : count;
    const qint64 n10 = n % 10;
    const qint64 n100 = n % 100;
    const QString code = language.left(2).toLower();
    // 21 is one and 22 is few, but 11 and 112 are many, as numbers ending in 11 to 14 are
    // exceptions.
    if (code == QLatin1String("ru")) {
        if (n10 == 1 && n100 != 11) return QStringLiteral("one");
        if (n10 >= 2 && n10 <= 4 && (n100 < 12 || n100 > 14)) return QStringLiteral("few");
        return QStringLiteral("many");
    }
    if (code == QLatin1String("ro")) {
        if (n == 1) return QStringLiteral("one");
        // The last two digits decide: 5, 101 and 119 are few, 20 and 120 are other. Only 1 itself
        // is one.
        if (n == 0 || (n100 >= 1 && n100 <= 19)) return QStringLiteral("few");
        return QStringLiteral("other");
    }
    return n == 1 ? QStringLiteral("one") : QStringLiteral("other");
}

// The forms load may add from a language's own file; they have to match what pluralForm returns,
// apart from other.
QStringList Translations::pluralForms(const QString& language) {
    const QString code = language.left(2).toLower();
    if (code == QLatin1String("ru")) return {QStringLiteral("one"), QStringLiteral("few"), QStringLiteral("many")};
    if (code == QLatin1String("ro")) return {QStringLiteral("one"), QStringLiteral("few")};
    return {QStringLiteral("one")};
}

// The new code is not handed on: the callback takes what it needs from Translations, already
// updated by then.
void onLanguage(QObject* owner, std::function<void()> apply) {
    bind<QString>(Translations::instance().locale(), owner, [apply = std::move(apply)](const QString&) { apply(); });
}

}  // namespace shared
