/*
 * Shows a vertical list of rows, each in its own frame, and animates the difference when the list
 * changes. setRows compares the new keys with the slots of the last call: known keys keep their
 * widgets, new ones are built and faded in, missing ones fade out and are deleted. Keys are only
 * compared as pointers, never dereferenced, so an address must not be reused for different data
 * while its slot is still held.
 */
#include "presentation/account/animated_rows_column.h"
#include "shared/theme/motion.h"

#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace presentation {

AnimatedRowsColumn::AnimatedRowsColumn(int spacing, QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
    m_layout->addStretch(1);
}

void AnimatedRowsColumn::setRows(const QList<const void*>& keys, const Builder& build) {
    QList<Slot> kept;
    for (const Slot& slot : std::as_const(m_slots)) {
        if (keys.contains(slot.key)) {
            kept.append(slot);
        } else if (slot.frame) {
            // A leaving frame drops out of m_slots at once, so rows() no longer reports it, but it
            // stays in the layout until its animation ends.
            animate(slot.frame, false);
        }
    }
    QList<Slot> next;
    for (const void* key : keys) {
        auto found = std::find_if(kept.begin(), kept.end(), [key](const Slot& s) { return s.key == key; });
        if (found != kept.end()) {
            next.append(*found);
            continue;
        }
        auto* frame = new QWidget(this);
        auto* frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(0, 0, 0, 0);
        QWidget* row = build(key, frame);
        frameLayout->addWidget(row);
        next.append(Slot{key, frame, row});
        // Rows added while the column is not on screen yet appear at full size, without a
        // transition.
        if (isVisible()) animate(frame, true);
    }
    // Lay the current rows out in order, before the leaving ones and the stretch.
    for (int i = 0; i < next.size(); ++i) {
        m_layout->removeWidget(next[i].frame);
        m_layout->insertWidget(i, next[i].frame);
    }
    m_slots = std::move(next);
}

QList<QWidget*> AnimatedRowsColumn::rows() const {
    QList<QWidget*> shown;
    for (const Slot& slot : m_slots)
        if (slot.row) shown.append(slot.row);
    return shown;
}

void AnimatedRowsColumn::animate(QWidget* frame, bool entering) {
    auto* effect = new QGraphicsOpacityEffect(frame);
    frame->setGraphicsEffect(effect);
    const int full = frame->sizeHint().height();
    auto* group = new QParallelAnimationGroup(frame);
    auto* fade = new QPropertyAnimation(effect, "opacity", group);
    fade->setStartValue(entering ? 0.0 : 1.0);
    fade->setEndValue(entering ? 1.0 : 0.0);
    auto* size = new QPropertyAnimation(frame, "maximumHeight", group);
    size->setStartValue(entering ? int(full * kStartSize) : full);
    size->setEndValue(entering ? full : int(full * kStartSize));
    for (auto* animation : {fade, size}) {
        animation->setDuration(shared::motion::duration(kDurationMs));
        animation->setEasingCurve(QEasingCurve::InOutCubic);
    }
    connect(group, &QAbstractAnimation::finished, frame, [frame, entering] {
        if (entering) {
            // Once the row has settled, the effect and the height cap are removed. With the cap
            // left in place the row could not grow later, for instance when its text wraps.
            frame->setGraphicsEffect(nullptr);
            frame->setMaximumHeight(QWIDGETSIZE_MAX);
        } else {
            frame->deleteLater();
        }
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace presentation
