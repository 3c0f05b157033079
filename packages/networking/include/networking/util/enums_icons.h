#pragma once

#include <optional>

#include <QColor>

#include "networking/util/enums.h"
#include "shared/icons/vector_icon.h"

namespace networking {

// The relationship manager's colours (opaque RGB).
namespace relationship_colors {
inline const QColor grey = QColor(0x99, 0xA5, 0xB3);
inline const QColor secondary = QColor(0x0F, 0x76, 0x6E);
inline const QColor blue = QColor(0x23, 0x20, 0x5A);
inline const QColor primary = QColor(0x0F, 0xB1, 0x6C);
inline const QColor red = QColor(0xFF, 0x5C, 0x33);
inline const QColor white = QColor(Qt::white);
// The mini-app's bar and page background, and its emblem tile.
inline const QColor page = QColor(0x0A, 0x1F, 0x1D);
inline const QColor tile = QColor(0x0F, 0x76, 0x6E);
// The contact rows: an invalid phone, the CRM badge, the group blocks, the text.
inline const QColor invalidPhone = QColor(0xCF, 0x2A, 0x2A);
inline const QColor crmBadge = QColor(0xF7, 0x90, 0x09);
inline const QColor groupBox = QColor(0xF2, 0xF4, 0xF7);
inline const QColor ink = QColor(0x0B, 0x14, 0x20);
inline const QColor divider = QColor(0xD5, 0xDD, 0xE6);
}  // namespace relationship_colors

// Which icon of the design system a choice shows, at which size and tint;
// none keeps the icon's own.
struct IconSpec {
    shared::VectorIcon (*member)(const shared::IconArgs&) = nullptr;
    std::optional<qreal> size;
    std::optional<QColor> color;

    shared::VectorIcon make() const;
    bool operator==(const IconSpec&) const = default;
};

// 18 units, grey unless `color` is given.
IconSpec icon(InteractionType type, std::optional<QColor> color = std::nullopt);
// 18 units; the e-mail envelope is grey when no colour is given.
IconSpec getIcon(InteractionActionType type, std::optional<QColor> color = std::nullopt);
IconSpec icon(ConnectionType type);
QColor color(ConnectionType type);
IconSpec icon(MenuItemType type, std::optional<QColor> color = std::nullopt);
IconSpec notificationIcon(NotificationType type);
// Secondary at half opacity when active, grey otherwise.
IconSpec icon(SocialCardType type, bool isActive);

}  // namespace networking
