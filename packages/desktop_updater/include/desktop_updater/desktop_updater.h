#pragma once

#include <QByteArray>
#include <QList>
#include <qcoro/qcorotask.h>

namespace desktop_updater {

// What the application's entry calls once, with the arguments the program
// was started with: configures the updater from the settings, removes what a
// just-finished update left beside the program folder (when started with
// "--finish-update=<pid>"), and starts the first check without waiting.
void startUpdateCheck(const QList<QByteArray>& arguments);

// Removes the folders that installing an update left beside `targetFolder`
// (the previous version among them). Runs on a worker thread.
QCoro::Task<> finishUpdate(QString targetFolder);

}  // namespace desktop_updater
