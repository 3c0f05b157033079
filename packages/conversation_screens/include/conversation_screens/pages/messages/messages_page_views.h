#pragma once

namespace conversation {

// Puts the chat's own pieces into every messages page: the message actions
// (both menus, the hover toolbar, the reactions sheet from a chip), the
// pinned messages bar and the composer's accessories (mention suggestions,
// typing dots, the reply or edit card, the pending documents). The program
// installs them once at start-up; without them the page keeps its plain
// fallbacks.
void installMessagesPageViews();

}  // namespace conversation
