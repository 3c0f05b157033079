#pragma once

#include <functional>

#include <QWidget>

#include "presentation/account/organization_item.h"
#include "shared/icons/vector_icon.h"

class QLabel;

namespace presentation {

class AnimatedRowsColumn;

// One row of the single-choice list: a white rounded tile with the selection
// circle and the title (two lines at most). The whole tile reacts to taps.
class SelectableVerticalItemWidget : public QWidget {
    Q_OBJECT
public:
    SelectableVerticalItemWidget(OrganizationSelectableItemPtr item, std::function<void()> onTap,
                                 QWidget* parent = nullptr);

    const OrganizationSelectableItemPtr& item() const { return m_item; }
    // Redraws the circle after the item's selection changed.
    void refresh();
    QWidget* tapTarget() const { return m_tap; }

private:
    OrganizationSelectableItemPtr m_item;
    QWidget* m_tap = nullptr;
    shared::VectorIconWidget* m_circle = nullptr;
};

// The items of a single-choice list, in order. A tap selects the tapped item
// alone (in place, in the list's items) and then runs `onChanged`.
class SelectableVerticalListWidget : public QWidget {
    Q_OBJECT
public:
    SelectableVerticalListWidget(const OrganizationSelectableList& list, std::function<void()> onChanged,
                                 QWidget* parent = nullptr);

    // Shows another list; rows of items already shown stay, the others animate.
    void setList(const OrganizationSelectableList& list);
    QList<SelectableVerticalItemWidget*> rows() const;

private:
    void pick(const OrganizationSelectableItemPtr& item);

    OrganizationSelectableList m_list;
    std::function<void()> m_onChanged;
    AnimatedRowsColumn* m_column;
};

}  // namespace presentation
