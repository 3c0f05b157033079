#pragma once

#include <optional>

#include <QString>

#include "common/json.h"
#include "domain/modules/media/entities/attachment_entity.h"

namespace data {

// The service's attachment record, also nested in the user, organisation
// and contact records. Every key is optional; a value of another type fails
// the read.
struct AttachmentApiDto {
    std::optional<qint64> id;  // any number, its integer part
    std::optional<QString> file;
    std::optional<QString> fileName;
    std::optional<QString> uploadUrl;

    static AttachmentApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const AttachmentApiDto&) const = default;
    QString toString() const;
};

namespace ApiAttachmentExtension {
// `file` is "file", or "upload_url" without it; empty texts stay empty.
domain::AttachmentEntity apiToEntity(const AttachmentApiDto& dto);
}  // namespace ApiAttachmentExtension

}  // namespace data
