#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

namespace shared {

// An opaque or translucent colour from its 0xAARRGGBB value, usable in
// constant expressions.
constexpr QColor argb(quint32 value) {
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF), int((value >> 24) & 0xFF));
}

// The colour as a style sheet writes it: "#rrggbb" when opaque, else
// "rgba(r,g,b,a)" with the alpha from 0 to 255.
inline QString cssColor(const QColor& color) {
    return color.alpha() == 255 ? color.name()
                                : QStringLiteral("rgba(%1,%2,%3,%4)")
                                      .arg(color.red())
                                      .arg(color.green())
                                      .arg(color.blue())
                                      .arg(color.alpha());
}

// `color` with the alpha `alpha`, from 0 (clear) to 255 (opaque).
inline QColor translucent(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

struct ColorForeground {
    QColor s1 = argb(0xFF0B1420);
    QColor s2 = argb(0xFF3F4A5A);
    QColor s3 = argb(0xFF5B6675);
    QColor s4 = argb(0xFF8A95A4);
    QColor s5 = argb(0xFFB5BCC5);
};

struct ColorWhite {
    QColor s1 = argb(0xFFFFFFFF);
};

struct ColorPrimary {
    QColor s1 = argb(0xFF0FB16C);
    QColor s2 = argb(0xFFE2F6ED);
    QColor s3 = argb(0xFFD1FAE1);
};

struct ColorRed {
    QColor s1 = argb(0xFFCF2A2A);
    QColor s2 = argb(0xFFFF5C33);
    QColor s3 = argb(0xFFFD6F23);
    QColor s4 = argb(0xFFFDBA23);
    QColor s5 = argb(0xFFFD9D23);
    QColor s6 = argb(0xFFF98E73);
    QColor s7 = argb(0xFFFD8C22);
    QColor s8 = argb(0xFFFFD7AE);
};

struct ColorBrand {
    QColor s1 = argb(0xFFBED9D7);
    QColor s2 = argb(0xFF0F766E);
    QColor s3 = argb(0xFF115E59);
    QColor s4 = argb(0xFF0D9488);
    QColor s5 = argb(0xFFE5F4F1);
    QColor s6 = argb(0xFFEFF6F4);
    QColor s7 = argb(0xFF0A1F1D);
    QColor s8 = argb(0xFF0F2B27);
    QColor s9 = argb(0xFF054C47);
    QColor s10 = argb(0xFF143E38);
    QColor s11 = argb(0xFFE6F2F0);
};

struct ColorBorders {
    QColor s1 = argb(0xFFD7DCE2);
    QColor s2 = argb(0xFFE8ECF1);
    QColor s3 = argb(0xFFEAEEF2);
    QColor s4 = argb(0xFFE3E8EE);
};

struct ColorSurfaces {
    QColor s1 = argb(0xFFFFFFFF);
    QColor s2 = argb(0xFFF4F6F8);
    QColor s3 = argb(0xFFF8FAFB);
    QColor s4 = argb(0xFFF1F5F9);
    QColor s5 = argb(0xFFF4F8F7);
    // The tasks' sidebar and the fill of their fields.
    QColor s6 = argb(0xFFF8F9FB);
    // A light ground under the pointer, the track of a segmented choice.
    QColor s7 = argb(0xFFEEF1F4);
};

struct ColorSep {
    QColor s1 = argb(0xFFECECED);
    QColor s2 = argb(0xFF8E958E);
    QColor s3 = argb(0xFFEFEFF0);
    QColor s4 = argb(0xFF080808);
};

struct ColorBlue {
    QColor s1 = argb(0xFF4F4D7B);
    QColor s2 = argb(0xFF8D8BB6);
    QColor s3 = argb(0xFF23205A);
    QColor s4 = argb(0xFFB4B1DE);
    QColor s5 = argb(0xFFDBE4EF);
    QColor s6 = argb(0xFF686690);
};

struct ColorGrey {
    QColor s100 = argb(0xFFE2E4E2);
    QColor s200 = argb(0xFFDEE5EE);
    QColor s300 = argb(0xFFE2E2E4);
    QColor s400 = argb(0xFFB2B8B1);
    QColor s500 = argb(0xFF8D8A95);
    QColor s700 = argb(0xFF4F4B5C);
    QColor s800 = argb(0xFF3A3D3A);
    QColor s900 = argb(0xFF242524);
    QColor s1 = argb(0xFFF8F8F8);
    QColor s2 = argb(0xFFDFE0E4);
    QColor s3 = argb(0xFFEBECF0);
    QColor s4 = argb(0xFF99A5B3);
    QColor s5 = argb(0xFFD5DDE6);
    QColor s6 = argb(0xFFD5DDE6);
    QColor s7 = argb(0xFFF3F4F6);
};

struct ColorGreen {
    QColor s1 = argb(0xFF8ACF56);
};

struct SemanticDanger {
    QColor s1 = argb(0xFFEF4444);
    QColor s2 = argb(0xFFB91C1C);
};

struct ColorBlack {
    QColor s1 = argb(0xFF000000);
};

struct SemanticWarning {
    QColor s1 = argb(0xFFF97316);
    QColor s2 = argb(0xFFFFEDD5);
    QColor s3 = argb(0xFFC2410C);
};

struct SemanticSuccess {
    QColor s1 = argb(0xFF22C55E);
    QColor s2 = argb(0xFF15803D);
};

struct SemanticInfo {
    QColor s1 = argb(0xFF1E40FF);
};

// The mail client's own shades: its star, the hovered row, the avatar
// palette (in the order the avatars pick from) and the archive file kind.
struct ColorMail {
    QColor star = argb(0xFFD97706);
    QColor hoveredRow = argb(0xFFF7F9FC);
    QColor avatar1 = argb(0xFF1D4ED8);
    QColor avatar2 = argb(0xFF6D28D9);
    QColor avatar3 = argb(0xFF57534E);
    QColor avatar4 = argb(0xFF475569);
    QColor avatar5 = argb(0xFF9A3412);
    QColor avatar6 = argb(0xFFA21CAF);
    QColor avatar7 = argb(0xFF0E7490);
    QColor avatar8 = argb(0xFF047857);
    QColor archiveFile = argb(0xFFB45309);
};

// The workspace screens' shades (home, applications, activity, the update
// strip): their green, its pressed shade and its pale fill, their ink, their
// alert red, the violet of agents and a pressed grey.
struct ColorWorkspace {
    QColor green = argb(0xFF0F7B5F);
    QColor greenDark = argb(0xFF0B5E48);
    QColor greenPale = argb(0xFFD3EBE2);
    QColor ink = argb(0xFF1F2933);
    QColor red = argb(0xFFC9372C);
    QColor violet = argb(0xFF5B21B6);
    QColor hoverGrey = argb(0xFFF1F3F5);
    // The home's warm ground, the ground of the pane asking to pick a
    // conversation, the outline of its fields, its rules, the track of a
    // progress bar, a highlighted message and a pale green tint.
    QColor ground = argb(0xFFFAFAF8);
    QColor warmGround = argb(0xFFFAF7F2);
    QColor fieldBorder = argb(0xFFD0D5DB);
    QColor rule = argb(0xFFEEF0F3);
    QColor track = argb(0xFFE9ECEF);
    QColor highlight = argb(0xFFF4FAF7);
    QColor greenTint = argb(0xFFE7F4EF);
};

// The chat's painted cards (polls, meetings, calls, files): their greys,
// border, panel and progress track.
struct ColorCards {
    QColor grey = argb(0xFF6B7280);
    QColor lightGrey = argb(0xFF9CA3AF);
    QColor border = argb(0xFFE5E7EB);
    QColor panel = argb(0xFFF5F6F8);
    QColor track = argb(0xFFE5E8EC);
};

// The call screens' own shades: their ink and text, the outline of a light
// button, and the dark device menu with its border.
struct ColorCalls {
    QColor ink = argb(0xFF111827);
    QColor text = argb(0xFF4B5563);
    QColor border = argb(0xFFD1D5DB);
    QColor menu = argb(0xFF1B2430);
    QColor menuBorder = argb(0xFF2A3442);
};

// The quiet greys of cards and boards (the CRM's pipelines): a card's hairline
// border, the fill of a column or a count badge, and the ink on that fill.
struct ColorNeutral {
    QColor border = argb(0xFFE4E7EB);
    QColor fill = argb(0xFFF1F3F5);
    QColor ink = argb(0xFF3D4550);
};

// The application's one palette. Every value is a compile-time constant:
// nothing depends on a theme, the platform, the window or the layout.
//   label->setStyleSheet(...AppColors::grey.s500...)
//   painter.fillRect(rect, AppColors::secondary.s2);
struct AppColors {
    static constexpr ColorForeground foreground{};
    static constexpr ColorWhite white{};
    static constexpr ColorPrimary primary{};
    static constexpr ColorRed red{};
    static constexpr ColorBrand secondary{};
    static constexpr ColorBorders border{};
    static constexpr ColorSurfaces surface{};
    static constexpr ColorSep sep{};
    static constexpr ColorBlue blue{};
    static constexpr ColorGrey grey{};
    static constexpr ColorGreen green{};
    static constexpr SemanticDanger danger{};
    static constexpr ColorBlack black{};
    static constexpr SemanticWarning warning{};
    static constexpr SemanticSuccess success{};
    static constexpr SemanticInfo info{};
    static constexpr ColorMail mail{};
    static constexpr ColorWorkspace workspace{};
    static constexpr ColorCards cards{};
    static constexpr ColorNeutral neutral{};
    static constexpr ColorCalls calls{};

    // Paired getters: each answers with the first member its name spells;
    // the second part of the name takes no part in the result.
    static constexpr QColor greyS100BlueS2() { return grey.s100; }
    static constexpr QColor greyS200Blue() { return grey.s200; }
    static constexpr QColor greyS300BlueS3() { return grey.s300; }
    static constexpr QColor greyS400BlueS2() { return grey.s400; }
    static constexpr QColor greyS500Blue() { return grey.s500; }
    static constexpr QColor greyS700White() { return grey.s700; }
    static constexpr QColor greyS800White() { return grey.s800; }
    static constexpr QColor greyS900Blue() { return grey.s900; }
    static constexpr QColor greyS1BlueS4() { return grey.s1; }
    static constexpr QColor whiteBlueS2() { return white.s1; }
    static constexpr QColor sepBlueS2() { return sep.s1; }
};

}  // namespace shared
