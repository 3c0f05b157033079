#pragma once

#include <QDateTime>

#include "common/json.h"

namespace standin {

// The sample user's distributed notifications as the notification service
// pages them: page 1 or 2 of {count, next, results}, sent relative to `now`
// (today, yesterday, this week, earlier this year and last year). Between
// them they cover every application and kind rule, HTML bodies with a change
// line, a "changes:" heading and entities, and a redirect address per action.
common::Json notificationItemsPage(int page, const QDateTime& now);

}  // namespace standin
