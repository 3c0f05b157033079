// Feeds arbitrary JSON to the readers of the HR service's answers. The first
// byte picks the reader ('A' the task page, 'B' the candidate, 'C' an option
// list); the rest is the answer's body. The strict readers may refuse a body;
// what they read must read back from what they write to the same record. The
// candidate's reader never fails, and keeps only what its rules allow:
// trimmed, non-blank texts and named labels, people and documents.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>

#include <QByteArray>

#include "hrm_data/dto/hrm_mappers.h"
#include "hrm_data/mappers/candidate_mapper.h"

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

bool trimmedText(const QString& text) { return !text.isEmpty() && text == text.trimmed(); }

bool trimmedOrNone(const std::optional<QString>& text) { return !text || trimmedText(*text); }

void readTaskPage(const common::Json& json) {
    hrm_data::TasksPageApiDto page;
    try {
        page = hrm_data::TasksPageApiDto::fromJson(json);
    } catch (const std::exception&) {
        return;  // the repository reports it as a failure
    }
    check(hrm_data::TasksPageApiDto::fromJson(page.toJson()) == page);
    const hrm_domain::TasksPageEntity entity = hrm_data::toEntity(page);
    check(entity.tasks.size() == (page.results ? page.results->size() : 0));
    check(entity.count == page.count.value_or(0));
}

void readOptions(const common::Json& json) {
    hrm_data::DropdownPageApiDto page;
    try {
        page = hrm_data::DropdownPageApiDto::fromJson(json);
    } catch (const std::exception&) {
        return;
    }
    check(hrm_data::DropdownPageApiDto::fromJson(page.toJson()) == page);
    for (const auto& option : hrm_data::toEntity(page)) check(trimmedText(option.label));
}

void readCandidate(const common::Json& json) {
    // The repository hands the mapper objects only.
    if (!json.is_object()) return;
    const hrm_domain::HrmCandidateEntity c = hrm_data::CandidateMapper::fromJson(json);
    check(c.fullName == c.fullName.trimmed());
    for (const auto& text : {c.registrationNumber, c.email, c.phone, c.linkedinUrl, c.gender, c.position, c.source})
        check(trimmedOrNone(text));
    check(!c.photoUrl || !c.photoUrl->trimmed().isEmpty());
    for (const auto& person : {c.owner, c.hiringManager})
        if (person) check(trimmedText(person->name));
    for (const auto& tag : c.tags) check(trimmedText(tag.name) && trimmedOrNone(tag.color));
    for (const auto& document : c.documents) check(trimmedText(document.name) && trimmedOrNone(document.url));
    if (!c.application) return;
    for (const auto& stage : c.application->stages) check(trimmedText(stage.name));
    check(c.application->jobTitle == c.application->jobTitle.trimmed());
    // The next stage, when there is one, is a stage of the flow.
    if (const auto next = c.application->nextStage()) check(c.application->stages.contains(*next));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    common::Json json;
    try {
        json = common::parseJson(body);
    } catch (const std::exception&) {
        return 0;  // not JSON: the HTTP client hands it on as a text
    }
    switch (uint8_t(data[0] - 'A') % 3) {
        case 0: readTaskPage(json); break;
        case 1: readCandidate(json); break;
        default: readOptions(json); break;
    }
    return 0;
}
