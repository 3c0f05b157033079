#include "presentation/shell/pane_stack.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace presentation {

PaneStack::PaneStack(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

PaneStack::~PaneStack() {
    // The pages outside the tree are not children to be deleted with the stack.
    for (QWidget* page : std::as_const(m_pages))
        if (page->parentWidget() != this) delete page;
}

void PaneStack::addWidget(QWidget* page) {
    m_pages.append(page);
    if (m_current < 0) {
        m_current = 0;
        m_layout->addWidget(page);
        page->show();
    } else {
        page->hide();
        page->setParent(nullptr);
    }
}

void PaneStack::showEvent(QShowEvent*) { m_shown = true; }

bool PaneStack::isInTree(int index) const {
    const QWidget* page = widget(index);
    return page && page->parentWidget() == this;
}

void PaneStack::deferPolish(int index) {
    QWidget* page = widget(index);
    if (!page || isInTree(index)) return;
    QCoreApplication::removePostedEvents(page, QEvent::PolishRequest);
    for (QWidget* child : page->findChildren<QWidget*>())
        QCoreApplication::removePostedEvents(child, QEvent::PolishRequest);
}

void PaneStack::setCurrentIndex(int index) {
    if (index == m_current || index < 0 || index >= count()) return;
    QWidget* old = currentWidget();
    m_current = index;
    QWidget* page = currentWidget();
    // A hidden widget is an empty item of its layout: it is never asked for its sizes.
    if (page->parentWidget() != this) m_layout->addWidget(page);
    // Shown first, so that the stack is never empty for a moment.
    page->show();
    if (!old) return;
    old->hide();
    if (!m_shown) {
        m_layout->removeWidget(old);
        old->setParent(nullptr);
    }
}

}  // namespace presentation
