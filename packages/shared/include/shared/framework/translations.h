#pragma once

#include <optional>

#include <QHash>
#include <QString>
#include <QStringList>

#include "shared/framework/rx.h"

namespace shared {

// Builds the table of interface texts for the interface language: the keys of
// the English file, each with the text of the current language when that file
// has the key (a null there stays null), else the English text.
class LocalizationLoader {
public:
    static LocalizationLoader& instance();

    // "ro", "ru", "en", "de", in this order.
    static const QStringList& languageCodes();
    // The asset of one language ("translations/en.json").
    static QString fileFor(const QString& code);

    // The table for `language`. Throws when even the English file cannot be read.
    QList<std::pair<QString, std::optional<QString>>> load(const QString& language) const;
};

// The translation lookup of the running program. `locale` is the language the
// table was built for; bind to it to rebuild texts when the language changes.
class Translations {
public:
    static Translations& instance();

    // Rebuilds the table when `code` differs from the current locale; the
    // table is built for `language` (the interface language), not for `code`.
    void setLocale(const QString& code, const QString& language);
    const Rx<QString>& locale() const { return m_locale; }

    // The text of `key`, with "{}" placeholders filled in order; the key
    // itself (and a warning in the log) when the table has no text for it.
    QString translate(const QString& key, const QStringList& args = {});

private:
    QHash<QString, std::optional<QString>> m_table;
    Rx<QString> m_locale;
    bool m_loaded = false;
};

inline QString tr(const QString& key, const QStringList& args = {}) {
    return Translations::instance().translate(key, args);
}

// Runs `apply` now and after every change of the interface language, until
// `owner` is destroyed: texts shown in place follow the language.
//
//     onLanguage(label, [label] { label->setText(tr("log_in")); });
void onLanguage(QObject* owner, std::function<void()> apply);

}  // namespace shared
