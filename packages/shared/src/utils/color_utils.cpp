/*
 * Picks a palette colour by hashing the text, so the same text gets the same colour in every run.
 */
#include "shared/utils/color_utils.h"

#include <array>

#include "shared/theme/app_colors.h"

namespace shared {

namespace {
constexpr std::array<QColor, 12> kPalette = {
    argb(0xFF1F7A63), argb(0xFF1D4FB8), argb(0xFF9D174D), argb(0xFFB54708), argb(0xFF5B21B6), argb(0xFF0E7490),
    argb(0xFF4D7C0F), argb(0xFFBE123C), argb(0xFF7C3AED), argb(0xFF0369A1), argb(0xFFA16207), argb(0xFF475569),
};
}  // namespace

QColor ColorUtils::colorForString(const QString& text) {
    // Trimming and lowering come before the hash, so " Ann " and "ann" share a colour.
    const QString key = text.trimmed().toLower();
    quint32 hash = 0x811C9DC5u;
    for (const QChar unit : key) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return kPalette[hash % kPalette.size()];
}

}  // namespace shared
