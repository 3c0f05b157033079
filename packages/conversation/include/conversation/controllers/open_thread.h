#pragma once

#include <optional>

#include <QPointer>
#include <QString>

#include "common/service_locator.h"

namespace conversation {

class MessagesController;

// Which chat page is open: the controller of the most recently opened page,
// and the id of the open top-level conversation (the conversation list and
// the message alert skip it). The service locator holds one, made on first
// use, so a fresh locator starts with no chat open.
class OpenThread {
public:
    QPointer<MessagesController> controller;
    std::optional<QString> conversationId;

    static OpenThread& of(common::ServiceLocator& locator = common::ServiceLocator::instance());
};

}  // namespace conversation
