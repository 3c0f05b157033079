#pragma once

#include <optional>

#include <QString>

namespace domain {

// A message template: the built-in ones and the user's own.
struct TemplateEntity {
    std::optional<qint64> id;  // also its row id in the store
    std::optional<QString> titleKey;
    std::optional<QString> templateType;  // the name of a TemplateType value
    std::optional<QString> subject;
    std::optional<QString> body;

    bool operator==(const TemplateEntity&) const = default;
    QString toString() const;
};

size_t qHash(const TemplateEntity& record, size_t seed = 0);

}  // namespace domain
