/*
 * Gives the program one identity, derived from its file name, and carries a chosen task from a new
 * start to the instance already running. The new start parses its switch and sends the id to a
 * local server whose name both processes derive from that identity; the running side passes it on
 * as an event to the main window, or emits it directly. When nobody answers, the id waits in
 * g_pending for DeliverPendingActivation. The task list and its links are kept in file-level state
 * without a lock, so calls belong on one thread.
 */
#include "shell_integration.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QVariantMap>
#include <QWidget>
#include <QtEndian>

#include "private_folder.h"
#include "tessival.h"
#include "tessival_plugin/instance_channel.h"
#include "tessival_plugin/runner_hooks.h"

namespace tessival {

namespace {
QString g_identity;
bool g_identitySet = false;
std::optional<qint32> g_pending;
QList<JumpListTask> g_tasks;
QList<JumpListLink> g_links;
QLocalServer* g_taskbarServer = nullptr;

QString executablePath() { return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString(); }

// Reads an optional sign and digits as a 32-bit value that saturates.
std::optional<qint64> leadingNumber(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const qsizetype digitsStart = i;
    qint64 value = 0;
    // isDigit() also accepts digits of other scripts, which the subtraction of '0' would misread.
    // Reading stops at the first other character, so "12ab" gives 12.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        // Stopping at INT32_MAX + 1 keeps the product far inside 64 bits and still lets a minus
        // sign reach INT32_MIN: "-2147483648" comes out exact, "99999999999" ends as 2147483647
        // after the clamp.
        value = std::min<qint64>(value * 10 + (text[i].unicode() - '0'), qint64(INT32_MAX) + 1);
        ++i;
    }
    if (i == digitsStart) return std::nullopt;
    value = negative ? -value : value;
    return std::clamp<qint64>(value, INT32_MIN, INT32_MAX);
}
}  // namespace

// The stem ends at the last dot, unless that dot comes first: "/opt/demo.v2.bin" gives
// "Tessival.demo.v2", ".demo" gives "Tessival..demo". A path ending in a slash has an empty name
// and gives "Tessival.App".
QString ApplicationIdentityFor(const QString& executablePath) {
    QString name = executablePath;
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0) name = name.mid(slash + 1);
    QString stem = name;
    if (name != QLatin1String(".") && name != QLatin1String("..")) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot > 0) stem = name.left(dot);
    }
    return stem.isEmpty() ? QStringLiteral("Tessival.App") : QStringLiteral("Tessival.") + stem;
}

QString ApplicationIdentity() { return ApplicationIdentityFor(executablePath()); }

bool IdentitySet() { return g_identitySet; }

void SetWindowIdentity(QWidget* window) {
    TessivalInitializeShellIntegration();
    if (!window || g_identity.isEmpty()) return;
    // Linux has no per-window application identity; the window carries it as a
    // property so that every window of the process names the same program.
    window->setProperty("applicationIdentity", g_identity);
}

// Folders play no part in the name, so two copies of a program with the same stem share it. The
// first result is cached in g_identity, so the application object has to exist by then: without it
// the path is empty and "Tessival.App" stays.
QString TaskbarServerName() {
    if (g_identity.isEmpty()) g_identity = ApplicationIdentity();
    return g_identity + QStringLiteral(".TaskbarMenu");
}

void StartTaskbarServer() {
    if (g_taskbarServer || !QCoreApplication::instance()) return;
    g_taskbarServer = listenInstanceServer(TaskbarServerName(), QCoreApplication::instance());
    if (!g_taskbarServer) return;
    QObject::connect(g_taskbarServer, &QLocalServer::newConnection, g_taskbarServer, [] {
        while (QLocalSocket* socket = g_taskbarServer->nextPendingConnection()) {
            serveInstanceConnection(socket, [](const QByteArray& line) -> QByteArray {
                const QList<QByteArray> parts = line.split(' ');
                // Exactly one space is allowed: "TESSIVAL_TASKBAR_MENU_SELECT 7" splits into two
                // parts, while a double space yields a third, empty part and is answered
                // "unknown".
                if (parts.size() != 2 || parts[0] != kTaskbarMenuMessage) return "unknown";
                bool ok = false;
                const qint32 id = parts[1].toInt(&ok);
                if (!ok) return "unknown";
                // The message reaches the window that runs the main view, as the
                // rules of every window answer it.
                Tessival* anchor = Tessival::FindEntry(Tessival::anchor_view_id);
                if (anchor && anchor->hwnd) {
                    TaskbarMenuEvent event(id);
                    // sendEvent() returns after the window has handled the event, which is why the
                    // event may live on the stack; "ok" is therefore sent after the handling.
                    QCoreApplication::sendEvent(anchor->hwnd, &event);
                } else {
                    EmitTaskbarMenuItemSelected(id);
                }
                return "ok";
            });
        }
    });
}

std::optional<qint32> ParseTaskbarSwitch(const QStringList& arguments) {
    const QString prefix = QLatin1String(kTaskbarSwitch);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (!arg.startsWith(prefix) || arg.size() <= prefix.size()) continue;
        // A switch without a usable number does not end the search: with "--tsl-taskbar-menu=x"
        // followed by "--tsl-taskbar-menu=42" the result is 42.
        const auto value = leadingNumber(arg.mid(prefix.size()));
        if (!value || *value < 0) continue;
        return qint32(*value);
    }
    return std::nullopt;
}

// Lays out the icon header, one 16-byte directory entry for each image, then the image bytes in
// the same order. `sizes` must run parallel to `images`. For two images the data begins at 6 + 2 *
// 16 = 38; if the first takes 500 bytes, the second has offset 538.
QByteArray BuildIconFile(const QList<QByteArray>& images, const QList<int>& sizes) {
    QByteArray out;
    auto put16 = [&out](quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) {
        put16(quint16(v & 0xffff));
        put16(quint16(v >> 16));
    };
    const int n = int(images.size());
    put16(0);
    put16(1);
    put16(quint16(n));
    quint32 offset = 6 + 16 * n;
    for (int i = 0; i < n; ++i) {
        const int s = sizes.value(i);
        // The field is one byte wide, and the icon format writes a side of 256 as 0.
        out.append(char(s >= 256 ? 0 : s));
        out.append(char(s >= 256 ? 0 : s));
        out.append(char(0));
        out.append(char(0));
        put16(1);
        put16(0);
        put32(quint32(images[i].size()));
        put32(offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images) out += image;
    return out;
}

QString WriteTaskIcon(qint32 taskId, const QByteArray& base64) {
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) return {};
    const QImage source = QImage::fromData(decoded.decoded);
    if (source.isNull()) return {};
    QList<QByteArray> images;
    QList<int> sizes;
    for (int s : {16, 32}) {
        const QImage scaled =
            source.scaled(s, s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A size that cannot be encoded is left out of both lists, so they stay parallel and the
        // file may carry a single image.
        if (scaled.isNull() || !scaled.save(&buffer, "PNG") || png.isEmpty()) continue;
        images.push_back(png);
        sizes.push_back(s);
    }
    if (images.isEmpty()) return {};
    // The files go to a folder of the user's own, and a file is replaced as a
    // whole: a link planted at its name is never written through.
    const QString runtime = userRuntimeFolder();
    if (runtime.isEmpty()) return {};
    const QString folder = QDir(runtime).filePath(QStringLiteral("tessival_taskbar_icons"));
    if (!makePrivateFolder(folder)) return {};
    const QString path = folder + QStringLiteral("/menu_") + QString::number(taskId) + QStringLiteral(".ico");
    if (!replaceFile(path, BuildIconFile(images, sizes))) return {};
    return QFileInfo(path).absoluteFilePath();
}

// Replaces the whole list: entries of the wrong shape are skipped one by one, and a value that is
// no list clears it. An icon that cannot be written leaves icon_path empty without dropping the
// task.
bool SetJumpListTasks(const QVariant& items) {
    TessivalInitializeShellIntegration();
    QList<JumpListTask> tasks;
    if (items.typeId() == QMetaType::QVariantList) {
        for (const QVariant& item : items.toList()) {
            if (item.typeId() != QMetaType::QVariantMap) continue;
            const QVariantMap map = item.toMap();
            if (!map.contains("id") || !map.contains("title")) continue;
            const QVariant id = map.value("id");
            const QVariant title = map.value("title");
            if (id.typeId() != QMetaType::Int && id.typeId() != QMetaType::LongLong) continue;
            if (title.typeId() != QMetaType::QString || title.toString().isEmpty()) continue;
            JumpListTask task;
            // Keeps the low 32 bits, so 4294967301 becomes 5.
            task.id = qint32(quint32(quint64(id.toLongLong()) & 0xffffffffu));
            task.title = title.toString();
            const QVariant icon = map.value("icon");
            if (icon.typeId() == QMetaType::QString && !icon.toString().isEmpty()) {
                task.icon_path = WriteTaskIcon(task.id, icon.toString().toLatin1());
            }
            tasks.push_back(task);
        }
    }
    g_tasks = tasks;
    return ApplyJumpList();
}

bool ApplyJumpList() {
    const QString exe = executablePath();
    // Leaves the previous links in place; g_tasks may already hold the new list.
    if (exe.isEmpty()) return false;
    // Linux desktops have no jump list to write: the links the shell would
    // list are built and kept, and a start with the switch is carried to the
    // running instance all the same.
    QList<JumpListLink> links;
    for (const JumpListTask& task : g_tasks) {
        if (task.title.isEmpty()) continue;
        JumpListLink link;
        link.target = exe;
        link.workingFolder = QFileInfo(exe).absolutePath();
        link.arguments = QLatin1String(kTaskbarSwitch) + QString::number(task.id);
        link.title = task.title;
        link.iconPath = task.icon_path;
        links.push_back(link);
    }
    g_links = links;
    return true;
}

const QList<JumpListTask>& CurrentJumpListTasks() { return g_tasks; }
const QList<JumpListLink>& AppliedJumpList() { return g_links; }

void DeliverPendingActivation() {
    if (!g_pending) return;
    const qint32 id = *g_pending;
    // Cleared before the emit, so that a nested call finds nothing and the id goes out once.
    g_pending.reset();
    EmitTaskbarMenuItemSelected(id);
}

std::optional<qint32> PendingActivation() { return g_pending; }
void SetPendingActivation(std::optional<qint32> taskId) { g_pending = taskId; }

}  // namespace tessival

void TessivalInitializeShellIntegration() {
    using namespace tessival;
    if (g_identitySet) return;
    if (g_identity.isEmpty()) g_identity = ApplicationIdentity();
    g_identitySet = true;
}

bool TessivalTryForwardTaskbarMenuActivation() {
    using namespace tessival;
    TessivalInitializeShellIntegration();
    if (!QCoreApplication::instance()) return false;
    const auto taskId = ParseTaskbarSwitch(QCoreApplication::arguments());
    if (!taskId) return false;
    QByteArray answer;
    const QByteArray line = QByteArray(kTaskbarMenuMessage) + ' ' + QByteArray::number(*taskId);
    // The limit applies to each stage in turn, connecting, writing and waiting for the answer, so
    // the call can block for longer than 3000 ms. True means a running instance answered;
    // otherwise this start keeps the id for itself.
    if (sendInstanceMessage(TaskbarServerName(), line, 3000, &answer)) return true;
    g_pending = *taskId;
    return false;
}
