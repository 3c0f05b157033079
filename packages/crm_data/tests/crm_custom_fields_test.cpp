#include <gtest/gtest.h>

#include "crm_data/modules/custom_fields/crm_custom_field_reader.h"
#include "crm_fixture.h"
#include "testing/log_capture.h"

using common::Json;
using crm_domain::CrmCustomFieldEntity;
using testing_support::await;
using testing_support::FakeReply;
using Query = QList<QPair<QString, QString>>;

namespace {

CrmCustomFieldEntity fieldOf(const char* text) {
    const auto field = crm_data::customFieldOf(common::parseJson(text));
    EXPECT_TRUE(field) << text;
    return field.value_or(CrmCustomFieldEntity{});
}

QList<qint64> idsOf(const QList<CrmCustomFieldEntity>& fields) {
    QList<qint64> ids;
    for (const auto& f : fields) ids.append(f.id);
    return ids;
}

TEST(CrmCustomFields, SkipsWhatCannotBeUsed) {
    const char* skipped[] = {R"([])",
                             R"("field")",
                             R"({"code": "no id"})",
                             R"({"id": "abc"})",
                             R"({"id": 1.5e30})",
                             R"({"id": 1, "is_active": false})",
                             R"({"id": 1, "deleted_at": "2024-01-01"})"};
    for (const char* text : skipped) EXPECT_FALSE(crm_data::customFieldOf(common::parseJson(text))) << text;
    EXPECT_TRUE(crm_data::customFieldOf(common::parseJson(R"({"id": 1, "is_active": null, "deleted_at": null})")));
    EXPECT_EQ(fieldOf(R"({"id": "17"})").id, 17);
}

TEST(CrmCustomFields, ReadsEachPartLeniently) {
    const struct {
        const char* text;
        QString type;
    } types[] = {
        {R"({"id": 1, "formula": {"expr": "a+b"}, "type": "number"})", "formula"},
        {R"({"id": 1, "type": {"value": "select", "key": "k"}})", "select"},
        {R"({"id": 1, "type": {"key": "money"}})", "money"},
        {R"({"id": 1, "type": {"code": 7}})", "7"},
        {R"({"id": 1, "type": {}})", "text"},
        {R"({"id": 1})", "text"},
        {R"({"id": 1, "type": ""})", ""},
        {R"({"id": 1, "type": 5})", "text"},
    };
    for (const auto& t : types) EXPECT_EQ(fieldOf(t.text).type, t.type) << t.text;

    const auto field = fieldOf(R"({"id": 9, "code": 12, "key_en": "  Budget ", "key_ro": "   ", "key_it": 3,
        "order": "2.5", "is_required": "true", "default_value": {"a": [1]},
        "group": {"id": "4", "name": null, "order": 1},
        "options": [{"code": "a", "value": "A"}, {"code": "b", "label": "Bee"}, {"value": "x", "is_archived": true},
                    "skip", {"code": null, "value": 2, "label": true}]})");
    EXPECT_EQ(field.code, "12");
    EXPECT_EQ(field.labels, (QList<QPair<QString, QString>>{{"en", "Budget"}, {"it", "3"}}));
    EXPECT_EQ(field.order, 2.5);
    EXPECT_FALSE(field.isRequired);
    EXPECT_EQ(field.defaultValue, common::parseJson(R"({"a": [1]})"));
    ASSERT_TRUE(field.group);
    EXPECT_EQ(field.group->id, 4);
    EXPECT_EQ(field.group->name, "");
    EXPECT_EQ(field.group->order, 1);
    ASSERT_EQ(field.options.size(), 3);
    EXPECT_EQ((QStringList{field.options[0].code, field.options[0].value, field.options[0].label}),
              (QStringList{"a", "A", "A"}));
    EXPECT_EQ((QStringList{field.options[1].code, field.options[1].value, field.options[1].label}),
              (QStringList{"b", "Bee", "Bee"}));
    EXPECT_EQ((QStringList{field.options[2].code, field.options[2].value, field.options[2].label}),
              (QStringList{"", "2", "true"}));
    EXPECT_EQ(fieldOf(R"({"id": 3})").code, "3");
    EXPECT_EQ(fieldOf(R"({"id": 3})").order, 0);
    EXPECT_FALSE(fieldOf(R"({"id": 3, "group": {"id": "x"}})").group);
    EXPECT_TRUE(fieldOf(R"({"id": 3, "options": {"a": 1}})").options.isEmpty());
    EXPECT_TRUE(fieldOf(R"({"id": 3, "is_required": true})").isRequired);
}

TEST(CrmCustomFields, TheLabelInALanguage) {
    const auto romanianAndItalian = fieldOf(R"({"id": 1, "code": "c", "key_ro": "Buget", "key_it": "Bilancio"})");
    EXPECT_EQ(romanianAndItalian.labelIn("it"), "Bilancio");
    EXPECT_EQ(romanianAndItalian.labelIn("ru"), "Buget");
    const auto english = fieldOf(R"({"id": 1, "key_en": "Budget", "key_ru": "Бюджет"})");
    EXPECT_EQ(english.labelIn("ro"), "Budget");
    EXPECT_EQ(english.labelIn("ru"), "Бюджет");
    EXPECT_EQ(fieldOf(R"({"id": 1, "code": "budget"})").labelIn("en"), "budget");
    EXPECT_EQ(fieldOf(R"({"id": 42})").labelIn("en"), "42");
}

TEST(CrmCustomFields, EntityFieldsComePageByPageTenAtMostSorted) {
    const struct {
        const char* name;
        QList<FakeReply> pages;
        int requests;
        QList<qint64> ids;
    } cases[] = {
        {"every page names a next",
         {FakeReply::json(200, common::parseJson(R"({"next": "x", "results": [{"id": 1}]})"))},
         10,
         {1}},
        {"a null next ends it",
         {FakeReply::json(
              200, common::parseJson(R"({"next": 2, "results": [{"id": 1, "order": 2}, {"id": 2, "order": 1}]})")),
          FakeReply::json(200, common::parseJson(
                                   R"({"next": null, "results": [{"id": 1, "order": 0, "group": {"id": 1, "order": 0}},
                                                     {"id": 3, "order": 5, "group": {"id": 1, "order": 0}},
                                                     {"id": 4, "order": 1, "group": {"id": 2, "order": -3}}]})"))},
         2,
         // group -3, then no group (-1) by order, then group 0
         {4, 2, 1, 3}},
        {"a bare list is one page", {FakeReply::json(200, common::parseJson(R"([{"id": 2}, {"id": 1}])"))}, 1, {2, 1}},
        {"an answer of another shape", {FakeReply::json(200, Json("fields"))}, 1, {}},
    };
    for (const auto& c : cases) {
        CrmFixture f;
        f.server.onSequence("GET", "/crm/custom-fields/", c.pages);
        const auto result = await(f.fields->getEntityFields("contact"));
        ASSERT_TRUE(result.isRight()) << c.name;
        EXPECT_EQ(idsOf(result.right()), c.ids) << c.name;
        ASSERT_EQ(f.server.requests().size(), c.requests) << c.name;
        for (int i = 0; i < c.requests; ++i)
            EXPECT_EQ(queryOf(f.server.requests()[i]), (Query{{"entity_type", "contact"},
                                                              {"is_active", "true"},
                                                              {"is_deleted", "false"},
                                                              {"page", QString::number(i + 1)},
                                                              {"per_page", "200"}}));
    }
}

TEST(CrmCustomFields, AFailingPageFailsTheList) {
    CrmFixture f;
    f.server.onSequence("GET", "/crm/custom-fields/",
                        {FakeReply::json(200, common::parseJson(R"({"next": 2, "results": [{"id": 1}]})")),
                         FakeReply::json(403, {{"detail", "No access."}})});
    testing_support::LogCapture log;
    const auto result = await(f.fields->getEntityFields("company"));
    ASSERT_TRUE(result.isLeft());
    EXPECT_EQ(result.left()->as<common::ServerFailure>()->statusCode(), 403);
    const QStringList lines = log.lines().filter("error on ");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith("error on getEntityFields HttpError ["));
    EXPECT_TRUE(lines.first().endsWith(" {detail: No access.} "));
}

TEST(CrmCustomFields, PipelineFieldsKeepTheFirstListsDefinition) {
    CrmFixture f;
    f.server.on("GET", "/crm/custom-fields/by-pipeline/", FakeReply::json(200, common::parseJson(R"({"fields": {
        "global": [{"id": 1, "code": "global"}, {"id": 3, "order": 1}],
        "domain": [{"id": 1, "code": "domain"}, {"id": 2, "order": 2}],
        "pipeline": "not a list", "other": [{"id": 9}]}})")));
    const auto result = await(f.fields->getPipelineFields(7));
    ASSERT_TRUE(result.isRight());
    EXPECT_EQ(idsOf(result.right()), (QList<qint64>{1, 3, 2}));
    EXPECT_EQ(result.right().first().code, "domain");
    EXPECT_EQ(queryOf(f.server.requests().first()), (Query{{"pipeline", "7"}, {"entity_type", "opportunity"}}));
    EXPECT_TRUE(
        crm_data::CrmCustomFieldsRepositoryImpl::pipelineFieldsOf(common::parseJson(R"({"fields": []})")).isEmpty());
    EXPECT_TRUE(crm_data::CrmCustomFieldsRepositoryImpl::pipelineFieldsOf(Json::array()).isEmpty());
}

}  // namespace
