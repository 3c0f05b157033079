#include <gtest/gtest.h>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "framework_fixture.h"
#include "shared/framework/translations.h"
#include "testing/log_capture.h"

using namespace shared;

namespace {

// Language files in a folder of their own, found through QUORVEL_ASSETS_DIR.
class TranslationFiles : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkdir("translations");
        qputenv("QUORVEL_ASSETS_DIR", m_dir.path().toUtf8());
    }
    void TearDown() override {
        qunsetenv("QUORVEL_ASSETS_DIR");
        Translations::instance().setLocale("reset", "en");
        Translations::instance().setLocale("en", "en");
        FrameworkTest::TearDown();
    }
    void write(const QString& code, const QByteArray& json) {
        QFile f(m_dir.path() + "/translations/" + code + ".json");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(TranslationFiles, FallbacksFollowTheEnglishKeys) {
    write("en", R"({"save": "Save", "cancel": "Cancel", "gone": "Gone", "greet": "Hi {} and {}"})");
    write("de", R"({"save": "Speichern", "gone": null, "only_german": "Nur", "greet": "Hallo {} und {}"})");
    Translations::instance().setLocale("de", "de");
    EXPECT_EQ(tr("save"), "Speichern");
    EXPECT_EQ(tr("cancel"), "Cancel");            // missing in German: English
    EXPECT_EQ(tr("gone"), "gone");                // null in German: the key
    EXPECT_EQ(tr("only_german"), "only_german");  // not an English key
    EXPECT_EQ(tr("greet", {"Ana", "Ion"}), "Hallo Ana und Ion");
    testing_support::LogCapture log;
    EXPECT_EQ(tr("A finished sentence."), "A finished sentence.");
    EXPECT_TRUE(log.contains("A finished sentence."));
}

TEST_F(TranslationFiles, BrokenLanguageFileFallsBackToEnglish) {
    write("en", R"({"save": "Save"})");
    write("ru", "{ not json");
    testing_support::LogCapture log;
    Translations::instance().setLocale("ru", "ru");
    EXPECT_EQ(tr("save"), "Save");
    EXPECT_TRUE(log.contains("get error on localization2 "));
}

TEST_F(TranslationFiles, MissingEnglishFileShowsKeys) {
    write("de", R"({"save": "Speichern"})");
    testing_support::LogCapture log;
    Translations::instance().setLocale("de", "de");
    EXPECT_EQ(tr("save"), "save");
    EXPECT_TRUE(log.contains("get error on localization 1 "));
}

TEST_F(TranslationFiles, SwitchingTheLanguageRebuildsBoundTexts) {
    write("en", R"({"save": "Save"})");
    write("ro", R"({"save": "Salvează"})");
    Translations::instance().setLocale("en", "en");
    QLabel label;
    bind<QString>(Translations::instance().locale(), &label, [&label](const QString&) { label.setText(tr("save")); });
    EXPECT_EQ(label.text(), "Save");
    Translations::instance().setLocale("ro", "ro");
    EXPECT_EQ(label.text(), "Salvează");
}

TEST(LocalizationLoaderCodes, FourLanguagesInOrder) {
    EXPECT_EQ(LocalizationLoader::languageCodes(), (QStringList{"ro", "ru", "en", "de"}));
}

TEST(ShippedTranslations, EveryLanguageHasEveryEnglishKey) {
    for (const QString& code : LocalizationLoader::languageCodes()) {
        const auto table = LocalizationLoader::instance().load(code);
        ASSERT_FALSE(table.isEmpty()) << code.toStdString();
        for (const auto& [key, text] : table)
            EXPECT_TRUE(text.has_value()) << code.toStdString() << " " << key.toStdString();
    }
    EXPECT_EQ(LocalizationLoader::instance().load("de").first().second, "Nicht gefunden");
}
