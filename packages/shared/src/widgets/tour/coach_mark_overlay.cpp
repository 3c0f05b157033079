/*
 * Runs a guided tour over a page: a dim layer with a hole around the current target, the step's
 * card and a skip label. show() opens it at a step, next() and previous() move m_current,
 * showStep() swaps the card and placeParts() lays it out. Skipping, finishing and going past the
 * last step all pass through end(), which fades out, hides the overlay and sets m_current back to
 * -1, so that it can be shown again.
 */
#include "shared/widgets/tour/coach_mark_overlay.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace shared {

namespace {

constexpr int kFadeMs = 150;
constexpr int kMargin = 24;

}  // namespace

// `page` must not be null: it becomes the parent, is watched for resizes and gives the overlay its
// size.
CoachMarkOverlay::CoachMarkOverlay(QWidget* page, Targets targets, std::function<void()> onFinish,
                                   std::function<bool()> onSkip)
    : QWidget(page), m_targets(std::move(targets)), m_onFinish(std::move(onFinish)), m_onSkip(std::move(onSkip)) {
    setObjectName(QStringLiteral("coachMarkOverlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    m_skip = new QLabel(shared::tr(QStringLiteral("skip")), this);
    m_skip->setObjectName(QStringLiteral("coachMarkSkip"));
    TextStyles::bold.style(Qt::white, 16).applyTo(m_skip);
    m_skip->setCursor(Qt::PointingHandCursor);
    m_skip->installEventFilter(this);
    m_fade = new QGraphicsOpacityEffect(this);
    m_fade->setOpacity(1);
    setGraphicsEffect(m_fade);
    page->installEventFilter(this);
    // Without an explicit hide a child widget would appear together with its page.
    QWidget::hide();
}

// Gives the padded hole in the overlay's coordinates, asking the target for its area on each call.
// It is empty without a current step or area: the paint then dims the whole page and no tap can
// hit.
QRect CoachMarkOverlay::highlight() const {
    if (m_current < 0 || m_current >= m_targets->size()) return {};
    const CoachTarget& target = m_targets->at(m_current);
    const QRect area = target.area ? target.area(this) : QRect();
    if (area.isEmpty()) return {};
    const int pad = int(target.focusPadding);
    // A 100 by 40 area with a padding of 8 becomes 116 by 56.
    return area.adjusted(-pad, -pad, pad, pad);
}

void CoachMarkOverlay::show(int step) {
    // An earlier end() leaves this set, and the next one would then return without closing
    // anything.
    m_ending = false;
    m_current = step;
    setGeometry(parentWidget()->rect());
    raise();
    QWidget::show();
    setFocus();
    if (motion::animationsDisabled()) {
        // A fade-out that ran before may have left the opacity at 0.
        m_fade->setOpacity(1);
    } else {
        auto* fade = new QPropertyAnimation(m_fade, "opacity", this);
        fade->setDuration(motion::duration(kFadeMs));
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // Runs after setGeometry(), because the card is placed by the overlay's width and height.
    showStep();
}

void CoachMarkOverlay::showStep() {
    // The card goes once its own button's press has returned.
    if (m_card) {
        m_card->hide();
        m_card->deleteLater();
    }
    m_card = nullptr;
    if (m_current < 0 || m_current >= m_targets->size()) return;
    const CoachTarget& target = m_targets->at(m_current);
    if (target.content) {
        // The step must build a new card each time and not return null, since the card shown is
        // deleted at the next change.
        m_card = target.content(*this);
        m_card->setParent(this);
        m_card->show();
    }
    placeParts();
    update();
}

void CoachMarkOverlay::placeParts() {
    const QRect hole = highlight();
    const int margin = int(units::w(kMargin));
    if (m_card) {
        const int cardWidth = width() - 2 * margin;
        // heightForWidth() is negative for a card whose height does not depend on its width; the
        // size hint then decides.
        const int cardHeight =
            m_card->heightForWidth(cardWidth) > 0 ? m_card->heightForWidth(cardWidth) : m_card->sizeHint().height();
        const bool above = m_current >= 0 && m_targets->at(m_current).place == CoachTarget::Place::above;
        int top = above ? hole.top() - margin - cardHeight : hole.bottom() + margin;
        // Keeps the card on the page even if it then covers part of the hole: at height 600,
        // margin 24 and card 200, a top of 524 becomes 376. The inner max keeps the upper bound
        // from falling under the lower one, which std::clamp requires, when the card is taller
        // than the page.
        top = std::clamp(top, margin, std::max(margin, height() - margin - cardHeight));
        m_card->setGeometry(margin, top, cardWidth, cardHeight);
    }
    m_skip->adjustSize();
    const bool bottom = m_current >= 0 && m_current < m_targets->size() &&
                        m_targets->at(m_current).skipCorner == CoachTarget::Corner::bottomRight;
    m_skip->move(width() - margin - m_skip->width(), bottom ? height() - margin - m_skip->height() : margin);
    // A newly added card lies above its older siblings, so the label has to be lifted again.
    m_skip->raise();
}

void CoachMarkOverlay::refresh() {
    placeParts();
    update();
}

void CoachMarkOverlay::next() {
    // With three targets and m_current at 2, 3 >= 3 ends the tour as finished.
    if (m_current + 1 >= m_targets->size()) {
        end(true);
        return;
    }
    ++m_current;
    showStep();
}

void CoachMarkOverlay::previous() {
    if (m_current <= 0) return;
    --m_current;
    showStep();
}

void CoachMarkOverlay::skip() {
    // A callback that returns false keeps the tour open; without a callback the skip goes through.
    if (m_onSkip && !m_onSkip()) return;
    end(false);
}

void CoachMarkOverlay::finish() { end(true); }

void CoachMarkOverlay::end(bool finished) {
    // A second call during the fade-out, or one on a hidden overlay, would otherwise run
    // m_onFinish again.
    if (m_ending || !isVisible()) return;
    m_ending = true;
    const auto done = [this, finished] {
        QWidget::hide();
        if (m_card) {
            m_card->hide();
            m_card->deleteLater();
        }
        m_card = nullptr;
        m_current = -1;
        // Comes last, so that the callback finds the overlay closed and reset and may open it
        // again.
        if (finished && m_onFinish) m_onFinish();
    };
    if (motion::animationsDisabled()) {
        done();
        return;
    }
    auto* fade = new QPropertyAnimation(m_fade, "opacity", this);
    fade->setDuration(motion::duration(kFadeMs));
    // No start value is set, so the fade begins at the present opacity, also when the fade-in had
    // not ended.
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, done);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void CoachMarkOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath dim;
    dim.addRect(rect());
    const QRect hole = highlight();
    if (!hole.isEmpty()) {
        QPainterPath cut;
        const qreal radius = m_targets->at(m_current).radius;
        cut.addRoundedRect(hole, radius, radius);
        dim = dim.subtracted(cut);
    }
    p.fillPath(dim, QColor::fromRgba(AppRouter::kBottomSheetBarrier));
}

// Accepting the press keeps it from reaching the page below.
void CoachMarkOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }

void CoachMarkOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Only the highlight may move the tour, and only where its step says so.
    if (m_current < 0 || m_current >= m_targets->size()) return;
    if (m_targets->at(m_current).targetTapAdvances && highlight().contains(event->position().toPoint())) next();
}

bool CoachMarkOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_skip && event->type() == QEvent::MouseButtonRelease) {
        skip();
        return true;
    }
    // The overlay lies in no layout, so it has to follow the page's size by itself.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        setGeometry(parentWidget()->rect());
        placeParts();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace shared
