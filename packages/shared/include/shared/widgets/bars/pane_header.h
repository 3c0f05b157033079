#pragma once

#include <optional>

#include <QColor>
#include <QMargins>
#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QLayout;

namespace shared {

// The head of a desktop pane: one row of a fixed height with what names the
// pane on the left (a back button, the title, a count) and its actions on
// the right, and under it a one-pixel divider when the look asks for one.
//
//     auto* head = new shared::PaneHeader({.height = 56, .divider = AppColors::border.s3}, column);
//     head->addLead(title);
//     head->addLead(count, 0, Qt::AlignVCenter);
//     head->addAction(refresh);
class PaneHeader : public QWidget {
    Q_OBJECT
public:
    struct Look {
        int height = 56;
        QMargins margins = {20, 0, 12, 0};
        int spacing = 8;
        // The divider's colour; none draws no divider.
        std::optional<QColor> divider;
    };

    explicit PaneHeader(Look look, QWidget* parent = nullptr);

    // The row that holds the lead and the actions, the parent of both.
    QWidget* bar() const { return m_bar; }
    // The divider, when there is one.
    QWidget* divider() const { return m_divider; }

    // The next widget or layout of the lead, left to right. A lead with a
    // stretch takes the row's free room; otherwise the actions are pushed
    // to the right edge.
    void addLead(QWidget* widget, int stretch = 0, Qt::Alignment alignment = {});
    void addLead(QLayout* layout, int stretch = 0);
    // The next action, left to right at the right edge, centred at its own
    // height (so that a focus ring goes round the action, not the row).
    void addAction(QWidget* action, Qt::Alignment alignment = Qt::AlignVCenter);

private:
    QWidget* m_bar = nullptr;
    QWidget* m_divider = nullptr;
    QHBoxLayout* m_row = nullptr;
    bool m_leadStretches = false;
    bool m_actionsStarted = false;
};

}  // namespace shared
