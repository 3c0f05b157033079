/*
 * Checks where templates come from: a JSON asset holding the built-in ones, and the store holding
 * those a user sees and edits. The fixture points an environment variable at a temporary folder,
 * so each test decides what the asset contains, or that there is none. Reading the defaults parses
 * the file and stores nothing, while asking for all templates fills an empty store from it and
 * afterwards answers from the store. The tests therefore write or remove the file between calls to
 * tell the two sources apart.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "data/modules/templates/repositories/templates_repository_impl.h"
#include "data/modules/user_settings/repositories/user_settings_repository_impl.h"
#include "domain/modules/templates/usecases/template_use_cases.h"
#include "store_fixture.h"

using namespace data;
using namespace domain;
using testing_support::await;

namespace {

// The program's asset folder pointed at one of the test's own.
struct TemplatesFixture : RelationshipStoreFixture {
    // The old value is saved in the initializer list, before the body overwrites the variable. The
    // repository already exists by then, so the folder has to be looked up when the asset is read,
    // not when the service is built.
    TemplatesFixture() : previous(qgetenv("QUORVEL_ASSETS_DIR")) { useAssets(assets.path()); }
    ~TemplatesFixture() {
        // qgetenv gives an empty array both for an unset and for an empty variable, so either one
        // ends up unset. The variable belongs to the whole process and would otherwise leak into
        // later tests.
        if (previous.isEmpty())
            qunsetenv("QUORVEL_ASSETS_DIR");
        else
            qputenv("QUORVEL_ASSETS_DIR", previous);
    }
    void useAssets(const QString& dir) { qputenv("QUORVEL_ASSETS_DIR", dir.toUtf8()); }
    QString assetFile() const { return assets.filePath(QStringLiteral("templates/default_templates.json")); }
    // Truncating keeps no tail of a longer earlier asset, and the file is closed on return, so the
    // bytes are there for the next read. A failed assertion leaves just this helper; the calling
    // test goes on.
    void writeAsset(const QByteArray& bytes) {
        QDir(assets.path()).mkpath(QStringLiteral("templates"));
        QFile file(assetFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // This call also does the seeding, so it can change the store. It takes the right side
    // unchecked and suits only cases where success is expected.
    TemplateList all() {
        return await(GetAllTemplatesUseCase(repository, settings).call({QStringLiteral("42")})).right();
    }

    QTemporaryDir assets;
    QByteArray previous;
    std::shared_ptr<TemplatesRepositoryImpl> repository = std::make_shared<TemplatesRepositoryImpl>(
        std::make_shared<TemplatesDataServiceImpl>(), std::make_shared<TemplatesLocalSourceImpl>(store));
    std::shared_ptr<UserSettingsRepositoryImpl> settings = std::make_shared<UserSettingsRepositoryImpl>(
        std::make_shared<UserSettingApiService>(relationshipDio()), std::make_shared<SettingsLocaleSourceImpl>(store));
};

// The id 2.5 is read as 2, and the absent subject and body of the second entry become none instead
// of empty text. The support template must be present as a list but is not among the defaults
// returned.
const QByteArray kAsset = R"({"default_templates": [
    {"id": 1, "title": "Share", "type": "shareLink", "subject": "A link", "body": "Here: {link}"},
    {"id": 2.5, "title": "Thanks", "type": "grateful"}],
  "support_templates": [{"id": 9, "title": "Support"}]})";

std::optional<QString> text(const char* value) { return QString::fromUtf8(value); }

}  // namespace

TEST(RelationshipTemplates, TheBuiltInTemplatesAreTheAssetsOwnList) {
    TemplatesFixture f;
    f.writeAsset(kAsset);
    const auto read = await(GetDefaultTemplatesUseCase(f.repository).call());
    ASSERT_TRUE(read.isRight());
    EXPECT_EQ(read.right(), (TemplateList{{1, text("Share"), text("shareLink"), text("A link"), text("Here: {link}")},
                                          {2, text("Thanks"), text("grateful"), std::nullopt, std::nullopt}}));
    EXPECT_TRUE(await(GetUserTemplatesUseCase(f.repository).call()).isEmpty());  // nothing stored

    struct Case {
        const char* name;
        std::optional<QByteArray> file;  // none: no file
        // True expects a ResourcesFailure, for a file that cannot be found; false an OtherFailure,
        // for one that is found but cannot be understood.
        bool resources;
    };
    const QList<Case> cases = {
        {"missing", std::nullopt, true},
        {"without support_templates", R"({"default_templates": []})", false},
        {"without default_templates", R"({"support_templates": []})", false},
        {"not JSON", "{\"default_templates\": [", false},
        {"a list at the top", R"([{"default_templates": [], "support_templates": []}])", false},
        {"a value of another type", R"({"default_templates": [{"subject": 1}], "support_templates": []})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file, without which the case with no file would read an old
        // one.
        QFile::remove(f.assetFile());
        if (c.file) f.writeAsset(*c.file);
        // A new capture for each case, so the expected single line belongs to this read alone.
        testing_support::LogCapture log;
        const auto result = await(GetDefaultTemplatesUseCase(f.repository).call());
        ASSERT_TRUE(result.isLeft());
        EXPECT_EQ(result.left()->is<common::ResourcesFailure>(), c.resources);
        EXPECT_EQ(result.left()->is<common::OtherFailure>(), !c.resources);
        EXPECT_EQ(linesStartingWith(log, "get error on getDefaultTemplates ").size(), 1);
    }
}

// The built-in templates are stored when no template is, and only then: a
// user's change to one of them stays, though no settings row exists (so
// the first-run flag reads as set).
TEST(RelationshipTemplates, TheBuiltInTemplatesAreSeededOnlyIntoAnEmptyStore) {
    TemplatesFixture f;
    f.writeAsset(kAsset);
    EXPECT_TRUE(await(f.settings->getShowOnboarding(QStringLiteral("42"))));
    const TemplateList seeded = f.all();
    ASSERT_EQ(seeded.size(), 2);
    EXPECT_EQ(seeded[0].titleKey, "Share");

    TemplateEntity edited = seeded[0];
    edited.body = QStringLiteral("My own words");
    await(UpdateTemplateUseCase(f.repository).call({edited}));
    // The id needs more than 32 bits, and being the largest it puts this template last, at index
    // 2.
    await(AddTemplateUseCase(f.repository)
              .call({{1717000000000, text("Mine"), text("custom"), std::nullopt, text("Hi")}}));
    QFile::remove(f.assetFile());  // the asset is not read again
    const TemplateList kept = f.all();
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept[0].body, "My own words");
    EXPECT_EQ(kept[2].titleKey, "Mine");

    // Adding under a stored id replaces that template; removing empties the store again.
    await(AddTemplateUseCase(f.repository).call({{2, text("Thanks again"), std::nullopt, std::nullopt, std::nullopt}}));
    EXPECT_EQ(f.all()[1].titleKey, "Thanks again");
    for (qint64 id : {1LL, 2LL, 1717000000000LL}) await(DeleteTemplateUseCase(f.repository).call({id}));
    EXPECT_TRUE(f.all().isEmpty());  // no asset: nothing seeded, no failure
    f.writeAsset(kAsset);
    // Seeding depends on the store being empty, not on having happened before: once the last
    // template is deleted, the two built-in ones come back.
    EXPECT_EQ(f.all().size(), 2);
}

TEST(RelationshipTemplates, TheShippedAssetHoldsBothLists) {
    TemplatesFixture f;
    // Replaces the temporary folder with the assets beside the test executable, so they have to be
    // in place there before the test runs.
    f.useAssets(QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets"));
    const auto read = await(GetDefaultTemplatesUseCase(f.repository).call());
    ASSERT_TRUE(read.isRight());
    QStringList types;
    for (const TemplateEntity& t : read.right()) {
        EXPECT_TRUE(t.id && t.titleKey && t.subject && t.body);
        // A missing type becomes an empty string and so fails the comparison below, which also
        // fixes the order.
        types << t.templateType.value_or(QString());
    }
    EXPECT_EQ(types, (QStringList{"shareLink", "grateful", "collaboration", "catchUp"}));
}
