#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace live_kit {

// The few line pictures of the call views that the design system's icon
// set lacks, drawn on a 24 x 24 grid in one colour.
enum class CallGlyph {
    MicOff,
    OpenInFull,
    CloseFullScreen,
    PresentToAll,
    DesktopWindow,
    PersonAdd,
    Phone,
    PhoneDown,
    DoorOpen,
};

// `glyph` in `color`, `size` logical pixels square, for `devicePixelRatio`.
QPixmap callGlyph(CallGlyph glyph, const QColor& color, qreal size, qreal devicePixelRatio = 2.0);
// The glyph as a button's icon.
QIcon callGlyphIcon(CallGlyph glyph, const QColor& color = Qt::white);

}  // namespace live_kit
