/*
 * Supplies the colours, fonts, easing and badge painting that the home page's widgets draw with,
 * plus lookups of the current user controller and the language. The lookups run afresh on each
 * call and fall back to null, false or "en" while their controller is not registered. The paint
 * helpers keep no state of their own, but they do change the painter they are given.
 */
#pragma once

// The home page's palette and the helpers its cards and bars paint with.
#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "common/parser.h"
#include "conversation/display/message_display.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation/list/conversations_controller.h"
#include "conversation_screens/routing/chat_pages.h"
#include "presentation/account/main_app_router.h"
#include "presentation/calendar/calendar_controller.h"
#include "presentation/home/app_launcher.h"
#include "presentation/home/line_glyphs.h"
#include "presentation/startup/current_user_controller.h"
#include "shared/framework/app_module.h"
#include "shared/framework/app_router.h"
#include "shared/framework/main_super_app_controller.h"
#include "shared/framework/translations.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/text_styles.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"

namespace presentation {
namespace home_page_parts {

using conversation::ConversationsController;
using conversation::ConversationViewItem;
using conversation_domain::MeetingEntity;
using shared::TextStyles;

const QColor kBackground = shared::AppColors::surface.s2;
const QColor kInk = shared::AppColors::foreground.s1;
const QColor kGrey = shared::AppColors::foreground.s3;
const QColor kTeal = shared::AppColors::secondary.s2;
const QColor kViolet = shared::AppColors::workspace.violet;
const QColor kBorder = shared::AppColors::border.s4;
const QColor kRowLine = shared::AppColors::border.s3;

// Null until the controller is registered, so test the result before use; hasChat() and hasSquad()
// do, and answer false.
inline CurrentUserController* currentUsers() {
    return shared::Controllers::isRegistered<CurrentUserController>()
               ? &shared::Controllers::find<CurrentUserController>()
               : nullptr;
}
inline bool hasChat() { return currentUsers() && currentUsers()->hasChatApp(); }
inline bool hasSquad() { return currentUsers() && currentUsers()->hasSquadApp(); }

inline QString language() {
    return shared::Controllers::isRegistered<shared::MainSuperAppController>()
               ? shared::mainSuperAppController().currentLanguage
               : QStringLiteral("en");
}

// Picks one of three styles by threshold: 700 and up is bold, 500 to 699 medium, anything lower
// regular. So 600 gives medium, not a weight in between.
inline QFont textFont(qreal size, int weight) {
    const shared::TextStyle style = weight >= 700   ? TextStyles::bold.style({.size = size})
                                    : weight >= 500 ? TextStyles::medium.style({.size = size})
                                                    : TextStyles::regular.style({.size = size});
    return style.font();
}

inline QColor blend(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

inline double easeInOut(double t) { return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t); }

inline QString badgeText(qint64 count) { return count >= 100 ? QStringLiteral("99+") : QString::number(count); }

// A count badge (20 high, at least 20 wide); returns its rectangle.
inline QRectF paintCountBadge(QPainter& p, const QPointF& topRight, qint64 count, const QColor& color,
                              std::optional<QColor> border = std::nullopt) {
    const QFont f = textFont(11, 700);
    const QString text = badgeText(count);
    // Five units of padding on each side of the text: a 7-wide digit gives 17, is raised to 20 and
    // becomes a circle; a 20-wide text gives 30. The badge grows leftwards from topRight.
    const qreal w = std::max<qreal>(20, QFontMetricsF(f).horizontalAdvance(text) + 10);
    const QRectF r(topRight.x() - w, topRight.y(), w, 20);
    // The border is stroked along the edge, so half of its width falls outside the returned
    // rectangle.
    p.setPen(border ? QPen(*border, 2) : Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(r, 10, 10);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
    return r;
}

}  // namespace home_page_parts
}  // namespace presentation
