/*
 * Shows a list of options as rows, each with a mark, a rich text label and an optional trailing
 * widget. The state lives in the caller's list, which the widget reads and writes through a
 * pointer, so the list must outlive it. A tap or activation key on a row runs toggle, which flips
 * the item, swaps its mark and then calls the callbacks. After changing the list from outside,
 * call refresh: it updates rows in place when the count is unchanged and builds them anew
 * otherwise.
 */
#include "shared/widgets/controls/checkbox/check_box_widget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/controls_focus.h"
#include "shared/widgets/images/custom_rich_text_widget.h"

namespace shared {

namespace {

// One row: a tap target over the full width with a light press highlight.
class CheckBoxRow : public QWidget {
public:
    std::function<void()> onTap;

    CheckBoxRow() {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (m_pressed || underMouse()) {
            QColor ink = AppColors::secondary.s3;
            // A press outranks hover, so the tint is 0.12 while held and 0.05 while merely pointed
            // at.
            ink.setAlphaF(m_pressed ? 0.12 : 0.05);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        if (hasFocus()) paintFocusRing(painter, QRectF(rect()), 6);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        m_pressed = true;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The press is remembered and cleared before the tap runs. Letting go outside the row
        // drops the tap, which gives the user a way to back out.
        const bool was = m_pressed;
        m_pressed = false;
        update();
        if (was && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) onTap();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (isActivationKey(event) && onTap) return onTap();
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }

private:
    bool m_pressed = false;
};

}  // namespace

// The tests run in order of rank: a round item ignores expandedMark and checkedIcon, an unchecked
// square ignores them too, and expandedMark wins over a custom checkedIcon.
VectorIcon CheckBoxWidget::markFor(const CheckBoxViewItem& item) {
    if (item.isRound) return item.isChecked ? AppIcons::circleChecked({}) : AppIcons::circleUnchecked({});
    if (!item.isChecked) return AppIcons::squareUncheckedIcon({});
    if (item.expandedMark) return AppIcons::expandedCheckmark({});
    return item.checkedIcon ? *item.checkedIcon : AppIcons::squareCheckedIcon({});
}

CheckBoxWidget::CheckBoxWidget(CheckBoxListViewItem* listItem, Args args, QWidget* parent)
    : QWidget(parent), m_listItem(listItem), m_args(std::move(args)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    refresh();
}

void CheckBoxWidget::refresh() {
    // Only the counts are compared. On this path trailing widgets stay as they were built; marks
    // and titles alone are renewed.
    if (m_rows.size() == m_listItem->items.size()) {
        // The same options: their marks and texts change in place, and the rows
        // keep their focus and their place in the Tab order.
        for (int i = 0; i < m_rows.size(); ++i) {
            const CheckBoxViewItem& item = m_listItem->items.at(i);
            if (auto* mark = m_rows.at(i)->findChild<VectorIconWidget*>(QStringLiteral("checkBoxMark")))
                mark->setIcon(markFor(item));
            if (auto* label = m_rows.at(i)->findChild<CustomRichTextWidget*>(QStringLiteral("checkBoxLabel")))
                label->setText(shared::tr(item.title));
        }
        return;
    }
    // Focus must be looked up before the rows are hidden, as hiding loses it. The index stays -1
    // when the focus is on something inside a row and not on the row itself.
    const bool hadFocus = focusWidget() && isAncestorOf(focusWidget());
    const int focusedRow = hadFocus ? m_rows.indexOf(focusWidget()) : -1;
    for (QWidget* row : std::as_const(m_rows)) {
        layout()->removeWidget(row);
        row->hide();
        // Deletion waits for the event loop, because a callback started by one of these rows may
        // be what led here.
        row->deleteLater();
    }
    m_rows.clear();
    const int pad = m_args.withPadding ? qRound(units::h(8)) : 0;
    for (int i = 0; i < m_listItem->items.size(); ++i) {
        const CheckBoxViewItem& item = m_listItem->items.at(i);
        auto* row = new CheckBoxRow;
        row->setObjectName(QStringLiteral("checkBoxRow%1").arg(i));
        // The row keeps an index and not a reference, so the item is looked up in the list at the
        // moment of the tap.
        row->onTap = [this, i] { toggle(i); };
        auto* line = new QHBoxLayout(row);
        // No bottom margin: the gap between rows comes from the top margin of the next one.
        line->setContentsMargins(pad, pad, pad, 0);
        line->setSpacing(0);
        auto* mark = new VectorIconWidget(markFor(item));
        mark->setObjectName(QStringLiteral("checkBoxMark"));
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(mark, 0, Qt::AlignVCenter);
        line->addSpacing(qRound(units::w(8)));
        // Copied so that the label's callback does not reach back into this widget.
        auto onLinkTap = m_args.onLinkTap;
        auto* label = new CustomRichTextWidget(
            shared::tr(item.title),
            CustomRichTextOptions{.style = TextStyles::regular.style(AppColors::foreground.s2, 14),
                                  .markedStyle = TextStyles::bold.style(AppColors::secondary.s3, 14),
                                  .onTapIndex =
                                      [onLinkTap](int index) {
                                          if (onLinkTap) onLinkTap(index);
                                      },
                                  .onTapText = [](const QString&) {}});
        label->setObjectName(QStringLiteral("checkBoxLabel"));
        // With a trailing widget the label takes just its own width, so the trailing part follows
        // it directly and the stretch fills the rest. Without one the label takes the whole line.
        line->addWidget(label, item.trailing ? 0 : 1, Qt::AlignVCenter);
        if (item.trailing) {
            line->addWidget(item.trailing(), 0, Qt::AlignVCenter);
            line->addStretch(1);
        }
        m_rows.append(row);
        layout()->addWidget(row);
    }
    // Focus returns by position, and only if that row still exists: with row 3 focused and the
    // list cut to two items, nothing is focused.
    if (focusedRow >= 0 && focusedRow < m_rows.size()) m_rows.at(focusedRow)->setFocus();
    updateGeometry();
}

void CheckBoxWidget::toggle(int index) {
    // Guards against an index that the list no longer has, for instance after it was shortened.
    if (index < 0 || index >= m_listItem->items.size()) return;
    CheckBoxViewItem& item = m_listItem->items[index];
    item.isChecked = !item.isChecked;
    // the mark follows at once
    if (auto* mark = m_rows.at(index)->findChild<VectorIconWidget*>(QStringLiteral("checkBoxMark")))
        mark->setIcon(markFor(item));
    // onItemChanged may delete this widget. In that case m_args is gone as well, so onChanged must
    // not be read.
    QPointer<CheckBoxWidget> self(this);
    if (m_args.onItemChanged) m_args.onItemChanged(item);
    if (!self) return;
    if (m_args.onChanged) m_args.onChanged(item.isChecked);
}

}  // namespace shared
