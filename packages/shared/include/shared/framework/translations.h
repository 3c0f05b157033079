#pragma once

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QString>
#include <QStringList>

#include "shared/framework/rx.h"

namespace shared {

// Builds the table of interface texts for the interface language: the keys of
// the English file, each with the text of the current language when that file
// has the key (a null there stays null), else the English text; and the
// plural forms that only the current language has ("guests_few" beside the
// English "guests_one").
class LocalizationLoader {
public:
    static LocalizationLoader& instance();  // process-wide: the program's translation files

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
    static Translations& instance();  // process-wide: one interface language at a time

    // Rebuilds the table when `code` differs from the current locale; the
    // table is built for `language` (the interface language), not for `code`,
    // and the default QLocale becomes that language's, so that month and day
    // names follow it.
    void setLocale(const QString& code, const QString& language);
    // As setLocale, with the table read on a worker while the caller's thread
    // goes on; it is set when the read ends. A text asked for before any
    // table is set waits for this one, and a later setLocale or loadLocale
    // takes its place.
    QCoro::Task<> loadLocale(QString code, QString language);
    const Rx<QString>& locale() const { return m_locale; }

    // The text of `key`, with "{}" placeholders filled in order; the key
    // itself (and a warning in the log) when the table has no text for it.
    QString translate(const QString& key, const QStringList& args = {});
    // The text of `key` in the plural form that `count` takes in the
    // interface language (see `pluralForm`): "key_one", "key_few" or
    // "key_many" where the table has it, else "key_other", else "key". The
    // count fills the first "{}", `args` the ones after it.
    QString translateCount(const QString& key, qint64 count, const QStringList& args = {});

    // The plural form of `count` in `language` by the common plural rules:
    // "one", "few", "many" or "other" (English and German: one, other;
    // Romanian: one, few, other; Russian: one, few, many).
    static QString pluralForm(const QString& language, qint64 count);
    // The plural forms `language` has besides "other".
    static QStringList pluralForms(const QString& language);

    // As translateCount, except that 0 takes "key_zero" where the table has
    // it (the files' own form for none, which the plural rules do not know).
    QString plural(const QString& key, qint64 count, const QStringList& args = {});

private:
    using Table = QHash<QString, std::optional<QString>>;
    struct PendingTable;

    Translations();
    ~Translations();

    bool has(const QString& key) const;
    // The table of the first locale: the pending one, waited for, else English.
    void ensureLoaded();
    void apply(const QString& code, const QString& language, Table table);
    void applyPending();

    std::unique_ptr<PendingTable> m_pending;  // a table being read on a worker
    quint64 m_lastPending = 0;
    Table m_table;
    QString m_language;
    Rx<QString> m_locale;
    bool m_loaded = false;
};

inline QString tr(const QString& key, const QStringList& args = {}) {
    return Translations::instance().translate(key, args);
}

inline QString trCount(const QString& key, qint64 count, const QStringList& args = {}) {
    return Translations::instance().translateCount(key, count, args);
}

inline QString plural(const QString& key, qint64 count, const QStringList& args = {}) {
    return Translations::instance().plural(key, count, args);
}

// Runs `apply` now and after every change of the interface language, until
// `owner` is destroyed: texts shown in place follow the language.
//
//     onLanguage(label, [label] { label->setText(tr("log_in")); });
void onLanguage(QObject* owner, std::function<void()> apply);

}  // namespace shared
