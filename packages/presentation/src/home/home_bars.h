/*
 * Paints its widgets by hand with QPainter and reports left clicks through callbacks given at
 * construction. The ask bar and the chips share one NudgeLoop: a tick schedules a repaint, and the
 * paint code then asks the loop how far its own time window has run, so the widgets keep no
 * animation state. The windows are staggered, the ask bar's trace filling the first 0.3 of the
 * period and the chips coming after it. Tiles show an item that the page replaces from outside.
 * The top bar has no part in the loop; it follows the current user and opens its pages itself.
 */
#pragma once

// The home page's bars: the ask bar, its prompt chips, the applications'
// tiles and the home tab's top bar.
#include "home/home_page_parts.h"

namespace presentation {
namespace home_page_parts {

// ---- ask bar

class AskBar : public QWidget {
public:
    // The loop is borrowed: it has to be non-null and outlive the bar, since the paint code reads
    // it unchecked. An empty onTap makes a click do nothing.
    AskBar(NudgeLoop* loop, std::function<void()> onTap, QWidget* parent)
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
        drawSparkleGlyph(p, QRectF(14, (height() - 20) / 2.0, 20, 20), kViolet, NudgeLoop::wiggle(progress));
        p.setFont(textFont(15, 400));
        p.setPen(QColor::fromRgb(0x8A95A4));
        // The hint gets what the glyph and the arrow square leave: at a width of 360 it starts at
        // 44, is 264 wide and ends at 308, 8 px before the square at 316. Longer text is elided.
        const QRectF hint(44, 0, width() - 44 - 8 - 36 - 8, height());
        p.drawText(hint, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(p.font()).elidedText(shared::tr(QStringLiteral("home_ask_hint")), Qt::ElideRight,
                                                      hint.width()));
        const QRectF square(width() - 8 - 36, (height() - 36) / 2.0, 36, 36);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(0xF4EFFE));
        p.drawRoundedRect(square, 10, 10);
        p.setPen(QPen(kViolet, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = square.center();
        p.drawLine(QPointF(c.x() - 5, c.y()), QPointF(c.x() + 5, c.y()));
        p.drawPolyline(
            QPolygonF{QPointF(c.x() + 1, c.y() - 4), QPointF(c.x() + 5, c.y()), QPointF(c.x() + 1, c.y() + 4)});
        if (progress < 1) paintTrace(p, easeInOut(progress));
    }
    // Runs a fading streak along the border for t from 0 to 1. The head travels 1.35 path lengths
    // and the tail is 0.35 long, so the streak grows out of the path's start and has wholly run
    // into its end at t = 1. At t = 0.5 it covers 0.325 to 0.675 of the length.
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
            // About one point for 2 px of length and at least two steps, so a slice follows a
            // rounded corner instead of cutting across it.
            const int steps = std::max(2, int((b - a) / 2));
            for (int s = 0; s <= steps; ++s) {
                const QPointF pt = path.pointAtPercent(path.percentAtLength(a + (b - a) * s / steps));
                if (s == 0)
                    segment.moveTo(pt);
                else
                    segment.lineTo(pt);
            }
            QColor c = kViolet;
            // Opacity climbs from about 0.06 at the tail's end to 0.9 at the head, while the pen
            // widens from about 1.06 to 2 px.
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

class PromptChip : public QWidget {
public:
    // The index staggers the chips: 0, 1 and 2 give delays of 0.32, 0.39 and 0.46, and with a
    // window of 0.2 the third ends at 0.66, before the loop wraps. It also forms the object name,
    // so it has to differ between chips.
    PromptChip(QString key, int index, NudgeLoop* loop, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent),
          m_key(std::move(key)),
          m_delay(0.32 + 0.07 * index),
          m_loop(loop),
          m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("homePrompt%1").arg(index));
        setFixedHeight(34);
        // Text width plus 12 px of padding on both sides; the extra 4 makes up for the 2 px by
        // which paintEvent insets the shape left and right. The font has to match the one used
        // there.
        setFixedWidth(int(QFontMetricsF(textFont(13, 500)).horizontalAdvance(shared::tr(m_key))) + 24 + 4);
        setCursor(Qt::PointingHandCursor);
        connect(loop, &NudgeLoop::ticked, this, [this] { update(); });
    }
    // The glow follows half a sine wave over the chip's window, 0 at the start, 1 halfway and 0 at
    // the end, so the border leaves and regains its resting colour without a jump.
    QColor borderColor() const {
        const double p = m_loop->progress(m_delay, 0.2);
        const double glow = p < 1 ? std::sin(M_PI * p) : 0;
        QColor accent = blend(kBorder, kViolet, 0.55);
        return blend(kBorder, accent, glow);
    }
    double chipScale() const { return NudgeLoop::scale(m_loop->progress(m_delay, 0.2)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double s = chipScale();
        // Scales about the chip's middle; without the two shifts it would grow from the top left
        // corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(s, s);
        p.translate(-width() / 2.0, -height() / 2.0);
        const QRectF r = QRectF(rect()).adjusted(2, 0.5, -2, -0.5);
        p.setPen(QPen(borderColor(), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(r, 17, 17);
        p.setFont(textFont(13, 500));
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

class AppTile : public QWidget {
public:
    AppTile(AppViewItem item, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_item(std::move(item)), m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("homeTile_") + m_item.title);
        // 82 high: with the 8 px top margin of the strip's row this fills the strip's fixed height
        // of 90.
        setFixedSize(60, 90 - 8);
        setCursor(Qt::PointingHandCursor);
        m_spinner = new shared::LoadingIndicatorWidget(22, Qt::white, this);
        // Centres the 22 px spinner in the 56 px square that paintEvent draws at x = 2: (56 - 22)
        // / 2 = 17.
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
    // The spinner's visibility is the whole opening state: paintEvent reads it to leave out the
    // icon, hence the repaint.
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
            paintCountBadge(p, QPointF(width(), -5 + 5), m_item.badgeCount, QColor::fromRgb(0xC9372C), kBackground);
        p.setFont(textFont(12, 700));
        p.setPen(kInk);
        const QRectF name(0, 62, width(), 18);
        p.drawText(name, Qt::AlignCenter,
                   QFontMetricsF(p.font()).elidedText(appTitle(m_item), Qt::ElideRight, width()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && m_onTap) m_onTap();
    }

private:
    AppViewItem m_item;
    std::function<void()> m_onTap;
    shared::LoadingIndicatorWidget* m_spinner;
};

// The rectangles from bell() and user() serve the painting, the avatar's placement and the hit
// test alike, so a button is moved by changing its rectangle alone.
class NavBar : public QWidget {
public:
    NavBar(QWidget* parent, std::function<QDateTime()> clock) : QWidget(parent), m_clock(std::move(clock)) {
        setObjectName(QStringLiteral("homeNavBar"));
        setFixedHeight(64);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, kBackground);
        setPalette(pal);
        showUser();
        if (CurrentUserController* u = currentUsers()) {
            auto* holder = new shared::BindingHolder(this);
            holder->keep(u->currentUser.listen(
                [self = QPointer(this)](const auto&) {
                    if (self) self->showUser();
                },
                this));
        }
    }
    // Positions count from the right edge: at a width of 360 the bell covers 248 to 292 and the
    // avatar button 300 to 344.
    QRectF bell() const { return QRectF(width() - 16 - 44 - 8 - 44, 10, 44, 44); }
    QRectF user() const { return QRectF(width() - 16 - 44, 10, 44, 44); }
    QWidget* avatar() const { return m_avatar; }

    // The user's avatar in the round button: the photo, or the initials of the
    // name (first and last, trimmed), else of the e-mail.
    void showUser() {
        QString name, photo;
        if (CurrentUserController* u = currentUsers())
            if (const auto& me = u->currentUser.value()) {
                // Trimming covers a missing first or last name. With both missing, the joined text
                // is a single space and trims to empty, which brings in the e-mail.
                name = (me->firstName + u' ' + me->lastName).trimmed();
                if (name.isEmpty()) name = me->email;
                photo = me->photo.file;
            }
        delete m_avatar;
        m_avatar = new shared::UserAvatarWidget(name, photo, 44 - 2, 15, this);
        m_avatar->setObjectName(QStringLiteral("homeUserAvatar"));
        // Clicks have to fall through to the bar, whose mouseReleaseEvent tells the buttons apart.
        m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The button is read out by what it opens.
        m_avatar->setAccessibleName(shared::tr(QStringLiteral("settings")));
        placeAvatar();
        // A child added to a widget that is already on screen stays hidden until it is shown.
        m_avatar->show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont title = textFont(26, 700);
        title.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
        p.setFont(title);
        p.setPen(kInk);
        p.drawText(QRectF(16, 6, bell().left() - 28, 32), Qt::AlignVCenter | Qt::AlignLeft,
                   shared::tr(QStringLiteral("home")));
        p.setFont(textFont(14, 400));
        p.setPen(kGrey);
        p.drawText(QRectF(16, 40, bell().left() - 28, 18), Qt::AlignVCenter | Qt::AlignLeft,
                   QLocale(language()).toString(HomePage::now(m_clock).date(), QStringLiteral("dddd, d MMMM")));
        // The bell in its white square.
        p.setPen(QPen(kBorder, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(bell().adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        drawBellGlyph(p, QRectF(bell().center() - QPointF(10, 10), QSizeF(20, 20)), kInk);
        // The white circle round the user's avatar.
        p.setPen(QPen(kBorder, 1));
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
        // One pixel in from the 44 px button leaves 42, the size given to the avatar widget, and
        // keeps the painted ring visible around it.
        if (m_avatar) m_avatar->setGeometry(user().adjusted(1, 1, -1, -1).toRect());
    }

    std::function<QDateTime()> m_clock;
    QPointer<QWidget> m_avatar;
};

}  // namespace home_page_parts
}  // namespace presentation
