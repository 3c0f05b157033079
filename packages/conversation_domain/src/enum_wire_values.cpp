/*
 * Holds the wire text of support thread modes and shared item tabs. Thread modes can also be read
 * back, by comparing the text with what wireValue() writes.
 */
#include <array>

#include "conversation_domain/entities/conversation_entity.h"
#include "conversation_domain/entities/shared_items_entity.h"

namespace conversation_domain {

QString wireValue(SupportThreadMode mode) {
    switch (mode) {
        case SupportThreadMode::single: return QStringLiteral("single");
        case SupportThreadMode::perRequest: return QStringLiteral("per_request");
        case SupportThreadMode::perDeal: return QStringLiteral("per_deal");
    }
    // Reached just by a value outside the enumerators, which yields a null string.
    return {};
}

std::optional<SupportThreadMode> supportThreadModeFromValue(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    // A new mode must join this list too. For example "per_deal" fails against the first two and
    // returns perDeal, while "perDeal" matches nothing and gives nullopt.
    for (SupportThreadMode mode :
         {SupportThreadMode::single, SupportThreadMode::perRequest, SupportThreadMode::perDeal})
        if (wireValue(mode) == *text) return mode;
    return std::nullopt;
}

QString wireValue(SharedItemsTab tab) {
    switch (tab) {
        case SharedItemsTab::media: return QStringLiteral("media");
        case SharedItemsTab::files: return QStringLiteral("files");
        case SharedItemsTab::voice: return QStringLiteral("voice");
        case SharedItemsTab::links: return QStringLiteral("links");
    }
    return {};
}

}  // namespace conversation_domain
