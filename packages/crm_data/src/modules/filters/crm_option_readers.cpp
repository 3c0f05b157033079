/*
 * Converts loosely typed answers about filter options, countries and source assets into entities.
 * Each list reader drops the rows it can't read, keeps the order of the others and gives an empty
 * list when there are no rows at all.
 */
#include "crm_data/modules/filters/crm_option_readers.h"

#include "crm_data/crm_values.h"

namespace crm_data {

using common::Json;
using crm_domain::CrmFilterOptionEntity;
using crm_domain::CrmSourceAssetEntity;

namespace {

// A trimmed text, or none when it is blank.
std::optional<QString> nonBlank(const QString& text) {
    const QStringView trimmed = trimWhite(text);
    if (trimmed.isEmpty()) return std::nullopt;
    // The view is copied into a string of its own, so the result does not depend on the argument.
    return trimmed.toString();
}

}  // namespace

// The id is required, the label is not: key 7 with a blank label becomes "#7".
std::optional<CrmFilterOptionEntity> optionOf(const CrmFilterOptionApiDto& option) {
    // A number or a text that parses; lenientInt refuses everything else.
    const auto id = lenientInt(option.key);
    if (!id) return std::nullopt;
    const auto label = option.label ? nonBlank(*option.label) : std::nullopt;
    return CrmFilterOptionEntity{*id, label ? *label : u'#' + QString::number(*id)};
}

QList<CrmFilterOptionEntity> optionsOf(const CrmFilterOptionsPageApiDto& page) {
    QList<CrmFilterOptionEntity> options;
    if (!page.results) return options;
    options.reserve(page.results->size());
    for (const CrmFilterOptionApiDto& option : *page.results)
        if (auto read = optionOf(option)) options.append(std::move(*read));
    return options;
}

// Accepts an object with "results" or a bare array. Unlike optionOf, a country without a readable
// name is dropped and gets no "#id" label.
QList<CrmFilterOptionEntity> countriesOf(const Json& answer) {
    const Json& rows = answer.is_object() ? common::json::at(answer, "results") : answer;
    QList<CrmFilterOptionEntity> countries;
    if (!rows.is_array()) return countries;
    for (const Json& row : rows) {
        if (!row.is_object()) continue;
        const auto id = lenientInt(common::json::at(row, "id"));
        const Json& name = common::json::at(row, "name");
        const auto label = name.is_null() ? std::nullopt : nonBlank(valueText(name));
        if (id && label) countries.append({*id, *label});
    }
    return countries;
}

// Only the id is required. The name is the first that is not blank of name, handle and id: a name
// of spaces with the handle " shop " gives "shop".
std::optional<CrmSourceAssetEntity> sourceAssetOf(const CrmSourceAssetApiDto& asset) {
    if (asset.id.is_null()) return std::nullopt;
    const QString id = valueText(asset.id);
    if (id.isEmpty()) return std::nullopt;
    QString name = asset.name ? nonBlank(*asset.name).value_or(QString()) : QString();
    if (name.isEmpty() && asset.handle) name = trimWhite(*asset.handle).toString();
    if (name.isEmpty()) name = id;
    // The platform may be plain or an object. In an object "value" wins and "key" is used when it
    // is null, so a null value with the key "web" gives "web". A pointer is used because the
    // choice is made in steps without copying the JSON.
    const Json* platform = &asset.platform;
    if (platform->is_object()) {
        const Json& value = common::json::at(*platform, "value");
        platform = value.is_null() ? &common::json::at(*platform, "key") : &value;
    }
    return CrmSourceAssetEntity{id, name, platform->is_null() ? QString() : valueText(*platform)};
}

QList<CrmSourceAssetEntity> sourceAssetsOf(const CrmSourceAssetsPageApiDto& page) {
    QList<CrmSourceAssetEntity> assets;
    if (!page.results) return assets;
    assets.reserve(page.results->size());
    for (const CrmSourceAssetApiDto& asset : *page.results)
        if (auto read = sourceAssetOf(asset)) assets.append(std::move(*read));
    return assets;
}

}  // namespace crm_data
