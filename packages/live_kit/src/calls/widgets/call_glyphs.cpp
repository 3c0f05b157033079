/*
 * Draws the call pictures at run time from SVG text. markupOf picks the shapes of a glyph,
 * callGlyph wraps them in an svg element that carries the colour, opacity and line style and
 * renders it into a transparent pixmap, and callGlyphIcon packs such a pixmap as an icon. The
 * shapes name no colour themselves, so one markup serves every tint. Pixmaps are not cached here:
 * each call parses and paints again.
 */
#include "calls/widgets/call_glyphs.h"

#include <string>

#include <QPainter>
#include <QSvgRenderer>

namespace live_kit {

namespace {

// A telephone handset, lifted.
constexpr const char* kHandset =
    R"(<path d="M22 16.92v3a2 2 0 0 1-2.18 2 19.79 19.79 0 0 1-8.63-3.07 19.5 19.5 0 0 1-6-6 19.79 19.79 0 0 1-3.07-)"
    R"(8.67A2 2 0 0 1 4.11 2h3a2 2 0 0 1 2 1.72 12.84 12.84 0 0 0 .7 2.81 2 2 0 0 1-.45 2.11L8.09 9.91a16 16 0 0 )"
    R"(0 6 6l1.27-1.27a2 2 0 0 1 2.11-.45 12.84 12.84 0 0 0 2.81.7A2 2 0 0 1 22 16.92z"/>)";

const char* markupOf(CallGlyph glyph) {
    switch (glyph) {
        case CallGlyph::MicOff:
            return R"(<path d="M9 5a3 3 0 0 1 6 0v5"/><path d="M15 13.5a3 3 0 0 1-6-1.5v-2"/>)"
                   R"(<path d="M5 11a7 7 0 0 0 11.5 5.3M19 11a7 7 0 0 1-.6 2.8"/><path d="M12 18v3"/><path d="M3 3l18 18"/>)";
        case CallGlyph::OpenInFull:
            return R"(<path d="M14 4h6v6"/><path d="M20 4l-7 7"/><path d="M10 20H4v-6"/><path d="M4 20l7-7"/>)";
        case CallGlyph::CloseFullScreen:
            return R"(<path d="M20 10h-6V4"/><path d="M14 10l7-7"/><path d="M4 14h6v6"/><path d="M10 14l-7 7"/>)";
        case CallGlyph::PresentToAll:
            return R"(<rect x="3" y="4" width="18" height="13" rx="2"/><path d="M8 21h8"/>)"
                   R"(<path d="M12 14V8"/><path d="M9 10.5l3-3 3 3"/>)";
        case CallGlyph::DesktopWindow:
            return R"(<rect x="3" y="4" width="18" height="16" rx="2"/><path d="M3 9h18"/>)"
                   R"(<path d="M6.5 6.5h.01M9 6.5h.01"/>)";
        case CallGlyph::PersonAdd:
            return R"(<circle cx="9" cy="8" r="4"/><path d="M2 21v-1a6 6 0 0 1 6-6h2a6 6 0 0 1 6 6v1"/>)"
                   R"(<path d="M19 8v6M16 11h6"/>)";
        case CallGlyph::Phone: return kHandset;
        case CallGlyph::PhoneDown: {
            // The handset put down.
            static const std::string down = std::string("<g transform=\"rotate(135 12 12)\">") + kHandset + "</g>";
            // The string is static so that this pointer outlives the return; a plain local would
            // be destroyed first. The turn is about 12,12, the middle of the grid, which keeps the
            // handset centred.
            return down.c_str();
        }
        case CallGlyph::DoorOpen:
            return R"(<path d="M13 4h3a2 2 0 0 1 2 2v14"/><path d="M2 20h3"/><path d="M13 20h9"/><path d="M10 12v.01"/>)"
                   R"(<path d="M13 4.56v16.16a1 1 0 0 1-1.24.97L5 20V5.56a2 2 0 0 1 1.52-1.94l4-1A2 2 0 0 1 13 4.56z"/>)";
    }
    return "";
}

}  // namespace

QPixmap callGlyph(CallGlyph glyph, const QColor& color, qreal size, qreal devicePixelRatio) {
    const QString svg = QStringLiteral(
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" "
                            "stroke=\"%1\" stroke-opacity=\"%2\" stroke-width=\"2\" stroke-linecap=\"round\" "
                            "stroke-linejoin=\"round\">%3</svg>")
                            .arg(color.name(QColor::HexRgb))
                            .arg(color.alphaF())
                            .arg(QString::fromLatin1(markupOf(glyph)));
    // A size of 16 at ratio 2.0 gives 32 real pixels. The floor of 1 avoids a null pixmap, which
    // cannot be painted on.
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(svg.toUtf8());
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    // Set after the painter has ended, so the drawing above works in real pixels and the ratio
    // only affects how large the result appears.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon callGlyphIcon(CallGlyph glyph, const QColor& color) { return QIcon(callGlyph(glyph, color, 48, 1)); }

}  // namespace live_kit
