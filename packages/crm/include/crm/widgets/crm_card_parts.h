#pragma once

#include <functional>

#include <QString>
#include <QWidget>

#include "shared/framework/rx.h"

class QLabel;
class QVBoxLayout;

namespace crm {

// The state line under a card's title: nothing while the card has rows; a
// spinner while it loads; else its empty text, or "Couldn't load them" with
// "Try again" after a failure. It follows the three values itself.
class CrmCardStateLine : public QWidget {
    Q_OBJECT
public:
    CrmCardStateLine(const shared::Rx<bool>& loading, const shared::Rx<bool>& error, std::function<bool()> hasRows,
                     QString emptyText, std::function<void()> retry, QWidget* parent = nullptr);
    // What the line shows: "", "loading", the empty text or the failure text.
    QString shown() const;
    QWidget* retryButton() const { return m_retry; }
    void refresh();

private:
    const shared::Rx<bool>& m_loading;
    const shared::Rx<bool>& m_error;
    std::function<bool()> m_hasRows;
    QString m_emptyText;
    QWidget* m_spinner = nullptr;
    QLabel* m_text = nullptr;
    QWidget* m_retry = nullptr;
};

// A white CRM card: its title row, then the state line's place, then the
// rows, which `rows()` lays out and the owner replaces as its data changes.
struct CrmCard {
    QWidget* card = nullptr;
    QLabel* count = nullptr;  // none when the title has no count
    QVBoxLayout* body = nullptr;
    QWidget* rows = nullptr;
};
// With a count and a "See all" link, or (no `onSeeAll`) the title alone over a divider.
CrmCard makeCrmCard(const QString& title, std::function<void()> onSeeAll, QWidget* parent = nullptr);
// Empties the rows' box of its row widgets.
void clearCrmCardRows(const CrmCard& card);

}  // namespace crm
