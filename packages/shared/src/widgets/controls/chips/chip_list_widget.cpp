/*
 * Shows chips in a row that scrolls sideways, with an optional heading above and an error below.
 * The chips point into the caller's list, which holds the selection and must outlive the widgets.
 * In the plain mode a tap selects one chip through onChipSelected, which updates the list and
 * calls refresh; in the addMore mode the row is a preview where a tap calls onAdd. refresh
 * rebuilds all but the scroll area, so chip widgets do not survive it and their deletion is put
 * off until the running tap is over.
 */
#include "shared/widgets/controls/chips/chip_list_widget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/controls_focus.h"
#include "shared/widgets/controls/fields/error_field_alert_widget.h"
#include "shared/widgets/images/custom_rich_text_widget.h"

namespace shared {

// Returns the first selected chip, or null when there is none. The pointer leads into the list
// itself and is good only until chips are added or removed.
ChipViewItem* ChipListViewItem::selectedChip() {
    for (ChipViewItem& chip : chips) {
        if (chip.isSelected) return &chip;
    }
    return nullptr;
}

namespace {

// The "#" badge of a tag chip: a brand-gradient circle 18h across.
class TagBadge : public QWidget {
public:
    TagBadge() {
        const int side = qRound(units::h(18));
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("chipTagBadge"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, width(), 0);
        fill.setColorAt(0, AppColors::secondary.s2);
        fill.setColorAt(1, AppColors::secondary.s3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
        const TextStyle style = TextStyles::bold.style(AppColors::white.s1, 14);
        painter.setFont(style.font());
        painter.setPen(style.color);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("#"));
    }
};

}  // namespace

ChipWidget::ChipWidget(ChipViewItem* item, std::function<void()> onTap, std::optional<qreal> radius, bool withSpacing,
                       bool showSelectMark, QWidget* parent)
    : QWidget(parent),
      m_item(item),
      m_onTap(std::move(onTap)),
      m_radius(radius.value_or(kDefaultRadius)),
      m_withSpacing(withSpacing),
      m_showSelectMark(showSelectMark) {
    // A chip without an action stays out of the Tab order.
    setFocusPolicy(m_onTap ? Qt::StrongFocus : Qt::NoFocus);
    setFixedHeight(qRound(units::h(32)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    // The gap to the next chip is part of this widget, as extra right margin. chipRect takes the
    // same amount off again, so the two must use the same value.
    const int spacing = m_withSpacing ? qRound(units::w(8)) : 0;
    row->setContentsMargins(qRound(units::w(10)), qRound(units::h(4)), qRound(units::w(10)) + spacing,
                            qRound(units::h(4)));
    row->setSpacing(qRound(units::h(8)));
    if (m_showSelectMark) {
        m_mark = new VectorIconWidget(AppIcons::unselectCircle({}));
        m_mark->setObjectName(QStringLiteral("chipSelectMark"));
        m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else {
        m_mark = new TagBadge;
    }
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    auto* label = new QLabel(shared::tr(m_item->title));
    label->setObjectName(QStringLiteral("chipLabel"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    TextStyles::medium.style(AppColors::foreground.s1, 14).applyTo(label);
    row->addWidget(label, 0, Qt::AlignVCenter);
    refresh();
}

void ChipWidget::refresh() {
    // The cast relies on the constructor having made a VectorIconWidget under this same flag;
    // otherwise m_mark is a TagBadge, which has no icon to change.
    if (m_showSelectMark) {
        static_cast<VectorIconWidget*>(m_mark)->setIcon(m_item->isSelected ? AppIcons::selectCircle({})
                                                                           : AppIcons::unselectCircle({}));
    }
    update();
}

// The painted outline, without the trailing gap and moved in by half a pixel for the one pixel
// pen. With a width of 108 and a gap of 8 it runs from 0.5 to 99.5. Painting and hit testing share
// it.
QRectF ChipWidget::chipRect() const {
    const qreal spacing = m_withSpacing ? qRound(units::w(8)) : 0;
    return QRectF(0.5, 0.5, width() - spacing - 1, height() - 1);
}

void ChipWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = chipRect();
    const qreal radius = qMin(m_radius, box.height() / 2);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, AppColors::white.s1);
    if (m_pressed) {
        QColor ink = AppColors::secondary.s3;
        ink.setAlphaF(0.1);
        painter.fillPath(path, ink);
    }
    painter.setPen(QPen(AppColors::grey.s5, 1));
    painter.drawPath(path);
    // Widened by the half pixel again, so the ring gets the full outer edge of the chip.
    if (hasFocus()) paintFocusRing(painter, box.adjusted(-0.5, -0.5, 0.5, 0.5), radius);
}

void ChipWidget::mousePressEvent(QMouseEvent* event) {
    // A press in the gap beside the chip does not count; it goes to the base class like one from
    // another mouse button.
    if (event->button() != Qt::LeftButton || !chipRect().contains(event->position()))
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
}

void ChipWidget::mouseReleaseEvent(QMouseEvent* event) {
    const bool was = m_pressed;
    m_pressed = false;
    update();
    if (was && chipRect().contains(event->position()) && m_onTap) {
        // The action may rebuild the list or destroy this chip, so a copy is called that lives
        // until it returns.
        auto call = m_onTap;
        call();
    }
}

void ChipWidget::keyPressEvent(QKeyEvent* event) {
    if (isActivationKey(event) && m_onTap) {
        auto call = m_onTap;
        return call();
    }
    QWidget::keyPressEvent(event);
}

void ChipWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ChipWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

ChipListWidget::ChipListWidget(ChipListViewItem* listItem, Args args, QWidget* parent)
    : QWidget(parent), m_listItem(listItem), m_args(std::move(args)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Made once and kept for the widget's whole life; refresh only exchanges its content.
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("chipRow"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    refresh();
}

ButtonWidget* ChipListWidget::moreButtonFor(const std::optional<QString>& text, bool customText) {
    // Serves both as the add button, with a tag icon, and as the "+n" counter, without one. Both
    // run onAdd, and a missing text falls back to the translated default.
    auto* button = new ButtonWidget(ButtonWidget::Args{
        .onPressed = m_args.onAdd,
        .icon = customText ? std::nullopt : std::optional<VectorIcon>(AppIcons::tagPrice({.width = units::h(18)})),
        .text = text.value_or(shared::tr(QStringLiteral("set_custom_date"))),
        .color = QColor(Qt::transparent),
        .borderColor = AppColors::grey.s5,
        .height = units::h(30),
        .fontSize = units::sp(7),
        .textColor = AppColors::foreground.s1,
        .enabled = true,
        .gradient = false,
        .contentSize = ContentSize::min,
        .loading = false,
    });
    button->setObjectName(customText ? QStringLiteral("chipCountButton") : QStringLiteral("chipAddButton"));
    return button;
}

// Gives the first kMaxShown chips a widget and counts the others: three chips over the limit end
// in a "+3" button. It relies on refresh having emptied m_chips, whose size is the running count.
void ChipListWidget::addMoreItems(QHBoxLayout* row) {
    int hidden = 0;
    for (ChipViewItem& chip : m_listItem->chips) {
        if (m_chips.size() < kMaxShown) {
            auto* widget = new ChipWidget(&chip, m_args.onAdd, std::nullopt, true, false);
            m_chips.append(widget);
            row->addWidget(widget);
        } else {
            ++hidden;
        }
    }
    if (hidden > 0) {
        m_more = moreButtonFor(QStringLiteral("+%1").arg(hidden), true);
        row->addWidget(m_more);
    }
}

void ChipListWidget::refresh() {
    QWidget* focused = focusWidget();
    // The cast is used for comparing addresses only, so it does no harm when the focused widget is
    // not a chip; the result is then -1.
    const int focusedChip = m_chips.indexOf(static_cast<ChipWidget*>(focused));
    QVBoxLayout* column = static_cast<QVBoxLayout*>(layout());
    // Taken out first, because the loop below deletes every widget still in the column and the
    // scroll area has to survive.
    column->removeWidget(m_scroll);
    while (QLayoutItem* item = column->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        // takeAt hands over ownership of the layout item, spacers included, so it is freed here,
        // while its widget goes later.
        delete item;
    }
    m_chips.clear();
    m_more = nullptr;
    m_error = nullptr;

    if (m_listItem->title) {
        auto* heading = new CustomRichTextWidget(
            shared::tr(*m_listItem->title),
            CustomRichTextOptions{.style = TextStyles::bold.style(AppColors::black.s1, 14),
                                  .markedStyle = TextStyles::bold.style(AppColors::secondary.s2, 14)});
        heading->setObjectName(QStringLiteral("chipHeading"));
        column->addWidget(heading);
        column->addSpacing(qRound(units::h(12)));
    }

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (m_args.addMore) {
        addMoreItems(row);
        // Below the limit there is room for an add button. At exactly the limit neither button
        // appears, and above it addMoreItems has already placed the counter, so m_more is set at
        // most once.
        if (m_listItem->chips.size() < kMaxShown) {
            m_more = moreButtonFor(m_args.addText, false);
            row->addWidget(m_more);
        }
    } else {
        for (int i = 0; i < m_listItem->chips.size(); ++i) {
            ChipViewItem* chip = &m_listItem->chips[i];
            auto* widget = new ChipWidget(
                chip,
                [this, i] {
                    // A caller's onChipTap replaces the built-in selection altogether; neither the
                    // list nor onChanged is touched then.
                    if (m_args.onChipTap) return m_args.onChipTap(i);
                    ChipViewItem& tapped = m_listItem->chips[i];
                    onChipSelected(tapped);
                    if (m_args.onChanged) m_args.onChanged(tapped);
                },
                std::nullopt, true, m_args.showSelectMark);
            m_chips.append(widget);
            row->addWidget(widget);
        }
    }
    row->addStretch(1);
    // the old row may hold the chip whose tap is running: it goes later
    if (QWidget* old = m_scroll->takeWidget()) old->deleteLater();
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false);  // setWidget turned it on
    // Measured after the row is filled. The height never falls below that of a chip, so an empty
    // row still takes its space.
    m_scroll->setFixedHeight(qMax(qRound(units::h(32)), content->sizeHint().height()));
    column->addWidget(m_scroll);
    column->addSpacing(qRound(units::h(12)));

    if (!m_listItem->hideError && m_listItem->errorMessageKey) {
        m_error = new ErrorFieldAlertWidget(shared::tr(*m_listItem->errorMessageKey));
        m_error->setObjectName(QStringLiteral("chipError"));
        column->addWidget(m_error);
    }
    // Selecting by keyboard rebuilds the chips, so focus is given back to the chip at the same
    // position, if there still is one.
    if (focusedChip >= 0 && focusedChip < m_chips.size()) m_chips.at(focusedChip)->setFocus();
}

// Works like a radio button: choosing a selected chip again leaves it selected. Others are cleared
// by id, so a chip with the same id as the chosen one keeps its state.
void ChipListWidget::onChipSelected(ChipViewItem& chip) {
    chip.isSelected = true;
    m_listItem->errorMessageKey.reset();
    for (ChipViewItem& other : m_listItem->chips) {
        if (other.id != chip.id) other.isSelected = false;
    }
    // Must follow the changes above, since the new widgets are built from the list as it stands
    // now.
    refresh();
}

}  // namespace shared
