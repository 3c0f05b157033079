/*
 * Builds the shell of a card and the line that stands in for its rows while there are none.
 * makeCrmCard stacks a heading over a separate rows widget, so clearCrmCardRows can empty the rows
 * and leave the heading alone. CrmCardStateLine picks between a spinner, an error with a retry
 * button and an empty text.
 */
#include "crm/widgets/crm_card_parts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "crm/theme/crm_theme.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace crm {

namespace units = shared::units;
using shared::MiniAppColors;
using shared::MiniAppText;

CrmCardStateLine::CrmCardStateLine(const shared::Rx<bool>& loading, const shared::Rx<bool>& error,
                                   std::function<bool()> hasRows, QString emptyText, std::function<void()> retry,
                                   QWidget* parent)
    : QWidget(parent), m_loading(loading), m_error(error), m_hasRows(std::move(hasRows)), m_emptyText(emptyText) {
    setObjectName(QStringLiteral("crmCardState"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(qRound(units::w(14)), qRound(units::h(20)), qRound(units::w(14)), qRound(units::h(20)));
    column->setSpacing(qRound(units::h(6)));
    m_spinner = new shared::LoadingIndicatorWidget(20, CrmColors::accent, this);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("crmCardStateText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    MiniAppText::body().applyTo(m_text);
    column->addWidget(m_text);
    auto* button = shared::makeMiniAppTextButton(QStringLiteral("Try again"), std::move(retry), this);
    button->setObjectName(QStringLiteral("crmCardRetry"));
    m_retry = button;
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    // Comes last because it touches all the widgets made above. It also calls hasRows, which
    // therefore has to be callable during construction.
    refresh();
}

// Checks isHidden, not isVisible, so the answer is right even before the window is on screen.
QString CrmCardStateLine::shown() const {
    if (isHidden()) return {};
    if (!m_spinner->isHidden()) return QStringLiteral("loading");
    return m_text->text();
}

// Rows win over loading, loading over an error, and an error over the empty text; loading and
// error together show just the spinner. The constructor sets up no subscription, so the owner has
// to call this after the values or the rows change.
void CrmCardStateLine::refresh() {
    const bool rows = m_hasRows();
    setVisible(!rows);
    if (rows) return;
    const bool loading = m_loading.value();
    m_spinner->setVisible(loading);
    m_text->setVisible(!loading);
    m_text->setText(m_error.value() ? QStringLiteral("Couldn't load them") : m_emptyText);
    m_retry->setVisible(!loading && m_error.value());
}

CrmCard makeCrmCard(const QString& title, std::function<void()> onSeeAll, QWidget* parent) {
    CrmCard card;
    auto* content = new QWidget;
    card.body = new QVBoxLayout(content);
    card.body->setContentsMargins(0, 0, 0, 0);
    card.body->setSpacing(0);
    if (onSeeAll) {
        QWidget* heading = shared::makeMiniAppCardTitle(title, 0, std::move(onSeeAll), content);
        // The count label is found by its object name and is set in this branch alone, so callers
        // must check it before use.
        card.count = heading->findChild<QLabel*>(QStringLiteral("cardTitleCount"));
        card.body->addWidget(heading);
    } else {
        auto* heading = new QLabel(title, content);
        heading->setObjectName(QStringLiteral("crmCardTitle"));
        MiniAppText::cardTitle().applyTo(heading);
        heading->setContentsMargins(qRound(units::w(14)), qRound(units::h(14)), qRound(units::w(14)),
                                    qRound(units::h(14)));
        card.body->addWidget(heading);
        auto* divider = new QWidget(content);
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(true);
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, MiniAppColors::border);
        divider->setPalette(palette);
        card.body->addWidget(divider);
    }
    card.rows = new QWidget(content);
    card.rows->setObjectName(QStringLiteral("crmCardRows"));
    auto* rows = new QVBoxLayout(card.rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    card.body->addWidget(card.rows);
    card.card = new shared::MiniAppCard({content}, parent);
    return card;
}

// Takes direct children only: anything nested goes with its row, and listing it too would delete
// it twice. Rows are destroyed immediately, so a row's own signal handler must not touch that row
// after calling this.
void clearCrmCardRows(const CrmCard& card) {
    for (QWidget* row : card.rows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete row;
}

}  // namespace crm
