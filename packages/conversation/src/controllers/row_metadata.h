#pragma once

#include <optional>

#include <QStringList>
#include <QVariantMap>

#include "conversation_domain/entities/message_entity.h"
#include "shared/widgets/chat/chat_row_store.h"

namespace conversation {

// What the rows of the thread controller and of the sender carry beside
// their text: the mentioned names, and an image row's other sources.

// SSO id to display name, as a row's "mentions".
inline QVariantMap mentionsOf(const conversation_domain::TextMap& names) {
    QVariantMap out;
    for (const auto& [id, name] : names.entries()) out.insert(id, name);
    return out;
}

// An image row's "image_sources" (two images or more) and "mentions"; none without either.
inline std::optional<shared::ChatRowMetadata> imagesMetadata(const QStringList& sources,
                                                             const conversation_domain::TextMap& mentions) {
    shared::ChatRowMetadata meta;
    if (sources.size() >= 2) meta.insert(QStringLiteral("image_sources"), sources);
    if (!mentions.isEmpty()) meta.insert(QStringLiteral("mentions"), mentionsOf(mentions));
    if (meta.isEmpty()) return std::nullopt;
    return meta;
}

}  // namespace conversation
