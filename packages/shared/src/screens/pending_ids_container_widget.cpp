#include "shared/screens/pending_ids_container_widget.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "shared/framework/root_persistent_controller.h"
#include "shared/screens/loading_indicator_widget.h"

namespace shared {

PendingIdsContainerWidget::PendingIdsContainerWidget(Builder builder, QWidget* parent)
    : QWidget(parent), m_builder(std::move(builder)) {
    setObjectName(QStringLiteral("pendingIdsContainer"));
    auto& root = rootPersistentController();
    m_subscription = root.pendingIds.listen([this](const QList<QString>& ids) { rebuild(ids); }, this);
    rebuild(root.pendingIds.value());
}

void PendingIdsContainerWidget::rebuild(const QStringList& ids) {
    delete m_child;
    m_child = m_builder ? m_builder(this, ids) : nullptr;
    if (m_child) {
        m_child->setParent(this);
        m_child->setGeometry(rect());
        m_child->show();
        show();
        raise();
    } else {
        hide();
    }
}

void PendingIdsContainerWidget::coverParent() {
    if (QWidget* parent = parentWidget()) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
        raise();
    }
}

bool PendingIdsContainerWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return false;
}

void PendingIdsContainerWidget::resizeEvent(QResizeEvent*) {
    if (m_child) m_child->setGeometry(rect());
}

void PendingIdsContainerWidget::mousePressEvent(QMouseEvent* e) { e->accept(); }

void PendingIdsContainerWidget::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }

PendingIdsContainerWidget* makeBusyOverlay(const QStringList& pendingIds, QWidget* parent) {
    auto* overlay = new PendingIdsContainerWidget(
        [pendingIds](QWidget*, const QStringList& ids) -> QWidget* {
            for (const QString& id : pendingIds)
                if (ids.contains(id)) return new LoadingIndicatorWidget(LoadingIndicatorWidget::kDefaultSize);
            return nullptr;
        },
        parent);
    overlay->setObjectName(QStringLiteral("busyOverlay"));
    overlay->coverParent();
    return overlay;
}

}  // namespace shared
