#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "shared/widgets/chat/chat_view_records.h"

namespace shared {

// The own state of one thread post card, kept by the chat list for the row
// while it is stored: all false when the card is made.
struct PostCardState {
    bool bodyExpanded = false;
    bool earlierRepliesShown = false;
    bool replying = false;  // the inline composer is open
    bool sending = false;   // an inline reply is on its way

    bool operator==(const PostCardState&) const = default;
};

// The replies section of a card that replies inline: which replies show and
// the link above them.
struct PostRepliesSection {
    enum class Link { none, showEarlier, hideEarlier };
    QList<PostReplyPreview> shown;
    Link link = Link::none;
    qint64 hidden = 0;            // the count "show_earlier_replies" names
    bool expandsLocally = false;  // a tap on "show earlier" shows the loaded ones; else it opens the thread

    bool operator==(const PostRepliesSection&) const = default;
};

// The section from the post's reply count, its loaded replies (none before
// they are loaded) and its latest reply; none when there is nothing to show.
std::optional<PostRepliesSection> postRepliesSection(qint64 replyCount,
                                                     const std::optional<QList<PostReplyPreview>>& replies,
                                                     const std::optional<PostReplyPreview>& latestReply,
                                                     bool earlierShown);

}  // namespace shared
