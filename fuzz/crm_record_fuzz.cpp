// Feeds arbitrary JSON to the readers of the CRM service's answers. The
// first byte picks the reader ('A' the first of the table below, 'B' the
// second, ...); the rest is the answer's body. The strict readers of the
// wire records may refuse a body, with common::TypeError only, and what they
// read must read back from what they write to the same record, and their
// text writer must write the tree's text byte for byte. The lenient
// readers never throw, and keep only what their rules allow. The readers of
// the opportunities, the meetings, the saved views, the activity feed and
// the inbox's conversations and messages, and the task pages and board
// follow.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QSet>

#include "common/record_read.h"
#include "crm_data/crm_values.h"
#include "crm_data/models/index.h"
#include "crm_data/modules/contacts/crm_contact_parser.h"
#include "crm_data/modules/custom_fields/crm_custom_field_reader.h"
#include "crm_data/modules/custom_fields/crm_custom_fields_repository_impl.h"
#include "crm_data/modules/filters/crm_option_readers.h"
#include "crm_data/modules/lifecycle/crm_lifecycle_repository_impl.h"
#include "crm_data/modules/opportunities/crm_opportunity_detail_parser.h"
#include "crm_data/modules/opportunities/crm_opportunity_status_parser.h"
#include "crm_data/modules/views/crm_views_repository_impl.h"

namespace {

using common::Json;
using Reader = std::function<void(const Json&)>;

// The trap ends the process at once, so the fuzzer keeps the input. A thrown error would not do
// here, as the handlers in strictly could take it for a refused body.
void check(bool holds) {
    if (!holds) __builtin_trap();
}

// Equal sizes mean that trimming removed nothing: " a" has 2 characters and trims to 1, so it
// fails. The empty text needs its own test, as it trims to itself.
bool trimmedText(const QString& text) { return !text.isEmpty() && crm_data::trimWhite(text).size() == text.size(); }

// A strict reading: a type error is the answer's fault, anything else thrown is ours.
template <class F>
void strictly(F read) {
    // The try covers the whole lambda, so a TypeError from the mapping or the write-back ends the
    // reading as quietly as one from fromJson.
    try {
        read();
    } catch (const common::TypeError&) {
    } catch (...) {
        __builtin_trap();
    }
}

// Record needs toJson, a static fromJson, writeJson to a std::string and ==. The record is
// compared with its own second reading and not with the input's tree, so a body may carry more
// than the record keeps.
template <class Record>
void writesBack(const Record& record) {
    const Json tree = record.toJson();
    check(Record::fromJson(tree) == record);
    std::string text;
    record.writeJson(text);
    // dump() without an indent gives the compact form, so writeJson has to agree on key order,
    // escapes and the form of numbers too.
    check(text == tree.dump());
}

void readDomains(const Json& json) {
    strictly([&] {
        const auto domains = common::json::recordList<crm_data::CrmLifecycleDomainApiDto>(json, "domains");
        for (const auto& domain : domains) writesBack(domain);
        const auto entities = crm_data::CrmLifecycleRepositoryImpl::domainsOf(domains);
        // Equal positions may stand side by side, and a list of none or one has no pair to
        // compare.
        for (qsizetype i = 1; i < entities.size(); ++i) check(entities[i - 1].position <= entities[i].position);
        // A domain may have no default pipeline; one it names has to be among its own pipelines.
        for (const auto& domain : entities)
            if (const auto pipeline = domain.defaultPipeline()) check(domain.pipelines.contains(*pipeline));
    });
}

void readTask(const Json& json) {
    strictly([&] {
        const auto task = crm_data::TaskApiDto::fromJson(json);
        writesBack(task);
        const auto entity = task.toEntity();
        // A blank result has to become none, not an empty text.
        check(!entity.completionResult || trimmedText(*entity.completionResult));
        // Checklist items map one to one: 3 in the record give 3 in the entity, and an absent list
        // gives 0.
        check(entity.checklist.size() == (task.checklistItems ? task.checklistItems->size() : 0));
    });
}

void readOptions(const Json& json) {
    strictly([&] {
        const auto page = crm_data::CrmFilterOptionsPageApiDto::fromJson(json);
        writesBack(page);
        // Only the labels are checked, not the count, so the mapping is free to leave options out.
        for (const auto& option : crm_data::optionsOf(page)) check(trimmedText(option.label));
    });
}

void readSourceAssets(const Json& json) {
    strictly([&] {
        const auto page = crm_data::CrmSourceAssetsPageApiDto::fromJson(json);
        writesBack(page);
        // Unlike the option labels, these may keep outer blanks: " x" passes here.
        for (const auto& asset : crm_data::sourceAssetsOf(page)) check(!asset.id.isEmpty() && !asset.name.isEmpty());
    });
}

// Every value anywhere in the document through the loose readers.
void readValues(const Json& json) {
    // This runs outside strictly, as do the other lenient readers: any exception, a TypeError too,
    // leaves the fuzz entry and counts as a crash.
    if (const auto text = crm_data::lenientString(json)) check(trimmedText(*text));
    crm_data::lenientInt(json);
    if (const auto date = crm_data::lenientDate(json)) check(!date->isUtc());
    // get<std::string>() throws on any other kind of value, so the kind is tested first.
    if (json.is_string()) crm_data::decimalOf(QString::fromStdString(json.get<std::string>()));
    // A loop over a plain JSON value such as a number yields that value itself, so without this
    // test the recursion would never end.
    if (json.is_array() || json.is_object())
        for (const Json& item : json) readValues(item);
}

void readFields(const Json& json) {
    QList<crm_domain::CrmCustomFieldEntity> fields;
    QSet<qint64> seen;
    // The list is either the body itself or the "results" of an object.
    crm_data::collectCustomFields(json.is_object() ? common::json::at(json, "results") : json, fields, seen);
    crm_data::sortCustomFields(fields);
    // The set and the list have to grow together: a key met twice may add to neither. The check
    // comes after the sort, so it also shows that sorting lost no field.
    check(qsizetype(seen.size()) == fields.size());
    for (const auto& field : fields) {
        for (const auto& [language, label] : field.labels) check(trimmedText(label));
        // The text is not looked at; the call only has to return, whatever languages the labels
        // have.
        field.labelIn(QStringLiteral("ru"));
    }
    const auto pipeline = crm_data::CrmCustomFieldsRepositoryImpl::pipelineFieldsOf(json);
    // A field without a group counts as -1, ahead of groups numbered from 0.
    const auto groupOrder = [](const crm_domain::CrmCustomFieldEntity& f) { return f.group ? f.group->order : -1.0; };
    // Orders may not fall: -1, 2, 2 passes and 2, 1 traps. The test is "not less" because
    // comparisons with NaN are false, so a NaN on either side passes, where <= would trap.
    for (qsizetype i = 1; i < pipeline.size(); ++i)
        check(!(groupOrder(pipeline[i]) < groupOrder(pipeline[i - 1])) || std::isnan(groupOrder(pipeline[i - 1])));
}

void readCountries(const Json& json) {
    for (const auto& country : crm_data::countriesOf(json)) check(trimmedText(country.label));
}

void readOpportunities(const Json& json) {
    strictly([&] {
        const auto page = crm_data::CrmOpportunitiesPageApiDto::fromJson(json);
        writesBack(page);
        const auto entity = page.toEntity();
        check(entity.opportunities.size() == (page.results ? page.results->size() : 0));
    });
}

// One body goes through the detail, product and status readers in turn, so a body without a detail
// still reaches the other two.
void readOpportunity(const Json& json) {
    using crm_data::CrmOpportunityDetailParser;
    const auto detail = CrmOpportunityDetailParser::detail(json);
    if (detail) {
        check(!detail->name.isEmpty());
        // A plus sign alone is no phone: "+" traps, "+4" passes.
        check(!detail->phone || (detail->phone->startsWith(u'+') && detail->phone->size() > 1));
        for (const auto& field : detail->customFields) {
            check(!field.valueText.isEmpty());
            field.labelIn(QStringLiteral("de"));
        }
    }
    for (const auto& line : CrmOpportunityDetailParser::products(json)) check(!line.productName.isEmpty());
    const auto stages = crm_data::CrmOpportunityStatusParser::statuses(json, 10);
    // Only neighbours are compared, so the orders 1, NaN, 0 pass.
    for (qsizetype i = 1; i < stages.size(); ++i)
        check(!(stages[i].order < stages[i - 1].order) || std::isnan(stages[i - 1].order));
    for (const auto& stage : stages) check(!stage.name.isEmpty());
}

// Each list and detail reader gets the same body, whichever kind of record it resembles; all have
// to cope with the others' shapes.
void readDirectory(const Json& json) {
    using crm_data::CrmContactParser;
    const auto contacts =
        CrmContactParser::page<crm_domain::CrmContactListItemEntity>(json, &CrmContactParser::listItem);
    for (const auto& c : contacts.items) check(!c.phone || c.phone->startsWith(u'+'));
    const auto companies =
        CrmContactParser::page<crm_domain::CrmCompanyListItemEntity>(json, &CrmContactParser::company);
    for (const auto& c : companies.items) check(trimmedText(c.name));
    const auto leads = CrmContactParser::page<crm_domain::CrmLeadListItemEntity>(json, &CrmContactParser::lead);
    for (const auto& l : leads.items) check(trimmedText(l.name) && (!l.phone || l.phone->startsWith(u'+')));
    if (const auto contact = CrmContactParser::detail(json)) {
        // Primary phones come first: a pair fails only when a primary one follows one that is not.
        // Several primaries in front are allowed.
        for (qsizetype i = 1; i < contact->phones.size(); ++i)
            check(contact->phones[i - 1].isPrimary || !contact->phones[i].isPrimary);
        for (const auto& email : contact->additionalEmails) check(trimmedText(email));
    }
    if (const auto company = CrmContactParser::companyDetail(json)) {
        check(trimmedText(company->name));
        for (const auto& number : company->phones) check(number.startsWith(u'+'));
    }
    if (const auto lead = CrmContactParser::leadDetail(json)) check(trimmedText(lead->name));
    CrmContactParser::permissions(json);
    CrmContactParser::leadStatuses(json);
}

void readMeetings(const Json& json) {
    strictly([&] {
        const auto page = crm_data::CrmMeetingsPageApiDto::fromJson(json);
        writesBack(page);
        const auto entity = page.toEntity();
        // Meetings may be dropped in the mapping but not added, hence <= where the opportunities
        // need equal counts.
        check(entity.meetings.size() <= (page.results ? page.results->size() : 0));
        for (const auto& m : entity.meetings) {
            check(!m.onlineMeetingUrl || !m.onlineMeetingUrl->isEmpty());
            for (const auto& a : m.attendees) check(!a.photoUrl || !a.photoUrl->isEmpty());
        }
    });
}

void readFeed(const Json& json) {
    strictly([&] {
        const auto page = crm_data::CrmActivityPageApiDto::fromJson(json);
        writesBack(page);
        for (const auto& a : page.toEntity().activities) {
            check(!a.comment || !a.comment->isEmpty());
            check(!a.createdBy || !a.createdBy->photoUrl || !a.createdBy->photoUrl->isEmpty());
            // Asking for a language that is present has to give its own text, never another
            // language's.
            for (const auto& [code, text] : a.descriptions) check(!text.isEmpty() && a.describedIn(code) == text);
        }
    });
}

void readViews(const Json& json) {
    const auto views = crm_data::CrmViewsRepositoryImpl::viewsOf(json);
    // The loop starts at 0 so that the first view's key, name and filters are checked too; only
    // the order check needs a predecessor.
    for (qsizetype i = 0; i < views.size(); ++i) {
        check(views[i].key.startsWith(QLatin1String("view:")) && !views[i].name.isEmpty());
        check(views[i].filters.is_object());
        // Newest first, the undated ones last.
        if (i > 0 && views[i].createdAt)
            check(views[i - 1].createdAt && !views[i - 1].createdAt->isBefore(*views[i].createdAt));
    }
}

void readConversations(const Json& json) {
    strictly([&] {
        const auto page = crm_data::CrmConversationsPageApiDto::fromJson(json);
        writesBack(page);
        const auto entity = page.toEntity();
        check(entity.conversations.size() == (page.results ? page.results->size() : 0));
        for (const auto& c : entity.conversations) {
            check(!c.avatarUrl || !c.avatarUrl->isEmpty());
            // "done" is the one closed state; an unknown or empty state counts as open.
            check(c.isOpen() == (c.state != QLatin1String("done")));
            // An assignee may lack a name, but a name that is there has to be trimmed.
            check(!c.assignee || c.assignee->name.isEmpty() || trimmedText(c.assignee->name));
            check(!c.lastMessageAt || !c.lastMessageAt->isUtc());
        }
    });
}

void readMessages(const Json& json) {
    // "next" in any shape gives a number or none, never an error.
    if (json.is_object()) crm_data::CrmMessagesPageApiDto::pageOf(common::json::at(json, "next"));
    strictly([&] {
        const auto page = crm_data::CrmMessagesPageApiDto::fromJson(json);
        writesBack(page);
        const auto entity = page.toEntity();
        check(entity.next == page.next);
        check(entity.messages.size() == (page.results ? page.results->size() : 0));
        for (const auto& m : entity.messages) {
            // An error text requires a failed message; a failed message without a text is allowed.
            check(!m.errorMessage || (!m.errorMessage->isEmpty() && m.hasFailed()));
            check(m.authorName.isEmpty() || trimmedText(m.authorName));
            // This skips the rest of the message's checks, so those that don't concern the
            // attachment have to stand above it.
            if (!m.attachment) continue;
            check(m.attachment->title.isEmpty() || trimmedText(m.attachment->title));
            if (m.attachment->type == QLatin1String("voice")) check(m.attachment->isAudio());
        }
    });
}

void readTaskLists(const Json& json) {
    strictly([&] {
        const auto page = crm_data::TasksPageApiDto::fromJson(json);
        writesBack(page);
        const auto entity = page.toEntity();
        check(entity.tasks.size() == (page.results ? page.results->size() : 0));
    });
    // The board has its own strict reading, so a body refused as a task page still reaches it.
    strictly([&] {
        const auto board = crm_data::TaskBoardApiDto::fromJson(json);
        writesBack(board);
        const auto columns = board.toEntity();
        check(columns.size() == (board.columns ? board.columns->size() : 0));
        for (const auto& column : columns) check(!column.color || !column.color->isEmpty());
    });
}

// The position is the selector: 'A' is readDomains, 'I' readOpportunity, 'P' readTaskLists. A
// reader put in the middle would make saved inputs reach other readers; one added at the end keeps
// 'A' to 'P' as they are.
const std::vector<Reader> kReaders = {readDomains,     readTask,          readOptions,   readSourceAssets,
                                      readValues,      readFields,        readCountries, readOpportunities,
                                      readOpportunity, readDirectory,     readMeetings,  readViews,
                                      readFeed,        readConversations, readMessages,  readTaskLists};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no selector, and size - 1 below would wrap round.
    if (size == 0) return 0;
    // fromRawData does not copy: body points into the fuzzer's buffer and may not outlive this
    // call.
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    Json json;
    try {
        json = common::parseJson(body);
    } catch (const std::exception&) {
        return 0;  // not JSON: the HTTP client hands it on as a text
    }
    // The cast and the remainder give every byte a reader: 'Q' wraps to 0, and '@', one below 'A',
    // becomes 255 and picks 15. The call stands outside the try, so a reader's exception is not
    // mistaken for bad JSON.
    kReaders[uint8_t(data[0] - 'A') % kReaders.size()](json);
    return 0;
}
