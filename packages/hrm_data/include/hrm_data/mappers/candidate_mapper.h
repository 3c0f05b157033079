#pragma once

#include <optional>

#include <QString>

#include "common/date_time.h"
#include "common/json.h"
#include "hrm_domain/entities/hrm_candidate_entity.h"

namespace hrm_data {

// Reads the HR service's candidate answer by hand: ids come as numbers or
// texts, nested objects may be missing or of another kind, photos are texts
// or objects. Never fails: a missing or mistyped part leaves its field
// absent, empty or 0, and list elements that cannot be read are dropped.
class CandidateMapper {
public:
    // `body` is the decoded answer, a JSON object.
    static hrm_domain::HrmCandidateEntity fromJson(const common::Json& body);

private:
    // The value's text form, trimmed; none for null and for a blank text.
    static std::optional<QString> _string(const common::Json& value);
    // An integer as it is, another number's integer part, a decimal text.
    static std::optional<qint64> _int(const common::Json& value);
    // An ISO-8601 text as local time.
    static std::optional<common::DateTime> _date(const common::Json& value);
    // A text that is not blank, as it came; an object's "file", else its "url".
    static std::optional<QString> _photo(const common::Json& value);
    // The value when it is an object, else none.
    static const common::Json* _map(const common::Json& value);
    static std::optional<hrm_domain::HrmLabelEntity> _label(const common::Json& value);
    static std::optional<hrm_domain::HrmPersonEntity> _person(const common::Json& value);
    static std::optional<hrm_domain::HrmDocumentEntity> _document(const common::Json& value);
    static hrm_domain::HrmApplicationEntity _application(const common::Json& application);
    // "first_name", one blank and "last_name", joined and trimmed.
    static QString _joinedName(const common::Json& object);
};

}  // namespace hrm_data
