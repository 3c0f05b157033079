#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

namespace tessival {

inline constexpr char kTaskbarSwitch[] = "--tsl-taskbar-menu=";
inline constexpr char kTaskbarMenuMessage[] = "TESSIVAL_TASKBAR_MENU_SELECT";

struct JumpListTask {
    qint32 id = 0;
    QString title;
    QString icon_path;
};

// A task as the shell would list it: the program started with the switch.
struct JumpListLink {
    QString target;
    QString workingFolder;
    QString arguments;
    QString title;
    QString iconPath;
};

// "Tessival." and the stem of a program file name; "Tessival.App" when empty.
QString ApplicationIdentityFor(const QString& executablePath);
QString ApplicationIdentity();
void SetWindowIdentity(QWidget* window);
bool IdentitySet();
// The name of the per-user server through which a new start reaches the
// running instance's plug-in.
QString TaskbarServerName();
// Starts that server in the running instance (once).
void StartTaskbarServer();

// The task id of the first qualifying switch among the arguments (index 0 is
// the program), or none.
std::optional<qint32> ParseTaskbarSwitch(const QStringList& arguments);

bool SetJumpListTasks(const QVariant& items);
bool ApplyJumpList();
const QList<JumpListTask>& CurrentJumpListTasks();
const QList<JumpListLink>& AppliedJumpList();
// Writes the task's icon file from a Base64 image; empty on failure.
QString WriteTaskIcon(qint32 taskId, const QByteArray& base64);
// The icon file of PNG images (16 and 32 pixels).
QByteArray BuildIconFile(const QList<QByteArray>& pngImages, const QList<int>& sizes);
void DeliverPendingActivation();
std::optional<qint32> PendingActivation();
void SetPendingActivation(std::optional<qint32> taskId);

}  // namespace tessival
