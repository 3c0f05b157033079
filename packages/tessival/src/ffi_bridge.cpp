#include "tessival/ffi_bridge.h"

#include <cstring>

#include "tessival/displays.h"

namespace tessival {

namespace {
// The plug-in calls a plain C function; the bridge that registered it is the
// one that receives the events.
FfiBridge* g_eventTarget = nullptr;
constexpr int kMaxText = 8191;
}  // namespace

FfiBridge::FfiBridge(FlatApi api) : m_api(api) {
    if (available()) clearOldNativeCallbacks();
}

FfiBridge::~FfiBridge() {
    if (g_eventTarget == this) closeEventCallbacks();
}

void FfiBridge::writeStr(char* buffer, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const int n = std::min<int>(utf8.size(), kMaxText);
    std::memcpy(buffer, utf8.constData(), static_cast<size_t>(n));
    buffer[n] = '\0';
}

QVariantMap FfiBridge::eventArguments(const char* name, int64_t viewId, int64_t extra) {
    const QString event = name ? QString::fromUtf8(name) : QString();
    QVariantMap arguments{{QStringLiteral("eventName"), event}};
    if (viewId != -1) arguments.insert(QStringLiteral("viewId"), QVariant::fromValue<qint64>(viewId));
    if (event == QLatin1String("viewCreated"))
        arguments.insert(QStringLiteral("token"), QVariant::fromValue<qint64>(extra));
    if (event == QLatin1String("taskbarMenuItemSelected"))
        arguments.insert(QStringLiteral("id"), QVariant::fromValue<qint64>(extra));
    return arguments;
}

void FfiBridge::onNativeEvent(const char* name, int64_t viewId, int64_t extra) {
    if (!g_eventTarget || !g_eventTarget->m_handler) return;
    // A copy: the handler may replace itself while it runs.
    Handler handler = g_eventTarget->m_handler;
    handler(QStringLiteral("onEvent"), eventArguments(name, viewId, extra));
}

qint64 FfiBridge::createWindow(std::optional<QPointF> position, const QString& title, const QString& titleBarStyle,
                               QSizeF size) {
    if (!available()) return -1;
    writeStr(m_api.strBuf(), title);
    writeStr(m_api.strBuf2(), titleBarStyle);
    return m_api.createWindow(0, size.width(), size.height(), 1, position ? 1 : 0, position ? position->x() : 0,
                              position ? position->y() : 0, -1);
}

bool FfiBridge::checkWindowExist() { return available() && m_api.checkExist(0) != 0; }

void FfiBridge::setInitWindowParamsBeforeShow() {
    if (!available()) return;
    m_api.setPreventClose(0, 0);
    m_api.setPreConfirm(0, 0);
    m_api.setConfirm(0, 0);
    m_api.setResizable(0, 1);
    m_api.setMovable(0, 1);
    m_api.setMinimizable(0, 1);
    m_api.setMaximizable(0, 1);
    m_api.setClosable(0, 1);
    m_api.setAlwaysOnTop(0, 0);
    m_api.setOpacity(0, 1.0);
    m_api.setAspectRatio(0, 0.0);
    m_api.setIgnoreMouseEvents(0, 0);
}

void FfiBridge::setPreventClose(qint64 id, bool flag) {
    if (available()) m_api.setPreventClose(id, flag ? 1 : 0);
}
void FfiBridge::setPreConfirmClose(qint64 id, bool flag) {
    if (available()) m_api.setPreConfirm(id, flag ? 1 : 0);
}
void FfiBridge::setConfirmClose(qint64 id, bool flag) {
    if (available()) m_api.setConfirm(id, flag ? 1 : 0);
}
void FfiBridge::setIgnoreMouseEvents(qint64 id, bool flag) {
    if (available()) m_api.setIgnoreMouseEvents(id, flag ? 1 : 0);
}
void FfiBridge::softCloseWindow(qint64 id) {
    if (available()) m_api.closeWindow(id);
}
void FfiBridge::forceCloseView(qint64 id) {
    if (!available()) return;
    setPreventClose(id, false);
    m_api.closeWindow(id);
}
void FfiBridge::destroyModalDialog(qint64 id) {
    if (available()) m_api.destroyWindow(id);
}
void FfiBridge::show(qint64 id) {
    if (available()) m_api.show(id);
}
void FfiBridge::hide(qint64 id) {
    if (available()) m_api.hide(id);
}
void FfiBridge::focus(qint64 id) {
    if (available()) m_api.focus(id);
}
bool FfiBridge::isVisible(qint64 id) { return !available() || m_api.isVisible(id) != 0; }
void FfiBridge::setOpacity(qint64 id, double value) {
    if (available()) m_api.setOpacity(id, value);
}

void FfiBridge::setBrightness(qint64 id, const QString& brightness) {
    if (!available()) return;
    writeStr(m_api.strBuf(), brightness);
    m_api.setBrightness(id);
}

void FfiBridge::setTitle(qint64 id, const QString& title) {
    if (!available()) return;
    writeStr(m_api.strBuf(), title);
    m_api.setTitle(id);
}

void FfiBridge::setTitleBarStyle(qint64 id) {
    if (!available()) return;
    writeStr(m_api.strBuf(), QStringLiteral("normal"));
    m_api.setTitleBarStyle(id, 1);
}

void FfiBridge::setSize(qint64 id, QSizeF size) {
    if (available()) m_api.setSize(id, size.width(), size.height());
}
void FfiBridge::setMinSize(qint64 id, QSizeF size) {
    if (available()) m_api.setMinSize(id, size.width(), size.height());
}
void FfiBridge::setPosition(qint64 id, QPointF p) {
    if (available()) m_api.setPosition(id, p.x(), p.y());
}
void FfiBridge::setBackgroundColor(qint64 id) {
    if (available()) m_api.setBackgroundColor(id, 255, 255, 255, 255);
}
void FfiBridge::setAnchorViewId(qint64 id) {
    if (available()) m_api.setAnchorViewId(id);
}

std::optional<QRectF> FfiBridge::getFrame(qint64 id) {
    if (!available()) return std::nullopt;
    m_api.getFrame(id);
    const double* r = m_api.rectBuf();
    const double x = r[0], y = r[1], w = r[2], h = r[3];
    if (w == 0 && h == 0) return std::nullopt;
    return QRectF(x, y, w, h);
}

QRectF FfiBridge::getBounds(qint64 id) { return getFrame(id).value_or(QRectF()); }

void FfiBridge::replyToApplicationShouldTerminate(bool flag) {
    if (available()) m_api.replyTerminate(flag ? 1 : 0);
}

void FfiBridge::setMethodCallHandler(Handler handler) {
    m_handler = std::move(handler);
    if (!available() || m_callbackSet) return;
    g_eventTarget = this;
    m_api.setEventCallback(&FfiBridge::onNativeEvent);
    m_callbackSet = true;
    m_generation = m_api.eventCallbackGeneration();
}

void FfiBridge::clearOldNativeCallbacks() {
    if (!available()) return;
    m_api.setEventCallback(nullptr);
    m_api.setScreenEventCallback(nullptr);
    m_generation = m_api.eventCallbackGeneration();
}

void FfiBridge::closeEventCallbacks() {
    m_handler = nullptr;
    clearOldNativeCallbacks();
    if (g_eventTarget == this) g_eventTarget = nullptr;
    m_callbackSet = false;
}

}  // namespace tessival
