/*
 * Turns a JSON answer holding pipeline stages into a list of stage entities for one pipeline,
 * lowest order first. Rows are read leniently: a row whose id cannot be read, or that names
 * another pipeline, is dropped, while other missing fields fall back to a sibling field or a
 * default. An answer without a list of rows gives an empty result rather than an error.
 */
#include "crm_data/modules/opportunities/crm_opportunity_status_parser.h"

#include <algorithm>

#include "crm_data/crm_values.h"

namespace crm_data {

using common::Json;
using crm_domain::CrmStageEntity;
using crm_domain::CrmStageKind;
namespace json = common::json;

namespace {

// A text that is not blank, trimmed.
std::optional<QString> blankless(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return lenientString(value);
}

double realOr(const Json& value, double fallback) {
    if (value.is_number()) return value.get<double>();
    bool ok = false;
    const double read = trimWhite(value.is_null() ? QString() : valueText(value)).toDouble(&ok);
    return ok ? read : fallback;
}

}  // namespace

std::optional<qint64> CrmOpportunityStatusParser::wholeNumber(const Json& value) {
    if (value.is_number_integer()) return lenientInt(value);
    return lenientInt(Json(value.is_null() ? std::string() : valueText(value).toStdString()));
}

QList<CrmStageEntity> CrmOpportunityStatusParser::statuses(const Json& answer, qint64 pipelineId) {
    QList<CrmStageEntity> stages;
    // An object wraps its rows under "results", or under "data" when "results" is null; anything
    // else is taken as the rows themselves.
    const Json& rows = answer.is_object() ? (json::at(answer, "results").is_null() ? json::at(answer, "data")
                                                                                   : json::at(answer, "results"))
                                          : answer;
    if (!rows.is_array()) return stages;
    for (const Json& row : rows) {
        if (!row.is_object()) continue;
        const auto id = wholeNumber(json::at(row, "id"));
        if (!id) continue;
        const Json& pipeline = json::at(row, "pipeline");
        const auto named = wholeNumber(pipeline.is_object() ? json::at(pipeline, "id") : pipeline);
        // A row that names no readable pipeline stays in; it takes a different id to exclude one.
        if (named && *named != pipelineId) continue;
        CrmStageEntity stage;
        stage.id = *id;
        stage.code = blankless(json::at(row, "code")).value_or(blankless(json::at(row, "key")).value_or(QString()));
        // The fallbacks run name, label, code, then the id, so a row with nothing but id 7 is
        // shown as "#7".
        stage.name = blankless(json::at(row, "name"))
                         .value_or(blankless(json::at(row, "label"))
                                       .value_or(stage.code.isEmpty() ? u'#' + QString::number(*id) : stage.code));
        stage.color = blankless(json::at(row, "color"));
        // Upper-casing makes "won" and "WON" alike; an unknown or missing kind counts as open.
        const QString kind = blankless(json::at(row, "kind")).value_or(QString()).toUpper();
        stage.kind = kind == QLatin1String("WON")         ? CrmStageKind::won
                     : kind == QLatin1String("LOST")      ? CrmStageKind::lost
                     : kind == QLatin1String("CONVERTED") ? CrmStageKind::converted
                                                          : CrmStageKind::open;
        stage.probability = realOr(json::at(row, "probability"), 0);
        stage.order = realOr(json::at(row, "order"), realOr(json::at(row, "position"), 0));
        const Json& isDefault = json::at(row, "is_default");
        // A JSON true is required here: 1 or "true" leaves the stage not default.
        stage.isDefault = isDefault.is_boolean() && isDefault.get<bool>();
        stages.append(stage);
    }
    // The stable sort keeps stages of equal order, such as those that all fell back to 0, in the
    // order of the answer.
    std::stable_sort(stages.begin(), stages.end(),
                     [](const CrmStageEntity& a, const CrmStageEntity& b) { return a.order < b.order; });
    return stages;
}

}  // namespace crm_data
