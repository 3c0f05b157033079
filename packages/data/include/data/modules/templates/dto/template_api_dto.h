#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"
#include "domain/modules/templates/entities/template_entity.h"

namespace data {

// One template of the templates asset; a value of another type fails the
// read of the whole file.
struct TemplateApiDto {
    std::optional<qint64> idTemplate;     // "id"
    std::optional<QString> titleKey;      // "title"
    std::optional<QString> templateType;  // "type"
    std::optional<QString> subject;
    std::optional<QString> body;

    static TemplateApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TemplateApiDto&) const = default;
    QString toString() const;
};

// The templates asset: both lists are required, though only the first is
// the relationship manager's ("support_templates" is the workspace's).
struct TemplatesResponseApiDto {
    QList<TemplateApiDto> defaultTemplates;  // "default_templates"
    QList<TemplateApiDto> supportTemplates;  // "support_templates"

    static TemplatesResponseApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TemplatesResponseApiDto&) const = default;
    QString toString() const;
};

}  // namespace data
