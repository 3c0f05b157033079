/*
 * Shows a toolbar over the chat message that the pointer or the keyboard is on, in a layer above
 * the list. Pointer moves, key moves, the toolbar's own enter and leave events and running holds
 * change a small set of shared flags, and update() then compares those flags with what is visible
 * and builds or hides the toolbar. Hiding after the pointer leaves is delayed, which gives it time
 * to cross from the message to the toolbar. measure() places the toolbar from the message's
 * current rectangle and has to run again when the message moves.
 */
#include "shared/widgets/chat/hover_actions.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "common/detach.h"
#include "shared/framework/navigator.h"
#include "shared/widgets/controls/controls_focus.h"

namespace shared {

// The overlay entry: the toolbar inside a frame that notes the pointer and
// carries the hold for the toolbar's menus.
class HoverActions::Host : public QWidget {
public:
    Host(HoverActions* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {
        setObjectName(QStringLiteral("hoverToolbarHost"));
        setAttribute(Qt::WA_Hover);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    HoverActions* owner() const { return m_owner; }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Enter) {
            m_owner->m_overToolbar = true;
            m_owner->update();
        } else if (event->type() == QEvent::Leave) {
            m_owner->leave([owner = m_owner] { owner->m_overToolbar = false; });
        }
        return QWidget::event(event);
    }

private:
    HoverActions* m_owner;
};

namespace {

// The focus ring over the toolbar's control that the keys are on.
class KeyRing : public QWidget {
public:
    explicit KeyRing(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("hoverToolbarKeyRing"));
        // The ring lies on top of the control, so clicks have to pass through it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintFocusRing(painter, QRectF(rect()), 8);
    }
};

}  // namespace

HoverToolbarHold::Hold HoverToolbarHold::maybeOf(const QWidget* widget) {
    // The cast rests on the object name alone, so no other widget may be called hoverToolbarHost.
    // The returned function holds a guarded pointer and does nothing once the owner is gone. A
    // widget outside a toolbar gets an empty Hold.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("hoverToolbarHost")) {
            QPointer<HoverActions> owner(static_cast<const HoverActions::Host*>(w)->owner());
            return [owner](QCoro::Task<> future) {
                if (owner) owner->hold(std::move(future));
            };
        }
    return {};
}

bool HoverActions::shown() const { return m_host && m_host->isVisible(); }

HoverActions::HoverActions(QWidget* list) : QObject(list), m_list(list) {}

HoverActions::~HoverActions() {
    // The host is a child of the overlay layer, not of this object, so it would otherwise stay
    // behind.
    if (m_host) m_host->deleteLater();
}

QWidget* HoverActions::overlay() const {
    if (!m_list) return nullptr;
    if (Navigator* nav = Navigator::rootOf(m_list)) return nav;
    return m_list->window();
}

std::optional<QString> HoverActions::messageKey() const {
    if (!m_message) return std::nullopt;
    return m_message->key;
}

void HoverActions::pointerOver(std::optional<Message> message) {
    const bool same = message && m_message && message->key == m_message->key;
    if (same) return;
    if (!message) {
        if (m_overMessage) leave([this] { m_overMessage = false; });
        return;
    }
    showFor(std::move(*message), true);
}

// Hiding the host makes shown() false, which lets update() build the new toolbar instead of
// finding nothing to change. The key flag and the holds carry over.
void HoverActions::showFor(Message message, bool overMessage) {
    // Another message: its toolbar takes the place of the shown one at once.
    if (m_host) m_host->hide();
    if (m_toolbar) m_toolbar->deleteLater();
    m_measured.reset();
    m_message = std::move(message);
    m_overMessage = overMessage;
    m_overToolbar = false;
    update();
}

void HoverActions::keysOn(std::optional<Message> message) {
    if (!message) {
        if (!m_keys) return;
        m_keys = false;
        setKeyStop(nullptr);
        update();
        return;
    }
    const bool same = m_message && m_message->key == message->key && shown();
    // Set before showFor(), whose update() reads it as a reason to show.
    m_keys = true;
    if (!same) showFor(std::move(*message), false);
}

// The flag changes at once and the check comes later. An Enter on the toolbar within the delay
// sets its own flag, so the late update() finds the toolbar still wanted.
void HoverActions::leave(std::function<void()> change) {
    change();
    QTimer::singleShot(kLeaveDelayMs, this, [this] { update(); });
}

void HoverActions::hold(QCoro::Task<> future) {
    // Counted before the coroutine starts, so a future that is already done cannot lower the count
    // first.
    ++m_holds;
    common::detach(runHold(std::move(future)), QStringLiteral("hold the hover toolbar"));
}

QCoro::Task<> HoverActions::runHold(QCoro::Task<> future) {
    // After the wait this object may be gone, so no member may be touched before the check on the
    // weak pointer. A future that throws ends its hold like one that succeeds; the toolbar would
    // otherwise stay up.
    std::weak_ptr<bool> alive = m_alive;
    try {
        co_await std::move(future);
    } catch (...) {
    }
    if (alive.expired()) co_return;
    --m_holds;
    update();
}

void HoverActions::update() {
    if (!m_list || !m_list->isVisible()) return;
    const bool wanted = m_overMessage || m_overToolbar || m_keys || m_holds > 0;
    if (wanted == shown()) return;
    if (wanted) {
        if (!m_message || !m_message->toolbarBuilder) return;
        QWidget* toolbar = m_message->toolbarBuilder();
        if (!toolbar) return;
        QWidget* layer = overlay();
        if (!layer) {
            delete toolbar;
            return;
        }
        // When the list sits under another layer than before, the host is built anew there.
        if (!m_host || m_host->parentWidget() != layer) {
            delete m_host;
            m_host = new Host(this, layer);
        }
        if (m_toolbar) delete m_toolbar;
        m_toolbar = toolbar;
        m_host->layout()->addWidget(toolbar);
        m_measured.reset();
        measure();
        // measure() sets m_measured only when the message gives a rectangle, so an empty value
        // means there is no place to show it.
        if (!m_measured) {
            // The message is not on screen: nothing to stand over.
            delete m_toolbar;
            return;
        }
        m_host->show();
        m_host->raise();
        return;
    }
    m_host->hide();
    if (m_toolbar) m_toolbar->deleteLater();
    m_measured.reset();
    if (!m_overMessage && !m_keys) m_message.reset();
}

void HoverActions::scheduleMeasure() {
    if (m_measureScheduled || !shown()) return;
    // Further requests before the timer fires are dropped, so a burst of them ends in one measure.
    m_measureScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_measureScheduled = false;
        if (shown()) measure();
    });
}

void HoverActions::measure() {
    QWidget* layer = overlay();
    if (!m_host || !m_message || !layer || !m_message->rect) return;
    const std::optional<QRectF> local = m_message->rect();
    if (!local) {
        m_host->hide();
        return;
    }
    const QRectF rect(QPointF(m_list->mapTo(layer, local->topLeft().toPoint())), local->size());
    if (m_measured == rect && m_host->isVisible()) return;
    // Under the pointer the toolbar keeps its place (a reaction reshapes the
    // message), so that the next click lands where it aimed.
    const bool keep = m_overToolbar && m_measured && m_host->isVisible();
    m_measured = rect;
    if (keep) return;
    const QSize size = m_host->sizeHint();
    // The overlap is capped by the message's width. For a message from x 100 to 300, an overlap of
    // 20 and a toolbar 80 wide, overEnd gives left 280 and overStart gives 40.
    const qreal e = qMin(kOverlap, rect.width());
    qreal left = 0;
    switch (m_message->placement) {
        case ToolbarPlacement::overEnd: left = rect.right() - e; break;
        case ToolbarPlacement::overStart: left = rect.left() + e - size.width(); break;
        case ToolbarPlacement::rowEnd: left = rect.right() - kRowEndInset - size.width(); break;
    }
    m_host->setGeometry(QRect(QPoint(qRound(left), qRound(rect.top() - kAbove)), size));
}

QList<QWidget*> HoverActions::controls() const {
    QList<QWidget*> out;
    if (!m_toolbar) return out;
    for (QWidget* child : m_toolbar->findChildren<QWidget*>())
        if (child->property(kControlProperty).toBool() && child->isVisibleTo(m_toolbar)) out << child;
    // The order is from left to right on screen, whatever the order of the widget tree.
    std::stable_sort(out.begin(), out.end(), [this](QWidget* a, QWidget* b) {
        return a->mapTo(m_toolbar, QPoint()).x() < b->mapTo(m_toolbar, QPoint()).x();
    });
    return out;
}

void HoverActions::setKeyStop(QWidget* control) {
    if (!control || !m_host || !m_host->isAncestorOf(control)) {
        if (m_keyRing) m_keyRing->hide();
        return;
    }
    // The ring is a child of the host, so a rebuilt host needs a new one.
    if (!m_keyRing || m_keyRing->parentWidget() != m_host) m_keyRing = new KeyRing(m_host);
    m_keyRing->setGeometry(QRect(control->mapTo(m_host.data(), QPoint()), control->size()));
    m_keyRing->show();
    m_keyRing->raise();
}

QRect HoverActions::toolbarGeometry() const { return m_host ? m_host->geometry() : QRect(); }

}  // namespace shared
