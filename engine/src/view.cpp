#include "engine/view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace engine {

View::View(qint64 id, QWidget* parent) : QWidget(parent), m_id(id) {
    setObjectName(QStringLiteral("engineView%1").arg(id));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void View::setContent(QWidget* content) {
    if (m_content == content) return;
    delete m_content.data();
    m_content = content;
    if (!content) return;
    content->setParent(this);
    // Opaque content covers the view, which then paints nothing itself: the
    // first frame is the content's first paint.
    content->installEventFilter(this);
    content->setGeometry(rect());
    content->show();
    update();
}

void View::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    markPainted();
}

bool View::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::Paint) markPainted();
    return QWidget::eventFilter(watched, event);
}

void View::markPainted() {
    if (m_painted) return;
    m_painted = true;
    emit firstFrame(m_id);
}

void View::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_content) m_content->setGeometry(rect());
}

void focusView(QWidget* view, Qt::FocusReason reason) {
    if (!view) return;
    const QWidget* held = view->window()->focusWidget();
    if (held && view->isAncestorOf(held) && held->isVisible() && held->isEnabled()) return;
    view->setFocus(reason);
}

}  // namespace engine
