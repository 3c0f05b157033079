#pragma once

#include <functional>
#include <optional>

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include "tessival/flat_api.h"

namespace tessival {

// The application's one way into the plug-in for windows and events. Without
// a bound table every operation does nothing and answers its fallback.
class FfiBridge {
public:
    using Handler = std::function<void(const QString& method, const QVariantMap& arguments)>;

    explicit FfiBridge(FlatApi api = {});
    ~FfiBridge();
    FfiBridge(const FfiBridge&) = delete;
    FfiBridge& operator=(const FfiBridge&) = delete;

    bool available() const { return m_api.bound(); }
    const FlatApi& api() const { return m_api; }

    qint64 createWindow(std::optional<QPointF> position, const QString& title, const QString& titleBarStyle,
                        QSizeF size);
    bool checkWindowExist();
    void setInitWindowParamsBeforeShow();
    void setPreventClose(qint64 id, bool flag);
    void setPreConfirmClose(qint64 id, bool flag);
    void setConfirmClose(qint64 id, bool flag);
    void setIgnoreMouseEvents(qint64 id, bool flag);
    void softCloseWindow(qint64 id);
    void forceCloseView(qint64 id);
    void destroyModalDialog(qint64 id);
    void show(qint64 id);
    void hide(qint64 id);
    void focus(qint64 id);
    bool isVisible(qint64 id);
    void setOpacity(qint64 id, double value);
    void setBrightness(qint64 id, const QString& brightness);
    void setTitle(qint64 id, const QString& title);
    void setTitleBarStyle(qint64 id);
    void setSize(qint64 id, QSizeF size);
    void setMinSize(qint64 id, QSizeF size);
    void setPosition(qint64 id, QPointF position);
    void setBackgroundColor(qint64 id);
    void setAnchorViewId(qint64 id);
    std::optional<QRectF> getFrame(qint64 id);
    QRectF getBounds(qint64 id);
    void replyToApplicationShouldTerminate(bool flag);

    void setMethodCallHandler(Handler handler);
    void clearOldNativeCallbacks();
    void closeEventCallbacks();

    // Writes a text into a plug-in buffer: UTF-8, cut at 8191 bytes, then a 0.
    static void writeStr(char* buffer, const QString& text);
    // The map the views manager receives for one native event.
    static QVariantMap eventArguments(const char* name, int64_t viewId, int64_t extra);

private:
    static void onNativeEvent(const char* name, int64_t viewId, int64_t extra);

    FlatApi m_api;
    Handler m_handler;
    bool m_callbackSet = false;
    qint64 m_generation = 0;
};

}  // namespace tessival
