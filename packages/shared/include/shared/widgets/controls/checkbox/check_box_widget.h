#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include "shared/icons/vector_icon.h"

namespace shared {

// One option of a check-box group; the group writes `isChecked` in place.
struct CheckBoxViewItem {
    QString title;  // translation key; its text may hold marked link parts
    bool isChecked = false;
    bool isRound = false;
    std::optional<QString> value;  // the caller's id of the option
    bool expandedMark = false;
    std::optional<VectorIcon> checkedIcon;  // replaces the ticked square box
    std::function<QWidget*()> trailing;     // builds a control shown after the label
};

struct CheckBoxListViewItem {
    QList<CheckBoxViewItem> items;
};

// The parameters of CheckBoxWidget besides the list.
struct CheckBoxWidgetArgs {
    std::function<void(bool)> onChanged;                   // the toggled option's new state
    std::function<void(CheckBoxViewItem&)> onItemChanged;  // before onChanged
    bool withPadding = false;                              // 8h left, top and right of each row
    std::function<void(int)> onLinkTap;                    // position of the tapped marked part
};

// A vertical list of options, each a mark and a rich-text label; every option
// ticks on its own (a tap, or Space/Enter on the focused row). Marked parts
// of a label are links: tapping one does not toggle the row.
class CheckBoxWidget : public QWidget {
    Q_OBJECT
public:
    using Args = CheckBoxWidgetArgs;

    // `listItem` must outlive the control.
    CheckBoxWidget(CheckBoxListViewItem* listItem, Args args, QWidget* parent = nullptr);

    // Shows the list again after the owner changed it (ticks, texts or a new
    // language); rows are made again only when the number of options changed.
    void refresh();
    QList<QWidget*> rows() const { return m_rows; }
    // The mark an option shows.
    static VectorIcon markFor(const CheckBoxViewItem& item);

private:
    void toggle(int index);

    CheckBoxListViewItem* m_listItem;
    Args m_args;
    QList<QWidget*> m_rows;
};

}  // namespace shared
