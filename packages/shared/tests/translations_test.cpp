/*
 * Checks how interface texts are found, counted and switched between languages. Most tests write
 * small JSON files into a temporary folder, set a locale on the process-wide Translations object
 * and read the texts back with tr, trCount or plural; others check the shipped files or the plural
 * rule directly. Files must be written before the locale is set, because setting it is what reads
 * them. Where the wanted language may already be current, the tests first set the code "reset", so
 * that the next call is a real change.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include "common/json.h"
#include "framework_fixture.h"
#include "shared/framework/translations.h"
#include "testing/await.h"
#include "testing/log_capture.h"

using namespace shared;

namespace {

// Language files in a folder of their own, found through QUORVEL_ASSETS_DIR.
class TranslationFiles : public FrameworkTest {
protected:
    // The folder exists before the variable points to it, and a failed temporary folder stops the
    // test before anything is written.
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkdir("translations");
        qputenv("QUORVEL_ASSETS_DIR", m_dir.path().toUtf8());
    }
    // The variable goes first, so the two locale changes no longer look in the temporary folder.
    // Passing through "reset" makes "en" a change even when the test ended in English, so the next
    // test does not inherit this one's texts.
    void TearDown() override {
        qunsetenv("QUORVEL_ASSETS_DIR");
        Translations::instance().setLocale("reset", "en");
        Translations::instance().setLocale("en", "en");
        FrameworkTest::TearDown();
    }
    // Opening for writing truncates, so a test can write the same language again, as the loop over
    // broken files does. The file is closed when the helper returns, and its content is then
    // complete for the loader. A failed assertion leaves only this helper, not the calling test.
    void write(const QString& code, const QByteArray& json) {
        QFile f(m_dir.path() + "/translations/" + code + ".json");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    // Deletes the folder with its files when the fixture is destroyed, which is after TearDown.
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(TranslationFiles, FallbacksFollowTheEnglishKeys) {
    write("en", R"({"save": "Save", "cancel": "Cancel", "gone": "Gone", "greet": "Hi {} and {}"})");
    // A null entry and a missing one behave differently: "gone" is present without a text and so
    // hides the English "Gone", while the absent "cancel" takes the English text.
    write("de", R"({"save": "Speichern", "gone": null, "only_german": "Nur", "greet": "Hallo {} und {}"})");
    Translations::instance().setLocale("de", "de");
    EXPECT_EQ(tr("save"), "Speichern");
    EXPECT_EQ(tr("cancel"), "Cancel");            // missing in German: English
    EXPECT_EQ(tr("gone"), "gone");                // null in German: the key
    EXPECT_EQ(tr("only_german"), "only_german");  // not an English key
    // The arguments fill the {} places from left to right.
    EXPECT_EQ(tr("greet", {"Ana", "Ion"}), "Hallo Ana und Ion");
    testing_support::LogCapture log;
    // A text that is no key comes back unchanged and is also logged, so the interface still shows
    // something readable while the gap leaves a trace.
    EXPECT_EQ(tr("A finished sentence."), "A finished sentence.");
    EXPECT_TRUE(log.contains("A finished sentence."));
}

TEST_F(TranslationFiles, BrokenLanguageFileFallsBackToEnglish) {
    write("en", R"({"save": "Save"})");
    write("ru", "{ not json");
    testing_support::LogCapture log;
    Translations::instance().setLocale("ru", "ru");
    EXPECT_EQ(tr("save"), "Save");
    // The English text alone would also appear if the Russian file had not been read at all; the
    // log line shows that reading it was tried and failed.
    EXPECT_TRUE(log.contains("get error on localization2 "));
}

// A file's values that are no texts give their keys no text; a key given twice
// keeps its first place with its last text; a file that is no object is broken.
TEST_F(TranslationFiles, ValuesThatAreNoTextsKeysGivenTwiceAndFilesThatAreNoObjects) {
    // "nested" holds another "first" and another "list" one level down. Collecting keys at every
    // depth would replace "First" with "Inner" or add "a" to the table.
    write("en", R"({"first": "First", "nested": {"first": "Inner", "list": [1, {"a": "b"}]}, "list": ["x"],
                    "number": 3, "flag": true, "twice": "One", "last": "Last", "twice": "Two"})");
    const auto table = LocalizationLoader::instance().load("en");
    QStringList keys;
    // One string per entry, with "-" for a key that has no text, lets a single comparison check
    // the order, the keys and the texts. "twice" has to stand before "last" although its final
    // value comes after it.
    for (const auto& [key, text] : table) keys << key + u'=' + text.value_or(QStringLiteral("-"));
    EXPECT_EQ(keys, (QStringList{"first=First", "nested=-", "list=-", "number=-", "flag=-", "twice=Two", "last=Last"}));

    // An array, a bare string, an empty file and two objects in a row. In the last one the first
    // object is valid by itself, so a reader that stopped there would wrongly give "Erste".
    for (const QByteArray& broken : {QByteArray(R"(["first"])"), QByteArray(R"("first")"), QByteArray(""),
                                     QByteArray(R"({"first": "Erste"} {"last": "Letzte"})")}) {
        write("de", broken);
        testing_support::LogCapture log;
        // From the second round on the locale is already "de"; the detour makes the next call a
        // change, so the newly written file is read.
        Translations::instance().setLocale("reset", "en");
        Translations::instance().setLocale("de", "de");
        EXPECT_EQ(tr("first"), "First") << broken.constData();
        EXPECT_TRUE(log.contains("get error on localization2 ")) << broken.constData();
    }
}

TEST_F(TranslationFiles, MissingEnglishFileShowsKeys) {
    write("de", R"({"save": "Speichern"})");
    testing_support::LogCapture log;
    Translations::instance().setLocale("de", "de");
    // The English file decides which keys exist. Without it "save" is unknown and even the German
    // text for it is not used.
    EXPECT_EQ(tr("save"), "save");
    EXPECT_TRUE(log.contains("get error on localization 1 "));
}

// A new language rebuilds the texts bound to it, set at once or read on a
// worker; until a read ends the texts stay those of the language before.
TEST_F(TranslationFiles, SwitchingTheLanguageRebuildsBoundTexts) {
    write("en", R"({"save": "Save"})");
    write("ro", R"({"save": "Salvează"})");
    for (const bool read : {false, true}) {
        SCOPED_TRACE(read ? "read on a worker" : "set at once");
        // The round before ends in Romanian, so each round has to start from English again.
        Translations::instance().setLocale("en", "en");
        QLabel label;
        // The callback runs once while binding, which is why the label reads "Save" before any
        // switch. It calls tr itself, so the new table must be in place by the time the locale
        // announces its change.
        bind<QString>(Translations::instance().locale(), &label,
                      [&label](const QString&) { label.setText(tr("save")); });
        EXPECT_EQ(label.text(), "Save");
        if (read) {
            auto load = Translations::instance().loadLocale("ro", "ro");
            // The event loop has had no turn since the read began, so the old text and the old
            // locale value must both still stand; they change together once the read ends.
            EXPECT_EQ(tr("save"), "Save");
            EXPECT_EQ(Translations::instance().locale().value(), "en");
            testing_support::await(std::move(load));
        } else {
            Translations::instance().setLocale("ro", "ro");
        }
        EXPECT_EQ(Translations::instance().locale().value(), "ro");
        EXPECT_EQ(label.text(), "Salvează");
        // The default QLocale moves along with the texts, and the bare code "ro" resolves to
        // Romania.
        EXPECT_EQ(QLocale().name(), "ro_RO");
    }
}

// A locale asked for while another one's table is read takes its place; the
// same locale set meanwhile takes the table being read, at once.
TEST_F(TranslationFiles, TheLastLocaleAskedForWinsOverATableStillBeingRead) {
    write("en", R"({"save": "Save"})");
    write("ro", R"({"save": "Salvează"})");
    write("ru", R"({"save": "Сохранить"})");
    const struct {
        const char* name;
        const char* code;
        bool read;  // read on a worker too, else set at once
        const char* text;
    } cases[] = {
        {"another locale set", "ru", false, "Сохранить"},
        {"another locale read", "ru", true, "Сохранить"},
        {"the same locale set", "ro", false, "Salvează"},
    };
    // Each case starts a Romanian read, makes a second request while it is open and checks the
    // text twice: right after the second request, and again once the first read has ended. The
    // second check catches a late table that overwrites the newer choice. In the case of the same
    // locale the text must be there before the first task is awaited.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Translations::instance().setLocale("en", "en");
        auto first = Translations::instance().loadLocale("ro", "ro");
        if (c.read) {
            testing_support::await(Translations::instance().loadLocale(c.code, c.code));
        } else {
            Translations::instance().setLocale(c.code, c.code);
        }
        EXPECT_EQ(tr("save"), QString::fromUtf8(c.text));
        testing_support::await(std::move(first));
        EXPECT_EQ(tr("save"), QString::fromUtf8(c.text));
        EXPECT_EQ(Translations::instance().locale().value(), c.code);
    }
}

TEST_F(TranslationFiles, MonthAndDayNamesFollowTheInterfaceLanguage) {
    write("en", R"({"save": "Save"})");
    write("ro", R"({"save": "Salvează"})");
    write("ru", R"({"save": "Сохранить"})");
    const QDate date(2026, 3, 2);  // a Monday
    const struct {
        const char* language;
        const char* month;
        const char* day;
    } cases[] = {{"ro", "martie", "luni"}, {"ru", "марта", "понедельник"}, {"en", "March", "Monday"}};
    for (const auto& c : cases) {
        Translations::instance().setLocale(c.language, c.language);
        // Beside a day number Russian uses the genitive, "2 марта" and not "март", so the month is
        // tested within a whole date.
        EXPECT_EQ(QLocale().toString(date, "d MMMM"), QStringLiteral("2 ") + QString::fromUtf8(c.month)) << c.language;
        // Both calls number the days from 1 for Monday, so the value passes through unchanged.
        EXPECT_EQ(QLocale().dayName(date.dayOfWeek()), QString::fromUtf8(c.day)) << c.language;
    }
}

TEST(LocalizationLoaderCodes, FourLanguagesInOrder) {
    // The lists are compared in order, so moving a language fails as much as adding one.
    EXPECT_EQ(LocalizationLoader::languageCodes(), (QStringList{"ro", "ru", "en", "de"}));
}

namespace {

// The keys of one shipped language file as written, without the English
// fallback that the loader adds.
QSet<QString> keysOfFile(const QString& code) {
    // The function returns a value, so it can use only EXPECT checks: an unreadable or malformed
    // file records a failure and gives an empty set, and the caller goes on.
    QFile file(LocalizationLoader::fileFor(code));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << code.toStdString();
    // The last argument turns exceptions off. Malformed text then gives a discarded value, which
    // the object check below reports together with the language code.
    const auto json = common::Json::parse(file.readAll().toStdString(), nullptr, false);
    EXPECT_TRUE(json.is_object()) << code.toStdString();
    QSet<QString> keys;
    if (json.is_object())
        for (const auto& [key, value] : json.items()) {
            // The type is tested first because get would throw for a value that is no string.
            EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty()) << code.toStdString() << " " << key;
            keys.insert(QString::fromStdString(key));
        }
    return keys;
}

}  // namespace

// Every file has every English key; beyond them a language has only the
// plural forms its grammar uses ("_few", "_many") of a counted text.
TEST(ShippedTranslations, EveryFileHasTheEnglishKeysAndItsOwnPluralForms) {
    const QSet<QString> english = keysOfFile("en");
    // An English file that could not be read gives an empty set, and then no language could lack a
    // key; the minimum size stops the test in that case.
    ASSERT_GT(english.size(), 100);
    for (const QString& code : LocalizationLoader::languageCodes()) {
        const QSet<QString> keys = keysOfFile(code);
        for (const QString& key : english - keys) ADD_FAILURE() << code.toStdString() << " lacks " << key.toStdString();
        for (const QString& key : keys - english) {
            // For "guests_few" the cut is 6: English must have "guests_one", and "few" must be
            // among the language's forms. A key without an underscore gives -1 and one that only
            // starts with it gives 0; neither counts as a plural form.
            const qsizetype cut = key.lastIndexOf(u'_');
            const bool pluralForm = cut > 0 && english.contains(key.left(cut) + "_one") &&
                                    Translations::pluralForms(code).contains(key.mid(cut + 1));
            if (!pluralForm)
                ADD_FAILURE() << code.toStdString() << " has " << key.toStdString() << ", which English lacks";
        }
    }
}

TEST(PluralForms, EachLanguageCountsByItsOwnRule) {
    struct Case {
        const char* language;
        QList<qint64> counts;
        const char* form;
    };
    // The counts sit at the borders of each rule. Romanian looks at the last two digits, so 101
    // and 119 are "few" like 2 and 19, while 100 and 1000 are "other". In Russian 21 and 101 count
    // like 1, but 11 and 111 are "many" although they end in 1 too.
    const Case cases[] = {
        {"en", {1}, "one"},
        {"en", {0, 2, 11, 21, 101}, "other"},
        {"de", {1}, "one"},
        {"de", {0, 5}, "other"},
        {"ro", {1}, "one"},
        {"ro", {0, 2, 19, 101, 119}, "few"},
        {"ro", {20, 21, 100, 1000}, "other"},
        {"ru", {1, 21, 101}, "one"},
        {"ru", {2, 4, 22, 104}, "few"},
        {"ru", {0, 5, 11, 12, 14, 20, 111}, "many"},
    };
    for (const Case& c : cases)
        for (const qint64 n : c.counts)
            EXPECT_EQ(Translations::pluralForm(c.language, n), c.form) << c.language << " " << n;
}

TEST_F(TranslationFiles, ACountTakesItsFormAndFallsBackToOtherThenTheKey) {
    // The gaps are deliberate: "guests" has no "_other" form, so a count of 2 ends at the plain
    // key, and "plain" has no forms at all.
    write("en", R"({"guests": "{} guests", "guests_one": "{} guest", "files_one": "{} file in {}",
                    "files_other": "{} files in {}", "plain": "{} items"})");
    // "files" has no "_few" form, so 7 goes from "few" to "files_other". For 20 guests the form is
    // "other", which is missing, so the text of "guests" itself is used.
    write("ro", R"({"guests": "{} de invitați", "guests_one": "Un invitat", "guests_few": "{} invitați",
                    "files_one": "{} fișier în {}", "files_other": "{} fișiere în {}", "plain": "{} articole"})");
    Translations::instance().setLocale("reset", "en");
    EXPECT_EQ(trCount("guests", 1), "1 guest");
    EXPECT_EQ(trCount("guests", 2), "2 guests");
    // The count takes the first {} and the extra arguments fill those after it.
    EXPECT_EQ(trCount("files", 3, {"Inbox"}), "3 files in Inbox");
    EXPECT_EQ(trCount("plain", 1), "1 items");  // no forms: the key's own text
    Translations::instance().setLocale("ro", "ro");
    // This form has no {}, so the count chooses the text but is not shown.
    EXPECT_EQ(trCount("guests", 1), "Un invitat");
    // "guests_few" is no English key, yet its text is used: a language's own plural forms are
    // exempt from the rule that drops other extra keys.
    EXPECT_EQ(trCount("guests", 3), "3 invitați");
    EXPECT_EQ(trCount("guests", 20), "20 de invitați");
    EXPECT_EQ(trCount("files", 1, {"Inbox"}), "1 fișier în Inbox");
    EXPECT_EQ(trCount("files", 7, {"Inbox"}), "7 fișiere în Inbox");
}

TEST(ShippedTranslations, EveryLanguageHasEveryEnglishKey) {
    for (const QString& code : LocalizationLoader::languageCodes()) {
        const auto table = LocalizationLoader::instance().load(code);
        ASSERT_FALSE(table.isEmpty()) << code.toStdString();
        // The loader already fills missing keys from English, so a key without a text here means
        // an entry that is present but holds no string.
        for (const auto& [key, text] : table)
            EXPECT_TRUE(text.has_value()) << code.toStdString() << " " << key.toStdString();
    }
    // The table keeps an order, so its first entry can be compared with a fixed German text; this
    // also shows that the German file, and not just the English fallback, was loaded.
    EXPECT_EQ(LocalizationLoader::instance().load("de").first().second, "Nicht gefunden");
}

// A count of 0 takes the files' "_zero" text where there is one; other
// counts, and a key without it, follow the language's plural rule.
TEST_F(TranslationFiles, PluralTakesTheZeroFormForNoneAndTheRuleOtherwise) {
    write("en", R"({"weeks": "{} weeks", "weeks_zero": "Every week", "weeks_one": "Every {} week",
                    "weeks_other": "Every {} weeks", "days_one": "{} day", "days_other": "{} days"})");
    write("ru", R"({"weeks": "{} недель", "weeks_zero": "Каждую неделю", "weeks_one": "Каждую {} неделю",
                    "weeks_few": "Каждые {} недели", "weeks_many": "Каждые {} недель",
                    "weeks_other": "Каждые {} недели", "days_one": "{} день", "days_other": "{} дня"})");
    // The first case asks for English, which may already be current; the detour makes sure that
    // the file written above is read.
    Translations::instance().setLocale("reset", "en");
    const struct {
        const char* language;
        const char* key;
        qint64 count;
        const char* text;
    } cases[] = {
        {"en", "weeks", 0, "Every week"},      {"en", "weeks", 1, "Every 1 week"},
        {"en", "weeks", 3, "Every 3 weeks"},   {"en", "days", 0, "0 days"},
        {"ru", "weeks", 0, "Каждую неделю"},   {"ru", "weeks", 3, "Каждые 3 недели"},
        {"ru", "weeks", 5, "Каждые 5 недель"}, {"ru", "weeks", 21, "Каждую 21 неделю"},
    };
    // "days" has no "_zero" text, so 0 follows the rule and gives "0 days". In Russian 21 takes
    // the "one" form, which must therefore contain the {} and not a fixed 1.
    for (const auto& c : cases) {
        Translations::instance().setLocale(c.language, c.language);
        EXPECT_EQ(plural(c.key, c.count), QString::fromUtf8(c.text)) << c.language << " " << c.count;
    }
}
