/*
 * Paints a full-window picture viewer for a chat and turns mouse, wheel and key input into paging,
 * zooming, dragging away, copying and downloading. Two fields hold the position: m_index is the
 * settled page, m_pager the fractional one that follows a swipe or the turn animation, and
 * onPageChanged brings them together when that animation finishes. Input handlers and animations
 * change m_pager, m_dragOffset, m_zoom or the fade of the bars and ask for a repaint; paintEvent
 * works everything out afresh from these. Copying and the menu run as detached coroutines, so
 * after each wait they check that the page still exists and is not closed. The picture list
 * belongs to the caller: openFullscreenChatGallery waits for the route to end, then makes the page
 * keep its own copy.
 */
#include "shared/widgets/chat/fullscreen_chat_image_page.h"
#include "shared/theme/motion.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>

#include "common/detach.h"
#include "common/service_locator.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "shared/icons/vector_icon.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/menus/desktop_action_menu.h"

namespace shared {

namespace {
// Pointer travel in pixels that a press may make and still count as a tap or long press.
constexpr qreal kSlop = 8;
constexpr qreal kBarHeight = 64;
constexpr qreal kButton = 36;
constexpr qreal kBrokenMark = 40;

// Where a tapped thumbnail was on the screen, in global coordinates, and when, in milliseconds
// since the epoch. The default time of 0 makes a missing entry look far too old to use.
struct NotedThumbnail {
    QRectF rect;
    qint64 at = 0;
};

// The copy hook and the tapped thumbnails of one wiring: the chat screens'
// module sets the hook; a reset locator has neither.
struct FullscreenImageWiring {
    FullscreenChatImagePage::CopyImageHook copyImage;
    QHash<QString, NotedThumbnail> thumbnails;
};

FullscreenChatImagePage::CopyImageHook& hookSlot() { return common::wiringState<FullscreenImageWiring>()->copyImage; }

QHash<QString, NotedThumbnail>& thumbnails() { return common::wiringState<FullscreenImageWiring>()->thumbnails; }

// The zoom factor held in a transform: the longer of its two mapped unit vectors, so translation
// does not count. The identity gives 1.
qreal largestScale(const QTransform& t) { return qMax(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22())); }
}  // namespace

// An empty hook switches copying off altogether: the button gets no rectangle, and copy() and
// showOptions() return at once.
void FullscreenChatImagePage::setCopyImageHook(CopyImageHook hook) { hookSlot() = std::move(hook); }

const FullscreenChatImagePage::CopyImageHook& FullscreenChatImagePage::copyImageHook() { return hookSlot(); }

// To be called just before the page is opened: the constructor takes the entry out by its tag and
// uses it only if it is less than two seconds old. Noting the same tag again replaces the earlier
// rectangle.
void FullscreenChatImagePage::noteThumbnail(const QString& heroTag, const QRectF& globalRect) {
    thumbnails().insert(heroTag, {globalRect, QDateTime::currentMSecsSinceEpoch()});
}

FullscreenChatImagePage::FullscreenChatImagePage(const Rx<QList<FullscreenChatImage>>* images, int initialIndex,
                                                 std::function<void()> onNearEnd, QWidget* parent)
    : QWidget(parent), m_images(images), m_onNearEnd(std::move(onNearEnd)), m_pictures(new ChatPictures(this)) {
    setObjectName(QStringLiteral("FullscreenChatImagePage"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Any start index is accepted: with 5 pictures, 9 becomes 4 and -1 becomes 0. An empty list
    // gives 0, so code that reads images()[m_index] must still know that the list has an entry.
    m_index = std::clamp(initialIndex, 0, int(qMax<qsizetype>(0, images->value().size() - 1)));
    m_pager = m_index;
    if (!images->value().isEmpty()) {
        const QString tag = images->value()[m_index].heroTag;
        // take() removes the entry, so one tap serves one opening. For an unknown tag it returns a
        // default entry with time 0, which fails the age test below, and the page then opens
        // without the zoom from the thumbnail.
        const auto noted = thumbnails().take(tag);
        if (QDateTime::currentMSecsSinceEpoch() - noted.at < 2000) m_fromThumbnail = noted.rect;
    }
    m_imagesSubscription = images->listen(
        [this](const QList<FullscreenChatImage>&) {
            // The list can change while the page is open. If it shrinks from 5 to 3 pictures while
            // index 4 is shown, the index moves to 2.
            m_index = std::clamp(m_index, 0, int(qMax<qsizetype>(0, this->images().size() - 1)));
            update();
        },
        this);
    connect(m_pictures, &ChatPictures::pictureReady, this, [this] { update(); });

    m_turn.setDuration(motion::duration(kTurnMs));
    m_turn.setEasingCurve(easeOutCurve());
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_pager = v.toReal();
        update();
    });
    // Only a turn that runs to its end settles the page. Stopping the animation halfway does not
    // emit finished, so a new swipe can take over m_pager while m_index still names the old page.
    connect(&m_turn, &QVariantAnimation::finished, this, [this] { onPageChanged(qRound(m_pager)); });

    m_dragReturn.setDuration(motion::duration(kDragReturnMs));
    m_dragReturn.setStartValue(0.0);
    m_dragReturn.setEndValue(1.0);
    connect(&m_dragReturn, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // The animation runs from 0 to 1 and the offset at release travels in the "from" property,
        // so the range stays fixed. The curve is applied here, not on the animation: from 80
        // pixels, an eased progress of 0.75 leaves 20.
        const qreal from = m_dragReturn.property("from").toReal();
        m_dragOffset = from * (1 - easeOutCurve().valueForProgress(v.toReal()));
        update();
    });

    m_barsFade.setDuration(motion::duration(kBarsFadeMs));
    m_barsFade.setStartValue(1.0);
    m_barsFade.setEndValue(1.0);
    connect(&m_barsFade, &QVariantAnimation::valueChanged, this, [this] { update(); });

    m_entrance.setDuration(motion::duration(kEntranceMs));
    m_entrance.setStartValue(0.0);
    m_entrance.setEndValue(1.0);
    m_entrance.setEasingCurve(easeOutCurve());
    connect(&m_entrance, &QVariantAnimation::valueChanged, this, [this] { update(); });

    m_singleTap.setSingleShot(true);
    m_singleTap.setInterval(QApplication::doubleClickInterval());
    // Runs only when no second click came within the double-click interval. The fade starts from
    // its present value, so a tap during a running fade turns it round without a jump.
    connect(&m_singleTap, &QTimer::timeout, this, [this] {
        m_barsShown = !m_barsShown;
        m_barsFade.stop();
        m_barsFade.setStartValue(m_barsFade.currentValue().isValid() ? m_barsFade.currentValue() : QVariant(1.0));
        m_barsFade.setEndValue(m_barsShown ? 1.0 : 0.0);
        m_barsFade.start();
    });
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        // Once the pointer has moved past kSlop the gesture is no longer pending, and a held drag
        // must not open the menu. Otherwise the gesture ends here, and m_ignoreRelease keeps the
        // coming release from counting as a tap.
        if (m_gesture != Gesture::pending) return;
        m_gesture = Gesture::none;
        m_ignoreRelease = true;
        showOptions(m_pressGlobal);
    });
    // Already asks for more when the page opens near the end, so the callback can run inside the
    // constructor, before the page is shown.
    checkNearEnd();
}

FullscreenChatImagePage::~FullscreenChatImagePage() = default;

void FullscreenChatImagePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A time of 0 means the entrance has not run yet. After it has finished, the current time
    // stays at the end, so hiding and showing the page again does not replay it.
    if (m_entrance.state() == QAbstractAnimation::Stopped && m_entrance.currentTime() == 0) m_entrance.start();
    // Focus is taken from the event loop, once the showing is done; without it the arrow keys,
    // Escape and the copy shortcut would not reach this widget.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

// How much of the backdrop a vertical drag leaves: 1 at rest, 0.5 at half of kFadeDistance in
// either direction, 0 from kFadeDistance on.
qreal FullscreenChatImagePage::dragFactor() const {
    return std::clamp(1 - std::abs(m_dragOffset) / kFadeDistance, 0.0, 1.0);
}

qreal FullscreenChatImagePage::backdropOpacity() const {
    const qreal entrance = m_entrance.currentValue().isValid() ? m_entrance.currentValue().toReal() : 0;
    return 0.9 * entrance * dragFactor();
}

QString FullscreenChatImagePage::counterText() const {
    if (images().size() <= 1) return {};
    return QString::number(m_index + 1) + QStringLiteral(" / ") + QString::number(images().size());
}

// Near the end means one of the last three pages: with 10 pictures, index 7, 8 or 9. A list of
// three or fewer always qualifies. Nothing here remembers an earlier call, so the callback must
// cope with being called again for the same list.
void FullscreenChatImagePage::checkNearEnd() {
    if (m_onNearEnd && m_index >= images().size() - 3) m_onNearEnd();
}

void FullscreenChatImagePage::onPageChanged(int i) {
    // A swipe that fell back to its own page ends here: the position is made exact and the zoom
    // stays as it was.
    if (i == m_index) {
        m_pager = i;
        update();
        return;
    }
    // A picture is never left zoomed behind the user's back.
    if (m_zoom.contains(m_index)) m_zoom[m_index] = QTransform();
    m_index = i;
    m_pager = i;
    m_zoomed = false;
    checkNearEnd();
    update();
}

// Aims from the settled m_index but starts at the present m_pager, so the movement has no jump. As
// m_index changes only when the turn ends, a second key press in the same direction during a turn
// aims at the same neighbour. Steps past either end are ignored.
void FullscreenChatImagePage::turn(int step) {
    const int target = m_index + step;
    if (target < 0 || target >= images().size()) return;
    m_turn.stop();
    m_turn.setStartValue(m_pager);
    m_turn.setEndValue(qreal(target));
    m_turn.start();
}

void FullscreenChatImagePage::setZoom(int page, const QTransform& transform) {
    m_zoom[page] = transform;
    if (page != m_index) return;
    // The small margin above 1 keeps rounding after wheel steps from counting as zoomed. The flag
    // decides whether a drag pans the picture or moves the page, and which way a double click
    // toggles.
    const bool zoomed = largestScale(transform) > 1.01;
    if (zoomed != m_zoomed) m_zoomed = zoomed;
    update();
}

void FullscreenChatImagePage::toggleZoom() {
    if (m_zoomed) {
        setZoom(m_index, QTransform());
        return;
    }
    // The shift is the point times 1 minus the scale, hence -1.5. For x = 200 it is -300, and 200
    // * 2.5 - 300 is 200 again. The factor -1.5 must change together with kDoubleTapScale. Without
    // a noted point the centre is used.
    const QPointF p = m_doubleTapPoint.value_or(QPointF(width() / 2.0, height() / 2.0));
    // The point under the finger stays; the picture is 2.5 times as large.
    setZoom(m_index, QTransform(kDoubleTapScale, 0, 0, kDoubleTapScale, -1.5 * p.x(), -1.5 * p.y()));
}

// Either enough distance or enough speed closes the page, up or down alike. Otherwise the picture
// glides back from where it was let go.
void FullscreenChatImagePage::onDragEnd(qreal velocity) {
    if (std::abs(m_dragOffset) > kCloseDistance || std::abs(velocity) > kCloseVelocity) {
        close();
        return;
    }
    m_dragReturn.stop();
    m_dragReturn.setProperty("from", m_dragOffset);
    m_dragReturn.start();
}

// May be reached more than once, from Escape, the button or a drag; only the first call counts.
// The timers are stopped so that neither the bars nor the menu react afterwards, and m_closed
// makes waiting coroutines give up.
void FullscreenChatImagePage::close() {
    if (m_closed) return;
    m_closed = true;
    m_singleTap.stop();
    m_longPress.stop();
    emit closedByUser();
    if (Navigator::of(this)) AppRouter::pop(this);
}

void FullscreenChatImagePage::copy() {
    // While m_copying is set a second request is dropped, so the shortcut, the menu and the button
    // cannot start overlapping copies.
    if (!copyImageHook() || m_copying || images().isEmpty() || m_closed) return;
    common::detach(runCopy(), QStringLiteral("copy a picture"));
}

QCoro::Task<> FullscreenChatImagePage::runCopy() {
    // The page can be destroyed during the wait, so everything after it goes through this guarded
    // pointer and not through plain members.
    QPointer<FullscreenChatImagePage> self(this);
    m_copying = true;
    update();
    // A copy of the hook: the one of the wiring may be replaced while it runs.
    const CopyImageHook hook = copyImageHook();
    const bool copied = co_await hook(images()[m_index].source);
    // The page may have been closed while the copy ran.
    if (!self || self->m_closed) co_return;
    self->m_copying = false;
    self->update();
    if (copied) {
        AppRouter::showSnackBar(self, QStringLiteral("image_copied"));
    } else {
        AppRouter::showSnackBar(self, QStringLiteral("copy_failed"), true);
    }
}

void FullscreenChatImagePage::showOptions(const QPoint& globalPosition) {
    if (!copyImageHook() || m_closed) return;
    common::detach(runOptions(globalPosition), QStringLiteral("the picture menu"));
}

// The menu opens at a rectangle of no size under the pointer, given in page coordinates. Its
// choice goes through copy(), which tests the hook and m_copying again, as both may have changed
// while the menu was open.
QCoro::Task<> FullscreenChatImagePage::runOptions(QPoint position) {
    QPointer<FullscreenChatImagePage> self(this);
    const QPointF at = mapFromGlobal(QPointF(position));
    const std::optional<QString> choice = co_await showDesktopActionMenu<QString>(
        this, QRectF(at, QSizeF(0, 0)),
        {DesktopMenuItem<QString>{QStringLiteral("copy"), VectorIcon(QStringLiteral("icons/copy.svg"), {}, 18),
                                  shared::tr(QStringLiteral("copy_image")), QStringLiteral("C"), false}},
        false);
    if (!self || self->m_closed) co_return;
    if (choice == QStringLiteral("copy")) self->copy();
}

// The page's picture before zoom and paging, centred and with its proportions kept. A 400 by 300
// picture in an 800 by 800 view becomes 800 by 600 at y = 100, so small pictures are enlarged too.
// While the pixel size is unknown, a centred square of 0.6 of the shorter side stands in; an index
// outside the list gives the whole view.
QRectF FullscreenChatImagePage::fittedRect(int page) const {
    const QRectF view(QPointF(0, 0), QSizeF(size()));
    if (page < 0 || page >= images().size()) return view;
    const std::optional<QSize> pixels = m_pictures->pixelSize(images()[page].source);
    if (!pixels || pixels->isEmpty()) {
        const qreal side = qMin(view.width(), view.height()) * 0.6;
        return QRectF(view.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    }
    const QSizeF fitted = QSizeF(*pixels).scaled(view.size(), Qt::KeepAspectRatio);
    return QRectF(view.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

// Where the current picture is on the page now, with zoom, swipe and vertical drag applied in the
// same order as in paintEvent. Keep the two alike.
QRectF FullscreenChatImagePage::pictureRect() const {
    QRectF r = m_zoom.value(m_index).mapRect(fittedRect(m_index));
    r.translate((m_index - m_pager) * width(), m_dragOffset);
    return r;
}

QRectF FullscreenChatImagePage::closeButtonRect() const { return {12, 14, kButton, kButton}; }

std::optional<QRectF> FullscreenChatImagePage::copyButtonRect() const {
    if (!copyImageHook()) return std::nullopt;
    return QRectF(width() - 12 - kButton, 14, kButton, kButton);
}

// Sits left of the copy button, or takes its place when there is none. At a width of 800 the copy
// button begins at 752, so this one begins at 708, or at 752 when it stands alone. No button
// appears for a picture without a download URL.
std::optional<QRectF> FullscreenChatImagePage::downloadButtonRect() const {
    if (m_index < 0 || m_index >= images().size() || images()[m_index].downloadUrl.isEmpty()) return std::nullopt;
    const qreal right = copyButtonRect() ? copyButtonRect()->left() - 8 : width() - 12;
    return QRectF(right - kButton, 14, kButton, kButton);
}

QString FullscreenChatImagePage::barText() const {
    const QString title = m_index >= 0 && m_index < images().size() ? images()[m_index].title : QString();
    const QString counter = counterText();
    if (title.isEmpty()) return counter;
    return counter.isEmpty() ? title : title + QStringLiteral("  ") + counter;
}

void FullscreenChatImagePage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), QColor(0, 0, 0, qRound(255 * backdropOpacity())));
    const qreal entrance = m_entrance.currentValue().isValid() ? m_entrance.currentValue().toReal() : 0;
    const qreal ratio = devicePixelRatioF();
    // The size asked of the picture store is in device pixels: a view of 800 by 600 at a ratio of
    // 1.5 asks for 1200 by 900.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The shown page and its neighbours while the pager moves.
    for (int page = int(std::floor(m_pager)) - 1; page <= int(std::ceil(m_pager)) + 1; ++page) {
        if (page < 0 || page >= images().size()) continue;
        const qreal dx = (page - m_pager) * width();
        // Drops pages wholly outside the view, so at most two are drawn. With m_pager at 1.3 the
        // loop visits 0 to 3, and only pages 1 and 2 lie less than one width away.
        if (std::abs(dx) >= width()) continue;
        QRectF target = m_zoom.value(page).mapRect(fittedRect(page)).translated(dx, m_dragOffset);
        if (page == m_index && m_fromThumbnail && entrance < 1) {
            // The short zoom from the thumbnail.
            const QRectF from(mapFromGlobal(m_fromThumbnail->topLeft()), m_fromThumbnail->size());
            // Position and size both run in a straight line from the thumbnail to the final
            // rectangle; at an entrance of 0.5 each is halfway. The easing is already in the
            // entrance value.
            target = QRectF(from.topLeft() + (target.topLeft() - from.topLeft()) * entrance,
                            from.size() + (target.size() - from.size()) * entrance);
        }
        const QImage* image = m_pictures->picture(images()[page].source, pixels);
        if (image) {
            p.drawImage(target, *image);
        } else {
            // While it cannot be shown (loading, or it failed): the broken-picture mark.
            const QRectF mark(target.center() - QPointF(kBrokenMark / 2, kBrokenMark / 2),
                              QSizeF(kBrokenMark, kBrokenMark));
            VectorIcon(QStringLiteral("icons/placeholder_image_icon.svg"), QColor(255, 255, 255, 150), kBrokenMark)
                .paint(p, mark);
        }
    }
    // Comes after the last picture() call of this paint and before the early return below, so it
    // also runs when the bars are hidden.
    m_pictures->endFrame();

    const qreal bars = m_barsFade.currentValue().isValid() ? m_barsFade.currentValue().toReal() : 1;
    if (bars <= 0.001) return;
    p.setOpacity(bars);
    QLinearGradient shade(0, 0, 0, kBarHeight + 16);
    shade.setColorAt(0, QColor(0, 0, 0, 140));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, width(), kBarHeight + 16), shade);
    // Leaves the painter with no pen and a dark brush, so each button sets its own pen again after
    // calling it.
    auto circle = [&p](const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawEllipse(r);
    };
    const QRectF close = closeButtonRect();
    circle(close);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = close.center();
    p.drawLine(c + QPointF(-6, -6), c + QPointF(6, 6));
    p.drawLine(c + QPointF(6, -6), c + QPointF(-6, 6));
    const QString text = barText();
    if (!text.isEmpty()) {
        // Between the close button and the buttons at the right, on one line.
        qreal buttons = width() - close.right();  // where the buttons at the right begin
        if (const auto download = downloadButtonRect())
            buttons = download->left();
        else if (const auto copyRect = copyButtonRect())
            buttons = copyRect->left();
        // The wider of the two sides is used as the margin on both, which keeps the text centred
        // on the page. At a width of 800 with both buttons, the left needs 48 and the right 92, so
        // the margin is 100 and the text gets 600.
        const qreal side = qMax(close.right(), width() - buttons) + 8;
        const QRectF room(side, close.top(), qMax<qreal>(0, width() - 2 * side), close.height());
        // Text that is not empty means the list has an entry, so reading the title here is within
        // bounds. A title is set bolder than a bare counter.
        const QFont font = FontFamily(images()[m_index].title.isEmpty() ? 500 : 700).builder(15, Qt::white).font();
        p.setPen(Qt::white);
        p.setFont(font);
        p.drawText(room, Qt::AlignCenter, QFontMetricsF(font).elidedText(text, Qt::ElideMiddle, room.width()));
    }
    if (const auto download = downloadButtonRect()) {
        circle(*download);
        // An arrow down onto a line.
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        const QPointF d = download->center();
        p.drawLine(d + QPointF(0, -7), d + QPointF(0, 4));
        p.drawPolyline(QPolygonF{d + QPointF(-4.5, -0.5), d + QPointF(0, 4), d + QPointF(4.5, -0.5)});
        p.drawLine(d + QPointF(-6, 8), d + QPointF(6, 8));
    }
    if (const auto copyRect = copyButtonRect()) {
        circle(*copyRect);
        if (m_copying) {
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // One turn a second, taken from the clock: 250 ms into a second gives 90 degrees. Qt
            // counts angles in sixteenths of a degree, anticlockwise, so the minus sign makes the
            // arc turn clockwise.
            const int start = int(QDateTime::currentMSecsSinceEpoch() % 1000 * 360 / 1000);
            p.drawArc(copyRect->adjusted(10, 10, -10, -10), -start * 16, 270 * 16);
            // Each paint asks for the next one, so the arc keeps moving without a timer of its own
            // and comes to rest once m_copying is false.
            QTimer::singleShot(16, this, qOverload<>(&QWidget::update));
        } else {
            VectorIcon(QStringLiteral("icons/copy.svg"), QColor(Qt::white), 20)
                .paint(p, QRectF(copyRect->center() - QPointF(10, 10), QSizeF(20, 20)));
        }
    }
}

bool FullscreenChatImagePage::event(QEvent* event) {
    // Tooltip requests end here in every case, and one outside the copy button also hides a text
    // still showing.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto copyRect = copyButtonRect(); copyRect && copyRect->contains(help->pos())) {
            QToolTip::showText(help->globalPos(), shared::tr(QStringLiteral("copy_image")), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

void FullscreenChatImagePage::keyPressEvent(QKeyEvent* event) {
    // Other modifier bits, such as the keypad one, are masked out so that they do not spoil the
    // comparison. The comparison is exact: Ctrl+Shift+C does not copy and goes on to the base
    // class.
    const auto mods =
        event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier | Qt::AltModifier);
    switch (event->key()) {
        case Qt::Key_Escape: close(); return;
        case Qt::Key_Left: turn(-1); return;
        case Qt::Key_Right: turn(1); return;
        case Qt::Key_C:
            if (mods == Qt::ControlModifier || mods == Qt::MetaModifier) {
                copy();
                return;
            }
            break;
        default: break;
    }
    QWidget::keyPressEvent(event);
}

// Only notes the start of a possible gesture; what it was is decided by movement, the long-press
// timer or the release. The right button acts on release.
void FullscreenChatImagePage::mousePressEvent(QMouseEvent* event) {
    m_pressGlobal = event->globalPosition().toPoint();
    if (event->button() == Qt::RightButton) return;
    if (event->button() != Qt::LeftButton) return;
    m_pressPoint = m_lastPoint = event->position();
    m_samples = {{event->position(), event->timestamp()}};
    m_gesture = Gesture::pending;
    if (!m_ignoreRelease) m_longPress.start();
}

void FullscreenChatImagePage::mouseMoveEvent(QMouseEvent* event) {
    if (m_gesture == Gesture::none || !(event->buttons() & Qt::LeftButton)) return;
    const QPointF position = event->position();
    const QPointF step = position - m_lastPoint;
    m_lastPoint = position;
    m_samples.append({position, event->timestamp()});
    // A few recent positions are enough, as the release speed uses just the last two.
    if (m_samples.size() > 6) m_samples.removeFirst();
    // The kind of gesture is chosen once, on leaving the slop, and holds until release. A zoomed
    // picture pans; otherwise the larger direction wins, and a tie counts as horizontal. The
    // animation driving the same value is stopped first, or it would overwrite what the drag sets.
    if (m_gesture == Gesture::pending) {
        const QPointF total = position - m_pressPoint;
        if (QLineF(QPointF(), total).length() <= kSlop) return;
        m_longPress.stop();
        m_singleTap.stop();
        if (m_zoomed) {
            m_gesture = Gesture::pan;
        } else if (std::abs(total.y()) > std::abs(total.x())) {
            m_gesture = Gesture::vertical;
            m_dragReturn.stop();
        } else {
            m_gesture = Gesture::horizontal;
            m_turn.stop();
        }
    }
    switch (m_gesture) {
        case Gesture::vertical: m_dragOffset += step.y(); break;
        case Gesture::horizontal:
            // A drag over the whole width is one page: 200 pixels to the left at a width of 800
            // adds 0.25. The clamp stops the pager at the first and last picture.
            m_pager =
                std::clamp(m_pager - step.x() / qMax(1, width()), 0.0, qreal(qMax<qsizetype>(0, images().size() - 1)));
            break;
        case Gesture::pan:
            // The shift is multiplied on the right, so it applies after the zoom and the picture
            // follows the pointer pixel for pixel at any scale.
            m_zoom[m_index] = m_zoom.value(m_index) * QTransform::fromTranslate(step.x(), step.y());
            break;
        default: break;
    }
    update();
}

void FullscreenChatImagePage::mouseReleaseEvent(QMouseEvent* event) {
    m_longPress.stop();
    if (event->button() == Qt::RightButton) {
        showOptions(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const Gesture gesture = m_gesture;
    m_gesture = Gesture::none;
    // This release ends a long press or a double click that has already acted, so it must do
    // nothing more.
    if (m_ignoreRelease) {
        m_ignoreRelease = false;
        return;
    }
    // The release velocity from the last moves, when the pointer was still moving.
    QPointF velocity;
    // Speed in pixels per second: 12 pixels in 8 ms give 1500. If the pointer rested 100 ms or
    // more before the release, or did not move, it stays 0. The lower bound of 1 ms avoids
    // dividing by zero for equal timestamps.
    if (m_samples.size() >= 2 && event->timestamp() - m_samples.last().time < 100) {
        const Sample& a = m_samples[m_samples.size() - 2];
        const Sample& b = m_samples.last();
        const qreal dt = qMax<qreal>(1, qreal(b.time - a.time)) / 1000.0;
        velocity = (b.point - a.point) / dt;
    }
    switch (gesture) {
        case Gesture::pending: {
            // A tap on a button of the bars does what it shows; anywhere else it shows or hides the bars.
            const std::optional<QRectF> copyRect = copyButtonRect();
            // The buttons count only while the bars are shown; with hidden bars a tap in the same
            // place brings the bars back. That toggle waits on m_singleTap, as a second click may
            // still make it a double click.
            if (m_barsShown && closeButtonRect().contains(event->position()))
                close();
            else if (m_barsShown && copyRect && copyRect->contains(event->position()))
                copy();
            else if (const auto download = downloadButtonRect();
                     m_barsShown && download && download->contains(event->position()))
                common::detach(UrlLauncherUtils::launchBasicUrl(images()[m_index].downloadUrl),
                               QStringLiteral("download a picture"));
            else
                m_singleTap.start();
            break;
        }
        case Gesture::vertical: onDragEnd(velocity.y()); break;
        case Gesture::horizontal: {
            int target = qRound(m_pager);
            // A quick flick goes one page from m_index however short it was: from page 3, let go
            // at 3.1, it reaches 4. A slow release goes to the nearest page. The clamp after it
            // holds a flick at either end of the list.
            if (std::abs(velocity.x()) > kCloseVelocity) target = velocity.x() < 0 ? m_index + 1 : m_index - 1;
            target = std::clamp(target, 0, int(qMax<qsizetype>(0, images().size() - 1)));
            m_turn.stop();
            m_turn.setStartValue(m_pager);
            m_turn.setEndValue(qreal(target));
            m_turn.start();
            break;
        }
        default: break;
    }
}

void FullscreenChatImagePage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The first click has already started the timer for the bars; stopping it here keeps them as
    // they are while zooming.
    m_singleTap.stop();
    m_longPress.stop();
    m_ignoreRelease = true;
    m_gesture = Gesture::none;
    m_doubleTapPoint = event->position();
    toggleZoom();
}

// One usual wheel notch is 120 units, a factor of 1.15. The factor is worked out again after the
// clamp, so at a limit it becomes 1 and the picture stays still.
void FullscreenChatImagePage::wheelEvent(QWheelEvent* event) {
    const qreal steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return;
    const QTransform current = m_zoom.value(m_index);
    const qreal scale = largestScale(current);
    const qreal next = std::clamp(scale * std::pow(1.15, steps), kMinScale, kMaxScale);
    const qreal factor = next / scale;
    const QPointF at = event->position();
    // Zooms around the pointer.
    setZoom(m_index, current * QTransform::fromTranslate(-at.x(), -at.y()) * QTransform::fromScale(factor, factor) *
                         QTransform::fromTranslate(at.x(), at.y()));
    event->accept();
}

// Cuts the tie to the caller's list. The copy has to be taken before the pointer is cleared; a
// second call does nothing.
void FullscreenChatImagePage::letGoOfImages() {
    if (!m_images) return;
    m_kept = m_images->value();
    m_images = nullptr;
    m_imagesSubscription.cancel();
}

QCoro::Task<> AppRouter::openFullscreenChatGallery(const Rx<QList<FullscreenChatImage>>* images, int initialIndex,
                                                   std::function<void()> onNearEnd) {
    Navigator* nav = navigator();
    if (!nav || !images || images->value().isEmpty()) co_return;
    const int index = std::clamp(initialIndex, 0, int(images->value().size() - 1));
    QPointer<FullscreenChatImagePage> page = new FullscreenChatImagePage(images, index, std::move(onNearEnd));
    // Resumes when the route has ended. The page may or may not still exist then, perhaps for a
    // closing transition, hence the guarded pointer.
    co_await Navigator::rootOf(nav)->push(
        pageRoute(page, RouteSettings{QStringLiteral("FullscreenChatImagePage"), {}}));
    // The caller lets `images` go once this returns.
    if (page) page->letGoOfImages();
}

QCoro::Task<> AppRouter::openFullscreenChatImage(QString heroTag, QString source) {
    // The list lives in this coroutine's frame, which stays alive through the wait below, so the
    // plain pointer passed on remains valid for as long as the gallery uses it.
    auto images = std::make_shared<Rx<QList<FullscreenChatImage>>>(
        QList<FullscreenChatImage>{FullscreenChatImage{std::move(heroTag), std::move(source)}});
    co_await openFullscreenChatGallery(images.get());
}

}  // namespace shared
