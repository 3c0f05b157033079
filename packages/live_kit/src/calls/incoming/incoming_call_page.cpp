/*
 * Shows one incoming call full screen with its ringtone and lets the user accept or decline it.
 * The constructor builds the widgets, registers the page as the shown one, then starts the ring, a
 * timeout and a subscription to the call's updates. Buttons, keys and the mouse lead to accept()
 * or decline(), while the timeout, updates and closeFor() lead to leave(), which closes without
 * sending an answer. The flag m_done makes the first of these exits win, and popSelf() takes the
 * page off the navigator.
 */
#include "live_kit/calls/incoming/incoming_call_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "calls/incoming/incoming_support.h"
#include "calls/widgets/call_glyphs.h"
#include "common/service_locator.h"
#include "live_kit/calls/call_support.h"
#include "live_kit/calls/incoming/desktop_incoming_call.h"
#include "live_kit/calls/widgets/call_controls.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/utils/color_utils.h"

namespace live_kit {

namespace {

constexpr QRgb kDeclineRed = 0xFFEF4444;
constexpr QRgb kAcceptGreen = 0xFF22C55E;

// The page that came up last in the service locator's wiring; it shows its
// call until it answers or goes. A reset locator has none.
struct ShownPage {
    // A QPointer reads as null once the page is destroyed, so the static lookups never reach a
    // dead widget.
    QPointer<IncomingCallPage> page;
};

QPointer<IncomingCallPage>& shownPage() { return common::wiringState<ShownPage>()->page; }

// The initials on their colour, a circle.
class InitialsAvatar : public QWidget {
public:
    InitialsAvatar(const QString& title, qreal diameter, QWidget* parent)
        : QWidget(parent),
          m_initials(IncomingCallPage::initialsOf(title)),
          m_colour(shared::ColorUtils::colorForString(title)) {
        setObjectName(QStringLiteral("incomingAvatar"));
        setFixedSize(qRound(diameter), qRound(diameter));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        p.drawEllipse(rect());
        // The font size follows the circle: a width of 120 gives 120 * 0.34 = 40.8.
        QFont font = shared::TextStyles::bold.style(Qt::white, width() * 0.34).font();
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, m_initials);
    }

private:
    QString m_initials;
    QColor m_colour;
};

// A round button above its label, 8 scaled pixels apart.
QWidget* labeledButton(RoomRoundButton*& button, RoomRoundButtonArgs args, const QString& labelKey, const QString& name,
                       QWidget* parent) {
    // The box holds both widgets and belongs to the parent. The new button is handed back through
    // the reference parameter, which is how build() fills members such as m_decline.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(shared::units::h(8)));
    button = new RoomRoundButton(std::move(args), box);
    button->setObjectName(name);
    column->addWidget(button, 0, Qt::AlignHCenter);
    auto* label = new QLabel(box);
    label->setObjectName(name + QStringLiteral("Label"));
    label->setAlignment(Qt::AlignCenter);
    shared::TextStyles::medium.style(shared::AppColors::grey.s700, 13).applyTo(label);
    // The label gets its text only here, by key, so a language change can translate it again.
    shared::onLanguage(label, [label, labelKey] { label->setText(shared::tr(labelKey)); });
    column->addWidget(label);
    return box;
}

}  // namespace

IncomingCallPage::IncomingCallPage(call_domain::CallRingingEntity ringing, QString ssoId, QWidget* parent)
    : QWidget(parent),
      m_ringing(std::move(ringing)),
      m_ssoId(std::move(ssoId)),
      m_ring(std::make_unique<IncomingRing>(QStringLiteral("Call: ringtone failed "))) {
    setObjectName(QStringLiteral("incomingCallPage"));
    setFocusPolicy(Qt::StrongFocus);
    build();

    const QString callId = m_ringing.call.id;
    // The newest page takes the slot, even if an older one still exists; the destructor allows for
    // that.
    shownPage() = this;
    m_ring->start();
    QPointer<IncomingCallPage> self(this);
    // The callback holds a QPointer rather than this, so it does nothing if the page has gone by
    // the time it fires.
    m_timer = CallClock::current().after(kRingTime, [self] {
        if (self) self->leave();
    });
    m_updates = incoming::listenCallUpdates(
        callId,
        [this](const call_domain::CallEntity& call) {
            if (incoming::ringsNoMore(call, m_ssoId)) leave();
        },
        this);
}

IncomingCallPage::~IncomingCallPage() {
    // Clears the slot only if it still names this page, as a newer page may have taken it over and
    // must stay findable.
    if (shownPage() == this) shownPage() = nullptr;
    m_updates.cancel();
    m_timer.reset();
    m_ring->stop();
}

std::optional<QString> IncomingCallPage::shownCallId() {
    // A page that answered or declined may still be sliding out: the next
    // call rings meanwhile.
    const IncomingCallPage* page = shownPage();
    if (!page || page->m_done) return std::nullopt;
    return page->m_ringing.call.id;
}

// Does nothing if another call is shown or the page is already done. A match only closes the page;
// no decline is sent.
void IncomingCallPage::closeFor(const QString& callId) {
    if (shownCallId() == callId) shownPage()->leave();
}

bool IncomingCallPage::ringPlaying() const { return m_ring->playing(); }

// Takes the first character of up to four words, in upper case: "anna maria lee" gives "AML" and
// "a b c d e" gives "ABCD". Repeated spaces are skipped, and an empty title gives an empty string.
QString IncomingCallPage::initialsOf(const QString& title) {
    QString initials;
    int words = 0;
    for (const QString& word : title.split(u' ', Qt::SkipEmptyParts)) {
        // The counter is compared before it grows, so the loop stops on reaching the fifth word.
        if (words++ == 4) break;
        // A whole character, also one outside the basic plane.
        const int length = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
        initials += word.left(length).toUpper();
    }
    return initials;
}

void IncomingCallPage::build() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, shared::AppColors::surface.s2);
    setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, qRound(shared::units::h(96)), 24, qRound(shared::units::h(64)));
    column->setSpacing(0);

    // The avatar reads the title once and is not updated later, unlike the title label.
    m_avatar = new InitialsAvatar(m_ringing.title(), shared::units::h(120), this);
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    column->addSpacing(qRound(shared::units::h(24)));

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("incomingTitle"));
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_title->setWordWrap(true);
    shared::TextStyles::bold.style(shared::AppColors::grey.s900, 24).applyTo(m_title);
    // At most two lines, the rest cut with an ellipsis.
    const QFontMetrics metrics(m_title->font());
    m_title->setMaximumHeight(metrics.lineSpacing() * 2);
    column->addWidget(m_title);
    column->addSpacing(qRound(shared::units::h(8)));

    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("incomingSubtitle"));
    m_subtitle->setAlignment(Qt::AlignHCenter);
    shared::TextStyles::medium.style(shared::AppColors::grey.s500, 15).applyTo(m_subtitle);
    column->addWidget(m_subtitle);
    column->addStretch(1);

    const bool video = m_ringing.call.startedWithVideo;
    // The caller may be absent; the name is then empty.
    const QString callerName = m_ringing.caller ? m_ringing.caller->name() : QString();
    // A direct chat already has its title above, so the subtitle tells a video call from a voice
    // call. Other conversations name the caller instead.
    const bool direct = m_ringing.conversationKind == QStringLiteral("dm");
    // The title is set again along with the subtitle, and both labels get their text here, not
    // where they are created.
    shared::onLanguage(this, [this, video, callerName, direct] {
        const QString title = m_ringing.title();
        m_title->setText(metricsElided(title));
        if (direct)
            m_subtitle->setText(
                shared::tr(video ? QStringLiteral("call_incoming_video") : QStringLiteral("call_incoming")));
        else
            m_subtitle->setText(shared::tr(QStringLiteral("call_is_calling"), {callerName}));
    });

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    const qreal diameter = 68;
    // Equal stretches before, between and after the buttons spread them evenly, whether there are
    // two or three.
    row->addStretch(1);
    row->addWidget(labeledButton(m_decline,
                                 {.icon = callGlyphIcon(CallGlyph::PhoneDown),
                                  .onTap = [this] { decline(); },
                                  .diameter = diameter,
                                  .fill = QColor::fromRgba(kDeclineRed),
                                  .iconColor = QColor(Qt::white)},
                                 QStringLiteral("call_decline"), QStringLiteral("incomingDecline"), this));
    // A call started with video can be answered with or without it, so it gets a third button. For
    // a voice call m_acceptVideo is not assigned here.
    if (video) {
        row->addStretch(1);
        row->addWidget(labeledButton(m_acceptVideo,
                                     {.icon = lucideIconOf(LucideIcon::video),
                                      .onTap = [this] { accept(true); },
                                      .diameter = diameter,
                                      .fill = QColor::fromRgba(kAcceptGreen),
                                      .iconColor = QColor(Qt::white)},
                                     QStringLiteral("call_accept_video"), QStringLiteral("incomingAcceptVideo"), this));
    }
    row->addStretch(1);
    row->addWidget(labeledButton(m_accept,
                                 {.icon = callGlyphIcon(CallGlyph::Phone),
                                  .onTap = [this] { accept(false); },
                                  .diameter = diameter,
                                  .fill = QColor::fromRgba(kAcceptGreen),
                                  .iconColor = QColor(Qt::white)},
                                 QStringLiteral("call_accept"), QStringLiteral("incomingAccept"), this));
    row->addStretch(1);
    column->addLayout(row);
}

QString IncomingCallPage::metricsElided(const QString& title) const {
    // Two lines of the label's width at most; the second ends in an ellipsis.
    const QFontMetrics metrics(m_title->font());
    // The 48 is the layout's left and right margins of 24 each, and the minimum of 1 keeps the
    // width positive for a very narrow page. At a page width of 400 a line has 352 pixels and the
    // title 704: one of 600 stays whole, one of 900 is cut to 704 less the width of an ellipsis.
    const int width = qMax(1, this->width() - 48);
    if (metrics.horizontalAdvance(title) <= width * 2) return title;
    return metrics.elidedText(title, Qt::ElideRight, width * 2 - metrics.horizontalAdvance(u'…'));
}

void IncomingCallPage::accept(bool video) {
    if (m_done) return;
    // Set before anything else, so a second tap, the timeout or an update arriving during the
    // steps below finds the page finished.
    m_done = true;
    m_ring->stop();
    // The page comes off before acceptCall() shows the call page, because popSelf() only removes
    // the page on top.
    popSelf();
    // Answered here: its toast goes from the desktop.
    DesktopIncomingCall::end(m_ringing.call.id);
    incoming::acceptCall(m_ringing, video);
}

// Unlike leave(), this also tells the service. It must not set m_done itself, since leave() would
// then return early and the page would stay up.
void IncomingCallPage::decline() {
    if (m_done) return;
    m_ring->stop();
    leave();
    // Declined here: its toast goes, and the next call rings at once
    // instead of waiting for the service to say this one ended.
    DesktopIncomingCall::end(m_ringing.call.id);
    incoming::declineCall(m_ringing.call.id, std::nullopt);
}

// The quiet way out, for a ring that timed out or a call settled elsewhere. Calling it again is
// harmless, as m_done stops the second run before it could pop another page.
void IncomingCallPage::leave() {
    if (m_done) return;
    m_done = true;
    m_ring->stop();
    popSelf();
}

void IncomingCallPage::popSelf() {
    // Only the page on top can be taken off; a page under another one stays
    // done until that one goes.
    shared::Navigator* navigator = shared::Navigator::of(this);
    if (!navigator) return;
    const shared::Route* top = navigator->topRoute();
    // The route's widget may be this page or a wrapper around it, so both are accepted. Without
    // the check, pop() would take off whatever page lies on top.
    if (top && top->widget() && (top->widget() == this || top->widget()->isAncestorOf(this))) navigator->pop();
}

void IncomingCallPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Key presses go to the focused widget, so without this Escape might not reach
    // keyPressEvent().
    setFocus();
}

void IncomingCallPage::keyPressEvent(QKeyEvent* event) {
    // Going back declines the call for real; it does not just hide the page.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        decline();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void IncomingCallPage::mousePressEvent(QMouseEvent* event) {
    // The mouse's back button is a back gesture too.
    if (event->button() == Qt::BackButton) {
        decline();
        event->accept();
        return;
    }
    setFocus();
    QWidget::mousePressEvent(event);
}

void IncomingCallPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The cut depends on the page width, so it is worked out again from the full title, not from
    // the text already shortened.
    if (m_title) m_title->setText(metricsElided(m_ringing.title()));
}

}  // namespace live_kit
