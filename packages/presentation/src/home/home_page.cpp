#include "presentation/home/home_page.h"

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

using conversation::ConversationsController;
using conversation::ConversationViewItem;
using conversation_domain::MeetingEntity;
using shared::TextStyles;

namespace {

const QColor kHomeBackground = shared::AppColors::surface.s2;
const QColor kHomeInk = shared::AppColors::foreground.s1;
const QColor kHomeGrey = shared::AppColors::foreground.s3;
const QColor kHomeTeal = shared::AppColors::secondary.s2;
const QColor kHomeViolet = shared::AppColors::workspace.violet;
const QColor kHomeBorder = shared::AppColors::border.s4;
const QColor kHomeRowLine = shared::AppColors::border.s3;

CurrentUserController* homeUsers() {
    return shared::Controllers::isRegistered<CurrentUserController>()
               ? &shared::Controllers::find<CurrentUserController>()
               : nullptr;
}
bool homeHasChat() { return homeUsers() && homeUsers()->hasChatApp(); }
bool homeHasSquad() { return homeUsers() && homeUsers()->hasSquadApp(); }

QString homeLanguage() {
    return shared::Controllers::isRegistered<shared::MainSuperAppController>()
               ? shared::mainSuperAppController().currentLanguage
               : QStringLiteral("en");
}

QFont homeFont(qreal size, int weight) {
    const shared::TextStyle style = weight >= 700   ? TextStyles::bold.style({.size = size})
                                    : weight >= 500 ? TextStyles::medium.style({.size = size})
                                                    : TextStyles::regular.style({.size = size});
    return style.font();
}

QColor homeBlend(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

double homeEaseInOut(double t) { return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t); }

QString homeBadgeText(qint64 count) { return count >= 100 ? QStringLiteral("99+") : QString::number(count); }

// A count badge (20 high, at least 20 wide); returns its rectangle.
QRectF homePaintCountBadge(QPainter& p, const QPointF& topRight, qint64 count, const QColor& color,
                           std::optional<QColor> border = std::nullopt) {
    const QFont f = homeFont(11, 700);
    const QString text = homeBadgeText(count);
    const qreal w = std::max<qreal>(20, QFontMetricsF(f).horizontalAdvance(text) + 10);
    const QRectF r(topRight.x() - w, topRight.y(), w, 20);
    p.setPen(border ? QPen(*border, 2) : Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(r, 10, 10);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
    return r;
}

// ---- ask bar

class homeAskBar : public QWidget {
public:
    homeAskBar(NudgeLoop* loop, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_loop(loop), m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("homeAskBar"));
        setFixedHeight(52);
        setCursor(Qt::PointingHandCursor);
        connect(loop, &NudgeLoop::ticked, this, [this] { update(); });
    }
    // Whether the trace is drawn now.
    bool tracing() const { return m_loop->progress(0, 0.3) < 1; }
    double starAngle() const { return NudgeLoop::wiggle(m_loop->progress(0, 0.3)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor::fromRgb(0xD7DCE2), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(r, 16, 16);
        const double progress = m_loop->progress(0, 0.3);
        drawSparkleGlyph(p, QRectF(14, (height() - 20) / 2.0, 20, 20), kHomeViolet, NudgeLoop::wiggle(progress));
        p.setFont(homeFont(15, 400));
        p.setPen(QColor::fromRgb(0x8A95A4));
        const QRectF hint(44, 0, width() - 44 - 8 - 36 - 8, height());
        p.drawText(hint, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(p.font()).elidedText(shared::tr(QStringLiteral("home_ask_hint")), Qt::ElideRight,
                                                      hint.width()));
        const QRectF square(width() - 8 - 36, (height() - 36) / 2.0, 36, 36);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(0xF4EFFE));
        p.drawRoundedRect(square, 10, 10);
        p.setPen(QPen(kHomeViolet, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = square.center();
        p.drawLine(QPointF(c.x() - 5, c.y()), QPointF(c.x() + 5, c.y()));
        p.drawPolyline(
            QPolygonF{QPointF(c.x() + 1, c.y() - 4), QPointF(c.x() + 5, c.y()), QPointF(c.x() + 1, c.y() + 4)});
        if (progress < 1) paintTrace(p, homeEaseInOut(progress));
    }
    void paintTrace(QPainter& p, double t) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 16, 16);
        const double length = path.length();
        const double head = t * length * 1.35, tail = 0.35 * length;
        for (int i = 0; i < 16; ++i) {
            const double a = std::clamp(head - (1 - i / 16.0) * tail, 0.0, length);
            const double b = std::clamp(head - (1 - (i + 1) / 16.0) * tail, 0.0, length);
            if (b <= a) continue;
            QPainterPath segment;
            const int steps = std::max(2, int((b - a) / 2));
            for (int s = 0; s <= steps; ++s) {
                const QPointF pt = path.pointAtPercent(path.percentAtLength(a + (b - a) * s / steps));
                if (s == 0)
                    segment.moveTo(pt);
                else
                    segment.lineTo(pt);
            }
            QColor c = kHomeViolet;
            c.setAlphaF(float(0.9 * (i + 1) / 16.0));
            p.setPen(QPen(c, 1 + (i + 1) / 16.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(segment);
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && m_onTap) m_onTap();
    }

private:
    NudgeLoop* m_loop;
    std::function<void()> m_onTap;
};

// ---- prompt chip

class homePromptChip : public QWidget {
public:
    homePromptChip(QString key, int index, NudgeLoop* loop, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent),
          m_key(std::move(key)),
          m_delay(0.32 + 0.07 * index),
          m_loop(loop),
          m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("homePrompt%1").arg(index));
        setFixedHeight(34);
        setFixedWidth(int(QFontMetricsF(homeFont(13, 500)).horizontalAdvance(shared::tr(m_key))) + 24 + 4);
        setCursor(Qt::PointingHandCursor);
        connect(loop, &NudgeLoop::ticked, this, [this] { update(); });
    }
    QColor borderColor() const {
        const double p = m_loop->progress(m_delay, 0.2);
        const double glow = p < 1 ? std::sin(M_PI * p) : 0;
        QColor accent = homeBlend(kHomeBorder, kHomeViolet, 0.55);
        return homeBlend(kHomeBorder, accent, glow);
    }
    double chipScale() const { return NudgeLoop::scale(m_loop->progress(m_delay, 0.2)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double s = chipScale();
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(s, s);
        p.translate(-width() / 2.0, -height() / 2.0);
        const QRectF r = QRectF(rect()).adjusted(2, 0.5, -2, -0.5);
        p.setPen(QPen(borderColor(), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(r, 17, 17);
        p.setFont(homeFont(13, 500));
        p.setPen(QColor::fromRgb(0x3F4A5A));
        p.drawText(r, Qt::AlignCenter, shared::tr(m_key));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && m_onTap) m_onTap();
    }

private:
    QString m_key;
    double m_delay;
    NudgeLoop* m_loop;
    std::function<void()> m_onTap;
};

// ---- application tile

class homeHomeAppTile : public QWidget {
public:
    homeHomeAppTile(AppViewItem item, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_item(std::move(item)), m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("homeTile_") + m_item.title);
        setFixedSize(60, 90 - 8);
        setCursor(Qt::PointingHandCursor);
        m_spinner = new shared::LoadingIndicatorWidget(22, Qt::white, this);
        m_spinner->move(2 + 17, 17);
        m_spinner->hide();
    }
    const AppViewItem& item() const { return m_item; }
    // The same application with a new badge: repainted in place.
    void setItem(AppViewItem item) {
        if (item == m_item) return;
        m_item = std::move(item);
        update();
    }
    void setOpening(bool opening) {
        m_spinner->setVisible(opening);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF square(2, 0, 56, 56);
        p.setPen(Qt::NoPen);
        p.setBrush(m_item.color);
        p.drawRoundedRect(square, 16, 16);
        if (!m_spinner->isVisible()) {
            const shared::VectorIcon icon = m_item.iconAt(22);
            const QSizeF s = icon.size();
            icon.paint(p, QRectF(square.center() - QPointF(s.width() / 2, s.height() / 2), s));
        }
        if (m_item.badgeCount > 0)
            homePaintCountBadge(p, QPointF(width(), -5 + 5), m_item.badgeCount, QColor::fromRgb(0xC9372C),
                                kHomeBackground);
        p.setFont(homeFont(12, 700));
        p.setPen(kHomeInk);
        const QRectF name(0, 62, width(), 18);
        p.drawText(name, Qt::AlignCenter,
                   QFontMetricsF(p.font()).elidedText(shared::tr(m_item.title), Qt::ElideRight, width()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && m_onTap) m_onTap();
    }

private:
    AppViewItem m_item;
    std::function<void()> m_onTap;
    shared::LoadingIndicatorWidget* m_spinner;
};

// ---- cards

struct homeCardLink {
    QRectF rect;
    std::function<void()> action;
};

// A white card with a header (title, optional count or badge, link) and
// painted rows of one height; rows light up for 200 ms when pressed.
class homePaintedCard : public QWidget {
public:
    homePaintedCard(QString objectName, QWidget* parent) : QWidget(parent) {
        setObjectName(std::move(objectName));
        m_flash.setDuration(200);
        m_flash.setStartValue(1.0);
        m_flash.setEndValue(0.0);
        connect(&m_flash, &QVariantAnimation::valueChanged, this, [this] { update(); });
        setCursor(Qt::PointingHandCursor);
    }
    static constexpr int kHeader = 50;

    std::function<void(int row, QPointF at, QRectF rowRect)> onRow;
    std::function<void()> onLink;
    int rowHeight = 64;
    int rows = 0;
    QString emptyTitle, emptyLine;

    QRectF rowRect(int i) const { return QRectF(0, kHeader + i * rowHeight, width(), rowHeight); }
    // Whether the card has been given its rows once.
    bool filled = false;
    void setRowCount(int count) {
        filled = true;
        rows = count;
        setProperty("rows", count);
        setFixedHeight(kHeader + (rows > 0 ? rows * rowHeight : (emptyLine.isEmpty() ? 64 : 88)));
        update();
    }

protected:
    virtual void paintHeader(QPainter& p, const QRectF& r) = 0;
    virtual void paintRow(QPainter& p, int i, const QRectF& r) = 0;
    virtual QString linkKey() const = 0;

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        p.fillPath(clip, Qt::white);
        p.setClipPath(clip);
        const QRectF header(0, 0, width(), kHeader);
        p.fillRect(QRectF(0, kHeader - 1, width(), 1), kHomeBorder);
        // The link at the right.
        p.setFont(homeFont(14, 700));
        const QString link = shared::tr(linkKey());
        const qreal lw = QFontMetricsF(p.font()).horizontalAdvance(link);
        m_link = QRectF(width() - 14 - lw, 0, lw, kHeader);
        p.setPen(kHomeTeal);
        p.drawText(m_link, Qt::AlignVCenter | Qt::AlignRight, link);
        paintHeader(p, header.adjusted(14, 0, -14 - lw - 8, 0));
        if (rows == 0) {
            p.setFont(homeFont(14, 700));
            p.setPen(kHomeInk);
            const qreal top = kHeader + 24;
            p.drawText(QRectF(16, top, width() - 32, 20), Qt::AlignCenter, emptyTitle);
            if (!emptyLine.isEmpty()) {
                p.setFont(homeFont(13, 400));
                p.setPen(kHomeGrey);
                p.drawText(QRectF(16, top + 26, width() - 32, 18), Qt::AlignCenter, emptyLine);
            }
        }
        for (int i = 0; i < rows; ++i) {
            const QRectF r = rowRect(i);
            if (i == m_pressed && m_flash.state() == QAbstractAnimation::Running) {
                QColor c = QColor::fromRgb(0xF1F5F9);
                c.setAlphaF(float(m_flash.currentValue().toDouble()));
                p.fillRect(r, c);
            }
            paintRow(p, i, r);
            if (i < rows - 1) p.fillRect(QRectF(0, r.bottom() - 1, width(), 1), kHomeRowLine);
        }
        p.setClipping(false);
        p.setPen(QPen(kHomeBorder, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(clip);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const QPointF at = e->position();
        if (m_link.adjusted(-6, 0, 6, 0).contains(at)) {
            if (onLink) onLink();
            return;
        }
        for (int i = 0; i < rows; ++i)
            if (rowRect(i).contains(at)) {
                m_pressed = i;
                m_flash.start();
                if (onRow) onRow(i, at, rowRect(i));
                return;
            }
    }

    QRectF m_link;
    int m_pressed = -1;
    QVariantAnimation m_flash;
};

class homeMeetingsCard : public homePaintedCard {
public:
    explicit homeMeetingsCard(QWidget* parent) : homePaintedCard(QStringLiteral("homeMeetings"), parent) {
        rowHeight = 64;
        emptyTitle = shared::tr(QStringLiteral("home_no_meetings_title"));
        emptyLine = shared::tr(QStringLiteral("home_no_meetings_desc"));
    }
    QList<UpcomingMeeting> shown;
    int total = 0;

    QList<MeetingRowView> views;
    bool hasCallButton(int i) const { return views[i].callButton; }
    QRectF callButtonRect(int i) const {
        const QRectF r = rowRect(i);
        const qreal w = QFontMetricsF(homeFont(13, 700)).horizontalAdvance(views[i].callLabel) + 24;
        return QRectF(r.right() - 14 - w, r.center().y() - 18, w, 36);
    }

protected:
    QString linkKey() const override { return QStringLiteral("home_open_calendar"); }
    void paintHeader(QPainter& p, const QRectF& r) override {
        p.setFont(homeFont(17, 700));
        p.setPen(kHomeInk);
        const QString title = shared::tr(QStringLiteral("home_upcoming_meetings"));
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, title);
        if (total > 0) {
            const qreal x = r.left() + QFontMetricsF(p.font()).horizontalAdvance(title) + 8;
            p.setFont(homeFont(14, 500));
            p.setPen(kHomeGrey);
            p.drawText(QRectF(x, r.top(), 60, r.height()), Qt::AlignVCenter | Qt::AlignLeft, QString::number(total));
        }
    }
    void paintRow(QPainter& p, int i, const QRectF& r) override {
        const MeetingEntity& m = shown[i].meeting;
        const qreal left = r.left() + 14;
        // The day label keeps to its column: a long one ("TOMORROW", "MORGEN") gets smaller, not cut.
        qreal daySize = 12;
        while (daySize > 8 && QFontMetricsF(homeFont(daySize, 700)).horizontalAdvance(views[i].dayLabel) > 54)
            daySize -= 0.5;
        p.setFont(homeFont(daySize, 700));
        p.setPen(views[i].dayColor);
        p.drawText(QRectF(left, r.top() + 12, 56, 16), Qt::AlignVCenter | Qt::AlignLeft, views[i].dayLabel);
        p.setFont(homeFont(16, 700));
        p.setPen(kHomeInk);
        p.drawText(QRectF(left, r.top() + 30, 56, 20), Qt::AlignVCenter | Qt::AlignLeft, views[i].time);
        p.setPen(Qt::NoPen);
        p.setBrush(kHomeTeal);
        p.drawRoundedRect(QRectF(left + 56, r.center().y() - 20, 3, 40), 2, 2);
        const qreal mid = left + 56 + 3 + 12;
        const qreal right = hasCallButton(i) ? callButtonRect(i).left() - 12 : r.right() - 14;
        p.setFont(homeFont(15, 700));
        p.setPen(kHomeInk);
        p.drawText(QRectF(mid, r.top() + 12, right - mid, 20), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(p.font()).elidedText(m.title, Qt::ElideRight, right - mid));
        p.setFont(homeFont(13, 400));
        p.setPen(kHomeGrey);
        p.drawText(QRectF(mid, r.top() + 35, right - mid, 18), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(p.font()).elidedText(views[i].detail, Qt::ElideRight, right - mid));
        if (hasCallButton(i)) {
            const QRectF b = callButtonRect(i);
            p.setPen(Qt::NoPen);
            p.setBrush(kHomeTeal);
            p.drawRoundedRect(b, 10, 10);
            p.setFont(homeFont(13, 700));
            p.setPen(Qt::white);
            p.drawText(b, Qt::AlignCenter, views[i].callLabel);
        }
    }
};

class homeMessagesCard : public homePaintedCard {
public:
    explicit homeMessagesCard(QWidget* parent) : homePaintedCard(QStringLiteral("homeMessages"), parent) {
        rowHeight = 68;
        emptyTitle = shared::tr(QStringLiteral("no_messages"));
    }
    QList<ConversationViewItem> shown;
    qint64 unread = 0;
    QString mySsoId;

    static std::optional<common::DateTime> timeOf(const ConversationViewItem& c) {
        if (c.lastMessage && c.lastMessage->sentAt) return c.lastMessage->sentAt;
        if (c.lastMessageAt) return c.lastMessageAt;
        return c.createdAt;
    }

protected:
    QString linkKey() const override { return QStringLiteral("home_open_chat"); }
    void paintHeader(QPainter& p, const QRectF& r) override {
        p.setFont(homeFont(17, 700));
        p.setPen(kHomeInk);
        const QString title = shared::tr(QStringLiteral("home_latest_messages"));
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, title);
        if (unread >= 1) {
            const QFont f = homeFont(12, 700);
            const QString text = shared::tr(QStringLiteral("home_unread_count"), {QString::number(unread)});
            const qreal w = QFontMetricsF(f).horizontalAdvance(text) + 14;
            const QRectF pill(r.left() + QFontMetricsF(homeFont(17, 700)).horizontalAdvance(title) + 8,
                              r.center().y() - 10, w, 20);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgb(0xC9372C));
            p.drawRoundedRect(pill, 9, 9);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(pill, Qt::AlignCenter, text);
        }
    }
    void paintRow(QPainter& p, int i, const QRectF& r) override {
        const ConversationViewItem& c = shown[i];
        const MessageRowView view = HomePage::messageRow(c, mySsoId);
        const bool isUnread = view.unread;
        const QRectF avatar(r.left() + 14, r.center().y() - 21, 42, 42);
        const bool group = c.kind == conversation_domain::ConversationKind::group ||
                           c.kind == conversation_domain::ConversationKind::channel;
        p.setPen(Qt::NoPen);
        p.setBrush(group ? shared::ColorUtils::colorForString(c.title) : QColor::fromRgb(0xCBD5E1));
        if (c.kind == conversation_domain::ConversationKind::channel)
            p.drawRoundedRect(avatar, 12, 12);
        else
            p.drawEllipse(avatar);
        p.setFont(homeFont(14, 700));
        p.setPen(Qt::white);
        const QString initials =
            c.kind == conversation_domain::ConversationKind::channel
                ? QStringLiteral("#")
                : MainAppRouter::userInitials(c.title.section(u' ', 0, 0), c.title.section(u' ', 1, 1));
        p.drawText(avatar, Qt::AlignCenter, initials);
        if (const auto dot = view.presence) {
            const QRectF d(avatar.right() + 1 - 13, avatar.bottom() + 1 - 13, 13, 13);
            p.setPen(QPen(Qt::white, 2.5));
            p.setBrush(*dot);
            p.drawEllipse(d);
        }
        const qreal left = avatar.right() + 12;
        qreal right = r.right() - 14;
        if (isUnread) {
            const QRectF badge =
                homePaintCountBadge(p, QPointF(right, r.center().y() - 10), c.unreadCount, view.badgeColor);
            right = badge.left() - 12;
        }
        const QString& time = view.time;
        const QFont timeFont = homeFont(12, isUnread ? 700 : 500);
        const qreal tw = time.isEmpty() ? 0 : QFontMetricsF(timeFont).horizontalAdvance(time) + 1;
        const QFont titleFont = homeFont(15, isUnread ? 700 : 500);
        const qreal titleW = right - left - (tw > 0 ? tw + 8 : 0);
        p.setFont(titleFont);
        p.setPen(kHomeInk);
        p.drawText(QRectF(left, r.top() + 12, titleW, 20), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(titleFont).elidedText(c.title, Qt::ElideRight, titleW));
        if (tw > 0) {
            p.setFont(timeFont);
            p.setPen(isUnread ? QColor::fromRgb(0x115E59) : kHomeGrey);
            p.drawText(QRectF(left + titleW + 8, r.top() + 12, tw, 20), Qt::AlignVCenter | Qt::AlignLeft, time);
        }
        p.setFont(homeFont(14, 400));
        p.setPen(isUnread ? kHomeInk : kHomeGrey);
        p.drawText(QRectF(left, r.top() + 34, right - left, 20), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(p.font()).elidedText(view.preview, Qt::ElideRight, right - left));
    }
};

// The home tab's top bar.
class homeHomeNavBar : public QWidget {
public:
    explicit homeHomeNavBar(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("homeNavBar"));
        setFixedHeight(64);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, kHomeBackground);
        setPalette(pal);
        showUser();
        if (CurrentUserController* u = homeUsers()) {
            auto* holder = new shared::BindingHolder(this);
            holder->keep(u->currentUser.listen(
                [self = QPointer(this)](const auto&) {
                    if (self) self->showUser();
                },
                this));
        }
    }
    QRectF bell() const { return QRectF(width() - 16 - 44 - 8 - 44, 10, 44, 44); }
    QRectF user() const { return QRectF(width() - 16 - 44, 10, 44, 44); }
    QWidget* avatar() const { return m_avatar; }

    // The user's avatar in the round button: the photo, or the initials of the
    // name (first and last, trimmed), else of the e-mail.
    void showUser() {
        QString name, photo;
        if (CurrentUserController* u = homeUsers())
            if (const auto& me = u->currentUser.value()) {
                name = (me->firstName + u' ' + me->lastName).trimmed();
                if (name.isEmpty()) name = me->email;
                photo = me->photo.file;
            }
        delete m_avatar;
        m_avatar = new shared::UserAvatarWidget(name, photo, 44 - 2, 15, this);
        m_avatar->setObjectName(QStringLiteral("homeUserAvatar"));
        m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The button is read out by what it opens.
        m_avatar->setAccessibleName(shared::tr(QStringLiteral("settings")));
        placeAvatar();
        m_avatar->show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont title = homeFont(26, 700);
        title.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
        p.setFont(title);
        p.setPen(kHomeInk);
        p.drawText(QRectF(16, 6, bell().left() - 28, 32), Qt::AlignVCenter | Qt::AlignLeft,
                   shared::tr(QStringLiteral("home")));
        p.setFont(homeFont(14, 400));
        p.setPen(kHomeGrey);
        p.drawText(QRectF(16, 40, bell().left() - 28, 18), Qt::AlignVCenter | Qt::AlignLeft,
                   QLocale(homeLanguage()).toString(HomePage::now().date(), QStringLiteral("dddd, d MMMM")));
        // The bell in its white square.
        p.setPen(QPen(kHomeBorder, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(bell().adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        drawBellGlyph(p, QRectF(bell().center() - QPointF(10, 10), QSizeF(20, 20)), kHomeInk);
        // The white circle round the user's avatar.
        p.setPen(QPen(kHomeBorder, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(user().adjusted(0.5, 0.5, -0.5, -0.5));
    }
    void resizeEvent(QResizeEvent*) override { placeAvatar(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        if (bell().contains(e->position()))
            common::detach(MainAppRouter::openNotificationsPage(), QStringLiteral("open the notifications"));
        else if (user().contains(e->position()))
            common::detach(MainAppRouter::openSuperSettingsPage(), QStringLiteral("open the settings"));
    }

private:
    void placeAvatar() {
        if (m_avatar) m_avatar->setGeometry(user().adjusted(1, 1, -1, -1).toRect());
    }

    QPointer<QWidget> m_avatar;
};

}  // namespace

// ---- loop

NudgeLoop::NudgeLoop(QObject* parent) : QObject(parent) {
    m_animation.setDuration(kPeriodMs);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, &NudgeLoop::ticked);
    connect(&shared::motion::PlatformMotion::instance(), &shared::motion::PlatformMotion::changed, this,
            [this] { applyMotion(); });
    applyMotion();
}

double NudgeLoop::value() const { return m_resting ? kResting : m_animation.currentValue().toDouble(); }

double NudgeLoop::progressAt(double value, double delay, double window) {
    double v = std::fmod(value - delay, 1.0);
    if (v < 0) v += 1.0;
    return std::clamp(v / window, 0.0, 1.0);
}

double NudgeLoop::progress(double delay, double window) const { return progressAt(value(), delay, window); }

void NudgeLoop::applyMotion() {
    if (shared::motion::animationsDisabled()) {
        m_animation.stop();
        m_resting = true;
        emit ticked();
    } else {
        m_resting = false;
        if (m_animation.state() != QAbstractAnimation::Running) m_animation.start();
    }
}

double NudgeLoop::wiggle(double p) {
    // Four linear pieces of weights 20, 25, 25 and 30.
    const double ends[] = {0, 0.2, 0.45, 0.7, 1.0};
    const double values[] = {0, 0.35, -0.3, 0.15, 0};
    for (int i = 0; i < 4; ++i)
        if (p <= ends[i + 1]) return values[i] + (values[i + 1] - values[i]) * (p - ends[i]) / (ends[i + 1] - ends[i]);
    return 0;
}

double NudgeLoop::scale(double p) {
    // 1 → 1.05 ease-out, 1.05 → 0.985 ease-in-out, 0.985 → 1 ease-out; weights 30, 30, 40.
    const QEasingCurve out(QEasingCurve::OutCubic), inOut(QEasingCurve::InOutCubic);
    if (p <= 0.3) return 1 + 0.05 * out.valueForProgress(p / 0.3);
    if (p <= 0.6) return 1.05 - 0.065 * inOut.valueForProgress((p - 0.3) / 0.3);
    return 0.985 + 0.015 * out.valueForProgress(std::min(1.0, (p - 0.6) / 0.4));
}

// The tiles under `parent`. The tile class has no meta-object of its own,
// so findChildren cannot tell it from other widgets.
static QList<homeHomeAppTile*> appTilesIn(QWidget* parent) {
    QList<homeHomeAppTile*> tiles;
    for (QWidget* w : parent->findChildren<QWidget*>())
        if (auto* tile = dynamic_cast<homeHomeAppTile*>(w)) tiles << tile;
    return tiles;
}

// ---- page

QDateTime HomePage::now() { return clock ? clock() : QDateTime::currentDateTime(); }

QWidget* HomePage::navBar(QWidget* parent) { return new homeHomeNavBar(parent); }

QList<UpcomingMeeting> HomePage::upcoming(const QList<MeetingEntity>& meetings, const QDateTime& now) {
    QList<UpcomingMeeting> out;
    const common::DateTime at = common::DateTime::fromQDateTime(now);
    for (const MeetingEntity& m : meetings)
        for (const auto& occurrence : m.times())
            if (occurrence.endsAt.isAfter(at)) {
                out << UpcomingMeeting{m, occurrence.startsAt.toLocal().toQDateTime()};
                break;
            }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return out;
}

MeetingRowView HomePage::meetingRow(const UpcomingMeeting& entry, const QDateTime& now, const QString& mySsoId) {
    MeetingRowView v;
    const MeetingEntity& m = entry.meeting;
    const QDateTime& start = entry.start;
    const bool started = start <= now;
    const qint64 days = now.date().daysTo(start.date());
    v.dayLabel = (started     ? shared::tr(QStringLiteral("home_meeting_now"))
                  : days == 0 ? shared::tr(QStringLiteral("today"))
                  : days == 1 ? shared::tr(QStringLiteral("tomorrow"))
                              : QLocale(homeLanguage()).toString(start, QStringLiteral("ddd d")))
                     .toUpper();
    v.dayColor = started ? QColor::fromRgb(0xC9372C) : days == 0 ? QColor::fromRgb(0xB54708) : kHomeGrey;
    v.time = start.toString(QStringLiteral("HH:mm"));
    const QDateTime end = start.addSecs(m.durationMinutes * 60);
    v.detail = v.time + QStringLiteral(" – ") + end.toString(QStringLiteral("HH:mm"));
    const qsizetype guests = m.guestInvitations().size();
    if (guests > 0)
        v.detail += QStringLiteral(" · ") + shared::tr(QStringLiteral("calendar_guests"), {QString::number(guests)});
    v.callButton = start.addSecs(-600) < now && m.conversationId && !m.conversationId->isEmpty();
    const bool mine = m.createdBy && !mySsoId.isEmpty() && m.createdBy->ssoId == mySsoId;
    v.callLabel = shared::tr(mine ? QStringLiteral("home_start") : QStringLiteral("home_join"));
    return v;
}

MessageRowView HomePage::messageRow(const ConversationViewItem& c, const QString& mySsoId) {
    MessageRowView v;
    v.unread = c.unreadCount != 0;
    const std::optional<common::DateTime> at = homeMessagesCard::timeOf(c);
    if (at) v.time = shared::tr(common::FormatDateTimeExtension::formatRelativeTime(*at));
    if (!c.lastMessage) {
        v.preview = shared::tr(QStringLiteral("no_messages"));
    } else {
        const auto sender = conversation::previewSender(*c.lastMessage, mySsoId);
        const QString text = conversation::previewText(*c.lastMessage);
        v.preview = sender && !sender->isEmpty() ? *sender + QStringLiteral(": ") + text : text;
    }
    if (c.kind == conversation_domain::ConversationKind::dm) {
        if (c.isOnline && c.inCall) {
            v.presence = QColor::fromRgb(0xEF4444);
        } else {
            switch (c.isOnline ? c.presenceLevel : conversation_domain::PresenceLevel::offline) {
                case conversation_domain::PresenceLevel::active: v.presence = QColor::fromRgb(0x22A447); break;
                case conversation_domain::PresenceLevel::idle: v.presence = QColor::fromRgb(0xF5A524); break;
                case conversation_domain::PresenceLevel::offline: v.presence = QColor::fromRgb(0x9AA3AF); break;
            }
        }
    }
    v.badge = homeBadgeText(c.unreadCount);
    v.badgeColor = c.isMuted ? QColor::fromRgb(0xD7DCE2) : kHomeTeal;
    return v;
}

QList<ConversationViewItem> HomePage::latest(QList<ConversationViewItem> rows) {
    const auto key = [](const ConversationViewItem& c) {
        const auto t = homeMessagesCard::timeOf(c);
        return t ? t->microsecondsSinceEpoch() : 0;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return key(a) > key(b); });
    return rows;
}

HomePage::HomePage(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    m_controller = m_args.controller ? m_args.controller : new HomeController(this);
    setObjectName(QStringLiteral("homePage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kHomeBackground);
    setPalette(pal);
    m_launcher =
        new AppLauncher({.context = this, .openChat = m_args.openConversations, .openAgents = m_args.openAgents}, this);
    m_loop = new NudgeLoop(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("homeScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(0, 4, 0, 84 + 16);
    body->setSpacing(0);

    auto* ask = new QWidget(content);
    auto* askColumn = new QVBoxLayout(ask);
    askColumn->setContentsMargins(0, 0, 0, 18);
    askColumn->setSpacing(10);
    auto* askRow = new QHBoxLayout;
    askRow->setContentsMargins(16, 0, 16, 0);
    m_askBar = new homeAskBar(
        m_loop, [this] { showComingSoon(); }, ask);
    askRow->addWidget(m_askBar);
    askColumn->addLayout(askRow);
    m_chips = new QWidget(ask);
    m_chips->setObjectName(QStringLiteral("homePrompts"));
    m_chips->setFixedHeight(34);
    auto* chipsRow = new QHBoxLayout(m_chips);
    chipsRow->setContentsMargins(16, 0, 16, 0);
    chipsRow->setSpacing(8);
    const char* prompts[] = {"home_prompt_summary", "home_prompt_deals", "home_prompt_leave"};
    for (int i = 0; i < 3; ++i)
        chipsRow->addWidget(new homePromptChip(
            QString::fromLatin1(prompts[i]), i, m_loop, [this] { showComingSoon(); }, m_chips));
    chipsRow->addStretch();
    askColumn->addWidget(m_chips);
    body->addWidget(ask);

    m_apps = new QWidget(content);
    m_apps->setObjectName(QStringLiteral("homeApps"));
    body->addWidget(m_apps);
    auto* appsColumn = new QVBoxLayout(m_apps);
    appsColumn->setContentsMargins(0, 0, 0, 0);
    appsColumn->setSpacing(6);

    auto* cards = new QWidget(content);
    auto* cardsColumn = new QVBoxLayout(cards);
    cardsColumn->setContentsMargins(16, 18, 16, 0);
    cardsColumn->setSpacing(18);
    auto* meetingsCard = new homeMeetingsCard(cards);
    meetingsCard->onLink = [this] {
        if (m_args.openMeetings) m_args.openMeetings();
    };
    meetingsCard->onRow = [this, meetingsCard](int i, QPointF at, QRectF) {
        if (meetingsCard->hasCallButton(i) && meetingsCard->callButtonRect(i).contains(at)) {
            const MeetingEntity& m = meetingsCard->shown[i].meeting;
            if (!conversation::CallsAppRouter::openCallPage(*m.conversationId, m.title, true))
                shared::AppRouter::showSnackBar(this, QStringLiteral("calls_unavailable"), true);
            return;
        }
        if (m_args.openMeetings) m_args.openMeetings();
    };
    m_meetingsCard = meetingsCard;
    cardsColumn->addWidget(meetingsCard);
    auto* messagesCard = new homeMessagesCard(cards);
    messagesCard->onLink = [this] {
        if (m_args.openConversations) m_args.openConversations();
    };
    messagesCard->onRow = [messagesCard](int i, QPointF, QRectF) {
        conversation::ConversationAppRouter::openMessagesPage(messagesCard->shown[i].id);
    };
    m_messagesCard = messagesCard;
    cardsColumn->addWidget(messagesCard);
    body->addWidget(cards);
    body->addStretch();
    m_scroll->setWidget(content);
    m_refresher = new shared::SmartRefresher(m_scroll, {.onRefresh = [this] { pullToRefresh(); }}, this);
    column->addWidget(m_refresher);

    // Start: the chat controller, meetings and agent; again on every change of the applications.
    keepChat();
    auto* holder = new shared::BindingHolder(this);
    const auto redraw = [self = QPointer(this)](const auto&) {
        if (self) self->rebuild();
    };
    if (CurrentUserController* u = homeUsers()) {
        m_chatWorker = shared::ever<QList<super_domain::ApplicationEntity>>(
            u->applications, [this](const auto&) { keepChat(); }, this);
        holder->keep(u->applications.listen(redraw, this));
    }
    if (m_args.homeActive)
        m_activeWorker = shared::ever<bool>(
            *m_args.homeActive,
            [this](const bool& active) {
                if (active) common::detach(loadMeetings(), QStringLiteral("loading the meetings"));
            },
            this);
    holder->keep(meetings.listen(redraw, this));
    holder->keep(defaultAgent.listen(redraw, this));
    holder->keep(ConversationsController::unreadSummary.listen(redraw, this));
    holder->keep(m_launcher->openingApp.listen(redraw, this));
    holder->keep(shared::rootPersistentController().pendingIds.listen(redraw, this));
    rebuild();
}

HomePage::~HomePage() {
    m_chatWorker.dispose();
    m_activeWorker.dispose();
    m_launcher->dispose();
    disconnect(m_listReset);
}

void HomePage::keepChat() {
    if (homeHasChat() && !m_listReset) {
        conversation::ConversationListModel* list = &ConversationsController::kept().conversations;
        m_listReset = connect(list, &QAbstractItemModel::modelReset, this, [this] { rebuild(); });
        connect(list, &QAbstractItemModel::rowsInserted, this, [this] { rebuild(); });
        connect(list, &QAbstractItemModel::dataChanged, this, [this] { rebuild(); });
    }
    common::detach(loadMeetings(), QStringLiteral("loading the meetings"));
    common::detach(loadDefaultAgent(), QStringLiteral("loading the default agent"));
}

QCoro::Task<> HomePage::loadMeetings() {
    if (!homeHasChat()) {
        meetings.clear();
        co_return;
    }
    auto alive = common::guard(this);
    const QDateTime from = now();
    const auto result = co_await m_controller->meetings(from, from.addSecs(259200));
    if (!alive || result.isLeft()) co_return;
    meetings.assignAll(result.right());
}

QCoro::Task<> HomePage::loadDefaultAgent() {
    if (!homeHasSquad()) {
        defaultAgent.set(std::nullopt);
        co_return;
    }
    auto alive = common::guard(this);
    const auto result = co_await m_controller->defaultAgent();
    if (!alive || result.isLeft()) co_return;
    defaultAgent.set(result.right());
}

void HomePage::pullToRefresh() {
    if (CurrentUserController* u = homeUsers())
        common::detach(u->syncMyProfile(), QStringLiteral("syncing the profile"));
    if (homeHasChat())
        common::detach(ConversationsController::kept().loadConversations(true), QStringLiteral("conversations"));
    common::detach(loadMeetings(), QStringLiteral("loading the meetings"));
    common::detach(loadDefaultAgent(), QStringLiteral("loading the default agent"));
    m_refresher->refreshCompleted();
}

void HomePage::openApps() {
    common::detach(MainAppRouter::openAppsPage(m_args.openAgents, m_args.openConversations),
                   QStringLiteral("open the applications"));
}

void HomePage::showComingSoon() { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); }

void HomePage::rebuild() {
    const QDateTime at = now();
    m_askBar->parentWidget()->setVisible(defaultAgent.value().has_value());

    // The applications strip: its tiles follow the launcher's list.
    QList<AppViewItem> tiles;
    for (const AppViewItem& t : m_launcher->userAppItems())
        if (t.app == IncludedAppType::crm || t.app == IncludedAppType::ai || t.app == IncludedAppType::networking ||
            t.app == IncludedAppType::chat)
            tiles << t;
    const QList<homeHomeAppTile*> existing = appTilesIn(m_apps);
    // The same applications in the same order keep their tiles; only a new set builds the strip again.
    bool sameApps = existing.size() == tiles.size();
    for (qsizetype i = 0; sameApps && i < tiles.size(); ++i)
        sameApps = existing[i]->item().app == tiles[i].app && existing[i]->item().title == tiles[i].title;
    if (sameApps && m_apps->layout()->count()) {
        for (qsizetype i = 0; i < tiles.size(); ++i) existing[i]->setItem(tiles[i]);
    } else {
        QLayout* layout = m_apps->layout();
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (item->widget()) delete item->widget();
            if (item->layout()) {
                while (QLayoutItem* inner = item->layout()->takeAt(0)) {
                    delete inner->widget();
                    delete inner;
                }
            }
            delete item;
        }
        if (!tiles.isEmpty()) {
            auto* header = new QWidget(m_apps);
            auto* h = new QHBoxLayout(header);
            h->setContentsMargins(16, 0, 16, 0);
            auto* title = new QLabel(shared::tr(QStringLiteral("apps")), header);
            TextStyles::bold.style({.color = kHomeInk, .size = 17}).applyTo(title);
            h->addWidget(title, 1);
            auto* all = new QLabel(shared::tr(QStringLiteral("desktop_all_apps")), header);
            all->setObjectName(QStringLiteral("homeAllApps"));
            TextStyles::bold.style({.color = kHomeTeal, .size = 14}).applyTo(all);
            all->setCursor(Qt::PointingHandCursor);
            all->installEventFilter(this);
            h->addWidget(all);
            static_cast<QVBoxLayout*>(layout)->addWidget(header);
            auto* strip = new QScrollArea(m_apps);
            strip->setObjectName(QStringLiteral("homeAppsStrip"));
            strip->setFrameShape(QFrame::NoFrame);
            strip->setFixedHeight(90);
            strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            strip->viewport()->setAutoFillBackground(false);
            auto* row = new QWidget;
            row->setAutoFillBackground(false);
            auto* r = new QHBoxLayout(row);
            r->setContentsMargins(16, 8, 16, 0);
            r->setSpacing(14);
            for (const AppViewItem& t : tiles)
                r->addWidget(new homeHomeAppTile(
                    t,
                    [self = QPointer(this), t] {
                        if (self) self->m_launcher->openApp(t);
                    },
                    row));
            r->addStretch();
            strip->setWidget(row);
            strip->setWidgetResizable(true);
            static_cast<QVBoxLayout*>(layout)->addWidget(strip);
        }
        m_apps->setVisible(!tiles.isEmpty());
    }
    for (auto* t : appTilesIn(m_apps)) t->setOpening(m_launcher->isOpeningApp(t->item()));

    // The cards, with the chat application only.
    const bool chat = homeHasChat();
    m_meetingsCard->parentWidget()->setVisible(chat);
    auto* meetingsCard = static_cast<homeMeetingsCard*>(m_meetingsCard);
    const QList<UpcomingMeeting> entries = upcoming(meetings.value(), at);
    const QString me = CalendarController::currentSsoId().value_or(QString());
    const QList<UpcomingMeeting> shownMeetings = entries.mid(0, 4);
    QList<MeetingRowView> views;
    for (const UpcomingMeeting& e : shownMeetings) views << meetingRow(e, at, me);
    // A card whose rows read the same is left alone: nothing of it repaints.
    if (!meetingsCard->filled || meetingsCard->total != int(entries.size()) || meetingsCard->shown != shownMeetings ||
        meetingsCard->views != views) {
        meetingsCard->total = int(entries.size());
        meetingsCard->setProperty("total", meetingsCard->total);
        meetingsCard->shown = shownMeetings;
        meetingsCard->views = views;
        meetingsCard->setRowCount(int(meetingsCard->shown.size()));
    }
    auto* messagesCard = static_cast<homeMessagesCard*>(m_messagesCard);
    QList<ConversationViewItem> rows;
    if (chat && shared::Controllers::isRegistered<ConversationsController>(ConversationsController::kTag))
        rows = shared::Controllers::find<ConversationsController>(ConversationsController::kTag)
                   .conversations.rows()
                   .toList();
    const QList<ConversationViewItem> shownRows = latest(rows).mid(0, 3);
    const qint64 unread = ConversationsController::unreadWithMeetings().value_or(0);
    if (!messagesCard->filled || messagesCard->shown != shownRows || messagesCard->unread != unread ||
        messagesCard->mySsoId != me) {
        messagesCard->shown = shownRows;
        messagesCard->unread = unread;
        messagesCard->mySsoId = me;
        messagesCard->setRowCount(int(messagesCard->shown.size()));
    }
}

bool HomePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("homeAllApps")) {
        openApps();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace presentation
