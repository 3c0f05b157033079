#pragma once

#include <any>
#include <functional>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include "shared/framework/view_models.h"
#include "shared/icons/vector_icon.h"

class QHBoxLayout;
class QScrollArea;

namespace shared {

class ButtonWidget;
class ErrorFieldAlertWidget;

// One chip; the chip list writes `isSelected` in place.
struct ChipViewItem : BaseViewItem {
    QString title;  // translation key or finished text
    int id = 0;     // identity within its list; the selection rule compares it
    bool isSelected = false;
    std::optional<VectorIcon> icon;
    std::any value;
    std::optional<QDateTime> date;

    ChipViewItem() = default;
    ChipViewItem(QString title_, int id_, bool isSelected_ = false)
        : title(std::move(title_)), id(id_), isSelected(isSelected_) {}
};

// One chip list; a selection clears `errorMessageKey`.
struct ChipListViewItem : BaseViewItem {
    std::any valueType;
    std::optional<QString> title;  // may hold marked parts
    std::optional<QString> errorMessageKey;
    QList<ChipViewItem> chips;
    bool hideError = false;

    // The first selected chip, or null.
    ChipViewItem* selectedChip();
};

// One chip: a white box 32h high holding a mark (a selection circle, or the
// "#" badge) and the label. A tap, or Space/Enter while it has the focus,
// calls `onTap`.
class ChipWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kDefaultRadius = 20;  // logical pixels, unscaled

    ChipWidget(ChipViewItem* item, std::function<void()> onTap, std::optional<qreal> radius, bool withSpacing,
               bool showSelectMark, QWidget* parent = nullptr);

    qreal radius() const { return m_radius; }
    bool showsSelectMark() const { return m_showSelectMark; }
    // Follows the item's selection.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRectF chipRect() const;

    ChipViewItem* m_item;
    std::function<void()> m_onTap;
    qreal m_radius;
    bool m_withSpacing;
    bool m_showSelectMark;
    bool m_pressed = false;
    QWidget* m_mark = nullptr;
};

struct ChipListWidgetArgs {
    std::function<void(int)> onChipTap;  // when set, a tap only reports the chip's position
    std::function<void(ChipViewItem&)> onChanged;
    std::function<void()> onAdd;
    bool addMore = false;
    bool showSelectMark = false;
    std::optional<QString> addText;  // "set_custom_date"
};

// A heading, a horizontally scrolling row of chips and the error line.
// Selection mode: a tap selects one chip (chips of equal id alike).
// Add-more mode: at most three "#" chips, then "+N" for the rest or an add
// button while there are fewer than three; every tap calls `onAdd`.
class ChipListWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxShown = 3;
    using Args = ChipListWidgetArgs;

    // `listItem` must outlive the control.
    ChipListWidget(ChipListViewItem* listItem, Args args, QWidget* parent = nullptr);

    void refresh();
    // The selection rule: `chip` selected, every chip of another id not, the error cleared.
    void onChipSelected(ChipViewItem& chip);

    QList<ChipWidget*> chipWidgets() const { return m_chips; }
    ButtonWidget* moreButton() const { return m_more; }
    ErrorFieldAlertWidget* errorLine() const { return m_error; }

private:
    ButtonWidget* moreButtonFor(const std::optional<QString>& text, bool customText);
    void addMoreItems(QHBoxLayout* row);

    ChipListViewItem* m_listItem;
    Args m_args;
    QWidget* m_heading = nullptr;
    QScrollArea* m_scroll;
    QList<ChipWidget*> m_chips;
    ButtonWidget* m_more = nullptr;
    ErrorFieldAlertWidget* m_error = nullptr;
};

}  // namespace shared
