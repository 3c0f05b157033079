/*
 * Sorts attachments into images, videos, voice and documents by the prefix of their content type.
 */
#include "conversation_domain/entities/attachment_entity.h"

namespace conversation_domain {

bool AttachmentEntity::isImage() const { return contentType && contentType->startsWith(QLatin1String("image/")); }

// Either mark is enough: kind "video" counts even with no content type.
bool AttachmentEntity::isVideo() const {
    return kind == QLatin1String("video") || (contentType && contentType->startsWith(QLatin1String("video/")));
}

AttachmentType AttachmentEntity::type() const {
    // A missing content type matches no prefix and ends up as document; kind has no say here.
    const QString mime = contentType.value_or(QString());
    if (mime.startsWith(QLatin1String("image/")) || mime.startsWith(QLatin1String("video/")))
        return AttachmentType::media;
    if (mime.startsWith(QLatin1String("audio/"))) return AttachmentType::voice;
    return AttachmentType::document;
}

}  // namespace conversation_domain
