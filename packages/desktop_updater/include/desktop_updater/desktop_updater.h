#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QList>

namespace desktop_updater {

// What the application's entry calls, with the arguments the program was
// started with. The first call configures the updater from the settings and
// removes what a just-finished update left beside the program folder (when
// started with "--finish-update=<pid>"); every call starts a check without
// waiting, unless no publisher key is configured (then nothing could ever be
// installed, so nothing is offered).
void startUpdateCheck(const QList<QByteArray>& arguments);

// Whether an update is downloading or ready to restart (a re-check then waits).
bool isUpdateBusy();

// Removes the folders that installing an update left beside `targetFolder`
// (the previous version among them). Runs on a worker thread.
QCoro::Task<> finishUpdate(QString targetFolder);

}  // namespace desktop_updater
