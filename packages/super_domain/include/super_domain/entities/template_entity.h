/*
 * Carries one message template as optional values compared field by field; an absent text differs
 * from an empty one.
 */
#pragma once

#include <optional>

#include <QString>

namespace super_domain {

// A ready-made message text.
struct TemplateEntity {
    std::optional<qint64> id;
    std::optional<QString> titleKey;
    std::optional<QString> templateType;
    std::optional<QString> subject;
    std::optional<QString> body;

    bool operator==(const TemplateEntity&) const = default;
};

}  // namespace super_domain
