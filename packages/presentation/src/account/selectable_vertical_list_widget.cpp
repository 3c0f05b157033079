/*
 * Shows selectable items as tiles with a circle and keeps the circles in step with each item's
 * isSelected flag. setList() stores the list and has the animated column build a row for each
 * item. A tap runs pick(), which changes the selection in the stored list, refreshes the circles
 * and then tells the owner. Rows hold no selected state of their own; refresh() reads it from the
 * item.
 */
#include "presentation/account/selectable_vertical_list_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "common/logger.h"
#include "presentation/account/animated_rows_column.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"

namespace presentation {

using namespace shared;

namespace {

// Draws the background itself, over the full rectangle and without an outline, so the corners
// outside the radius stay unpainted.
class Tile : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::white.s1);
        painter.drawRoundedRect(QRectF(rect()), units::r(12), units::r(12));
    }
};

VectorIcon circleFor(bool selected) {
    const IconArgs args{.width = units::h(22)};
    return selected ? AppIcons::circleCheckedBlue(args) : AppIcons::unselectCircle(args);
}

}  // namespace

SelectableVerticalItemWidget::SelectableVerticalItemWidget(OrganizationSelectableItemPtr item,
                                                           std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)) {
    auto* tile = new Tile;
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(int(units::w(14)), int(units::h(14)), int(units::w(14)), int(units::h(14)));
    row->setSpacing(int(units::w(12)));
    m_circle = new VectorIconWidget(circleFor(m_item->isSelected));
    row->addWidget(m_circle, 0, Qt::AlignVCenter);
    auto* title = new QLabel(m_item->title);
    title->setWordWrap(true);
    TextStyles::medium.style({.color = AppColors::foreground.s1, .size = 16}).applyTo(title);
    // Two lines at most, the rest cut with an ellipsis.
    const QFontMetrics metrics(title->font());
    title->setMaximumHeight(metrics.lineSpacing() * 2);
    // The tooltip carries the full title, for one that needs more than two lines.
    title->setToolTip(m_item->title);
    row->addWidget(title, 1);

    auto* tap = new BouncingWidget(tile, std::move(onTap));
    tap->setFocusRadius(units::r(12));
    m_tap = tap;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tap);
}

// The row points at the list's own item, so a flag changed elsewhere shows after this call.
void SelectableVerticalItemWidget::refresh() { m_circle->setIcon(circleFor(m_item->isSelected)); }

SelectableVerticalListWidget::SelectableVerticalListWidget(const OrganizationSelectableList& list,
                                                           std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)), m_column(new AnimatedRowsColumn(int(units::h(8)), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_column);
    setList(list);
}

void SelectableVerticalListWidget::setList(const OrganizationSelectableList& list) {
    // Stored first, because the row builder below looks the items up in m_list.
    m_list = list;
    QList<const void*> keys;
    // An item's address is its key, so another object with the same title counts as a different
    // row.
    for (const auto& item : m_list.items) keys.append(item.get());
    m_column->setRows(keys, [this](const void* key, QWidget* parent) -> QWidget* {
        for (const auto& item : std::as_const(m_list.items)) {
            if (item.get() != key) continue;
            return new SelectableVerticalItemWidget(
                item, [this, item] { pick(item); }, parent);
        }
        // A key that is not in the list still gets a widget; rows() leaves it out, since the cast
        // fails.
        return new QWidget(parent);
    });
    // Brings the circles up to date on rows that were not built anew by this call.
    for (auto* row : rows()) row->refresh();
}

QList<SelectableVerticalItemWidget*> SelectableVerticalListWidget::rows() const {
    QList<SelectableVerticalItemWidget*> shown;
    for (QWidget* row : m_column->rows())
        if (auto* item = qobject_cast<SelectableVerticalItemWidget*>(row)) shown.append(item);
    return shown;
}

// The owner is called last, when the list and the circles already show the new choice.
void SelectableVerticalListWidget::pick(const OrganizationSelectableItemPtr& item) {
    m_list.select(item);
    // With A selected and B not, the log reads: get selected [(A, true), (B, false)].
    QStringList pairs;
    for (const auto& each : std::as_const(m_list.items))
        pairs.append(QStringLiteral("(%1, %2)").arg(each->title, each->isSelected ? "true" : "false"));
    common::consoleLog(QStringLiteral("get selected [") + pairs.join(QStringLiteral(", ")) + u']');
    for (auto* row : rows()) row->refresh();
    if (m_onChanged) m_onChanged();
}

}  // namespace presentation
