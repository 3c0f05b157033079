/*
 * Builds a card of setting rows, each an icon, a title and one trailing element, or an empty state
 * when there are no rows. A tap on a row goes through its press wrapper to the list's callback
 * with the row's id, while a switch in a row writes straight into the item behind it. Rows keep
 * raw pointers to the items they were built from, so the view item must outlive the widgets and
 * its list must not be resized while they exist. Texts and sizes are read once, during
 * construction.
 */
#include "shared/widgets/controls/toggles/option_list_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "common/logger.h"
#include "shared/framework/setting_type_icons.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/toggles/animated_switch.h"

namespace shared {

// Wraps AnimatedSwitch for use in a row. onChanged hears only flips made by the user, since
// setValue() on the inner switch emits nothing; it may be empty.
SwitcherWidget::SwitcherWidget(bool value, std::function<void(bool)> onChanged, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_switch = new AnimatedSwitch(value, AnimatedSwitch::Look{.size = QSizeF(units::h(34), units::h(20)),
                                                              .radius = 15,
                                                              .onColor = argb(0xFF4CAF50),
                                                              .offColor = argb(0xFF9E9E9E)});
    m_switch->setObjectName(QStringLiteral("switcher"));
    layout->addWidget(m_switch);
    // Focus given to the wrapper lands on the switch, which handles the keys.
    setFocusProxy(m_switch);
    connect(m_switch, &AnimatedSwitch::toggled, this, [onChanged = std::move(onChanged)](bool v) {
        if (onChanged) onChanged(v);
    });
}

bool SwitcherWidget::value() const { return m_switch->value(); }
void SwitcherWidget::setValue(bool value) { m_switch->setValue(value); }

// Lays out one row from its item. The trailing element is chosen in a fixed order: a switch if
// switchValue is set, else the trailing text, else an arrow. An item with both a switch value and
// a text therefore shows only the switch.
RowItemWidget::RowItemWidget(SettingViewItem* item, std::function<void()> onTap, QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, qRound(units::h(10)), 0, qRound(units::h(10)));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Types without an icon get no box, but the gap before the title stays.
    if (std::optional<VectorIcon> icon = MapSettingTypeIconExtension::icon(item->type)) {
        auto* box = new VectorIconWidget(*icon);
        box->setObjectName(QStringLiteral("rowIcon"));
        box->setFixedSize(qRound(units::h(16)), qRound(units::h(16)));
        row->addWidget(box);
    }
    row->addSpacing(qRound(units::w(8)));
    auto* title = new QLabel(shared::tr(item->title));
    title->setObjectName(QStringLiteral("rowTitle"));
    TextStyles::medium.style(AppColors::foreground.s1, units::h(16)).applyTo(title);
    // The stretch gives the title all spare width, which pushes the trailing element to the far
    // edge.
    row->addWidget(title, 1);
    if (item->switchValue) {
        // The lambda holds the bare item pointer and writes the new value back, so the item has to
        // stay alive as long as the row.
        m_switcher = new SwitcherWidget(*item->switchValue, [item](bool v) { item->switchValue = v; });
        row->addWidget(m_switcher);
    } else if (item->trailingText) {
        auto* trailing = new QLabel(shared::tr(*item->trailingText));
        trailing->setObjectName(QStringLiteral("rowTrailing"));
        trailing->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        TextStyles::regular.style(AppColors::grey.s500, 12).applyTo(trailing);
        row->addWidget(trailing);
    } else {
        auto* arrow =
            new VectorIconWidget(AppIcons::arrowRightIcon({.color = AppColors::grey.s4, .width = units::h(16)}));
        arrow->setObjectName(QStringLiteral("rowArrow"));
        row->addWidget(arrow);
    }
    // The whole row content, including a switch, sits inside the press wrapper that reports onTap.
    m_bouncing = new BouncingWidget(content, std::move(onTap));
    m_bouncing->setObjectName(QStringLiteral("rowTap"));
    outer->addWidget(m_bouncing);
}

namespace {

// The white card around the rows.
class OptionsCard : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal width = units::h(1);
        QPainterPath path;
        // The pen is centred on the path, so the outline is pulled in by half its width. With a
        // width of 1 the inset is 0.5 and the stroke fills exactly the outermost pixel instead of
        // being half cut off.
        path.addRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), units::r(12),
                            units::r(12));
        painter.fillPath(path, AppColors::white.s1);
        painter.setPen(QPen(AppColors::sep.s1, width));
        painter.drawPath(path);
    }
};

// The empty state of a list without rows: the box picture and a text.
QWidget* emptyState(const QString& textKey) {
    QColor faded = AppColors::grey.s4;
    faded.setAlphaF(0.5);
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("optionsEmpty"));
    auto* column = new QVBoxLayout(empty);
    // The top margin follows the view's width, not its height: a 400 wide view puts the picture
    // 100 down.
    column->setContentsMargins(0, qRound(ScreenScale::instance().viewSize().width() / 4), 0, 0);
    column->setSpacing(qRound(units::h(12)));
    auto* icon = new VectorIconWidget(AppIcons::boxIcon({.color = faded}));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = new QLabel(shared::tr(textKey));
    text->setObjectName(QStringLiteral("optionsEmptyText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    TextStyles::medium.style(faded, 18).applyTo(text);
    column->addWidget(text);
    // Takes up the space left below, so picture and text stay near the top.
    column->addStretch(1);
    return empty;
}

}  // namespace

// Builds all rows up front. With an empty list the constructor returns early: m_rows stays empty,
// no card exists and the item's title is not shown.
OptionsListWidget::OptionsListWidget(OptionListViewItem* item, std::function<void(int)> onTap, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (item->items.isEmpty()) {
        layout->addWidget(emptyState(QStringLiteral("empty_templates")));
        return;
    }
    auto* card = new OptionsCard;
    card->setObjectName(QStringLiteral("optionsCard"));
    auto* column = new QVBoxLayout(card);
    const int pad = qRound(units::h(16));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(0);
    if (item->title) {
        auto* heading = new QLabel(shared::tr(*item->title));
        heading->setObjectName(QStringLiteral("optionsHeading"));
        TextStyles::regular.style(AppColors::grey.s4, 12).applyTo(heading);
        column->addWidget(heading);
        column->addSpacing(qRound(units::h(12)));
    }
    for (int i = 0; i < item->items.size(); ++i) {
        // Points into the item's own list so that a row's switch changes the stored value, not a
        // copy; adding or removing entries later would leave these pointers dangling.
        SettingViewItem* row = &item->items[i];
        // onTap is captured by copy because every row needs its own.
        auto* widget = new RowItemWidget(row, [row, i, onTap] {
            common::consoleLog(QStringLiteral("gte option %1 %2")
                                   .arg(i)
                                   .arg(row->id ? QString::number(*row->id) : QStringLiteral("null")));
            // Rows without an id report their index: the third row gives 2 if it has no id, and 7
            // if its id is 7.
            if (onTap) onTap(row->id.value_or(i));
        });
        m_rows.append(widget);
        column->addWidget(widget);
    }
    layout->addWidget(card);
}

}  // namespace shared
