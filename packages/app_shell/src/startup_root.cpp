#include "app_shell/startup_root.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "common/startup_trace.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"

namespace app_shell {

namespace {

// The background of the root view with the program's mark in the middle,
// painted by one widget: nothing to lay out before the first frame.
class Splash : public QWidget {
public:
    explicit Splash(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("startupSplash"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), shared::AppColors::surface.s1);
        const qreal side = shared::units::h(56);
        const shared::VectorIcon mark = shared::AppIcons::logoMark({.width = side});
        const QSizeF size = mark.size();
        mark.paint(painter, QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    }
};

}  // namespace

StartupRoot::StartupRoot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("startupRoot"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_splash = new Splash(this);
    layout->addWidget(m_splash);
}

void StartupRoot::setRoot(QWidget* root) {
    if (!root || root == m_root) return;
    QWidget* previous = m_splash ? m_splash.data() : m_root.data();
    m_root = root;
    if (previous) {
        // The layout hands back the item that held the previous content: ours to delete.
        delete layout()->replaceWidget(previous, root);
        // The previous content may be the one delivering the event that got us here.
        previous->hide();
        previous->deleteLater();
    } else {
        layout()->addWidget(root);
    }
    m_splash = nullptr;
    root->show();
    if (!m_awaitingPaint) {
        // The root reaches the screen through whichever of its widgets paints first.
        m_awaitingPaint = true;
        QCoreApplication::instance()->installEventFilter(this);
    }
}

bool StartupRoot::eventFilter(QObject* watched, QEvent* event) {
    if (m_awaitingPaint && event->type() == QEvent::Paint && watched->isWidgetType() && m_root &&
        (watched == m_root || m_root->isAncestorOf(static_cast<QWidget*>(watched)))) {
        m_awaitingPaint = false;
        QCoreApplication::instance()->removeEventFilter(this);
        if (!m_traced) {
            m_traced = true;
            common::StartupTrace::mark(QStringLiteral("first frame of the root view"));
        }
        emit rootShown();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace app_shell
