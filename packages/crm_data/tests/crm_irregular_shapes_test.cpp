/*
 * Runs every row of a JSON table of irregular values through the lenient readers for numbers,
 * texts, dates, links, names and phones, and compares each result with the row's column for that
 * reader. Results are turned back into JSON first, so that a value a reader gives up on compares
 * equal to null in the table. A new odd shape is covered by adding a row, with no change to the
 * code.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "crm_data/crm_values.h"
#include "crm_data/modules/contacts/crm_contact_parser.h"
#include "crm_data/modules/opportunities/crm_opportunity_detail_parser.h"
#include "crm_data/modules/opportunities/crm_opportunity_status_parser.h"
#include "crm_domain/modules/contacts/entities/crm_phone_digits.h"

using common::Json;

namespace {

Json optionalJson(const std::optional<QString>& text) { return text ? Json(*text) : Json(nullptr); }
Json optionalJson(const std::optional<qint64>& number) { return number ? Json(*number) : Json(nullptr); }

// Each row of the fixture through every reader, against what the row says.
TEST(CrmIrregularShapes, EachReaderGivesWhatTheTableSays) {
    QFile file(QStringLiteral(QUORVEL_CRM_FIXTURES "/irregular_shapes.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json table = common::parseJson(file.readAll());
    // A loop over an empty or cut table would pass without checking anything, hence the lower
    // bound.
    ASSERT_GE(table["rows"].size(), 20u);
    for (const Json& row : table["rows"]) {
        SCOPED_TRACE(row["name"].get<std::string>());
        const Json& value = row["value"];
        EXPECT_EQ(optionalJson(crm_data::lenientInt(value)), row["int"]);
        EXPECT_EQ(optionalJson(crm_data::CrmOpportunityStatusParser::wholeNumber(value)), row["stage_id"]);
        EXPECT_EQ(optionalJson(crm_data::lenientString(value)), row["text"]);
        const auto date = crm_data::lenientDate(value);
        Json dateText = nullptr;
        // The label and the way of showing follow from the input, not from the date read: a text
        // ending in "Z" is shown in UTC, so its row holds in any time zone of the machine, and
        // everything else by its local fields.
        if (date) {
            // The local fields of a text without a zone, else the moment in UTC.
            const bool local = !value.is_string() || !QString::fromStdString(value.get<std::string>()).endsWith(u'Z');
            const QDateTime shown = local ? date->toQDateTime() : date->toUtc().toQDateTime();
            dateText =
                (local ? "local " : "utc ") + shown.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
        }
        EXPECT_EQ(dateText, row["date"]);
        const auto link = crm_data::CrmOpportunityDetailParser::link(value);
        EXPECT_EQ(link ? Json(QString::number(link->id) + u':' + link->name) : Json(nullptr), row["link"]);
        EXPECT_EQ(optionalJson(crm_data::CrmContactParser::personName(value)), row["person"]);
        const auto read = crm_data::CrmContactParser::phone(value);
        EXPECT_EQ(optionalJson(read), row["phone"]);
        // A value without a readable text goes in as an empty string. A left result is written as
        // "refused", which keeps it apart from a right result that holds no number and becomes
        // null.
        const auto out = crm_domain::CrmPhoneDigits::of(crm_data::lenientString(value).value_or(QString()));
        EXPECT_EQ(out.isLeft() ? Json("refused") : optionalJson(out.right()), row["phone_out"]);
        // Only a JSON true counts; the number 1 or the text "true" gives false. The kind is tested
        // first because get<bool>() throws on another kind.
        EXPECT_EQ(value.is_boolean() && value.get<bool>(), row["flag"].get<bool>());
    }
}

}  // namespace
