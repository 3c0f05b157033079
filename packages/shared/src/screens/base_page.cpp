#include "shared/screens/base_page.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "shared/framework/navigator.h"
#include "shared/screens/pending_ids_container_widget.h"
#include "shared/theme/screen_scale.h"

namespace shared {

namespace {

// The body's surface: its colour, with rounded top corners when asked.
class BodyContainer : public QWidget {
public:
    BodyContainer(QColor color, bool rounded, QWidget* parent) : QWidget(parent), m_color(color), m_rounded(rounded) {
        setObjectName(QStringLiteral("bodyContainer"));
    }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!m_rounded) {
            p.fillRect(rect(), m_color);
            return;
        }
        const qreal r = units::r(BasePage::kBodyRadius);
        QPainterPath path;
        // Rounded on top; the lower corners run past the bottom edge.
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
        p.fillPath(path, m_color);
    }

private:
    QColor m_color;
    bool m_rounded;
};

}  // namespace

BasePage::BasePage(BasePageArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("basePage"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    int row = 0;
    if (m_args.appBar) grid->addWidget(m_args.appBar, row++, 0);

    auto* container =
        new BodyContainer(QColor::fromRgba(m_args.bodyColor ? m_args.bodyColor->rgba() : kDefaultBodyColor),
                          m_args.roundedTop || m_args.roundedBody, this);
    m_container = container;
    auto* inner = new QGridLayout(container);
    inner->setContentsMargins(0, 0, 0, 0);
    if (m_args.body) m_body = m_args.body(container);
    if (m_body) inner->addWidget(m_body, 0, 0);
    grid->addWidget(container, row, 0);
    grid->setRowStretch(row, 1);

    // The overlay covers the body container.
    m_overlay = makeBusyOverlay(m_args.pendingIds, container);
    if (m_args.bottomBar) grid->addWidget(m_args.bottomBar, row, 0, Qt::AlignBottom);

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this] { updateFocus(); });
}

bool BasePage::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::Show) {
        if (m_args.onVisibilityGained) m_args.onVisibilityGained();
        update();
        updateFocus();
    } else if (e->type() == QEvent::Hide) {
        updateFocus();
    }
    return handled;
}

void BasePage::updateFocus() {
    // Inactive still counts as in front: another window of the desktop merely holds the keyboard.
    const auto state = QGuiApplication::applicationState();
    const bool focused = isVisible() && (state == Qt::ApplicationActive || state == Qt::ApplicationInactive);
    if (focused == m_focused) return;
    m_focused = focused;
    if (focused && m_args.onFocusGained) m_args.onFocusGained();
    if (!focused && m_args.onFocusLost) m_args.onFocusLost();
}

void BasePage::mousePressEvent(QMouseEvent* e) {
    hideKeyboard(this);
    e->accept();
}

void BasePage::paintEvent(QPaintEvent*) {
    if (!m_args.backgroundColor) return;
    QPainter p(this);
    p.fillRect(rect(), *m_args.backgroundColor);
}

}  // namespace shared
