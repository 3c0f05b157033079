#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QString>

#include "engine/value.h"

namespace engine {

// A call on a named channel: a method name and its arguments.
struct MethodCall {
    QString method;
    Value arguments;
};

// What a call answered: success with a value, an error, or "not implemented".
struct MethodReply {
    enum class Kind { Success, Error, NotImplemented };
    Kind kind = Kind::NotImplemented;
    Value value;
    QString errorCode;
    QString errorMessage;
    Value errorDetails;

    bool operator==(const MethodReply&) const = default;
};

// The answer of one call; answering twice keeps the first answer.
class MethodResult {
public:
    explicit MethodResult(std::function<void(const MethodReply&)> sink);
    MethodResult(MethodResult&&) noexcept;
    MethodResult& operator=(MethodResult&&) noexcept;
    ~MethodResult();  // a call nobody answered answers "not implemented"

    void success(const Value& value = {});
    void error(const QString& code, const QString& message, const Value& details = {});
    void notImplemented();

private:
    void deliver(MethodReply reply);
    std::function<void(const MethodReply&)> m_sink;
};

// Which end of a channel: the native side (plug-ins) or the application.
enum class Side { Native, App };

using MethodCallHandler = std::function<void(const MethodCall&, MethodResult)>;
using ReplyHandler = std::function<void(const MethodReply&)>;

// Routes calls by channel name between the native side and the application.
// Calls are delivered synchronously on the calling (UI) thread.
class Messenger {
public:
    void setHandler(Side side, const QString& channel, MethodCallHandler handler);
    bool hasHandler(Side side, const QString& channel) const;
    // Delivers a call to `to`'s handler of the channel; false when there is none
    // (the reply handler then gets "not implemented").
    bool send(Side to, const QString& channel, const MethodCall& call, const ReplyHandler& reply = {});

private:
    QHash<QString, MethodCallHandler> m_native;
    QHash<QString, MethodCallHandler> m_app;
};

// One end of a named channel.
class MethodChannel {
public:
    MethodChannel(Messenger* messenger, QString name, Side side = Side::Native);
    ~MethodChannel();
    MethodChannel(const MethodChannel&) = delete;
    MethodChannel& operator=(const MethodChannel&) = delete;

    const QString& name() const { return m_name; }
    void setMethodCallHandler(MethodCallHandler handler);
    // Calls the other end; `reply` may be empty when the answer is not awaited.
    void invokeMethod(const QString& method, const Value& arguments, const ReplyHandler& reply = {});

private:
    Messenger* m_messenger;
    QString m_name;
    Side m_side;
    bool m_hasHandler = false;
};

}  // namespace engine
