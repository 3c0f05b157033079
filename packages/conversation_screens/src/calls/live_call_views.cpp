/*
 * Shows a way to join a live call of a conversation, either as a strip that slides open or as a
 * bare button. LiveCallView holds the shared part: it listens for changes in the live calls, in
 * the active call and in the current user, and each of them leads to refresh(). That method looks
 * the joinable call up again and calls joinableChanged() only when the result differs, which the
 * two subclasses answer by changing their size. A tap on the pill goes through join() to
 * joinLiveCall(), which opens the call page or first asks how to join.
 */
#include "conversation_screens/calls/live_call_views.h"

#include <QPainter>
#include <QVBoxLayout>

#include "common/detach.h"
#include "conversation/calls/live_calls.h"
#include "conversation/display/message_display.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation_screens/sheets/conversation_action_sheets.h"
#include "live_kit/calls/active_call.h"
#include "shared/framework/app_module.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "widgets/painted_card.h"

namespace conversation {

using call_domain::CallEntity;

namespace {

constexpr QColor kJoinGreen = shared::argb(0xFF16A34A);
constexpr QColor kJoinViolet = shared::argb(0xFF7C3AED);
constexpr QColor kBannerBackground = shared::argb(0xFFE6F2F0);
constexpr int kPillHeight = 30;

QFont pillFont() { return cards::font(700, 13); }

}  // namespace

void joinLiveCall(const CallEntity& call, const QString& title) {
    // Copied out of the call because the sheet's actions run after this function has returned,
    // when the reference may no longer be valid.
    const QString id = call.id;
    const bool video = call.startedWithVideo;
    if (!LiveCalls::isInCallElsewhere(call, currentSsoId())) {
        CallsAppRouter::openJoinCallPage(id, title, false, video);
        return;
    }
    // The two choices open the same page and differ only in the third argument, false for moving
    // the call here and true for adding this device.
    QList<ConversationsMoreAction> actions{
        {kJoinGreen, QStringLiteral("chat_action_call.svg"), shared::tr(QStringLiteral("call_move_here")),
         [id, title, video] { CallsAppRouter::openJoinCallPage(id, title, false, video); }},
        {kJoinViolet, QStringLiteral("pair_devices_icon.svg"), shared::tr(QStringLiteral("call_add_this_device")),
         [id, title, video] { CallsAppRouter::openJoinCallPage(id, title, true, video); }},
    };
    shared::SheetOptions options;
    options.settings.name = QStringLiteral("callJoinSheet");
    common::detach(shared::AppRouter::showSheetAny(
                       new ConversationsMoreSheet(std::move(actions), shared::tr(QStringLiteral("call_join_title"))),
                       std::move(options)),
                   QStringLiteral("the join sheet"));
}

JoinPill::JoinPill(std::function<void()> onTap, QWidget* parent)
    : shared::TapArea(std::move(onTap), parent, {.focus = Qt::NoFocus, .keys = false}) {
    setObjectName(QStringLiteral("joinPill"));
    setFixedSize(sizeHint());
}

QSize JoinPill::sizeHint() const {
    const int text = QFontMetrics(pillFont()).horizontalAdvance(shared::tr(QStringLiteral("join_call")));
    // From left to right: 12 of margin, a 14-pixel icon, a gap of 6, the text and 14 of margin.
    // The text therefore starts at 32, the offset used in paintEvent(), so the two must change
    // together. For a text 50 wide the pill is 96 and the drawing rectangle 96 - 44 = 52.
    return QSize(12 + 14 + 6 + text + 14, kPillHeight);
}

void JoinPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    cards::roundedBox(p, QRectF(rect()), height() / 2.0, cards::kAccent);
    cards::paintIcon(p, QStringLiteral("chat_action_call.svg"), QRectF(12, (height() - 14) / 2.0, 14, 14),
                     shared::AppColors::white.s1);
    p.setFont(pillFont());
    p.setPen(shared::AppColors::white.s1);
    p.drawText(QRectF(32, 0, width() - 32 - 12, height()), Qt::AlignVCenter | Qt::AlignLeft,
               shared::tr(QStringLiteral("join_call")));
}

// Does not call refresh() itself: a virtual call made here would not reach the subclass's
// joinableChanged(). Each subclass does so in its own constructor, once it is set up.
LiveCallView::LiveCallView(QString conversationId, QString title, QWidget* parent)
    : QWidget(parent), m_conversationId(std::move(conversationId)), m_title(std::move(title)) {
    m_pill = new JoinPill([this] { join(); }, this);
    m_register = LiveCalls::changes().listen(
        [this](const QSet<QString>& changed) {
            // Changes are announced as a set of conversation ids, and those of other conversations
            // are ignored.
            if (changed.contains(m_conversationId)) refresh();
        },
        this);
    m_panel = live_kit::ActiveCall::panel().listen([this](const auto&) { refresh(); }, this);
    // The lookup in refresh() depends on who the user is, so a change of user repeats it. Without
    // a registered provider there is nothing to listen to.
    if (shared::Controllers::isRegistered<shared::ICurrentUserProvider>())
        m_user = shared::currentUserProvider().coreUserModel().listen([this](const auto&) { refresh(); }, this);
}

void LiveCallView::refresh() {
    auto next = LiveCalls::joinable(m_conversationId, currentSsoId());
    // Differs when a call appeared or went, or when both exist and are unequal. The comparison is
    // reached only when both sides agree on having a value, so m_call is not dereferenced while
    // empty.
    const bool changed = next.has_value() != m_call.has_value() || (next && !(*next == *m_call));
    // Stored before the notification, because the subclasses read the new state through call().
    m_call = std::move(next);
    if (changed) joinableChanged();
}

void LiveCallView::join() {
    if (m_call) joinLiveCall(*m_call, m_title);
}

LiveCallBanner::LiveCallBanner(QString conversationId, QString title, QWidget* parent)
    : LiveCallView(std::move(conversationId), std::move(title), parent) {
    setObjectName(QStringLiteral("liveCallBanner"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_height.setEasingCurve(QEasingCurve::InOutCubic);
    // Every animation step goes through setBannerHeight(), so the pill's visibility follows the
    // height.
    connect(&m_height, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setBannerHeight(value.toInt()); });
    setBannerHeight(0);
    refresh();
    if (call()) setBannerHeight(kHeight);
}

void LiveCallBanner::setBannerHeight(int height) {
    setFixedHeight(height);
    // Without a height the pill goes too: it would stand outside the strip
    // and still take clicks and Tab there.
    m_pill->setVisible(height > 0);
}

void LiveCallBanner::resizeEvent(QResizeEvent*) {
    // Centred on the full height, not the current one, so the pill stays put while the strip
    // slides. A height change leads back here through the resize.
    m_pill->move(width() - 16 - m_pill->width(), (kHeight - m_pill->height()) / 2);
}

// Reports the height the strip is heading for, not the one it has in the middle of the animation.
QSize LiveCallBanner::sizeHint() const { return QSize(320, call() ? kHeight : 0); }

void LiveCallBanner::joinableChanged() {
    m_height.stop();
    m_height.setDuration(shared::motion::duration(200));
    // Starts from the present height, so a change halfway reverses smoothly: a strip that has
    // grown to 30 when the call ends shrinks from 30.
    m_height.setStartValue(height());
    m_height.setEndValue(call() ? kHeight : 0);
    m_height.start();
    update();
}

void LiveCallBanner::paintEvent(QPaintEvent*) {
    if (height() <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Anchored at the top: while it grows or shrinks, its lower part is cut.
    p.fillRect(rect(), kBannerBackground);
    p.fillRect(QRectF(0, height() - 1, width(), 1), cards::kBorder);
    // Placed by the full height like the pill. The inset of 8 leaves a 14-pixel icon inside the
    // 30-pixel circle.
    const QRectF badge(16, (kHeight - 30) / 2.0, 30, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(cards::kAccent);
    p.drawEllipse(badge);
    cards::paintIcon(p, QStringLiteral("chat_action_call.svg"), badge.adjusted(8, 8, -8, -8),
                     shared::AppColors::white.s1);
    p.setFont(cards::font(700, 14));
    p.setPen(cards::kDark);
    const qreal left = badge.right() + 12;
    const qreal right = width() - 16 - m_pill->width() - 12;
    // In a narrow window the pill can leave less than nothing for the text, so the width is held
    // at 0 or more.
    const QString text = p.fontMetrics().elidedText(shared::tr(QStringLiteral("call_in_progress")), Qt::ElideRight,
                                                    int(std::max<qreal>(0, right - left)));
    p.drawText(QRectF(left, 0, right - left, kHeight), Qt::AlignVCenter | Qt::AlignLeft, text);
}

LiveCallJoinButton::LiveCallJoinButton(QString conversationId, QString title, QMargins margins, QWidget* parent)
    : LiveCallView(std::move(conversationId), std::move(title), parent) {
    setObjectName(QStringLiteral("liveCallJoinButton"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(margins);
    box->addWidget(m_pill);
    refresh();
    // With no call at the start, refresh() goes from none to none and reports no change, so the
    // widget is collapsed explicitly here.
    if (!call()) joinableChanged();
}

// Without a call the widget is fixed at 0 by 0, so that even its margins take no room.
// setFixedSize() sets both the minimum and the maximum, so both are released when a call appears,
// or the button would stay collapsed.
void LiveCallJoinButton::joinableChanged() {
    m_pill->setVisible(call().has_value());
    if (call()) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(0, 0);
    }
    // Tells the parent's layout to ask for the size again.
    updateGeometry();
}

}  // namespace conversation
