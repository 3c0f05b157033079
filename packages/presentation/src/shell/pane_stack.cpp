#include "presentation/shell/pane_stack.h"

#include <QVBoxLayout>

namespace presentation {

PaneStack::PaneStack(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void PaneStack::addWidget(QWidget* page) {
    m_pages.append(page);
    // A hidden widget is an empty item of its layout: it is never asked for its sizes.
    m_layout->addWidget(page);
    if (m_current < 0)
        m_current = 0;
    else
        page->hide();
}

void PaneStack::setCurrentIndex(int index) {
    if (index == m_current || index < 0 || index >= count()) return;
    QWidget* old = currentWidget();
    m_current = index;
    // Shown first, so that the stack is never empty for a moment.
    currentWidget()->show();
    if (old) old->hide();
}

}  // namespace presentation
