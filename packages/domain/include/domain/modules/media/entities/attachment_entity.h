#pragma once

#include <optional>

#include <QString>

namespace domain {

// A picture kept by the relationship service: a contact's photo, the user's
// own photo, an organisation's logo.
struct AttachmentEntity {
    // 0 for a photo known only by its stored address.
    std::optional<qint64> id;
    QString file;  // the stored file's address, empty when there is none
    std::optional<QString> uploadUrl;
    QString fileName;  // empty when there is none

    bool operator==(const AttachmentEntity&) const = default;
    QString toString() const;
};

size_t qHash(const AttachmentEntity& record, size_t seed = 0);

}  // namespace domain
