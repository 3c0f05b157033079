#include "shared/framework/translations.h"

#include <stdexcept>

#include <QFile>
#include <QLocale>

#include "common/assets.h"
#include "common/json.h"
#include "common/logger.h"

namespace shared {

namespace {

common::Json readObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot open " + path.toStdString());
    auto json = common::Json::parse(file.readAll().toStdString());
    if (!json.is_object()) throw std::runtime_error(path.toStdString() + " is not a JSON object");
    return json;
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

QList<std::pair<QString, std::optional<QString>>> LocalizationLoader::load(const QString& language) const {
    const QString englishPath = fileFor(QStringLiteral("en"));
    common::Json english = common::Json::object();
    try {
        english = readObject(englishPath);
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("get error on localization 1 ") + what(e) + u' ');
    }
    common::Json current;
    try {
        // English over English: the file is read once.
        current = fileFor(language) == englishPath ? english : readObject(fileFor(language));
    } catch (const std::exception& e) {
        try {
            current = readObject(englishPath);
            common::consoleLog(QStringLiteral("get error on localization2 ") + what(e) + u' ');
        } catch (const std::exception& second) {
            common::consoleLog(QStringLiteral("get error on localization 3") + what(second) + u' ');
            current = readObject(englishPath);
        }
    }
    QList<std::pair<QString, std::optional<QString>>> table;
    table.reserve(qsizetype(english.size()));
    for (const auto& [key, englishValue] : english.items()) {
        const auto found = current.find(key);
        const common::Json& value = found != current.end() ? *found : englishValue;
        std::optional<QString> text;
        if (value.is_string()) text = QString::fromStdString(value.get<std::string>());
        table.append({QString::fromStdString(key), text});
    }
    // The plural forms that only this language's grammar has ("_few", "_many").
    const QStringList forms = Translations::pluralForms(language);
    for (const auto& [key, value] : current.items()) {
        const auto cut = key.rfind('_');
        if (cut == std::string::npos || english.contains(key) || !value.is_string() ||
            !forms.contains(QString::fromStdString(key.substr(cut + 1))) ||
            !english.contains(key.substr(0, cut) + "_one"))
            continue;
        table.append({QString::fromStdString(key), QString::fromStdString(value.get<std::string>())});
    }
    return table;
}

Translations& Translations::instance() {
    static Translations translations;
    return translations;
}

void Translations::setLocale(const QString& code, const QString& language) {
    if (m_loaded && code == m_locale.value()) return;
    QHash<QString, std::optional<QString>> table;
    try {
        for (auto& [key, text] : LocalizationLoader::instance().load(language)) table.insert(key, text);
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("translations not loaded ") + QString::fromUtf8(e.what()));
    }
    m_table = std::move(table);
    m_language = language;
    // Month and day names, and every other text the locale writes, follow the interface language.
    QLocale::setDefault(QLocale(language));
    m_loaded = true;
    m_locale.update([&code](QString& current) { current = code; });
}

QString Translations::translate(const QString& key, const QStringList& args) {
    if (!m_loaded) setLocale(QStringLiteral("en"), QStringLiteral("en"));
    const auto it = m_table.constFind(key);
    if (it == m_table.constEnd() || !it->has_value()) {
        common::consoleLog(QStringLiteral("Localization key [") + key + QStringLiteral("] not found"));
        return key;
    }
    QString text = **it;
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

QString Translations::translateCount(const QString& key, qint64 count, const QStringList& args) {
    if (!m_loaded) setLocale(QStringLiteral("en"), QStringLiteral("en"));
    const QStringList all = QStringList{QString::number(count)} + args;
    for (const QString& form : {pluralForm(m_language, count), QStringLiteral("other")}) {
        const QString formKey = key + u'_' + form;
        if (has(formKey)) return translate(formKey, all);
    }
    return translate(key, all);
}

QString Translations::plural(const QString& key, qint64 count, const QStringList& args) {
    if (!m_loaded) setLocale(QStringLiteral("en"), QStringLiteral("en"));
    const QString zeroKey = key + QStringLiteral("_zero");
    if (count == 0 && has(zeroKey)) return translate(zeroKey, QStringList{QString::number(count)} + args);
    return translateCount(key, count, args);
}

QString Translations::pluralForm(const QString& language, qint64 count) {
    const qint64 n = count < 0 ? -count : count;
    const qint64 n10 = n % 10;
    const qint64 n100 = n % 100;
    const QString code = language.left(2).toLower();
    if (code == QLatin1String("ru")) {
        if (n10 == 1 && n100 != 11) return QStringLiteral("one");
        if (n10 >= 2 && n10 <= 4 && (n100 < 12 || n100 > 14)) return QStringLiteral("few");
        return QStringLiteral("many");
    }
    if (code == QLatin1String("ro")) {
        if (n == 1) return QStringLiteral("one");
        if (n == 0 || (n100 >= 1 && n100 <= 19)) return QStringLiteral("few");
        return QStringLiteral("other");
    }
    return n == 1 ? QStringLiteral("one") : QStringLiteral("other");
}

QStringList Translations::pluralForms(const QString& language) {
    const QString code = language.left(2).toLower();
    if (code == QLatin1String("ru")) return {QStringLiteral("one"), QStringLiteral("few"), QStringLiteral("many")};
    if (code == QLatin1String("ro")) return {QStringLiteral("one"), QStringLiteral("few")};
    return {QStringLiteral("one")};
}

void onLanguage(QObject* owner, std::function<void()> apply) {
    bind<QString>(Translations::instance().locale(), owner, [apply = std::move(apply)](const QString&) { apply(); });
}

}  // namespace shared
