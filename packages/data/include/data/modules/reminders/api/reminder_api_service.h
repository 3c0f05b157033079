#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "data/modules/reminders/dto/reminder_api_dto.h"

namespace data {

// The relationship service's "reminders/", on "relationship_dio".
class ReminderApiService {
public:
    explicit ReminderApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    const common::HttpClientPtr& client() const { return m_client; }

    QCoro::Task<ResponseReminderApiDto> getReminders(QList<QPair<QString, QString>> query);
    QCoro::Task<ReminderApiDto> addReminder(common::Json body);
    QCoro::Task<ReminderApiDto> updateReminder(qint64 id, common::Json body);
    QCoro::Task<ReminderApiDto> updateRecurrence(qint64 id, common::Json body);
    // The answer's body, if any, is not read.
    QCoro::Task<> dismissReminder(qint64 id);

private:
    common::HttpClientPtr m_client;
};

}  // namespace data
