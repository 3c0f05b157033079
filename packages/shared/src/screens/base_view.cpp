#include "shared/screens/base_view.h"

#include <QGridLayout>
#include <QMouseEvent>

#include "shared/framework/navigator.h"
#include "shared/screens/pending_ids_container_widget.h"

namespace shared {

BaseView::BaseView(Builder builder, QStringList pendingIds, QWidget* parent)
    : QWidget(parent), m_pendingIds(std::move(pendingIds)) {
    setObjectName(QStringLiteral("baseView"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    if (builder) m_content = builder(this);
    if (m_content) grid->addWidget(m_content, 0, 0);
    m_overlay = makeBusyOverlay(m_pendingIds, this);
}

void BaseView::mousePressEvent(QMouseEvent* e) {
    hideKeyboard(this);
    e->accept();
}

}  // namespace shared
