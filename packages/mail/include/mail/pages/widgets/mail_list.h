#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

#include "mail/pages/mail_draft.h"
#include "mail_domain/entities/mail_filter.h"
#include "mail_domain/entities/mail_message_entity.h"
#include "shared/widgets/rows/measured_list_view.h"

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QVariantAnimation;

namespace mail {

class MailCheckbox;
class MailController;
class MailDragCard;
class MailDropTarget;
class MailIconButton;
class MailListModel;
class MailMenu;
class MailRowDelegate;
class MailSpinner;
class MailUnavailableView;

// The list view of the mail list: one list over MailListModel that keeps
// where each row starts, so that a page more lays out only its own rows; its
// rows, hover bar and check boxes painted by MailRowDelegate. It turns clicks
// into the row's actions and runs the drag of rows onto the sidebar's folders.
class MailListView : public shared::MeasuredListView {
    Q_OBJECT
public:
    MailListView(MailController* controller, std::function<void(const mail_domain::MailMessageEntity&)> onOpen,
                 bool draggable, QWidget* parent);
    ~MailListView() override;
    MailListModel* listModel() const { return m_model; }
    MailRowDelegate* rowDelegate() const { return m_delegate; }
    // The payload a drag started on `row` carries.
    MailDragData dragPayload(int row) const;
    MailDragCard* dragCard() const;
    bool dragging() const { return m_dragging; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void beginRowDrag(int row, const QPoint& globalPos);
    void moveDrag(const QPoint& globalPos);
    void endDrag(bool drop);
    void setHovered(int row);

    MailController* m_controller;
    std::function<void(const mail_domain::MailMessageEntity&)> m_onOpen;
    bool m_draggable;
    MailListModel* m_model;
    MailRowDelegate* m_delegate;
    int m_pressedRow = -1;
    QPoint m_pressAt;
    bool m_dragging = false;
    QPointer<MailDragCard> m_card;
    MailDropTarget* m_target = nullptr;
    QPointer<QWidget> m_targetWidget;
    QTimer* m_spin;
    // Where the paging spinner has turned to, in degrees.
    int m_spinDegrees = 0;
};

// The message list pane: the search bar (or the bulk bar while messages are
// checked) over the folder's messages, grouped by day or headed by the result
// count; the unavailable view, a spinner or the empty state in their place.
// Everything it shows is the controller's; every action is a call into it.
class MailList : public QWidget {
    Q_OBJECT
public:
    struct Args {
        MailController* controller = nullptr;
        std::function<void(const mail_domain::MailMessageEntity&)> onOpen;
        bool draggable = true;
    };
    MailList(Args args, QWidget* parent = nullptr);
    ~MailList() override;

    MailListView* view() const { return m_view; }
    QLineEdit* searchField() const { return m_search; }
    MailCheckbox* checkAll() const { return m_checkAll; }
    MailCheckbox* bulkCheckAll() const { return m_bulkCheckAll; }
    QWidget* searchBar() const { return m_searchBar; }
    QWidget* bulkBar() const { return m_bulkBar; }
    QLabel* selectedLabel() const { return m_selected; }
    MailIconButton* clearSearchButton() const { return m_clear; }
    MailIconButton* filterButton() const { return m_filterButton; }
    MailIconButton* moreButton() const { return m_more; }
    MailIconButton* bulkButton(int i) const { return m_bulk.value(i); }
    MailMenu* filterMenu() const { return m_filterMenu; }
    MailMenu* moreMenu() const { return m_moreMenu; }
    QWidget* filterPanel() const { return m_filterPanel; }
    MailUnavailableView* unavailableView() const { return m_unavailable; }
    QWidget* emptyState() const { return m_empty; }
    QLabel* emptyTitle() const { return m_emptyTitle; }
    QLabel* emptyText() const { return m_emptyText; }
    QWidget* shownArea() const;
    // The search box's focus glow, 0 to 1.
    qreal focusGlow() const { return m_glow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildSearchBar();
    QWidget* buildBulkBar();
    QWidget* buildFilterPanel();
    void rebuild();
    // Takes the latest change of the messages in: a page or a flag in place, else a rebuild.
    void takeMessages();
    void takeHasMore();
    // The unavailable view, the spinner, the empty state or the list.
    void showState();
    void restyle();
    void updateContext();
    void maybeLoadMore();
    void setFilterField(bool mail_domain::MailFilter::*field, bool value);

    Args m_args;
    QStackedWidget* m_top = nullptr;
    QWidget* m_searchBar = nullptr;
    QWidget* m_searchBox = nullptr;
    QLineEdit* m_search = nullptr;
    MailCheckbox* m_checkAll = nullptr;
    MailIconButton* m_clear = nullptr;
    MailIconButton* m_filterButton = nullptr;
    MailIconButton* m_more = nullptr;
    MailMenu* m_filterMenu = nullptr;
    MailMenu* m_moreMenu = nullptr;
    QWidget* m_filterPanel = nullptr;
    QWidget* m_bulkBar = nullptr;
    MailCheckbox* m_bulkCheckAll = nullptr;
    QLabel* m_selected = nullptr;
    QList<MailIconButton*> m_bulk;
    QStackedWidget* m_area = nullptr;
    MailUnavailableView* m_unavailable = nullptr;
    QWidget* m_spinnerBox = nullptr;
    QWidget* m_empty = nullptr;
    class MailIcon* m_emptyIcon = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyText = nullptr;
    MailListView* m_view = nullptr;
    QVariantAnimation* m_glowAnimation = nullptr;
    qreal m_glow = 0;
};

}  // namespace mail
