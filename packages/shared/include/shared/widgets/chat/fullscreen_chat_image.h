#pragma once

#include <QMetaType>
#include <QString>

namespace shared {

// One picture of the full-screen gallery: the tag of the thumbnail it opens
// from ("hero_img_<message id>", with "_<index>" for a grid tile) and its
// address or local path; a title shown in the top bar and the address its
// download button opens, when it has them.
struct FullscreenChatImage {
    QString heroTag;
    QString source;
    QString title{};
    QString downloadUrl{};

    bool operator==(const FullscreenChatImage&) const = default;
};

}  // namespace shared

Q_DECLARE_METATYPE(shared::FullscreenChatImage)
