#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "common/failure.h"
#include "common/json.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "common/result.h"
#include "crm_domain/modules/contacts/entities/crm_directory_entities.h"
#include "crm_domain/modules/opportunities/entities/crm_change_not_reloaded_failure.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"
#include "shared/framework/rx.h"

namespace crm {

// The key of one editable field of a record: a standard field by the text
// form of its enumeration value ("CrmOpportunityField.notes"), a custom field
// by its definition's id. Both kinds share one set and one map.
using CrmFieldKey = QString;
CrmFieldKey crmCustomFieldKey(qint64 fieldId);
template <class Field>
CrmFieldKey crmStandardFieldKey(Field field) {
    return toString(field);
}

// What a field shows while its save runs: a text (text and option rows), a
// flag (switches), the tags or the phone numbers of the record's editors
// (the numbers alone, or the phones with their main mark).
using CrmPendingValue = std::variant<QString, bool, QList<crm_domain::CrmOpportunityTagRef>, QStringList,
                                     QList<crm_domain::CrmContactPhoneEntity>>;

// The field saving of the CRM's record controllers: one field at a time,
// with a progress mark and an optimistic value per field that live exactly
// as long as the request, the re-read record applied on success and a
// server's error body turned into one message.
class CrmFieldSaving {
public:
    static inline const QString kCouldNotSave = QStringLiteral("Couldn't save it");

    CrmFieldSaving() = default;
    CrmFieldSaving(const CrmFieldSaving&) = delete;
    CrmFieldSaving& operator=(const CrmFieldSaving&) = delete;
    virtual ~CrmFieldSaving() = default;

    // The fields whose save, or whose option list load, is under way.
    shared::Rx<QSet<CrmFieldKey>> savingKeys;
    // The value to show for a field while its save is under way.
    shared::Rx<QMap<CrmFieldKey, CrmPendingValue>> pendingValues;

    // The change sets open now. What changes inside one (a save's mark and
    // pending value, its re-read record and their removal) is one change to
    // a page: it waits for this to go back to 0 and then refreshes once.
    shared::Rx<int> openChangeSets{0};

    // Opens a change set for its lifetime.
    class ChangeSet {
    public:
        explicit ChangeSet(CrmFieldSaving& saving) : m_saving(saving) {
            m_saving.openChangeSets.set(m_saving.openChangeSets() + 1);
        }
        ~ChangeSet() { m_saving.openChangeSets.set(m_saving.openChangeSets() - 1); }
        ChangeSet(const ChangeSet&) = delete;
        ChangeSet& operator=(const ChangeSet&) = delete;

    private:
        CrmFieldSaving& m_saving;
    };

    bool isSaving(const CrmFieldKey& key) const { return savingKeys().contains(key); }
    void markSaving(const CrmFieldKey& key);
    void unmarkSaving(const CrmFieldKey& key);

    // Runs one field's save. `pending` shows meanwhile; a record answer goes
    // to `apply`. Completes with the message of a failure, none on success.
    // A change the service took but whose record could not be read back
    // counts as saved: no message, and the record is read again
    // (`reloadRecord`). The mark and the pending value go in every case, a
    // throw of `run` too (which is taken for a failure).
    template <class T>
    QCoro::Task<std::optional<QString>> saveField(CrmFieldKey key, std::optional<CrmPendingValue> pending,
                                                  std::function<QCoro::Task<common::Result<T>>()> run,
                                                  std::function<void(const T&)> apply) {
        const std::weak_ptr<int> alive = m_alive;
        begin(key, std::move(pending));
        std::optional<common::Result<T>> result;
        try {
            result.emplace(co_await run());
        } catch (...) {
            common::consoleLog(QStringLiteral("CRM field save failed: ") +
                               common::exceptionText(std::current_exception()));
        }
        // The controller may have gone while the request ran.
        if (alive.expired()) co_return std::nullopt;
        std::optional<QString> message;
        bool reload = false;
        {
            // The record and the mark's going are one change.
            const ChangeSet change(*this);
            if (!result) {
                message = kCouldNotSave;
            } else if (result->isRight()) {
                if (apply) apply(result->right());
            } else if (result->left()->template is<crm_domain::CrmChangeNotReloadedFailure>()) {
                reload = true;
            } else {
                message = failureMessage(result->left());
            }
            // After the apply step, so a saved field never shows its old value in between.
            end(key);
        }
        if (reload) reloadRecord();
        co_return message;
    }

    // One message out of a decoded error body, none when it holds none.
    static std::optional<QString> messageOf(const common::Json& body);
    // The message of a server's error body read by `messageOf`; none for a
    // failure of another kind or a body without one.
    static std::optional<QString> serverMessage(const common::FailurePtr& failure);
    // The message of a failed save: `serverMessage`, else "Couldn't save it".
    static QString failureMessage(const common::FailurePtr& failure);

protected:
    // Reads the record again after a change that was saved but not read back.
    virtual void reloadRecord() = 0;

private:
    void begin(const CrmFieldKey& key, std::optional<CrmPendingValue> pending);
    void end(const CrmFieldKey& key);

    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace crm
