/*
 * Builds a fixed-height bar holding leading widgets and trailing actions, with an optional
 * one-pixel divider beneath it. addLead and addAction append to the same row in call order, so
 * leads go in before actions. addLead also records whether a lead stretches, which addAction needs
 * to place the actions.
 */
#include "shared/widgets/bars/pane_header.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace shared {

PaneHeader::PaneHeader(Look look, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("paneHeaderBar"));
    m_bar->setFixedHeight(look.height);
    m_row = new QHBoxLayout(m_bar);
    m_row->setContentsMargins(look.margins);
    m_row->setSpacing(look.spacing);
    column->addWidget(m_bar);
    if (look.divider) {
        m_divider = new QWidget(this);
        m_divider->setObjectName(QStringLiteral("paneHeaderDivider"));
        m_divider->setFixedHeight(1);
        m_divider->setStyleSheet(QStringLiteral("background:%1;").arg(look.divider->name()));
        column->addWidget(m_divider);
    }
}

void PaneHeader::addLead(QWidget* widget, int stretch, Qt::Alignment alignment) {
    widget->setParent(m_bar);
    m_row->addWidget(widget, stretch, alignment);
    m_leadStretches = m_leadStretches || stretch > 0;
}

void PaneHeader::addLead(QLayout* layout, int stretch) {
    m_row->addLayout(layout, stretch);
    m_leadStretches = m_leadStretches || stretch > 0;
}

void PaneHeader::addAction(QWidget* action, Qt::Alignment alignment) {
    // Without a stretching lead, one stretch before the first action pushes the actions to the far
    // end. A stretching lead already fills that room.
    if (!m_actionsStarted && !m_leadStretches) m_row->addStretch();
    m_actionsStarted = true;
    action->setParent(m_bar);
    m_row->addWidget(action, 0, alignment);
}

}  // namespace shared
