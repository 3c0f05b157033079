/*
 * Picks an icon for a settings entry by its number: the typed lookup casts the enum to int and
 * passes it to the positional one. The cases therefore depend on the numeric values of
 * SettingType, and renumbering the enum would shift the icons without a compile error.
 */
#include "shared/framework/setting_type_icons.h"

#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"

namespace shared {

namespace {
const QColor kGrey = QColor::fromRgba(0xFF9E9E9E);
const QColor kMutedGrey = QColor::fromRgba(0xFF99A5B3);
}  // namespace

std::optional<VectorIcon> MapSettingTypeIconExtension::icon(SettingType type) { return iconAt(static_cast<int>(type)); }

// An empty result means no icon at all, which positions 13 and 14 give. It differs from the
// default, which gives a play-record icon for numbers outside 0 to 21, such as -1 or 22.
std::optional<VectorIcon> MapSettingTypeIconExtension::iconAt(int position) {
    switch (position) {
        case 0: return AppIcons::profileInactive({.color = kGrey, .width = units::h(24)});
        case 1: return AppIcons::category();
        case 2: return AppIcons::messageQuestion();
        case 3: return AppIcons::lock({.color = kMutedGrey});
        case 4: return AppIcons::teacher();
        case 5: return AppIcons::briefcase();
        case 6: return AppIcons::documentText();
        case 7: return AppIcons::profile2user();
        case 8: return AppIcons::tagPriceBold();
        case 9: return AppIcons::lockOption();
        case 10: return AppIcons::sync();
        case 11: return AppIcons::moon({.width = units::h(24)});
        case 12: return AppIcons::star();
        case 13:
        case 14: return std::nullopt;
        case 15: return AppIcons::bin();
        case 16: return AppIcons::languageSquare({.width = units::h(16)});
        case 17: return AppIcons::notification();
        case 18: return AppIcons::logoutSettings();
        case 19: return AppIcons::briefcase();
        case 20: return AppIcons::smsIconBold({.color = kMutedGrey, .width = units::h(16)});
        case 21: return AppIcons::deviceShareIcon({.color = kMutedGrey, .width = units::h(16)});
        default: return AppIcons::playRecordIcon({.color = kGrey, .width = units::h(16)});
    }
}

}  // namespace shared
