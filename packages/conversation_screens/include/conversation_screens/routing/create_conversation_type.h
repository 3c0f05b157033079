#pragma once

namespace conversation {

// What the conversation list's create menu makes.
enum class CreateConversationType { chat, groupChat, channel, agentChat };

}  // namespace conversation
