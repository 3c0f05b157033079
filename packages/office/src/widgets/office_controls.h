#pragma once

#include <optional>

#include <QPainter>
#include <QString>

#include "office_domain/entities/office_lobby_entity.h"
#include "widgets/office_kit.h"

// The office's controls, painted: faces and avatars with their dots, hands
// and ripples, seats and pills, badges, tags, buttons, status rows, headings,
// empty blocks and card frames. Each takes the time of its view's loops
// (`t`, milliseconds); with animations disabled the loops rest at their
// starting values.
namespace office::controls {

using kit::Frame;
using kit::Icon;

// The colour `t` of the way from `from` to `to`.
QColor mixColor(const QColor& from, const QColor& to, double t);

// The value of a loop at the view's loop time.
double loopValue(const kit::LoopSpec& spec, double t);

void drawFace(QPainter& p, const QRectF& box, const QString& name, const std::optional<QString>& photo,
              std::optional<double> radius, double fontSize);
void drawRipple(QPainter& p, const QRectF& host, const kit::RippleSpec& spec, double t);

struct AvatarLook {
    bool dot = true;
    bool idle = false;
    bool speaking = false;
    bool knocking = false;
    bool hand = false;
};
// A 32 × 32 avatar at `topLeft`; true when it draws a loop that still runs.
bool drawAvatar(QPainter& p, const QPointF& topLeft, const office_domain::OfficePersonEntity& person, AvatarLook look,
                double t);
// `lit` and `hovered` run from 0 to 1 as hover feedback eases in.
void drawSeat(QPainter& p, const QPointF& topLeft, bool dim, double lit, bool plus);
void drawPill(QPainter& p, const QRectF& box, const std::optional<office_domain::OfficePersonEntity>& person,
              double lit);

// Chips and buttons: each gives the width it takes.
double badgeWidth(const QString& label, bool live);
void drawBadge(QPainter& p, const QPointF& topLeft, const QString& label, bool live, double t);
constexpr double kBadgeHeight = 12.5 + 8;
double tagWidth(const QString& text);
void drawTag(QPainter& p, const QPointF& topLeft, const QString& text);
constexpr double kTagHeight = 16.25 + 6;
void drawIconBtn(QPainter& p, const QPointF& topLeft, Icon icon, bool outlined, double hovered,
                 std::optional<QColor> iconColor = std::nullopt);
double btnWidth(const QString& label, bool hasIcon, bool large);
void drawBtn(QPainter& p, const QRectF& box, const QString& label, bool primary, bool outlined,
             std::optional<Icon> icon, bool large, double hovered);
// Three bars, 12 high, 13 wide, bottom-aligned in a row at `topLeft`.
void drawEq(QPainter& p, const QPointF& topLeft, double t);
constexpr double kEqWidth = 13;
void drawHere(QPainter& p, const QPointF& centre);
void drawClock(QPainter& p, const QPointF& topLeft, qint64 seconds);
double clockWidth(qint64 seconds);

// A status row 28 high: the mark, 6, the text.
enum class Mark { none, icon, eq, here };
void drawStatus(QPainter& p, const QRectF& row, Mark mark, std::optional<Icon> icon, const QColor& iconColor,
                const QString& text, const QColor& color, int weight, double t);
void drawSectionTitle(QPainter& p, const QRectF& row, const QString& text, Icon icon);
constexpr double kSectionTitleHeight = 20;
void drawEmptyBlock(QPainter& p, const QRectF& box, Icon icon, const QString& title, const QString& text);
double emptyBlockHeight(double width, const QString& text);

// The card's box: frames `none` and `focus` drawn plainly, the others as an orbit.
void drawCard(QPainter& p, const QRectF& box, double radius, Frame frame, bool dim, double hovered, double t);
bool frameAnimates(Frame frame);
// The 1.5-wide outline of an orbit card in its frame's gradient turned to
// loop value v. In bands (the frames' way) only the strips along the edges
// that hold the outline are filled; otherwise the outline is stroked as a path.
void drawOrbitOutline(QPainter& p, const QRectF& box, double radius, Frame frame, double v, bool inBands = true);

}  // namespace office::controls
