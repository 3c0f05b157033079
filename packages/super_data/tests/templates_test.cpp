/*
 * Checks how the support templates are read from a JSON asset, through the use case and down to
 * the file. An environment variable selects the asset folder; each test points it at a folder of
 * its own, writes the file it needs and loads it. The variable belongs to the whole process, so it
 * is restored after each test. Failures fall into two kinds: a file that cannot be read, and
 * content that cannot be decoded.
 */
#include <QFileInfo>

#include "session_fixture.h"
#include "super_domain/usecases/template_use_cases.h"
#include "testing/log_capture.h"

using namespace super_domain;
using testing_support::await;

namespace {

// Points the program's asset folder at a folder of the test's own.
class TemplatesTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // qgetenv gives an empty array for an unset variable too, which is why TearDown treats an
        // empty value as unset.
        m_previous = qgetenv("QUORVEL_ASSETS_DIR");
        useAssets(m_assets.path());
    }
    void TearDown() override {
        if (m_previous.isEmpty())
            qunsetenv("QUORVEL_ASSETS_DIR");
        else
            qputenv("QUORVEL_ASSETS_DIR", m_previous);
        SessionFixture::TearDown();
    }
    void useAssets(const QString& dir) { qputenv("QUORVEL_ASSETS_DIR", dir.toUtf8()); }
    QString assetFile() const { return m_assets.filePath(QStringLiteral("templates/default_templates.json")); }
    void writeAsset(const QByteArray& bytes) {
        // The asset sits in a subfolder, and opening a file for writing does not create its
        // folder.
        QDir(m_assets.path()).mkpath(QStringLiteral("templates"));
        QFile file(assetFile());
        // Truncating matters when a test writes twice: a shorter text would otherwise keep the
        // tail of the longer one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    common::Result<QList<TemplateEntity>> load() { return await(get<GetSupportedTemplatesUseCase>()->call()); }

    QTemporaryDir m_assets;
    QByteArray m_previous;
};

TEST_F(TemplatesTest, TheTemplatesAreReadInTheOrderOfTheFile) {
    // No field is required. A null or absent value becomes an unset optional, the number 2.9 is
    // cut to 2, and the unrelated "other" key is ignored.
    writeAsset(R"({"other": 1, "support_templates": [
        {"id": 1, "title": "t1", "type": "share_link", "subject": "S", "body": "B"},
        {"id": 2.9, "title": null, "type": "gratitude"},
        {"body": "only a body"}]})");
    const auto result = load();
    ASSERT_TRUE(result.isRight());
    const auto s = [](const char* t) { return std::optional<QString>(QString::fromUtf8(t)); };
    EXPECT_EQ(result.right(),
              (QList<TemplateEntity>{{1, s("t1"), s("share_link"), s("S"), s("B")},
                                     {2, std::nullopt, s("gratitude"), std::nullopt, std::nullopt},
                                     {std::nullopt, std::nullopt, std::nullopt, std::nullopt, s("only a body")}}));

    // The second load sees the new content, so the templates are read from the file again and not
    // kept from the first call. An empty list is a success.
    writeAsset(R"({"support_templates": []})");
    EXPECT_EQ(load().right(), QList<TemplateEntity>());
}

TEST_F(TemplatesTest, AMissingAssetIsAResourcesFailureAndABrokenOneAnOtherFailure) {
    struct Case {
        const char* name;
        std::optional<QByteArray> file;  // none: no file at all
        bool resources;
    };
    // Only the file that does not exist is a resources failure. An empty file exists and can be
    // opened, so it counts as broken content. One bad element or value fails the whole list; it is
    // not skipped.
    const QList<Case> cases = {
        {"missing", std::nullopt, true},
        {"not JSON", QByteArray("{\"support_templates\": ["), false},
        {"empty file", QByteArray(), false},
        {"list is an object", QByteArray(R"({"support_templates": {"id": 1}})"), false},
        {"list missing", QByteArray(R"({"templates": []})"), false},
        {"element not an object", QByteArray(R"({"support_templates": [1]})"), false},
        {"value of a wrong type", QByteArray(R"({"support_templates": [{"title": 5}]})"), false},
        {"root is a list", QByteArray(R"([{"support_templates": []}])"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the previous case, so that "missing" holds wherever it stands in the
        // list.
        QFile::remove(assetFile());
        if (c.file) writeAsset(*c.file);
        // A new capture for each case, so the message has to come from this load.
        testing_support::LogCapture log;
        const auto result = load();
        ASSERT_TRUE(result.isLeft());
        EXPECT_EQ(result.left()->is<common::ResourcesFailure>(), c.resources);
        EXPECT_EQ(result.left()->is<common::OtherFailure>(), !c.resources);
        EXPECT_TRUE(log.contains(QStringLiteral("get error on getDefaultTemplates")));
    }
}

TEST_F(TemplatesTest, AnAssetThatCannotBeOpenedIsAResourcesFailure) {
    // A folder where the file should be: it exists but cannot be read as a file.
    ASSERT_TRUE(QDir(m_assets.path()).mkpath(QStringLiteral("templates/default_templates.json")));
    const auto result = load();
    ASSERT_TRUE(result.isLeft());
    EXPECT_TRUE(result.left()->is<common::ResourcesFailure>());
}

TEST_F(TemplatesTest, TheShippedAssetDecodes) {
    // The build copies the shipped assets beside the binaries.
    useAssets(QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets"));
    const auto result = load();
    ASSERT_TRUE(result.isRight());
    // Without this an empty list would pass, as the loop below would check nothing.
    ASSERT_FALSE(result.right().isEmpty());
    for (const auto& t : result.right()) {
        // The decoder accepts templates with unset fields, so the shipped ones are checked for
        // completeness here.
        EXPECT_TRUE(t.id && t.templateType && t.titleKey && t.body);
    }
}

}  // namespace
