#pragma once

#include <functional>

#include <QRect>
#include <QWidget>

#include "shared/icons/vector_icon.h"

namespace crm {

// The tabs of the CRM main page, in pager order.
enum class CrmTabItem { overview, chats, opportunities, more };
inline constexpr CrmTabItem kCrmTabs[] = {CrmTabItem::overview, CrmTabItem::chats, CrmTabItem::opportunities,
                                          CrmTabItem::more};
QString crmTabLabel(CrmTabItem tab);
shared::IconBuilder crmTabIcon(CrmTabItem tab);

struct CrmBottomNavArgs {
    CrmTabItem current = CrmTabItem::overview;
    std::function<void(CrmTabItem)> onSelect;
    std::function<void()> onCreate;
    int badge = 0;  // on the chats item while above 0
};

// The CRM's bottom bar: overview, chats (with the unread badge), the create
// button, opportunities and more, five cells of one width. A tap anywhere
// in a tab's cell selects it. Painted in one widget.
class CrmBottomNav : public QWidget {
    Q_OBJECT
public:
    explicit CrmBottomNav(CrmBottomNavArgs args, QWidget* parent = nullptr);
    void setCurrent(CrmTabItem tab);
    void setBadge(int badge);
    CrmTabItem current() const { return m_args.current; }
    int badge() const { return m_args.badge; }
    // The cell of a tab, and of the create button.
    QRect cellRect(CrmTabItem tab) const;
    QRect createRect() const;
    // Where the badge is painted; empty while there is none.
    QRect badgeRect() const;
    QString badgeText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect cell(int index) const;
    QRect pillRect(const QRect& cell) const;

    CrmBottomNavArgs m_args;
    qreal m_fill[4] = {1, 0, 0, 0};  // the pills' fill, eased over 180 ms
};

}  // namespace crm
