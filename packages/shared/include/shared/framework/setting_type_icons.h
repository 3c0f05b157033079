#pragma once

#include <optional>

#include "shared/framework/shared_enums.h"
#include "shared/icons/vector_icon.h"

namespace shared {

// The icon of a settings row, by the kind's position; none for the kinds
// without one.
struct MapSettingTypeIconExtension {
    static std::optional<VectorIcon> icon(SettingType type);
    static std::optional<VectorIcon> iconAt(int position);
};

}  // namespace shared
