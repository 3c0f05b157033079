/*
 * Turns a candidate's JSON into an HrmCandidateEntity without rejecting the input: a missing or
 * mistyped part becomes an absent optional, an empty text, a zero id or a skipped list element.
 * Lookups go through member, which gives JSON null instead of failing and can therefore be
 * chained. The small readers convert single values, and the label, person, document and
 * application readers are built on them. fromJson puts the results together.
 */
#include "hrm_data/mappers/candidate_mapper.h"

#include <algorithm>
#include <limits>

#include "common/integer_part.h"
#include "hrm_data/dto/hrm_mappers.h"

namespace hrm_data {

using common::Json;
using namespace hrm_domain;

namespace {

// The value under `key` of an object; null for anything else.
const Json& member(const Json& value, const char* key) {
    // One static null serves all misses, so the returned reference outlives the call. On a hit it
    // points into the given value, which has to stay alive while the result is used.
    static const Json none;
    if (!value.is_object()) return none;
    const auto it = value.find(key);
    return it == value.end() ? none : *it;
}

}  // namespace

// Numbers are accepted and written as digits, so a phone number sent as 407 becomes "407". Blank
// text counts as absent.
std::optional<QString> CandidateMapper::_string(const Json& value) {
    if (value.is_null()) return std::nullopt;
    const QString text = common::jsonTextForm(value).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// Accepts numbers and decimal texts: 17, 17.9 and "17" all give 17, while "x17", a boolean or an
// object gives no value.
std::optional<qint64> CandidateMapper::_int(const Json& value) {
    // Tested first because is_number_integer is also true for unsigned numbers. A value above the
    // qint64 maximum would change its meaning in the cast, so it is refused.
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        if (number > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(number);
    }
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float()) return common::integerPart(value.get<double>());
    if (value.is_string()) {
        bool ok = false;
        // Base 10 is fixed, so a text such as "0x11" is refused rather than read as hexadecimal.
        const qint64 number = common::toQString(value.get_ref<const std::string&>()).toLongLong(&ok, 10);
        if (ok) return number;
    }
    return std::nullopt;
}

std::optional<common::DateTime> CandidateMapper::_date(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return hrmDateFrom(common::toQString(value.get_ref<const std::string&>()));
}

// A plain text is kept exactly as sent, spaces included, while a text taken from an object is
// trimmed by _string. In an object "file" wins, and "url" is used when the file is absent or
// blank.
std::optional<QString> CandidateMapper::_photo(const Json& value) {
    if (value.is_string()) {
        const QString text = common::toQString(value.get_ref<const std::string&>());
        if (text.trimmed().isEmpty()) return std::nullopt;
        return text;
    }
    if (!value.is_object()) return std::nullopt;
    if (auto file = _string(member(value, "file"))) return file;
    return _string(member(value, "url"));
}

const Json* CandidateMapper::_map(const Json& value) { return value.is_object() ? &value : nullptr; }

// The outer trim removes the joining space when one of the two names is missing, and leaves an
// empty text when both are.
QString CandidateMapper::_joinedName(const Json& object) {
    return (_string(member(object, "first_name")).value_or(QString()) + u' ' +
            _string(member(object, "last_name")).value_or(QString()))
        .trimmed();
}

// A label needs a name; without an id it gets 0.
std::optional<HrmLabelEntity> CandidateMapper::_label(const Json& value) {
    if (!_map(value)) return std::nullopt;
    auto name = _string(member(value, "name"));
    if (!name) return std::nullopt;
    return HrmLabelEntity{_int(member(value, "id")).value_or(0), std::move(*name), _string(member(value, "color"))};
}

std::optional<HrmPersonEntity> CandidateMapper::_person(const Json& value) {
    if (!_map(value)) return std::nullopt;
    // An explicit name wins over the joined first and last names. A person with neither is
    // dropped, even if it has an id.
    const QString name = _string(member(value, "name")).value_or(_joinedName(value));
    if (name.isEmpty()) return std::nullopt;
    const Json& id = member(value, "id");
    // The id is text and is not trimmed: 5 becomes "5", and a text id keeps its spaces.
    return HrmPersonEntity{id.is_null() ? QString() : common::jsonTextForm(id), name, _photo(member(value, "photo"))};
}

std::optional<HrmDocumentEntity> CandidateMapper::_document(const Json& value) {
    if (!_map(value)) return std::nullopt;
    auto name = _string(member(value, "name"));
    if (!name) return std::nullopt;
    // The signed address is preferred, then the plain file. A document with neither is still kept,
    // without a url.
    auto url = _string(member(value, "signed_url"));
    if (!url) url = _string(member(value, "file"));
    return HrmDocumentEntity{_int(member(value, "id")).value_or(0), std::move(*name), std::move(url),
                             _date(member(value, "created_at"))};
}

HrmApplicationEntity CandidateMapper::_application(const Json& application) {
    HrmApplicationEntity entity;
    // Holds pointers into the application's JSON to sort the stages without copying them, so they
    // are valid just as long as that JSON.
    QList<const Json*> stages;
    const Json& listed = member(member(application, "hiring_flow"), "stages");
    if (listed.is_array())
        for (const Json& stage : listed)
            if (_map(stage)) stages.append(&stage);
    // A stage without an order counts as 0 and so comes before 1. The stable sort keeps stages of
    // equal order as they were listed.
    std::stable_sort(stages.begin(), stages.end(), [](const Json* a, const Json* b) {
        return _int(member(*a, "order")).value_or(0) < _int(member(*b, "order")).value_or(0);
    });
    for (const Json* stage : stages)
        if (auto label = _label(member(*stage, "application_stage"))) entity.stages.append(std::move(*label));

    const Json& current = member(application, "hiring_flow_stage");
    // The application stage's id is preferred because the labels in entity.stages carry that id,
    // not the flow stage's own. The flow stage's id is the fallback.
    entity.currentStageId = _int(member(member(current, "application_stage"), "id"));
    if (!entity.currentStageId) entity.currentStageId = _int(member(current, "id"));

    entity.id = _int(member(application, "id")).value_or(0);
    entity.jobTitle = _string(member(member(application, "job"), "title")).value_or(QString());
    entity.status = _string(member(application, "status")).value_or(QString());
    entity.createdAt = _date(member(application, "created_at"));
    return entity;
}

// A body that is not an object gives a default entity, since each lookup then yields null. The
// repository turns such a body away before calling this.
HrmCandidateEntity CandidateMapper::fromJson(const Json& body) {
    HrmCandidateEntity candidate;
    candidate.id = _int(member(body, "id")).value_or(0);
    candidate.fullName = _joinedName(body);
    candidate.registrationNumber = _string(member(body, "registration_number"));
    candidate.email = _string(member(body, "email"));
    candidate.phone = _string(member(body, "phone_number"));
    candidate.linkedinUrl = _string(member(body, "linkedin_url"));
    candidate.gender = _string(member(body, "gender"));
    candidate.photoUrl = _photo(member(body, "photo"));
    candidate.position = _string(member(body, "position"));
    candidate.createdAt = _date(member(body, "created_at"));
    candidate.source = _string(member(member(body, "source"), "name"));
    candidate.owner = _person(member(body, "owner"));
    candidate.hiringManager = _person(member(body, "hiring_manager"));
    const Json& tags = member(body, "tags");
    if (tags.is_array())
        for (const Json& tag : tags)
            if (auto label = _label(tag)) candidate.tags.append(std::move(*label));
    const Json& documents = member(body, "documents");
    if (documents.is_array())
        for (const Json& document : documents)
            if (auto made = _document(document)) candidate.documents.append(std::move(*made));
    // Tested for being an object first, so that a candidate without an application has none
    // instead of an empty one.
    if (_map(member(body, "latest_job_application")))
        candidate.application = _application(member(body, "latest_job_application"));
    return candidate;
}

}  // namespace hrm_data
