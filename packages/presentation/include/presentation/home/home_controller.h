#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QList>
#include <QObject>

#include "common/result.h"
#include "conversation_domain/entities/meeting_entity.h"
#include "squad_domain/entities/agent_entity.h"

namespace presentation {

// What the home tab shows beside the chat list: the meetings of the days
// ahead and the user's default agent, through the chat's and the agents' use
// cases. Failures come back to the page, which keeps what it showed.
class HomeController : public QObject {
    Q_OBJECT
public:
    explicit HomeController(QObject* parent = nullptr) : QObject(parent) {}

    QCoro::Task<common::Result<QList<conversation_domain::MeetingEntity>>> meetings(QDateTime from, QDateTime to);
    QCoro::Task<common::Result<std::optional<squad_domain::DefaultAgentEntity>>> defaultAgent();
};

}  // namespace presentation
