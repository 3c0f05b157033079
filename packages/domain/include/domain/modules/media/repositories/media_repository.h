#pragma once

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "domain/modules/media/entities/attachment_entity.h"

namespace domain {

// Pictures go to the relationship service in two steps: the attachment is
// made first, then the file is sent to the address it names.
class MediaRepository {
public:
    virtual ~MediaRepository() = default;
    virtual QCoro::Task<common::Result<AttachmentEntity>> uploadPhoto(QString fileName) = 0;
    // Sends the file at `filePath` to `url`; true once it is there.
    virtual QCoro::Task<common::Result<bool>> loadMedia(QString url, QString filePath) = 0;
};

}  // namespace domain
