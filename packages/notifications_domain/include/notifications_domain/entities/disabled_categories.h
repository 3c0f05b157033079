#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace notifications_domain {

// The channels switched off per notification category, in the order the
// service gave them.
using DisabledCategories = QList<QPair<QString, QList<QString>>>;

}  // namespace notifications_domain
