#include "engine/method_channel.h"

#include <utility>

namespace engine {

MethodResult::MethodResult(std::function<void(const MethodReply&)> sink) : m_sink(std::move(sink)) {}
MethodResult::MethodResult(MethodResult&& other) noexcept : m_sink(std::exchange(other.m_sink, {})) {}
MethodResult& MethodResult::operator=(MethodResult&& other) noexcept {
    if (this != &other) m_sink = std::exchange(other.m_sink, {});
    return *this;
}
MethodResult::~MethodResult() {
    if (m_sink) notImplemented();
}

void MethodResult::deliver(MethodReply reply) {
    auto sink = std::exchange(m_sink, {});
    if (sink) sink(reply);
}

void MethodResult::success(const Value& value) {
    MethodReply reply;
    reply.kind = MethodReply::Kind::Success;
    reply.value = value;
    deliver(std::move(reply));
}

void MethodResult::error(const QString& code, const QString& message, const Value& details) {
    MethodReply reply;
    reply.kind = MethodReply::Kind::Error;
    reply.errorCode = code;
    reply.errorMessage = message;
    reply.errorDetails = details;
    deliver(std::move(reply));
}

void MethodResult::notImplemented() { deliver(MethodReply{}); }

void Messenger::setHandler(Side side, const QString& channel, MethodCallHandler handler) {
    auto& table = side == Side::Native ? m_native : m_app;
    if (handler) {
        table.insert(channel, std::move(handler));
    } else {
        table.remove(channel);
    }
}

bool Messenger::hasHandler(Side side, const QString& channel) const {
    return (side == Side::Native ? m_native : m_app).contains(channel);
}

bool Messenger::send(Side to, const QString& channel, const MethodCall& call, const ReplyHandler& reply) {
    const auto& table = to == Side::Native ? m_native : m_app;
    const auto it = table.constFind(channel);
    auto sink = [reply](const MethodReply& r) {
        if (reply) reply(r);
    };
    if (it == table.constEnd()) {
        sink(MethodReply{});
        return false;
    }
    // A copy: the handler may replace itself while it runs.
    const MethodCallHandler handler = it.value();
    handler(call, MethodResult(sink));
    return true;
}

MethodChannel::MethodChannel(Messenger* messenger, QString name, Side side)
    : m_messenger(messenger), m_name(std::move(name)), m_side(side) {}

MethodChannel::~MethodChannel() {
    if (m_hasHandler && m_messenger) m_messenger->setHandler(m_side, m_name, {});
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) {
    if (!m_messenger) return;
    m_hasHandler = static_cast<bool>(handler);
    m_messenger->setHandler(m_side, m_name, std::move(handler));
}

void MethodChannel::invokeMethod(const QString& method, const Value& arguments, const ReplyHandler& reply) {
    if (!m_messenger) return;
    const Side to = m_side == Side::Native ? Side::App : Side::Native;
    m_messenger->send(to, m_name, MethodCall{method, arguments}, reply);
}

}  // namespace engine
