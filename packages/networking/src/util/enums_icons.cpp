/*
 * Maps networking enum values to icons and colours. The mapping functions return an IconSpec, a
 * light description made of an AppIcons function, an optional size and an optional colour; no icon
 * is drawn until make() calls that function. The switches have no default branch, and a value
 * outside the enumerators falls through to an empty result.
 */
#include "networking/util/enums_icons.h"

#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"

namespace networking {

using shared::AppIcons;
namespace colors = relationship_colors;

shared::VectorIcon IconSpec::make() const {
    // An empty spec, as the mapping functions return for an unlisted value, has no function to
    // call and gives a default VectorIcon.
    if (!member) return {};
    shared::IconArgs args;
    args.color = color;
    // Sizes in the specs are unscaled; units::w() is applied here, at the moment the icon is made.
    // Without a size, the width keeps the default of IconArgs.
    if (size) args.width = shared::units::w(*size);
    return member(args);
}

// The tint is set in every case: without a colour from the caller it is grey.
IconSpec icon(InteractionType type, std::optional<QColor> color) {
    const QColor tint = color.value_or(colors::grey);
    switch (type) {
        case InteractionType::contacted: return {&AppIcons::calendarIcon, 18, tint};
        case InteractionType::emailed: return {&AppIcons::smsIcon, 18, tint};
        case InteractionType::messaged: return {&AppIcons::dialogIcon, 18, tint};
        case InteractionType::called: return {&AppIcons::call, 18, tint};
        case InteractionType::inPerson: return {&AppIcons::meetIcon, 18, tint};
    }
    return {};
}

// Unlike icon(InteractionType), this passes an absent colour on as absent; only email falls back
// to grey.
IconSpec getIcon(InteractionActionType type, std::optional<QColor> color) {
    switch (type) {
        case InteractionActionType::frequency: return {&AppIcons::clockIcon, 18, color};
        case InteractionActionType::nextReminder: return {&AppIcons::calendarIcon, 18, color};
        case InteractionActionType::lastInteraction: return {&AppIcons::dialogIcon, 18, color};
        case InteractionActionType::call: return {&AppIcons::call, 18, color};
        case InteractionActionType::text: return {&AppIcons::message, 18, color};
        case InteractionActionType::meet: return {&AppIcons::briefcaseInteraction, 18, color};
        case InteractionActionType::email: return {&AppIcons::smsInteraction, 18, color.value_or(colors::grey)};
    }
    return {};
}

IconSpec icon(ConnectionType type) {
    switch (type) {
        case ConnectionType::lead: return {&AppIcons::call, std::nullopt, colors::white};
        // No size and no colour: both are left to the icon's own defaults, whereas the other two
        // types force white.
        case ConnectionType::contact: return {&AppIcons::user, std::nullopt, std::nullopt};
        case ConnectionType::opportunity: return {&AppIcons::briefcase, std::nullopt, colors::white};
    }
    return {};
}

QColor color(ConnectionType type) {
    switch (type) {
        case ConnectionType::lead: return colors::secondary;
        case ConnectionType::contact: return colors::blue;
        case ConnectionType::opportunity: return colors::primary;
    }
    // A default QColor is invalid, so isValid() tells this case apart from a real colour.
    return {};
}

// The caller's colour wins wherever it is given. Without one, dismiss, dismissAll and remove turn
// red, a few entries turn grey, and the rest stay without a colour. For example, email with no
// colour becomes smsIconBold at 22 in grey.
IconSpec icon(MenuItemType type, std::optional<QColor> color) {
    switch (type) {
        case MenuItemType::call:
        case MenuItemType::manage: return {&AppIcons::call, std::nullopt, color};
        case MenuItemType::markAsContacted: return {&AppIcons::tickCircle, 24, color.value_or(colors::grey)};
        case MenuItemType::setReminder: return {&AppIcons::calendarOption, std::nullopt, color};
        case MenuItemType::message: return {&AppIcons::message, std::nullopt, color};
        case MenuItemType::whatsApp: return {&AppIcons::whatsapp, std::nullopt, color};
        case MenuItemType::dismiss: return {&AppIcons::closeCircle, std::nullopt, color.value_or(colors::red)};
        case MenuItemType::dismissAll: return {&AppIcons::repeat, 22, color.value_or(colors::red)};
        case MenuItemType::editContact:
        case MenuItemType::editReminder: return {&AppIcons::edit2, std::nullopt, color};
        // Same drawing as the two edit entries above, but with a fixed size of 20 instead of the
        // icon's default.
        case MenuItemType::editGroup: return {&AppIcons::edit2, 20, color};
        case MenuItemType::share: return {&AppIcons::shareIcon, std::nullopt, color};
        case MenuItemType::remove: return {&AppIcons::closeCircle, 20, color.value_or(colors::red)};
        case MenuItemType::addContact: return {&AppIcons::profileAddIcon, 24, color.value_or(colors::grey)};
        case MenuItemType::internalRelationships: return {&AppIcons::connection, 22, color.value_or(colors::grey)};
        case MenuItemType::scanCard: return {&AppIcons::scanIcon, 22, color.value_or(colors::grey)};
        case MenuItemType::email: return {&AppIcons::smsIconBold, 22, color.value_or(colors::grey)};
    }
    return {};
}

// Takes no colour from the caller: addContact and remindContact are fixed at size 18 in blue, and
// the others keep the icon's defaults.
IconSpec notificationIcon(NotificationType type) {
    switch (type) {
        case NotificationType::none: return {&AppIcons::bellRing, std::nullopt, std::nullopt};
        case NotificationType::addContact: return {&AppIcons::userFilled, 18, colors::blue};
        case NotificationType::remindContact: return {&AppIcons::clockIcon, 18, colors::blue};
        case NotificationType::sortContact: return {&AppIcons::smsFilled, std::nullopt, std::nullopt};
        case NotificationType::shareContact: return {&AppIcons::infoCircle, std::nullopt, std::nullopt};
    }
    return {};
}

IconSpec icon(SocialCardType type, bool isActive) {
    // Works on a copy, so that the lowered opacity does not touch the shared colour constant.
    QColor half = colors::secondary;
    half.setAlphaF(0.5);
    // An active card gets the half-transparent secondary colour, an inactive one solid grey; the
    // size depends on the type alone.
    const QColor tint = isActive ? half : colors::grey;
    switch (type) {
        case SocialCardType::linkedin: return {&AppIcons::linkedin, 22, tint};
        case SocialCardType::whatsapp: return {&AppIcons::whatsapp, 24, tint};
        case SocialCardType::telegram: return {&AppIcons::viber, 24, tint};
        case SocialCardType::x: return {&AppIcons::xSocialIcon, 14, tint};
    }
    return {};
}

}  // namespace networking
