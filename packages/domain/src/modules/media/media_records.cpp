/*
 * Passes an attachment's fields by name to the output behind its text and hash; a new field must
 * be added here too.
 */
#include "common/record_form.h"
#include "domain/modules/media/entities/attachment_entity.h"

namespace domain {

template <class Out>
void fieldsOf(const AttachmentEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("file", r.file);
    out.field("uploadUrl", r.uploadUrl);
    out.field("fileName", r.fileName);
}

RECORD_TEXT_AND_HASH(AttachmentEntity)

}  // namespace domain
