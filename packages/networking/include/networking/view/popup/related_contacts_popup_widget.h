#pragma once

#include <QListView>
#include <QStackedLayout>
#include <QWidget>

#include "networking/controllers/related_contacts_controller.h"
#include "shared/screens/base_state.h"

namespace networking {

class FilteredContactsModel;

// The contacts of one lead or opportunity, asked for once when the pop-up
// opens: busy while they load, "empty_related_contacts" when there are none
// (also after a failure), else one contact row each in a box a quarter of
// the window's height tall.
class RelatedContactsPopUpWidget : public QWidget, public shared::BaseState<RelatedContactsController> {
    Q_OBJECT
public:
    RelatedContactsPopUpWidget(qint64 id, CrmOptionType kind, QWidget* parent = nullptr);
    ~RelatedContactsPopUpWidget() override;

    QListView* list() const { return m_list; }
    // 0: busy, 1: empty, 2: the list.
    int shownState() const { return m_stack->currentIndex(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showState();

    QStackedLayout* m_stack = nullptr;
    QListView* m_list = nullptr;
    FilteredContactsModel* m_model = nullptr;
};

}  // namespace networking
