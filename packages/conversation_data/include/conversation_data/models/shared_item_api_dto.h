/*
 * Holds one page of a conversation's shared items in the shape of the chat service's JSON. The API
 * service builds the page with fromJson, and toEntity turns it into the domain page that the
 * repository answers with.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"
#include "conversation_data/models/attachment_api_dto.h"
#include "conversation_data/models/chat_mapping.h"
#include "conversation_domain/entities/shared_items_entity.h"

namespace conversation_data {

struct SharedItemApiDto {
    QString messageId;
    std::optional<qint64> seq;
    std::optional<MessageSenderApiDto> sender;
    std::optional<QString> createdAt;
    std::optional<AttachmentApiDto> attachment;
    std::optional<QString> url;

    static SharedItemApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    conversation_domain::SharedItemEntity toEntity() const;
    // Compares member by member, so a new field joins the equality by itself; qHash is written
    // apart and must go on giving equal records equal hashes.
    bool operator==(const SharedItemApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const SharedItemApiDto& record, size_t seed = 0);

struct SharedItemsPageApiDto {
    // None and an empty list are distinct values here and compare unequal.
    std::optional<QList<SharedItemApiDto>> results;
    std::optional<QString> nextCursor;

    static SharedItemsPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    // An empty cursor ends the paging like an absent one.
    conversation_domain::SharedItemsPageEntity toEntity() const;
    bool operator==(const SharedItemsPageApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const SharedItemsPageApiDto& record, size_t seed = 0);

}  // namespace conversation_data
