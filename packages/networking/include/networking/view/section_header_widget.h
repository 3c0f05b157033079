#pragma once

#include <functional>

#include <QWidget>

#include "networking/view_items/form_items.h"

class QHBoxLayout;
class QLabel;

namespace shared {
class ButtonWidget;
}

namespace networking {

// A section's title row: the translated title, the action button unless the
// item hides it (labelled by its text key, else "view_all"), and the round
// add button when the item has one. The action runs `onView`; the add button `onAdd`.
class SectionHeaderWidget : public QWidget {
    Q_OBJECT
public:
    SectionHeaderWidget(std::function<void()> onView, std::function<void()> onAdd, qreal horizontalMargin = 0,
                        QWidget* parent = nullptr);

    // Shows `item`, in place.
    void setItem(const SectionHeaderViewItem& item);

    QLabel* title() const { return m_title; }
    shared::ButtonWidget* action() const { return m_action; }
    shared::ButtonWidget* add() const { return m_add; }

private:
    std::function<void()> m_onView;
    std::function<void()> m_onAdd;
    QLabel* m_title = nullptr;
    shared::ButtonWidget* m_action = nullptr;
    shared::ButtonWidget* m_add = nullptr;
};

}  // namespace networking
