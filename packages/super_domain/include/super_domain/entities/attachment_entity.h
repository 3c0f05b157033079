#pragma once

#include <optional>

#include <QString>

namespace super_domain {

// An uploaded file: its id, name, address and the address to upload it to.
struct AttachmentEntity {
    std::optional<qint64> id;
    QString fileName;
    QString file;
    std::optional<QString> uploadUrl;

    bool operator==(const AttachmentEntity&) const = default;
    QString toString() const;
};

}  // namespace super_domain
