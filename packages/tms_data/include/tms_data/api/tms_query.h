#pragma once

#include <initializer_list>
#include <optional>

#include <QList>
#include <QPair>
#include <QString>

namespace tms_data {

// The query of a task-service request: the entries in the order given, those
// without a value dropped, so an absent optional value sends no parameter.
QList<QPair<QString, QString>> tmsQuery(std::initializer_list<QPair<QString, std::optional<QString>>> entries);

}  // namespace tms_data
