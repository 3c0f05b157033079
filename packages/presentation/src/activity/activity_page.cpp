/*
 * Builds a two-pane screen: a filtered list of activity entries on the left and the details of the
 * selected one on the right. Clicks and switches only write to the controller; its observable
 * values then call back into refresh(), which rebuilds the list lines, tab counts and summary, and
 * into showDetail(), which replaces the detail widget when the selection changes. List rows are
 * not widgets: a delegate paints each line from the model, so row heights and painted offsets have
 * to agree. The detail widget keeps its own copy of the item and reports taps through the
 * callbacks it was given.
 */
#include "presentation/activity/activity_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/detach.h"
#include "presentation/account/main_app_router.h"
#include "presentation/home/line_glyphs.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/toggles/animated_switch.h"

namespace presentation {

using shared::AppIcons;
using shared::TextStyles;

namespace activity_page_parts {

const QColor kAccent = shared::AppColors::workspace.green;
const QColor kInk = shared::AppColors::workspace.ink;
const QColor kGrey = shared::AppColors::foreground.s3;
const QColor kRed = shared::AppColors::workspace.red;
const QColor kDetailBody(0xF7F9FA);
// The offsets painted for an entry assume this height: its tag starts 57 below the row's top and
// is 18 tall, so it ends at 75 and leaves 9 beneath. Change the two together.
constexpr int kRowHeight = 84;

QString periodLabel(ActivityPeriod period) {
    switch (period) {
        case ActivityPeriod::today: return shared::tr(QStringLiteral("today"));
        case ActivityPeriod::yesterday: return shared::tr(QStringLiteral("yesterday"));
        case ActivityPeriod::thisWeek: return shared::tr(QStringLiteral("notifications_this_week"));
    }
    // Reached only by a value outside the enumerators; the label is then empty. The other label
    // functions end the same way.
    return {};
}

QString filterLabel(ActivityFilter filter) {
    switch (filter) {
        case ActivityFilter::all: return shared::tr(QStringLiteral("all_key"));
        case ActivityFilter::calls: return shared::tr(QStringLiteral("activity_calls"));
        case ActivityFilter::mentions: return shared::tr(QStringLiteral("activity_mentions"));
        case ActivityFilter::apps: return shared::tr(QStringLiteral("activity_apps"));
    }
    return {};
}

QString actionLabel(ActivityAction action) {
    switch (action) {
        case ActivityAction::openOpportunity: return shared::tr(QStringLiteral("notifications_open_opportunity"));
        case ActivityAction::message: return shared::tr(QStringLiteral("activity_message"));
        case ActivityAction::openTask: return shared::tr(QStringLiteral("notifications_open_task"));
        case ActivityAction::reviewApplication: return shared::tr(QStringLiteral("activity_review_application"));
        case ActivityAction::scheduleInterview: return shared::tr(QStringLiteral("activity_schedule_interview"));
        case ActivityAction::accept: return shared::tr(QStringLiteral("calendar_accept"));
        case ActivityAction::tentative: return shared::tr(QStringLiteral("activity_tentative"));
        case ActivityAction::decline: return shared::tr(QStringLiteral("calendar_decline"));
    }
    return {};
}

// One pair of colours per source, shared by the tag painted in list rows and the tag label styled
// in the record layout, so both look alike.
struct TagPalette {
    QColor pill;
    QColor text;
};
TagPalette tagColors(ActivitySource source) {
    switch (source) {
        case ActivitySource::call: return {QColor::fromRgb(0xFDECEA), QColor::fromRgb(0xA8261D)};
        case ActivitySource::chat: return {QColor::fromRgb(0xE3F1EC), QColor::fromRgb(0x0B5E48)};
        case ActivitySource::crm: return {QColor::fromRgb(0xEAF0FD), QColor::fromRgb(0x1D4FB8)};
        case ActivitySource::tms: return {QColor::fromRgb(0xEEF1F4), QColor::fromRgb(0x3D4550)};
        case ActivitySource::hrm: return {QColor::fromRgb(0xFDEEF5), QColor::fromRgb(0x9D174D)};
        case ActivitySource::calendar: return {QColor::fromRgb(0xF4EFFE), QColor::fromRgb(0x5B21B6)};
    }
    return {};
}

// Paints the source tag at `at`; returns its width.
qreal paintTag(QPainter& p, ActivitySource source, const QPointF& at) {
    const TagPalette c = tagColors(source);
    const QFont f = TextStyles::bold.style({.size = 10}).font();
    const QString text = activitySourceLabel(source);
    // The 12 extra pixels leave 6 on each side of the centred text: a label 24 wide gives a pill
    // of 36. The width is returned so that the caller can place something after the tag.
    const qreal w = QFontMetricsF(f).horizontalAdvance(text) + 12;
    const QRectF pill(at, QSizeF(w, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(c.pill);
    p.drawRoundedRect(pill, 9, 9);
    p.setFont(f);
    p.setPen(c.text);
    p.drawText(pill, Qt::AlignCenter, text);
    return w;
}

// Draws a small white symbol around the centre of box. The offsets are fixed pixels that reach at
// most 5 from the centre, sized for the 20 pixel badge, and they do not scale with a larger box.
// Pen, brush and font are restored at the end, so the caller's painter state survives.
void drawKindGlyph(QPainter& p, ActivityKind kind, const QRectF& box) {
    p.save();
    p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    switch (kind) {
        case ActivityKind::mention:
            p.setFont(TextStyles::bold.style({.size = 10}).font());
            p.drawText(box, Qt::AlignCenter, QStringLiteral("@"));
            break;
        case ActivityKind::missedVideo:
            p.drawRoundedRect(QRectF(c.x() - 5, c.y() - 3, 7, 6), 1.5, 1.5);
            p.drawPolyline(QPolygonF{QPointF(c.x() + 2, c.y() - 1), QPointF(c.x() + 5, c.y() - 3),
                                     QPointF(c.x() + 5, c.y() + 3), QPointF(c.x() + 2, c.y() + 1)});
            break;
        case ActivityKind::missedCall:
        case ActivityKind::call:
        // The three call kinds share one handset curve. The braces are needed because handset is a
        // local with a constructor, and later case labels may not jump past its initialisation.
        case ActivityKind::noAnswer: {
            QPainterPath handset;
            handset.moveTo(c.x() - 4, c.y() - 4);
            handset.quadTo(c.x() - 4, c.y() + 4, c.x() + 4, c.y() + 4);
            p.drawPath(handset);
            break;
        }
        case ActivityKind::reply:
            p.drawRoundedRect(QRectF(c.x() - 4.5, c.y() - 4, 9, 7), 2, 2);
            p.drawLine(QPointF(c.x() - 2, c.y() + 3), QPointF(c.x() - 3, c.y() + 5));
            break;
        case ActivityKind::stageChange:
            p.drawLine(QPointF(c.x() - 4, c.y()), QPointF(c.x() + 4, c.y()));
            p.drawPolyline(
                QPolygonF{QPointF(c.x() + 1, c.y() - 3), QPointF(c.x() + 4, c.y()), QPointF(c.x() + 1, c.y() + 3)});
            break;
        // A won deal and an application both get a tick.
        case ActivityKind::won:
        case ActivityKind::application:
            p.drawPolyline(
                QPolygonF{QPointF(c.x() - 4, c.y()), QPointF(c.x() - 1, c.y() + 3), QPointF(c.x() + 4, c.y() - 3)});
            break;
        case ActivityKind::invite:
            p.drawRoundedRect(QRectF(c.x() - 4.5, c.y() - 3.5, 9, 8), 1.5, 1.5);
            p.drawLine(QPointF(c.x() - 4.5, c.y() - 0.5), QPointF(c.x() + 4.5, c.y() - 0.5));
            break;
    }
    p.restore();
}

// A filled accent button or an outlined one.
QPushButton* detailButton(const QString& text, bool filled, bool large, std::function<void()> onTap, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedHeight(large ? 40 : 32);
    b->setStyleSheet(filled ? QStringLiteral("QPushButton { background: %1; color: white; font-weight: 700; "
                                             "border: none; border-radius: 10px; padding: 0 16px; }")
                                  .arg(shared::cssColor(shared::AppColors::workspace.green))
                            : QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid "
                                             "%2; border-radius: 10px; padding: 0 14px; }")
                                  .arg(shared::cssColor(shared::AppColors::workspace.ink),
                                       shared::cssColor(shared::AppColors::border.s1)));
    // The button itself is the connection's context, so the stored callback goes away with the
    // button. An empty callback is allowed and makes the tap do nothing.
    QObject::connect(b, &QPushButton::clicked, b, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
    return b;
}

QLabel* textLabel(const QString& text, const shared::TextStyle& style, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    style.applyTo(l);
    return l;
}

// The rule selects by object name, so the border and rounding apply to the card and are not
// inherited by the labels and buttons placed inside it. A bare rule without the selector would
// style those as well.
QWidget* cardBox(QWidget* parent) {
    auto* c = new QWidget(parent);
    c->setObjectName(QStringLiteral("activityCard"));
    c->setAttribute(Qt::WA_StyledBackground);
    c->setStyleSheet(QStringLiteral("#activityCard { background: white; border: 1px solid %1; "
                                    "border-radius: 14px; }")
                         .arg(shared::cssColor(shared::AppColors::border.s4)));
    return c;
}

// An avatar as a widget.
class AvatarView : public QWidget {
public:
    AvatarView(ActivityViewItem item, int size, QWidget* parent)
        : QWidget(parent), m_item(std::move(item)), m_size(size) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // No badge is drawn here, so the ring colour has no effect in this call.
        paintActivityAvatar(p, m_item, QRectF(0, 0, m_size, m_size), Qt::white, false);
    }

private:
    ActivityViewItem m_item;
    int m_size;
};

// The tab of one filter: label and unread pill; bold and underlined when current.
class FilterTab : public QWidget {
public:
    FilterTab(QString text, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_text(std::move(text)), m_onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(40);
    }
    // The width can change as well as the look, because the pill takes space only while the count
    // is above zero. updateGeometry makes the layout ask for sizeHint again, and update repaints
    // the tab.
    void set(bool current, int unread) {
        m_current = current;
        m_unread = unread;
        updateGeometry();
        update();
    }
    bool current() const { return m_current; }
    int unread() const { return m_unread; }
    QSize sizeHint() const override {
        // Measured in bold even while the tab is painted in medium, so that becoming current does
        // not change the width and push the other tabs. A label 30 wide with unread entries asks
        // for 30 + 28 + 2 = 60, and for 32 without any.
        const int text = QFontMetrics(TextStyles::bold.style({.size = 14}).font()).horizontalAdvance(m_text);
        return {text + (m_unread > 0 ? 6 + 22 : 0) + 2, 40};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont f = (m_current ? TextStyles::bold : TextStyles::medium).style({.size = 14}).font();
        p.setFont(f);
        p.setPen(m_current ? kInk : kGrey);
        const int tw = QFontMetrics(f).horizontalAdvance(m_text);
        p.drawText(QRect(0, 0, tw + 2, height() - 3), Qt::AlignVCenter | Qt::AlignLeft, m_text);
        if (m_unread > 0) {
            // The bottom 3 pixels belong to the underline, so the pill is centred in the rest: at
            // a height of 40 it starts at 37 / 2 - 9 = 9.5 and ends at 27.5. The 6 and 22 here are
            // the same gap and width that sizeHint reserves.
            const QRectF pill(tw + 6, (height() - 3) / 2.0 - 9, 22, 18);
            p.setPen(Qt::NoPen);
            p.setBrush(m_current ? kRed : QColor::fromRgb(0xF3D3D0));
            p.drawRoundedRect(pill, 9, 9);
            p.setFont(TextStyles::bold.style({.size = 11}).font());
            p.setPen(m_current ? QColor(Qt::white) : QColor::fromRgb(0xA8261D));
            p.drawText(pill, Qt::AlignCenter, QString::number(m_unread));
        }
        if (m_current) p.fillRect(QRectF(0, height() - 3, width(), 3), kAccent);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && m_onTap) m_onTap();
    }

private:
    QString m_text;
    std::function<void()> m_onTap;
    bool m_current = false;
    int m_unread = 0;
};

}  // namespace activity_page_parts

// Draws the avatar for list rows, the detail bar and the call summary. Calls and chats get a
// circle, the other sources a rounded square. Corner radius and font size follow the width, so one
// routine serves every size: a box of 40 gives a radius of 11.2 and initials at size 14. The
// painter's state is restored at the end.
void paintActivityAvatar(QPainter& p, const ActivityViewItem& item, const QRectF& box, const QColor& ring, bool badge) {
    using namespace activity_page_parts;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(item.color);
    const bool round = item.source == ActivitySource::call || item.source == ActivitySource::chat;
    if (round)
        p.drawEllipse(box);
    else
        p.drawRoundedRect(box, 0.28 * box.width(), 0.28 * box.width());
    p.setFont(TextStyles::bold.style({.size = 0.35 * box.width()}).font());
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, item.initials);
    if (badge) {
        // The badge is 20 by 20 and sticks out 4 pixels beyond the avatar's lower right corner.
        // For an avatar of 40 placed at (20, 16) the corner is (60, 56), so the badge covers (44,
        // 40) to (64, 60).
        const QRectF b(box.right() + 4 - 20, box.bottom() + 4 - 20, 20, 20);
        // The ring takes the colour behind the avatar, which makes the badge look cut out of it.
        // The ellipse is inset by 1 because half of the 2 pixel pen falls outside the shape; the
        // ring then stays within the badge box.
        p.setPen(QPen(ring, 2));
        p.setBrush(activityKindColor(item.kind));
        p.drawEllipse(b.adjusted(1, 1, -1, -1));
        drawKindGlyph(p, item.kind, b);
    }
    p.restore();
}

// ---- list model and rows

bool ActivityListModel::setLines(QList<Line> lines) {
    // Two line lists have the same shape when every position agrees in kind, period and item id.
    // Unread and selected marks are left out on purpose of the comparison: they change how a row
    // looks, not which row it is. The function returns true only after a full reset, which tells
    // the page that it must lay the rows out again.
    const auto sameShape = [&] {
        if (lines.size() != m_lines.size()) return false;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].kind != m_lines[i].kind || lines[i].period != m_lines[i].period ||
                lines[i].item.id != m_lines[i].item.id)
                return false;
        return true;
    };
    // An empty model goes through the reset instead, since the last row index below would be -1 if
    // both lists were empty.
    if (!m_lines.isEmpty() && sameShape()) {
        // The same rows with other marks: repainted where they are.
        m_lines = std::move(lines);
        // Emitted after the new lines are in place, because the view reads them back when it
        // repaints. The range runs from the first row to the last; which rows really changed is
        // not worked out.
        emit dataChanged(index(0), index(int(m_lines.size()) - 1));
        return false;
    }
    // The assignment has to sit between these two calls: views drop what they know about the old
    // rows at the reset and read the new count after it.
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
    return true;
}

// Exposes just the entry's title as text; headings and the other special rows give an empty
// string. The delegate does not go through here but reads the whole Line from the model.
QVariant ActivityListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    const Line& l = m_lines.at(index.row());
    return l.kind == Kind::entry ? l.item.title : QString();
}

// Finds the row of an entry by a linear search. Other kinds of line are skipped because the item
// they carry is not a real entry. Gives -1 when the id is not in the list, for example when a
// filter hides it.
int ActivityListModel::rowOf(const QString& id) const {
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::entry && m_lines[i].item.id == id) return i;
    return -1;
}

QSize ActivityRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    using namespace activity_page_parts;
    // The cast is unchecked, so the view must be given ActivityListModel directly. With a proxy
    // model in between, index.model() would be the proxy and this pointer would be invalid.
    // paint() relies on the same rule.
    const auto* model = static_cast<const ActivityListModel*>(index.model());
    switch (model->line(index.row()).kind) {
        case ActivityListModel::Kind::heading: return {option.rect.width(), 36};
        case ActivityListModel::Kind::entry: return {option.rect.width(), kRowHeight};
        case ActivityListModel::Kind::empty: return {option.rect.width(), 200};
        case ActivityListModel::Kind::older: return {option.rect.width(), 72};
    }
    return {};
}

void ActivityRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    using namespace activity_page_parts;
    const auto* model = static_cast<const ActivityListModel*>(index.model());
    const ActivityListModel::Line& line = model->line(index.row());
    const QRectF r = option.rect;
    // One painter serves many rows, so the state saved here is restored after the switch;
    // otherwise the font or pen of one row would carry over to the next.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    switch (line.kind) {
        case ActivityListModel::Kind::heading: {
            QFont f = TextStyles::bold.style({.size = 11}).font();
            f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
            p->setFont(f);
            p->setPen(QColor::fromRgb(0x8A95A4));
            p->drawText(r.adjusted(20, 8, -20, 0), Qt::AlignVCenter | Qt::AlignLeft,
                        periodLabel(line.period).toUpper());
            break;
        }
        case ActivityListModel::Kind::entry: {
            const ActivityViewItem& item = line.item;
            // Selected takes precedence over unread, so a row that is both gets the selected tint.
            // The same colour is passed on as the ring around the badge, which has to match the
            // row behind it.
            const QColor bg = line.selected ? QColor::fromRgb(0xEEF6F2)
                              : line.unread ? QColor::fromRgb(0xF4FAF7)
                                            : QColor(Qt::white);
            p->fillRect(r, bg);
            if (line.selected) p->fillRect(QRectF(r.left(), r.top(), 3, r.height()), kAccent);
            paintActivityAvatar(*p, item, QRectF(r.left() + 20, r.top() + 16, 40, 40), bg, true);
            // Text starts 74 pixels in: a margin of 20, the avatar's 40 and a gap of 14.
            const qreal left = r.left() + 20 + 40 + 14;
            // An unread row gives up 19 more pixels on the right, 9 for the dot and 10 for the gap
            // before it. In a row 360 wide the text ends at 321 instead of 340.
            const qreal right = r.right() - 20 - (line.unread ? 9 + 10 : 0);
            const QFont timeFont = (line.unread ? TextStyles::bold : TextStyles::regular).style({.size = 12}).font();
            // The time is measured before the title is placed, because the title gets whatever
            // width the time leaves over.
            const qreal tw = QFontMetricsF(timeFont).horizontalAdvance(item.time);
            p->setFont(timeFont);
            p->setPen(line.unread ? QColor::fromRgb(0x0B6E54) : kGrey);
            p->drawText(QRectF(right - tw, r.top() + 14, tw + 1, 20), Qt::AlignVCenter | Qt::AlignRight, item.time);
            const QFont titleFont = (line.unread ? TextStyles::bold : TextStyles::medium).style({.size = 14}).font();
            p->setFont(titleFont);
            const bool missed = item.kind == ActivityKind::missedCall || item.kind == ActivityKind::missedVideo;
            p->setPen(missed ? kRed : kInk);
            // In an unread row 360 wide with a time 40 wide, the title gets 321 - 40 - 8 - 74 =
            // 199 pixels; the 8 is the gap before the time. A longer title is cut with an
            // ellipsis, so it cannot run into the time.
            const QRectF titleBox(left, r.top() + 14, right - tw - 8 - left, 20);
            p->drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft,
                        QFontMetricsF(titleFont).elidedText(item.title, Qt::ElideRight, titleBox.width()));
            const QFont sub = TextStyles::regular.style({.size = 13}).font();
            p->setFont(sub);
            p->setPen(kGrey);
            const QRectF subBox(left, r.top() + 35, right - left, 18);
            p->drawText(subBox, Qt::AlignVCenter | Qt::AlignLeft,
                        QFontMetricsF(sub).elidedText(item.subtitle, Qt::ElideRight, subBox.width()));
            const qreal tagW = paintTag(*p, item.source, QPointF(left, r.top() + 57));
            // A count of 1 or less shows nothing. Three grouped events show ×3, placed 6 pixels
            // after the tag, whose width depends on its text.
            if (item.count > 1) {
                p->setFont(TextStyles::bold.style({.size = 12}).font());
                p->setPen(kRed);
                p->drawText(QRectF(left + tagW + 6, r.top() + 57, 40, 18), Qt::AlignVCenter | Qt::AlignLeft,
                            QStringLiteral("×%1").arg(item.count));
            }
            if (line.unread) {
                // Uses the 9 pixels kept free when the right text edge was worked out: in a row
                // 360 wide the dot spans 331 to 340, centred on the row's height.
                p->setPen(Qt::NoPen);
                p->setBrush(kAccent);
                p->drawEllipse(QRectF(r.right() - 20 - 9, r.center().y() - 4.5, 9, 9));
            }
            p->fillRect(QRectF(r.left(), r.bottom(), r.width(), 1), QColor::fromRgb(0xF1F3F5));
            break;
        }
        case ActivityListModel::Kind::empty: {
            // The circle ends 84 below the row's top and the two lines of text end at 120 and 142,
            // all within the 200 that sizeHint gives this row.
            const QRectF circle(r.center().x() - 28, r.top() + 28, 56, 56);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor::fromRgb(0xE7F4EF));
            p->drawEllipse(circle);
            p->setPen(QPen(kAccent, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF c = circle.center();
            p->drawPolyline(
                QPolygonF{QPointF(c.x() - 9, c.y()), QPointF(c.x() - 2, c.y() + 7), QPointF(c.x() + 10, c.y() - 6)});
            p->setFont(TextStyles::bold.style({.size = 15}).font());
            p->setPen(kInk);
            p->drawText(QRectF(r.left(), circle.bottom() + 14, r.width(), 22), Qt::AlignCenter,
                        shared::tr(QStringLiteral("notifications_all_caught_up")));
            p->setFont(TextStyles::regular.style({.size = 13}).font());
            p->setPen(kGrey);
            p->drawText(QRectF(r.left(), circle.bottom() + 38, r.width(), 20), Qt::AlignCenter,
                        shared::tr(QStringLiteral("activity_nothing_new")));
            break;
        }
        case ActivityListModel::Kind::older: {
            // This only looks like a button: the row is painted, and the page reacts to a click
            // anywhere in it. The insets turn the row's height of 72 into a box 40 high.
            const QRectF b = r.adjusted(20, 16, -20, -16);
            p->setPen(QPen(QColor::fromRgb(0xD7DCE2), 1));
            p->setBrush(Qt::white);
            // A 1 pixel pen is centred on the path, so insetting by half a pixel puts the straight
            // edges on whole pixels and keeps them sharp.
            p->drawRoundedRect(b.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
            p->setFont(TextStyles::bold.style({.size = 13}).font());
            p->setPen(kInk);
            p->drawText(b, Qt::AlignCenter, shared::tr(QStringLiteral("activity_see_older")));
            break;
        }
    }
    p->restore();
}

// ---- detail

ActivityDetailWidget::ActivityDetailWidget(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    using namespace activity_page_parts;
    setObjectName(QStringLiteral("activityDetail"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Refers to the member, not to the constructor's parameter, which has been moved from by now.
    // The three layout functions read the item from the same place.
    const ActivityViewItem& item = m_args.item;

    auto* bar = new QWidget(this);
    bar->setFixedHeight(64);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 0, 20, 0);
    row->setSpacing(12);
    row->addWidget(new AvatarView(item, 36, bar));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    auto* title = textLabel(item.title, TextStyles::bold.style({.color = kInk, .size = 15}), bar);
    // Without an explicit minimum a label that does not wrap insists on the width of its full
    // text, and a long title would keep the bar from shrinking.
    title->setMinimumWidth(40);
    titles->addWidget(title);
    titles->addWidget(textLabel(
        activitySourceLabel(item.source) + QStringLiteral(" · ") + periodLabel(item.period) + u' ' + item.time,
        TextStyles::regular.style({.color = kGrey, .size = 12}), bar));
    row->addLayout(titles, 1);
    // Created without a text, because setUnread supplies it at the end of the constructor. The
    // pointer is cast back to QPushButton without a check in two places, so it must keep pointing
    // to a button of that type.
    m_toggle = detailButton(
        QString(), false, false,
        [this] {
            if (m_args.onToggleRead) m_args.onToggleRead();
        },
        bar);
    m_toggle->setObjectName(QStringLiteral("activityToggleRead"));
    // Wide enough for either label, so a toggle never cuts its text or moves its neighbours.
    {
        auto* toggle = static_cast<QPushButton*>(m_toggle);
        int widest = 0;
        // Each label is set in turn just to read the size it asks for: hints of 120 and 138 give a
        // minimum of 138. The label left over from the last round is replaced by setUnread.
        for (const char* key : {"mark_as_read", "activity_mark_unread"}) {
            toggle->setText(shared::tr(QString::fromLatin1(key)));
            widest = std::max(widest, toggle->sizeHint().width());
        }
        toggle->setMinimumWidth(widest);
    }
    row->addWidget(m_toggle);
    auto* mute = detailButton(
        QString(), false, false,
        [this] {
            if (m_args.onOpenSettings) m_args.onOpenSettings();
        },
        bar);
    mute->setObjectName(QStringLiteral("activityMute"));
    mute->setIcon(AppIcons::chatActionMute({.color = kInk, .width = 18}).icon());
    mute->setToolTip(shared::tr(QStringLiteral("activity_mute")));
    row->addWidget(mute);
    column->addWidget(bar);
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(shared::cssColor(shared::AppColors::border.s4)));
    column->addWidget(divider);

    auto* scroll = new QScrollArea(this);
    // The holder is resized with the viewport, so its content follows the pane's width and wrapped
    // text grows downwards instead of needing a horizontal bar.
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The thin bar draws only its handle: its track beside the body is
    // filled with the body's grey, not the detail's white.
    {
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setAutoFillBackground(true);
        QPalette barPalette = bar->palette();
        barPalette.setColor(QPalette::Window, kDetailBody);
        bar->setPalette(barPalette);
    }
    // Created without a parent; the scroll area takes ownership in setWidget below.
    auto* holder = new QWidget;
    // The body's own background only: a bare rule would reach every label and avatar inside it.
    holder->setObjectName(QStringLiteral("activityDetailBody"));
    holder->setAttribute(Qt::WA_StyledBackground);
    holder->setStyleSheet(QStringLiteral("#activityDetailBody { background: %1; }").arg(kDetailBody.name()));
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(24, 24, 24, 24);
    // Calls show a summary with their history and chats show a thread. Every other source shares
    // the record layout. Each function returns a widget in every case, so the lines that follow
    // need no null check.
    QWidget* body = item.source == ActivitySource::call   ? callLayout(holder)
                    : item.source == ActivitySource::chat ? conversationLayout(holder)
                                                          : recordLayout(holder);
    // Caps the width so that text lines stay readable: in a pane 1000 wide the body takes at most
    // 720 and sits in the middle.
    body->setMaximumWidth(720);
    centre->addWidget(body, 1, Qt::AlignTop | Qt::AlignHCenter);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    // Has to come after the toggle is built and measured, since it writes to that button.
    setUnread(m_args.unread);
}

// The label names what a tap will do, not the present state: an unread item offers to be marked as
// read. The page calls this from refresh(), so a change of the marks updates the button without
// rebuilding the detail.
void ActivityDetailWidget::setUnread(bool unread) {
    m_args.unread = unread;
    static_cast<QPushButton*>(m_toggle)->setText(
        shared::tr(unread ? QStringLiteral("mark_as_read") : QStringLiteral("activity_mark_unread")));
}

QWidget* ActivityDetailWidget::callLayout(QWidget* parent) {
    using namespace activity_page_parts;
    const ActivityViewItem& item = m_args.item;
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* summary = cardBox(box);
    auto* s = new QVBoxLayout(summary);
    s->setContentsMargins(24, 24, 24, 24);
    s->setSpacing(8);
    s->addWidget(new AvatarView(item, 72, summary), 0, Qt::AlignHCenter);
    auto* person = textLabel(item.person, TextStyles::bold.style({.color = kInk, .size = 20}), summary);
    s->addWidget(person, 0, Qt::AlignHCenter);
    // Each comparison adds 0 or 1, so two missed calls and one incoming call give 2. Any missed
    // call puts the count in red under the name; with none, or with no calls at all, the item's
    // subtitle appears there in grey.
    int missed = 0;
    for (const auto& c : item.calls) missed += c.type == CallLogType::missed;
    auto* status =
        textLabel(missed > 0 ? shared::trCount(QStringLiteral("activity_missed_count"), missed) : item.subtitle,
                  TextStyles::regular.style({.color = missed > 0 ? kRed : kGrey, .size = 14}), summary);
    status->setObjectName(QStringLiteral("activityCallStatus"));
    s->addWidget(status, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    // Captures just the widget pointer and is copied into each button, so it may outlive this
    // function. The buttons are children of this widget and go away with it.
    const auto soon = [this] {
        if (m_args.onComingSoon) m_args.onComingSoon();
    };
    auto* callBack = detailButton(shared::tr(QStringLiteral("notifications_call_back")), true, true, soon, summary);
    callBack->setObjectName(QStringLiteral("activityCallBack"));
    callBack->setIcon(AppIcons::phoneIcon({.color = Qt::white, .width = 16}).icon());
    buttons->addWidget(callBack);
    auto* video = detailButton(shared::tr(QStringLiteral("video")), false, true, soon, summary);
    video->setIcon(AppIcons::chatActionVideo({.color = kInk, .width = 16}).icon());
    buttons->addWidget(video);
    auto* message = detailButton(shared::tr(QStringLiteral("message")), false, true, soon, summary);
    message->setIcon(AppIcons::sendIcon({.color = kInk, .width = 16}).icon());
    buttons->addWidget(message);
    buttons->addStretch();
    s->addLayout(buttons);
    column->addWidget(summary);

    auto* history = cardBox(box);
    auto* h = new QVBoxLayout(history);
    h->setContentsMargins(20, 16, 20, 8);
    h->setSpacing(0);
    h->addWidget(textLabel(shared::tr(QStringLiteral("activity_call_history")),
                           TextStyles::bold.style({.color = kInk, .size = 15}), history));
    h->addSpacing(8);
    // Adds one row per call in the order in which the item lists them. Without calls the card
    // shows its heading alone.
    for (const CallLogViewItem& c : item.calls) {
        auto* line = new QWidget(history);
        line->setObjectName(QStringLiteral("activityCallRow"));
        line->setStyleSheet(QStringLiteral("#activityCallRow { border-top: 1px solid %1; }")
                                .arg(shared::cssColor(shared::AppColors::surface.s7)));
        auto* r = new QHBoxLayout(line);
        r->setContentsMargins(0, 10, 0, 10);
        r->setSpacing(12);
        // tint colours the icon, circle the disc behind it and text the label. All three start out
        // as invalid colours, so a new call type needs its own branch in the switch.
        QColor tint, circle, text;
        QString typeLabel;
        switch (c.type) {
            case CallLogType::missed:
                tint = kRed, circle = QColor::fromRgb(0xFDECEA), text = kRed;
                typeLabel = shared::tr(QStringLiteral("activity_missed_call"));
                break;
            case CallLogType::noAnswer:
                tint = QColor::fromRgb(0xB54708), circle = QColor::fromRgb(0xFEF3E2), text = tint;
                typeLabel = shared::tr(QStringLiteral("activity_no_answer"));
                break;
            // Both directions look the same; only the label tells them apart.
            case CallLogType::incoming:
            case CallLogType::outgoing:
                tint = QColor::fromRgb(0x3D4550), circle = QColor::fromRgb(0xEEF1F4), text = kInk;
                typeLabel = shared::tr(c.type == CallLogType::incoming ? QStringLiteral("activity_incoming_call")
                                                                       : QStringLiteral("activity_outgoing_call"));
                break;
        }
        auto* icon = new QLabel(line);
        icon->setFixedSize(32, 32);
        icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 16px;").arg(circle.name()));
        icon->setAlignment(Qt::AlignCenter);
        // The pixmap is made for the screen's pixel ratio at the time the row is built, which
        // keeps the icon crisp on dense displays.
        icon->setPixmap((c.video ? AppIcons::chatActionVideo({.color = tint, .width = 16})
                                 : AppIcons::phoneIcon({.color = tint, .width = 16}))
                            .pixmap(devicePixelRatioF()));
        r->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        // Appended after the switch so that it works for every call type: if the translations are
        // "Missed call" and "Video", the label becomes "Missed call · video".
        if (c.video) typeLabel += QStringLiteral(" · ") + shared::tr(QStringLiteral("video")).toLower();
        texts->addWidget(textLabel(typeLabel, TextStyles::medium.style({.color = text, .size = 14}), line));
        texts->addWidget(textLabel(c.when, TextStyles::regular.style({.color = kGrey, .size = 12}), line));
        r->addLayout(texts, 1);
        // A call without a duration shows a dash, which keeps the column from looking blank.
        auto* duration = textLabel(c.duration.isEmpty() ? QStringLiteral("—") : c.duration,
                                   TextStyles::regular.style({.color = kGrey, .size = 13}), line);
        duration->setObjectName(QStringLiteral("activityCallDuration"));
        r->addWidget(duration);
        h->addWidget(line);
    }
    column->addWidget(history);
    return box;
}

QWidget* ActivityDetailWidget::conversationLayout(QWidget* parent) {
    using namespace activity_page_parts;
    const ActivityViewItem& item = m_args.item;
    auto* c = cardBox(parent);
    auto* column = new QVBoxLayout(c);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->addWidget(textLabel(item.conversation, TextStyles::bold.style({.color = kInk, .size = 16}), c), 1);
    head->addWidget(detailButton(
        shared::tr(QStringLiteral("activity_open_conversation")), false, false,
        [this] {
            if (m_args.onComingSoon) m_args.onComingSoon();
        },
        c));
    column->addLayout(head);
    for (const ActivityMessageViewItem& m : item.thread) {
        auto* msg = new QWidget(c);
        // The two names keep the tint to the highlighted message: the rule below selects by name,
        // and ordinary messages get no background at all.
        msg->setObjectName(m.highlighted ? QStringLiteral("activityHighlighted") : QStringLiteral("activityMessage"));
        if (m.highlighted) {
            msg->setAttribute(Qt::WA_StyledBackground);
            msg->setStyleSheet(QStringLiteral("#activityHighlighted { background: %1; border-radius: 10px; }")
                                   .arg(shared::cssColor(shared::AppColors::workspace.highlight)));
        }
        auto* r = new QHBoxLayout(msg);
        r->setContentsMargins(8, 8, 8, 8);
        r->setSpacing(10);
        auto* avatar = new QLabel(m.initials, msg);
        avatar->setFixedSize(32, 32);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setStyleSheet(
            QStringLiteral("background: %1; color: white; border-radius: 16px; font-weight: 700;").arg(m.color.name()));
        r->addWidget(avatar, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* author = new QLabel(msg);
        author->setTextFormat(Qt::RichText);
        // Author and time are escaped because the label parses its text as HTML; a name containing
        // "<" would otherwise be read as a tag. The values match the placeholder numbers, not
        // their position, so the colour goes to %3 and the time to %2. Passing all three in one
        // arg() call also means that a "%2" within a name is not replaced in turn.
        author->setText(QStringLiteral("<b>%1</b>&nbsp;&nbsp;<span style='color:%3'>%2</span>")
                            .arg(m.author.toHtmlEscaped(), m.time.toHtmlEscaped(),
                                 shared::cssColor(shared::AppColors::foreground.s3)));
        texts->addWidget(author);
        auto* text = textLabel(m.text, TextStyles::regular.style({.color = kInk, .size = 14}), msg);
        // Lets a long message grow in height; without wrapping it would ask for one very wide
        // line.
        text->setWordWrap(true);
        texts->addWidget(text);
        r->addLayout(texts, 1);
        column->addWidget(msg);
    }
    auto* reply = new QHBoxLayout;
    reply->setSpacing(8);
    m_reply = new QLineEdit(c);
    // The name carries the item's id, so the field of one conversation can be told from that of
    // another.
    m_reply->setObjectName(QStringLiteral("activityReply_") + item.id);
    // Takes the part of the name before the first space: "Ann Lee" gives "Ann", and a name without
    // a space is used whole.
    m_reply->setPlaceholderText(shared::tr(QStringLiteral("activity_reply_to"), {item.person.section(u' ', 0, 0)}));
    m_reply->setFixedHeight(40);
    m_reply->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 10px; padding: 0 12px; }")
                               .arg(shared::cssColor(shared::AppColors::border.s1)));
    // One handler serves both the Return key in the field and the send button.
    const auto soon = [this] {
        if (m_args.onComingSoon) m_args.onComingSoon();
    };
    connect(m_reply, &QLineEdit::returnPressed, this, soon);
    reply->addWidget(m_reply, 1);
    auto* send = detailButton(QString(), true, true, soon, c);
    send->setObjectName(QStringLiteral("activitySend"));
    send->setFixedWidth(40);
    send->setIcon(AppIcons::sendIcon({.color = Qt::white, .width = 18}).icon());
    send->setToolTip(shared::tr(QStringLiteral("send")));
    reply->addWidget(send);
    column->addLayout(reply);
    return c;
}

QWidget* ActivityDetailWidget::recordLayout(QWidget* parent) {
    using namespace activity_page_parts;
    const ActivityViewItem& item = m_args.item;
    auto* c = cardBox(parent);
    // Without a record there is nothing to lay out, so the empty card is returned. The reference
    // taken on the next line depends on this check.
    if (!item.record) return c;
    const ActivityRecordViewItem& record = *item.record;
    auto* column = new QVBoxLayout(c);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    auto* tag = new QLabel(activitySourceLabel(item.source), c);
    const TagPalette colors = tagColors(item.source);
    tag->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 9px; padding: 1px 8px; "
                                      "font-weight: 700; font-size: 10px;")
                           .arg(colors.pill.name(), colors.text.name()));
    first->addWidget(tag);
    first->addWidget(textLabel(record.reference, TextStyles::regular.style({.color = kGrey, .size = 13}), c), 1);
    column->addLayout(first);
    column->addWidget(textLabel(record.title, TextStyles::bold.style({.color = kInk, .size = 20}), c));
    auto* body = textLabel(record.body, TextStyles::regular.style({.color = kInk, .size = 14}), c);
    body->setWordWrap(true);
    column->addWidget(body);
    // The old and new value appear only for records that describe a change; the others go straight
    // on to the divider.
    if (record.change) {
        auto* change = new QHBoxLayout;
        change->setSpacing(8);
        change->addWidget(textLabel(record.change->label, TextStyles::medium.style({.color = kGrey, .size = 13}), c));
        auto* from = new QLabel(record.change->from, c);
        from->setObjectName(QStringLiteral("activityChangeFrom"));
        from->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 6px; padding: 2px 8px;")
                                .arg(shared::cssColor(shared::AppColors::neutral.fill),
                                     shared::cssColor(shared::AppColors::neutral.ink)));
        change->addWidget(from);
        change->addWidget(textLabel(QStringLiteral("→"), TextStyles::bold.style({.color = kGrey, .size = 14}), c));
        auto* to = new QLabel(record.change->to, c);
        to->setObjectName(QStringLiteral("activityChangeTo"));
        to->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 6px; padding: 2px 8px;")
                              .arg(shared::cssColor(shared::AppColors::workspace.greenTint),
                                   shared::cssColor(shared::AppColors::workspace.greenDark)));
        change->addWidget(to);
        change->addStretch();
        column->addLayout(change);
    }
    auto* divider = new QWidget(c);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(shared::cssColor(shared::AppColors::border.s4)));
    column->addWidget(divider);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(12);
    for (int i = 0; i < record.fields.size(); ++i) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(textLabel(record.fields[i].first, TextStyles::regular.style({.color = kGrey, .size = 12}), c));
        cell->addWidget(textLabel(record.fields[i].second, TextStyles::bold.style({.color = kInk, .size = 14}), c));
        // Fills the grid from left to right in two columns: field 3 lands in row 1, column 1. With
        // five fields the last one stands alone in row 2.
        grid->addLayout(cell, i / 2, i % 2);
    }
    // Equal stretch for both columns keeps them aligned however long a value on one side is.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    // The first action is the filled main button and the rest are outlined, so the order in the
    // record decides which one stands out. The index also goes into the object name.
    for (int i = 0; i < record.actions.size(); ++i) {
        auto* b = detailButton(
            actionLabel(record.actions[i]), i == 0, true,
            [this] {
                if (m_args.onComingSoon) m_args.onComingSoon();
            },
            c);
        b->setObjectName(QStringLiteral("activityAction%1").arg(i));
        actions->addWidget(b);
    }
    actions->addStretch();
    column->addLayout(actions);
    return c;
}

// ---- page

ActivityPage::ActivityPage(QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<ActivityController>(); }) {
    using namespace activity_page_parts;
    setObjectName(QStringLiteral("activityPage"));
    // Comes before the first use of controller(): the widgets and subscriptions set up below all
    // work on the controller it returns.
    initState();
    ActivityController* c = controller();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* listPane = new QWidget(this);
    listPane->setFixedWidth(kListWidth);
    auto* column = new QVBoxLayout(listPane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(listPane);
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(20, 18, 16, 8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(
        textLabel(shared::tr(QStringLiteral("activity")), TextStyles::bold.style({.color = kInk, .size = 22}), header));
    // Starts empty; refresh() fills it in at the end of the constructor.
    m_summary = textLabel(QString(), TextStyles::regular.style({.color = kGrey, .size = 13}), header);
    m_summary->setObjectName(QStringLiteral("activitySummary"));
    titles->addWidget(m_summary);
    h->addLayout(titles, 1);
    auto* readAll = detailButton(
        shared::tr(QStringLiteral("read_all")), false, false, [this] { controller()->markAllAsRead(); }, header);
    readAll->setIcon(doubleCheckIcon(kInk, 16));
    readAll->setObjectName(QStringLiteral("activityReadAll"));
    m_readAll = readAll;
    h->addWidget(readAll, 0, Qt::AlignTop);
    auto* settings = detailButton(
        QString(), false, false,
        [] {
            common::detach(MainAppRouter::openNotificationSettingsSheet(),
                           QStringLiteral("open the notification settings"));
        },
        header);
    settings->setIcon(AppIcons::slidersIcon({.color = kInk, .width = 16}).icon());
    settings->setToolTip(shared::tr(QStringLiteral("activity_settings")));
    settings->setObjectName(QStringLiteral("activitySettings"));
    m_settings = settings;
    h->addWidget(settings, 0, Qt::AlignTop);
    column->addWidget(header);

    auto* tabs = new QHBoxLayout;
    tabs->setContentsMargins(20, 0, 20, 0);
    tabs->setSpacing(20);
    // The order must match the numeric values of ActivityFilter, because refresh() turns a tab's
    // index back into a filter with ActivityFilter(i). If the two differ, the underline and the
    // counts land on the wrong tabs.
    for (const ActivityFilter f :
         {ActivityFilter::all, ActivityFilter::calls, ActivityFilter::mentions, ActivityFilter::apps}) {
        // A tap only sets the filter. The tab does not mark itself as current; the listener on the
        // filter runs refresh(), which updates all tabs together.
        auto* tab = new FilterTab(
            filterLabel(f), [this, f] { controller()->filter.set(f); }, listPane);
        tab->setObjectName(QStringLiteral("activityTab%1").arg(int(f)));
        m_tabs << tab;
        tabs->addWidget(tab);
    }
    tabs->addStretch();
    column->addLayout(tabs);
    auto* rule = new QWidget(listPane);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(shared::cssColor(shared::AppColors::border.s4)));
    column->addWidget(rule);

    auto* switchRow = new QHBoxLayout;
    switchRow->setContentsMargins(20, 8, 20, 8);
    switchRow->setSpacing(8);
    // The measures are one base size scaled by 0.7: 35.7 by 21.7, with a radius of 10.85. That is
    // half the height, so the ends are fully round.
    auto* toggle = new shared::AnimatedSwitch(false,
                                              {.size = QSizeF(51 * 0.7, 31 * 0.7),
                                               .radius = 31 * 0.35,
                                               .onColor = kAccent,
                                               .offColor = QColor::fromRgb(0xC5CBD3)},
                                              listPane);
    toggle->setObjectName(QStringLiteral("activityUnreadOnly"));
    connect(toggle, &shared::AnimatedSwitch::toggled, this, [this](bool on) { controller()->unreadOnly.set(on); });
    m_switch = toggle;
    switchRow->addWidget(toggle);
    switchRow->addWidget(textLabel(shared::tr(QStringLiteral("activity_unread_only")),
                                   TextStyles::medium.style({.color = kInk, .size = 13}), listPane));
    switchRow->addStretch();
    column->addLayout(switchRow);

    m_list = new QListView(listPane);
    m_list->setObjectName(QStringLiteral("activityList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows take the pane's width: the list only ever scrolls down.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lays the rows out again when the pane is resized.
    m_list->setResizeMode(QListView::Adjust);
    // The view's own selection is off because the controller's selectedId decides which row is
    // tinted, through the selected mark in each line. Two sources could disagree.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    // Model and delegate are children of the list for their lifetime, since neither setModel nor
    // setItemDelegate takes ownership.
    m_model = new ActivityListModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ActivityRowDelegate(m_list));
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        const ActivityListModel::Line& line = m_model->line(index.row());
        if (line.kind == ActivityListModel::Kind::entry) {
            // A copy, not a reference: select() changes observed values, and the refresh this sets
            // off replaces the model's lines. A reference into the old line would dangle while
            // select() still needs the id for markRead. Headings and the empty row have no branch,
            // so clicking them does nothing.
            const ActivityViewItem item = line.item;
            controller()->select(item);
        } else if (line.kind == ActivityListModel::Kind::older) {
            showComingSoon();
        }
    });
    column->addWidget(m_list, 1);
    row->addWidget(listPane);
    auto* divider = new QWidget(this);
    divider->setFixedWidth(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(shared::cssColor(shared::AppColors::border.s4)));
    row->addWidget(divider);

    m_detailPane = new QWidget(this);
    auto* detailColumn = new QVBoxLayout(m_detailPane);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    // Shares the pane with the detail widget: showDetail() hides this placeholder whenever an item
    // is selected and shows it again when none is.
    m_emptyDetail = new QWidget(m_detailPane);
    m_emptyDetail->setObjectName(QStringLiteral("activityEmptyDetail"));
    auto* e = new QVBoxLayout(m_emptyDetail);
    e->addStretch();
    e->addWidget(AppIcons::bellRing({.color = QColor::fromRgb(0x8A95A4), .width = 40}).widget(m_emptyDetail), 0,
                 Qt::AlignHCenter);
    e->addWidget(textLabel(shared::tr(QStringLiteral("activity_pick")),
                           TextStyles::medium.style({.color = kGrey, .size = 15}), m_emptyDetail),
                 0, Qt::AlignHCenter);
    e->addStretch();
    detailColumn->addWidget(m_emptyDetail);
    row->addWidget(m_detailPane, 1);

    auto* holder = new shared::BindingHolder(this);
    // The weak pointer turns a callback that arrives after the page is gone into a no-op.
    const auto redraw = [self = QPointer(this)](const auto&) {
        if (self) self->refresh();
    };
    const auto reselect = [self = QPointer(this)](const auto&) {
        if (self) self->showDetail();
    };
    holder->keep(c->items.listen(redraw, this));
    holder->keep(c->filter.listen(redraw, this));
    holder->keep(c->unreadOnly.listen(redraw, this));
    // Registered ahead of the redraw on the same value. When listeners run in that order, the
    // detail already belongs to the new item by the time refresh() updates its read button.
    holder->keep(c->selectedId.listen(reselect, this));
    holder->keep(c->selectedId.listen(redraw, this));
    holder->keep(c->readIds.listen(redraw, this));
    holder->keep(c->unreadIds.listen(redraw, this));
    // Fills the page once by hand, as the listeners are there for later changes.
    refresh();
}

ActivityPage::~ActivityPage() { dispose(); }

void ActivityPage::showComingSoon() { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); }

void ActivityPage::showDetail() {
    ActivityController* c = controller();
    // Searched among all items, not just the visible ones, so an entry keeps its detail when a
    // filter hides it, or when it is marked as read while only unread entries are listed.
    const std::optional<ActivityViewItem> selected = c->selected();
    // The old detail is destroyed at once, so nothing inside it may trigger this function while
    // its own click is still being handled. Its toggle button changes only the read marks, which
    // lead to refresh() and not here. The pointer is cleared because refresh() tests it.
    delete m_detail;
    m_detail = nullptr;
    m_emptyDetail->setVisible(!selected);
    if (!selected) return;
    m_detail = new ActivityDetailWidget({.item = *selected,
                                         .unread = c->isUnread(*selected),
                                         .onToggleRead =
                                             [this] {
                                                 // Looks the item up again at the time of the tap
                                                 // rather than keeping a copy, and does nothing if
                                                 // the item has left the list in the meantime.
                                                 if (auto s = controller()->selected()) controller()->toggleRead(*s);
                                             },
                                         .onOpenSettings =
                                             [] {
                                                 common::detach(MainAppRouter::openNotificationSettingsSheet(),
                                                                QStringLiteral("open the notification settings"));
                                             },
                                         .onComingSoon = [this] { showComingSoon(); }},
                                        m_detailPane);
    m_detailPane->layout()->addWidget(m_detail);
    // Shown with the selection, not a turn of the event loop later.
    m_detail->show();
}

void ActivityPage::refresh() {
    using namespace activity_page_parts;
    // Runs after every observed change and rebuilds all lines from the controller. One selection
    // can bring it here several times, since it touches selectedId and both id sets; setLines
    // keeps the repeats light by repainting when the rows are the same.
    ActivityController* c = controller();
    const int unread = c->unreadCount();
    m_summary->setText(unread < 1
                           ? shared::tr(QStringLiteral("notifications_all_caught_up"))
                           : shared::tr(QStringLiteral("notifications_unread_count"), {QString::number(unread)}));
    // The counts come from unreadCount, which ignores both the current tab and the unread-only
    // switch, so they stay put while the user narrows the list. The cast holds because the
    // constructor puts nothing but FilterTab objects into m_tabs.
    for (int i = 0; i < m_tabs.size(); ++i)
        static_cast<FilterTab*>(m_tabs[i])->set(c->filter.value() == ActivityFilter(i),
                                                c->unreadCount(ActivityFilter(i)));
    const QList<ActivityViewItem> visible = c->visible();
    QList<ActivityListModel::Line> lines;
    if (visible.isEmpty()) lines << ActivityListModel::Line{.kind = ActivityListModel::Kind::empty};
    // Groups the entries by period and keeps their order within each group. Two entries from today
    // and one from yesterday give heading, entry, entry, heading, entry, and the closing line
    // makes six.
    for (const ActivityPeriod period : {ActivityPeriod::today, ActivityPeriod::yesterday, ActivityPeriod::thisWeek}) {
        bool first = true;
        for (const ActivityViewItem& item : visible) {
            if (item.period != period) continue;
            // The heading is added on the first match, so a period without visible entries gets
            // none.
            if (first) lines << ActivityListModel::Line{.kind = ActivityListModel::Kind::heading, .period = period};
            first = false;
            // selectedId may hold nothing; an empty optional equals no id, so no row is then
            // marked as selected.
            lines << ActivityListModel::Line{.kind = ActivityListModel::Kind::entry,
                                             .period = period,
                                             .item = item,
                                             .unread = c->isUnread(item),
                                             .selected = c->selectedId.value() == item.id};
        }
    }
    // Added in every case, so the model holds at least one line after the first refresh. With
    // nothing to show the list is the empty line followed by this one.
    lines << ActivityListModel::Line{.kind = ActivityListModel::Kind::older};
    // Read before the model changes, because a reset sends the view back to the top. It is put
    // back only after the layout below, when the scroll bar knows its new range. If the list has
    // become shorter, setValue clamps: 900 becomes 300 when that is the new maximum.
    const int scroll = m_list->verticalScrollBar()->value();
    if (m_model->setLines(std::move(lines))) {
        // Lay the new rows out now: a paint that came before the view's own
        // deferred layout would find no row to draw.
        m_list->doItemsLayout();
        m_list->verticalScrollBar()->setValue(scroll);
    }
    // Carries the controller's value back to the switch, so the switch also follows a change that
    // did not come from a click on it.
    static_cast<shared::AnimatedSwitch*>(m_switch)->setValue(c->unreadOnly.value());
    if (m_detail) {
        // Updates the read button alone. Since the detail is not rebuilt, text typed into its
        // reply field stays when the marks change.
        if (auto s = c->selected()) m_detail->setUnread(c->isUnread(*s));
    }
}

}  // namespace presentation
