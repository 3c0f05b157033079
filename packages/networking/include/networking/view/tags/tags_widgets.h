#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStaticText>
#include <QWidget>

#include "networking/controllers/tags_controller.h"
#include "networking/pages/relationships/reminders/keyed_list_model.h"
#include "networking/view_items/view_items.h"

class QListView;
class QStackedLayout;
class QVBoxLayout;

namespace shared {
class EditTextRoundedWidget;
class SmartRefresher;
}  // namespace shared

namespace networking {

// The wrapping list of the tag picker: the chips, longest title first (the
// item keeps its own order), each with its selection circle, then the
// "other_key" add button, and the error line. One painted list that scrolls
// when it is given less than its height (a sheet is never taller than the
// window): its chips are laid out and their titles shaped once per width, a
// frame paints only the chips in view, and a toggle repaints only its chip.
class SquareChipListWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    // `item` must outlive the list.
    SquareChipListWidget(ChipListViewItem* item, std::function<void(const ChipViewItem&)> onChanged,
                         std::function<void()> onAddNew, QWidget* parent = nullptr);

    // Shows the item again after its chips changed.
    void refresh();
    // The chips in their shown order; the add button's box and the chips'
    // boxes in the viewport, as it is scrolled now.
    const QList<ChipViewItem>& shownChips() const { return m_shown; }
    QRectF addButtonRect() const;
    QRectF chipRect(qsizetype shownIndex) const;
    // How many chips the last frame painted.
    int paintedChips() const { return m_painted; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Layout {
        int width = -1;
        QList<QRectF> chips;                // in the content, top to bottom
        QList<QString> texts;               // each chip's title as it fits
        mutable QList<QStaticText> glyphs;  // the same, shaped when first painted
        mutable QStaticText addGlyphs;
        QRectF add;
        qreal height = 0;
    };
    // The layouts of the last two widths asked for: the widget's (its height
    // for the sheet) and the viewport's, narrower by the scroll bar.
    const Layout& layoutFor(int width) const;
    const Layout& shownLayout() const { return layoutFor(viewport()->width()); }
    qreal top() const;
    void updateScrollRange();

    ChipListViewItem* m_item;
    std::function<void(const ChipViewItem&)> m_onChanged;
    std::function<void()> m_onAddNew;
    QList<ChipViewItem> m_shown;
    mutable std::array<Layout, 2> m_layouts;
    mutable int m_older = 0;
    int m_painted = 0;
};

// The tag picker: every tag of the service as a chip, the ones in
// `selected` ticked, and "other_key" to add tags. Works on its own copy of
// the choice; the sheet's confirm hands it to `onSave` and closes it.
// Chosen chips that are no longer among the tags stay in the choice.
class TagsPopUpWidget : public QWidget {
    Q_OBJECT
public:
    TagsPopUpWidget(QList<ChipViewItem> selected, std::function<void(const QList<ChipViewItem>&)> onSave,
                    QWidget* parent = nullptr);

    void returnTags();
    const QList<ChipViewItem>& selection() const { return m_selection; }
    TagsController& controller() { return m_controller; }
    SquareChipListWidget* chipList() const { return m_chips; }
    QWidget* emptyState() const { return m_empty; }

private:
    void show(const QList<TagViewItem>& tags);
    void addTag();

    QList<ChipViewItem> m_selection;
    std::function<void(const QList<ChipViewItem>&)> m_onSave;
    TagsController m_controller;
    ChipListViewItem m_list;
    QVBoxLayout* m_layout = nullptr;
    SquareChipListWidget* m_chips = nullptr;
    QWidget* m_empty = nullptr;
    common::Subscription m_subscription;
};

// The add/edit tag pop-up: "add_tag" adds another name field; the sheet's
// confirm sends the names (or the new name of `tag` in edit mode).
class AddTagPopupWidget : public QWidget {
    Q_OBJECT
public:
    AddTagPopupWidget(std::function<void()> onDone, bool editMode = false,
                      std::optional<TagViewItem> tag = std::nullopt, QWidget* parent = nullptr);

    void onSaveItems();
    AddTagController& controller() { return m_controller; }
    QList<shared::EditTextRoundedWidget*> fieldWidgets() const { return m_fields; }
    QWidget* addButton() const { return m_add; }

private:
    void showFields();

    std::function<void()> m_onDone;
    bool m_editMode;
    AddTagController m_controller;
    QVBoxLayout* m_fieldsLayout = nullptr;
    QWidget* m_add = nullptr;
    QList<shared::EditTextRoundedWidget*> m_fields;
};

// The tags page of the settings: one list of the tags, each row with its
// rename and remove buttons; a loading indicator until a list arrived, then
// the empty state "no_tags" when it is empty. Pulling the list down (or F5)
// fetches the tags again; Enter or F2 renames the current row and Delete
// removes it. A new list updates the rows in place.
class TagsPage : public QWidget {
    Q_OBJECT
public:
    explicit TagsPage(QWidget* parent = nullptr);

    // The header's "add_tag".
    void onAdd();
    // Fetches the tags from the service again.
    void refresh();
    void editTag(int row);
    void removeTag(int row);
    TagsController& controller() { return m_controller; }
    QListView* list() const { return m_list; }
    shared::SmartRefresher* refresher() const { return m_refresher; }
    // The titles of the rows, in order.
    QStringList rowTitles() const;
    // A row's rename and remove buttons, in the list viewport's coordinates.
    QRect editRect(int row) const;
    QRect removeRect(int row) const;

    // One height at every width, whichever of its states shows: the sheet
    // measures its content by width and does not jump.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();

    TagsController m_controller;
    KeyedListModel<TagViewItem>* m_model = nullptr;
    QListView* m_list = nullptr;
    shared::SmartRefresher* m_refresher = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_empty = nullptr;
    common::Subscription m_subscription;
    common::Subscription m_loadedSubscription;
    common::Subscription m_refreshSubscription;
};

// The tags page's header: the bold title "tags" and an outlined "add_tag".
class HeaderSyncWidget : public QWidget {
    Q_OBJECT
public:
    explicit HeaderSyncWidget(std::function<void()> onAdd, QWidget* parent = nullptr);
};

// The tags field of a contact form: "tags", then a box with the hint
// "add_tags" or the chosen tags; a tap opens the tag picker, whose choice
// replaces the tags.
struct TagSelectViewItem {
    QList<ChipViewItem> chips;
    std::optional<QString> title;
};

class TagSelectWidget : public QWidget {
    Q_OBJECT
public:
    explicit TagSelectWidget(TagSelectViewItem* item, QWidget* parent = nullptr);
    void refresh();
    QWidget* box() const { return m_box; }

private:
    TagSelectViewItem* m_item;
    QWidget* m_box = nullptr;
    QWidget* m_content = nullptr;
};

// A contact's tags in one row, 45 high: at most six chips, "+N" for the
// rest, and "add_tags" while there are fewer than three. Every tap opens
// the tag picker with the tags; its choice goes to `onChanged`.
class HorizontalTagListWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxShown = 6;

    HorizontalTagListWidget(QList<ChipViewItem> tags, std::function<void(const QList<ChipViewItem>&)> onChanged,
                            QWidget* parent = nullptr);

    void setTags(QList<ChipViewItem> tags);
    QList<QWidget*> chipWidgets() const { return m_chips; }
    QWidget* moreButton() const { return m_more; }
    QWidget* addButton() const { return m_add; }
    void openPicker();

private:
    QList<ChipViewItem> m_tags;
    std::function<void(const QList<ChipViewItem>&)> m_onChanged;
    QWidget* m_row = nullptr;
    QList<QWidget*> m_chips;
    QWidget* m_more = nullptr;
    QWidget* m_add = nullptr;
};

}  // namespace networking
