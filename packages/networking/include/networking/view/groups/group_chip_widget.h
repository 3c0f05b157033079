#pragma once

#include <functional>

#include <QList>
#include <QWidget>

#include "networking/view_items/view_items.h"

namespace networking {

// One group chip, 30 high: a plain outlined pill with the group's title, or,
// when sub-groups were chosen, a bordered capsule holding the group's title
// in a filled pill and the sub-groups' titles joined by ", ". Titles are
// shown as they are, never translated.
class GroupChipWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 30;

    explicit GroupChipWidget(GroupChipViewItem chip, QWidget* parent = nullptr);

    const GroupChipViewItem& chip() const { return m_chip; }
    // The filled form of a capsule.
    bool isCapsule() const { return !m_chip.subgroups.isEmpty(); }
    QString subgroupText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal pillWidth() const;

    GroupChipViewItem m_chip;
};

// A contact's group chips in one row, 45 high, that scrolls sideways. Up to
// two places (a chip and its chosen sub-groups each take one) every chip
// shows; beyond that the first two chips and, when there are more chips, a
// button "+N" for the rest. Every chip and the button run `onTap`.
class HorizontalGroupListWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 45;

    HorizontalGroupListWidget(QList<GroupChipViewItem> groups, std::function<void()> onTap, QWidget* parent = nullptr);

    // Shows `groups` in place.
    void setGroups(QList<GroupChipViewItem> groups);
    QList<GroupChipWidget*> chipWidgets() const { return m_chips; }
    // The "+N" button, null when none shows.
    QWidget* moreButton() const { return m_more; }

private:
    std::function<void()> m_onTap;
    QWidget* m_row = nullptr;
    QList<GroupChipWidget*> m_chips;
    QWidget* m_more = nullptr;
};

}  // namespace networking
