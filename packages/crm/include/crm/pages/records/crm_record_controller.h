#pragma once

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QPointer>

#include "common/date_time.h"
#include "common/detach.h"
#include "crm/widgets/crm_field_saving.h"
#include "crm/widgets/crm_opportunity_section.h"
#include "crm/widgets/crm_option_cache.h"
#include "crm_domain/modules/contacts/entities/crm_record_changes.h"
#include "crm_domain/modules/custom_fields/entities/crm_custom_field_entity.h"
#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"
#include "crm_domain/modules/meetings/entities/crm_meeting_entities.h"
#include "crm_domain/modules/tasks/entities/task_entity.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace crm {

// Latest start first.
QList<crm_domain::CrmMeetingEntity> crmLatestFirst(QList<crm_domain::CrmMeetingEntity> meetings);
// The meeting not cancelled and not yet over (one under way counts) that
// starts first; none without one.
std::optional<crm_domain::CrmMeetingEntity> crmNextMeeting(const QList<crm_domain::CrmMeetingEntity>& meetings,
                                                           const common::DateTime& now);
// The message of a phone number the CRM is not to be sent (a national one,
// one with a leading zero, too long); none for a number it takes or a blank.
std::optional<QString> crmRefusedPhone(const QString& text);

// The refusal of the first phone of a list that the CRM is not to be sent;
// none when every one passes (or the value holds no phones).
std::optional<QString> crmRefusedPhones(const crm_domain::CrmRecordChangeValue& value);

// The list tabs a record page loads when they first show.
enum class CrmRecordSection { tasks, meetings };

// What a contact's and a company's page share: the loading and failed
// flags, the custom-field definitions of the record's entity, its tasks and
// meetings, and the option lists of its pickers. `load` reads the record;
// once it came the definitions and meetings follow, and the tasks when their
// tab was opened before.
class CrmRecordController : public shared::BaseGetXController, public CrmFieldSaving {
    Q_OBJECT
public:
    // The record's kind: its entity name for the custom fields and the link
    // its tasks and meetings are asked by.
    enum class Kind { contact, company };

    const qint64 recordId;
    const Kind kind;
    shared::Rx<bool> isLoading{false};
    shared::Rx<bool> failed{false};
    shared::RxList<crm_domain::CrmCustomFieldEntity> fields;
    CrmOpportunitySection<crm_domain::TaskEntity> tasks;
    CrmOpportunitySection<crm_domain::CrmMeetingEntity> meetings;

    void onInit() override;

    // Reads the record; true when it came. A failure while a record is shown
    // keeps it; a first one sets `failed`.
    virtual QCoro::Task<bool> load() = 0;
    virtual bool hasRecord() const = 0;

    // The definitions of the record's entity; a failure keeps the old ones.
    QCoro::Task<> loadFields();
    // The first page of the record's tasks, in the service's order.
    QCoro::Task<> loadTasks();
    // The record's meetings, latest start first.
    QCoro::Task<> loadMeetings();
    // The first load of a tab's list; nothing when it was started before.
    void open(CrmRecordSection section);
    std::optional<crm_domain::CrmMeetingEntity> nextMeeting() const;

    QCoro::Task<QList<crm_domain::CrmFilterOptionEntity>> options(crm_domain::CrmFilterOptionKind kind);
    // Saves one custom field, `shown` showing meanwhile; answers the
    // failure's message.
    virtual QCoro::Task<std::optional<QString>> updateCustomField(qint64 fieldId,
                                                                  QList<crm_domain::CrmCustomFieldValueItem> values,
                                                                  CrmPendingValue shown) = 0;

protected:
    CrmRecordController(qint64 id, Kind kind, QObject* parent);

    void reloadRecord() override;
    // The loads that follow a record that came.
    virtual void followUp();

    // One record load: the flags as `load` tells, `apply` with the record.
    template <class T>
    QCoro::Task<bool> loadRecord(std::function<QCoro::Task<common::Result<T>>()> read,
                                 std::function<void(const T&)> apply) {
        QPointer<CrmRecordController> self(this);
        isLoading.set(true);
        auto answer = co_await read();
        if (!self) co_return false;
        isLoading.set(false);
        if (answer.isLeft()) {
            failed.set(!hasRecord());
            co_return false;
        }
        failed.set(false);
        apply(answer.right());
        followUp();
        co_return true;
    }

private:
    CrmOptionCache m_options;
};

}  // namespace crm
