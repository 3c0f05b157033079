/*
 * Draws and drives the picking, listing, adding and editing of tags. The picker popup and the tags
 * page each listen to a controller and rebuild what they show when a new tag list arrives. The
 * picker shows its tags in a chip list that lays out and paints its own chips, while the page uses
 * a list view with a delegate. The two tag fields open the picker with their current chips and get
 * the chosen list back through a callback. Callbacks given to popups hold a QPointer, because the
 * widget that opened the popup may be gone when they run.
 */
#include "networking/view/tags/tags_widgets.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/view/layout_helpers.h"
#include "networking/view_items/group_selection.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/cards/section_card_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/fields/error_field_alert_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"

namespace networking {

namespace units = shared::units;

namespace {

// These are unscaled sizes. Pass them through units::w or units::h at each use, so that painting
// and measuring agree on every screen.
constexpr qreal kChipHeight = 32;
constexpr qreal kChipPad = 10;
constexpr qreal kMark = 16;
constexpr qreal kSpacing = 8;

shared::TextStyle chipStyle() { return shared::TextStyles::medium.style(relationship_colors::ink, 14); }

// At scale 1 a title 50 wide with a mark needs 50 + 20 + 16 + 6 = 92. The layout and the painter
// count on these same paddings, so change them together.
qreal chipWidth(const QString& text, bool withMark) {
    const qreal textWidth = QFontMetricsF(chipStyle().font()).horizontalAdvance(text);
    return textWidth + 2 * units::w(kChipPad) + (withMark ? units::w(kMark) + units::w(6) : 0);
}

// A small tag chip of the tag rows and fields: the title in a light pill.
QWidget* tagPill(const QString& title) {
    // The label is made without a parent, so the caller has to put it into a layout or widget that
    // takes it over.
    auto* label = new QLabel(title);
    label->setObjectName(QStringLiteral("tagPill"));
    shared::TextStyles::medium.style(relationship_colors::ink, 14).applyTo(label);
    label->setContentsMargins(int(units::w(10)), int(units::h(4)), int(units::w(10)), int(units::h(4)));
    label->setStyleSheet(
        QStringLiteral("QLabel#tagPill { border: 1px solid %1; border-radius: %2px; background: white; }")
            .arg(relationship_colors::divider.name())
            .arg(int(units::r(14))));
    return label;
}

}  // namespace

// The item is borrowed: it must not be null and must outlive the widget. The widget flips the
// selected flags in it on taps and otherwise only reads it.
SquareChipListWidget::SquareChipListWidget(ChipListViewItem* item, std::function<void(const ChipViewItem&)> onChanged,
                                           std::function<void()> onAddNew, QWidget* parent)
    : QAbstractScrollArea(parent), m_item(item), m_onChanged(std::move(onChanged)), m_onAddNew(std::move(onAddNew)) {
    setObjectName(QStringLiteral("squareChipList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout wouldn't ask heightForWidth, and the widget couldn't grow
    // as its chips wrap onto more rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    refresh();
}

// Call this after every outside change to the item, because painting and hit tests work on
// m_shown, a copy sorted by title length. That copy has to be renewed first, since the steps after
// it may already lay the chips out again. A width of -1 marks both cached layouts as stale.
void SquareChipListWidget::refresh() {
    m_shown = chipsByTitleLength(m_item->chips);
    for (Layout& layout : m_layouts) layout.width = -1;
    updateGeometry();
    updateScrollRange();
    viewport()->update();
}

qreal SquareChipListWidget::top() const {
    return m_item->title.isEmpty() ? 0 : QFontMetricsF(chipStyle().font()).height() + units::h(kSpacing);
}

// Keeps the layouts of two widths, because size negotiation asks about the widget's width while
// painting uses the viewport's, and these differ when the scroll bar shows. With one slot the two
// would keep pushing each other out. The returned reference holds until its slot is filled again,
// so don't keep it across calls for other widths.
const SquareChipListWidget::Layout& SquareChipListWidget::layoutFor(int width) const {
    for (const Layout& layout : m_layouts)
        if (layout.width == width) return layout;
    Layout& out = m_layouts[m_older];
    // Flips between 0 and 1, so a third width replaces the layout that was filled first.
    m_older = 1 - m_older;
    out = Layout{};
    out.width = width;
    const qreal h = units::h(kChipHeight);
    const qreal gap = units::w(kSpacing);
    qreal x = 0;
    qreal y = top();
    // Places boxes from left to right and wraps when the next one doesn't fit. At scale 1 with
    // width 200, boxes of 90, 90 and 60 land at x 0, at x 98, and then, as 196 + 60 passes 200, at
    // x 0 one row lower, 40 further down. The test x > 0 keeps a box wider than the line from
    // wrapping without end in view: it stays on its row, cut to the full width.
    const auto place = [&](qreal w) {
        if (x > 0 && x + w > width) {
            x = 0;
            y += h + gap;
        }
        const QRectF box(x, y, std::min<qreal>(w, width), h);
        x += w + gap;
        return box;
    };
    out.chips.reserve(m_shown.size());
    out.texts.reserve(m_shown.size());
    const QFontMetricsF metrics(chipStyle().font());
    // Everything in a chip that isn't text. The 1 added to the room below keeps rounding from
    // cutting a title that fits exactly.
    const qreal inner = 2 * units::w(kChipPad) + units::w(kMark) + units::w(6);
    for (const ChipViewItem& chip : m_shown) {
        const QRectF box = place(chipWidth(chip.title, true));
        out.chips.append(box);
        out.texts.append(metrics.elidedText(chip.title, Qt::ElideRight, box.width() - inner + 1));
    }
    // Only makes room, one empty entry per chip. Shaping text is left to paintEvent, so a long
    // list costs nothing for chips that never come into view.
    out.glyphs.resize(m_shown.size());
    out.add = place(chipWidth(shared::tr(QStringLiteral("other_key")), true));
    // y is the top of the last row by now, the one holding the add chip. The extra 24 is room for
    // the error line, which paintEvent draws below that chip.
    out.height = y + h + (m_item->errorKey ? units::h(24) : 0);
    return out;
}

// Layouts are kept in content coordinates. Taking off the scroll value turns them into viewport
// coordinates, and mouseReleaseEvent adds it for the way back.
QRectF SquareChipListWidget::addButtonRect() const {
    return shownLayout().add.translated(0, -verticalScrollBar()->value());
}
QRectF SquareChipListWidget::chipRect(qsizetype shownIndex) const {
    // value() gives a null rectangle for an index out of range, and it is returned unmoved so that
    // callers can still test it with isNull().
    const QRectF box = shownLayout().chips.value(shownIndex);
    return box.isNull() ? box : box.translated(0, -verticalScrollBar()->value());
}
int SquareChipListWidget::heightForWidth(int width) const { return int(std::ceil(layoutFor(width).height)); }
QSize SquareChipListWidget::sizeHint() const { return QSize(int(units::w(320)), heightForWidth(int(units::w(320)))); }
// Never less than one row of chips, however short the sheet.
QSize SquareChipListWidget::minimumSizeHint() const {
    return QSize(int(units::w(120)), int(std::ceil(top() + units::h(kChipHeight))));
}

void SquareChipListWidget::updateScrollRange() {
    const int content = int(std::ceil(shownLayout().height));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(int(units::h(kChipHeight + kSpacing)));
    // Content 500 high in a viewport of 200 gives a range of 0 to 300. When everything fits the
    // range is 0 to 0 and the bar stays hidden.
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
}

void SquareChipListWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    // A new width may wrap the chips into a different number of rows, so the parent layout is
    // asked to measure again if the height no longer matches.
    if (height() != heightForWidth(width())) updateGeometry();
}

// The chips are painted, not child widgets, so there is nothing to move: a repaint with the new
// scroll value is the whole scroll.
void SquareChipListWidget::scrollContentsBy(int, int) { viewport()->update(); }

void SquareChipListWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout& layout = shownLayout();
    const qreal offset = verticalScrollBar()->value();
    // From here on all drawing uses content coordinates, the same as the cached layout.
    painter.translate(0, -offset);
    // The part of the content in view.
    const QRectF shown = QRectF(event->rect()).translated(0, offset);
    const shared::TextStyle style = chipStyle();
    const QFont font = style.font();
    painter.setFont(font);
    if (!m_item->title.isEmpty() && shown.top() < top()) {
        painter.setPen(style.color);
        painter.drawText(QRectF(0, 0, viewport()->width(), top()), Qt::AlignLeft | Qt::AlignTop, m_item->title);
    }
    const qreal radius = units::r(8);
    const qreal mark = units::w(kMark);
    const QFontMetricsF metrics(font);
    // The top of a title whose baseline sits in the middle of its box.
    const auto textTop = [&metrics](const QRectF& box) {
        // With ascent 12, descent 4 and a box centred at 16 the result is 16 + 4 - 12 = 8, so the
        // line of text runs from 8 to 24, evenly around the centre.
        return box.center().y() + (metrics.ascent() - metrics.descent()) / 2 - metrics.ascent();
    };
    const auto shaped = [&font](QStaticText& glyphs, const QString& text) {
        // Shaped once, when the chip first comes into view.
        if (!glyphs.text().isEmpty() || text.isEmpty()) return;
        glyphs.setText(text);
        glyphs.setTextFormat(Qt::PlainText);
        glyphs.prepare(QTransform(), font);
    };
    // Counts the tag chips drawn in this pass. The add chip isn't included.
    m_painted = 0;
    const auto drawChip = [&](const QRectF& box, const QStaticText& text, bool selected, bool add) {
        painter.setPen(QPen(selected ? relationship_colors::secondary : relationship_colors::divider, 1));
        painter.setBrush(add ? relationship_colors::groupBox : QColor(Qt::white));
        // The half pixel inset puts the 1 wide border on pixel centres, which keeps it sharp and
        // inside the box.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        const QRectF markBox(box.left() + units::w(kChipPad), box.center().y() - mark / 2, mark, mark);
        if (add) {
            painter.setPen(QPen(relationship_colors::ink, 1.5));
            painter.drawLine(QPointF(markBox.center().x(), markBox.top() + 3),
                             QPointF(markBox.center().x(), markBox.bottom() - 3));
            painter.drawLine(QPointF(markBox.left() + 3, markBox.center().y()),
                             QPointF(markBox.right() - 3, markBox.center().y()));
        } else {
            painter.setPen(QPen(selected ? relationship_colors::secondary : relationship_colors::grey, 1.5));
            if (selected)
                painter.setBrush(relationship_colors::secondary);
            else
                painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(markBox.adjusted(1, 1, -1, -1));
            ++m_painted;
        }
        painter.setPen(style.color);
        painter.drawStaticText(QPointF(markBox.right() + units::w(6), textTop(box)), text);
    };
    // The chips go top to bottom: the first in view is found by halving.
    const auto first = std::lower_bound(layout.chips.cbegin(), layout.chips.cend(), shown.top(),
                                        [](const QRectF& box, qreal y) { return box.bottom() < y; });
    // The halving above and the early break below both need the boxes in reading order, with tops
    // and bottoms that never go back up. A layout that placed chips in another order would leave
    // some undrawn.
    for (qsizetype i = first - layout.chips.cbegin(); i < layout.chips.size(); ++i) {
        const QRectF& box = layout.chips.at(i);
        if (box.top() > shown.bottom()) break;
        // The search also lets through a box whose bottom edge just touches the visible part, and
        // such a box has nothing to draw.
        if (!box.intersects(shown)) continue;
        // The glyphs are filled in here although the layout is const, so they last as long as the
        // cached layout and are shaped anew after a refresh.
        shaped(layout.glyphs[i], layout.texts.at(i));
        drawChip(box, layout.glyphs.at(i), m_shown.at(i).isSelected, false);
    }
    if (layout.add.intersects(shown)) {
        shaped(layout.addGlyphs, shared::tr(QStringLiteral("other_key")));
        drawChip(layout.add, layout.addGlyphs, false, true);
    }
    if (m_item->errorKey) {
        painter.setPen(relationship_colors::red);
        painter.drawText(QRectF(0, layout.add.bottom() + 4, viewport()->width(), units::h(20)), Qt::AlignLeft,
                         shared::tr(*m_item->errorKey));
    }
}

void SquareChipListWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Layout& layout = shownLayout();
    const QPointF at = event->position() + QPointF(0, verticalScrollBar()->value());
    // The add chip isn't part of layout.chips, so it gets a test of its own.
    if (layout.add.contains(at)) {
        if (m_onAddNew) m_onAddNew();
        return;
    }
    for (qsizetype i = 0; i < layout.chips.size(); ++i) {
        if (!layout.chips.at(i).contains(at)) continue;
        ChipViewItem& shown = m_shown[i];
        shown.isSelected = !shown.isSelected;
        // The flag is written to the item as well, or the next refresh() would bring back the old
        // state. The match goes by id because m_shown is sorted and its positions differ from the
        // item's.
        for (ChipViewItem& own : m_item->chips)
            if (own.id == shown.id) own.isSelected = shown.isSelected;
        // A copy is passed on because the callback may call refresh(), which replaces m_shown and
        // would leave the reference hanging. For the same reason nothing is read from the layout
        // after the call.
        const ChipViewItem chip = shown;
        viewport()->update(chipRect(i).toAlignedRect().adjusted(-1, -1, 1, 1));
        if (m_onChanged) m_onChanged(chip);
        return;
    }
}

TagsPopUpWidget::TagsPopUpWidget(QList<ChipViewItem> selected, std::function<void(const QList<ChipViewItem>&)> onSave,
                                 QWidget* parent)
    : QWidget(parent), m_selection(std::move(selected)), m_onSave(std::move(onSave)) {
    setObjectName(QStringLiteral("tagsPopUp"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_subscription = m_controller.tags.listen([this](const QList<TagViewItem>& tags) { show(tags); }, this);
    // Starts with the empty state, which stays until the listener gets a list with tags in it.
    show({});
    // The picker always asks the service for the tags.
    m_controller.initTags(true);
}

// Both the empty view and the chip list are made when first needed and then kept, with one hidden
// while the other shows. An empty list leaves m_selection as it is.
void TagsPopUpWidget::show(const QList<TagViewItem>& tags) {
    if (tags.isEmpty()) {
        if (m_chips) m_chips->hide();
        if (!m_empty) {
            m_empty = new shared::EmptyDataWidget({.text = QStringLiteral("empty_tags"),
                                                   .buttonText = QStringLiteral("add_new"),
                                                   .onButtonPressed = [this] { addTag(); }},
                                                  this);
            // Position 0 puts the empty view above the chip list and its stretch when those were
            // added earlier.
            m_layout->insertWidget(0, m_empty);
        }
        m_empty->show();
        return;
    }
    if (m_empty) m_empty->hide();
    // m_chips holds a pointer to m_list, so the list is refilled in place and never swapped for
    // another object. The refresh() at the end makes the widget take up the new chips.
    m_list.chips.clear();
    for (const TagViewItem& tag : tags) {
        ChipViewItem chip;
        chip.title = tag.title;
        chip.id = tag.id;
        // The flag comes from m_selection, not from the old chips, so a choice survives a reload.
        // A selected tag that the new list lacks gets no chip but stays in m_selection and is
        // still handed over on saving.
        chip.isSelected = std::any_of(m_selection.cbegin(), m_selection.cend(),
                                      [&tag](const ChipViewItem& c) { return c.id == tag.id; });
        m_list.chips.append(chip);
    }
    if (!m_chips) {
        m_chips = new SquareChipListWidget(
            &m_list, [this](const ChipViewItem& chip) { toggleTagSelection(m_selection, chip); }, [this] { addTag(); },
            this);
        m_layout->addWidget(m_chips);
        m_layout->addStretch(1);
    }
    m_chips->show();
    m_chips->refresh();
}

void TagsPopUpWidget::addTag() {
    QPointer<TagsPopUpWidget> self(this);
    AppPopup::openAddTagPopUp([self] {
        if (self) self->m_controller.initTags(true);
    });
}

void TagsPopUpWidget::returnTags() {
    // An empty selection is passed on too, which is how a user clears the tags.
    if (m_onSave) m_onSave(m_selection);
    shared::AppRouter::pop(this);
}

AddTagPopupWidget::AddTagPopupWidget(std::function<void()> onDone, bool editMode, std::optional<TagViewItem> tag,
                                     QWidget* parent)
    : QWidget(parent), m_onDone(std::move(onDone)), m_editMode(editMode) {
    setObjectName(QStringLiteral("addTagPopUp"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(units::h(8)));
    auto* add = new shared::ButtonWidget(
        {.onPressed =
             [this] {
                 m_controller.addMore([this] {
                     QPointer<AddTagPopupWidget> self(this);
                     // The field to focus is looked up after the wait, so a rebuild of the fields
                     // in the meantime is no problem. The focus goes to whichever field is last by
                     // then, if there is one.
                     QTimer::singleShot(500, this, [self] {
                         if (self && !self->m_fields.isEmpty()) {
                             if (QWidget* input = self->m_fields.last()->item()->focusNode) input->setFocus();
                         }
                     });
                 });
             },
         .icon = shared::AppIcons::plusIcon({.color = relationship_colors::ink, .width = units::w(16)}),
         .text = QStringLiteral("add_tag"),
         .color = Qt::white,
         .borderColor = relationship_colors::divider,
         .height = units::h(36),
         .fontSize = 14,
         .textColor = relationship_colors::ink,
         .contentSize = shared::ContentSize::min},
        this);
    add->setObjectName(QStringLiteral("addTagMore"));
    m_add = add;
    column->addWidget(add, 0, Qt::AlignHCenter);
    auto* fields = new QWidget(this);
    m_fieldsLayout = new QVBoxLayout(fields);
    m_fieldsLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(fields);
    column->addStretch(1);
    // Connected before initItems, so that a change signalled during that call already builds the
    // fields.
    connect(&m_controller, &AddTagController::fieldsChanged, this, &AddTagPopupWidget::showFields);
    m_controller.initItems(std::move(tag));
}

// Rebuilds every field from the controller's list. The old widgets are hidden first because they
// may be deleted only later and would show through until then.
void AddTagPopupWidget::showFields() {
    for (shared::EditTextRoundedWidget* field : m_fields) field->hide();
    clearLayout(m_fieldsLayout);
    m_fields.clear();
    for (const AddTagController::Field& field : m_controller.fields) {
        // The widget gets a raw pointer. The empty handler connected below holds a shared copy of
        // the record, which keeps that pointer valid even after the controller has dropped the
        // field.
        auto* widget = new shared::EditTextRoundedWidget(field.get());
        // The record lives as long as its field, which may go only later.
        connect(widget, &QObject::destroyed, [field] {});
        m_fields.append(widget);
        m_fieldsLayout->addWidget(widget);
    }
}

void AddTagPopupWidget::onSaveItems() {
    QPointer<AddTagPopupWidget> self(this);
    m_controller.saveItems(m_editMode, [self] {
        // self is tested again after this call, since onDone may itself bring the popup down.
        if (self && self->m_onDone) self->m_onDone();
        if (self) shared::AppRouter::pop(self);
    });
}

namespace {

constexpr qreal kTagRowHeight = 48;

// The parts of one tag row: the pill on the left, rename and remove on the right.
struct TagRowParts {
    QRectF pill;
    QRectF edit;
    QRectF remove;
};

// Painting and hit tests both take their rectangles from here, so icons and click areas can't
// drift apart. At scale 1 a row 300 wide from x 0 has remove at 264 to 300, edit at 224 to 260,
// and a pill of at most 224 - 8 = 216.
TagRowParts tagRowParts(const QRect& row, qreal pillWidth) {
    const qreal button = units::w(36);
    const qreal centre = row.center().y() + 0.5;
    TagRowParts parts;
    // QRect::right() is the last pixel inside the row, one less than its edge, hence the + 1.
    parts.remove = QRectF(row.right() + 1 - button, centre - button / 2, button, button);
    parts.edit = parts.remove.translated(-button - units::w(4), 0);
    const qreal pillHeight = units::h(30);
    parts.pill = QRectF(row.left(), centre - pillHeight / 2,
                        std::min(pillWidth, parts.edit.left() - row.left() - units::w(8)), pillHeight);
    return parts;
}

// Paints a tag row: its title in a bordered pill, the rename and remove
// icons, and a focus ring around the current row while the list has focus.
// The fitted title is kept per width and revision.
class TagRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), int(units::h(kTagRowHeight)));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const TagViewItem* tag = KeyedListModel<TagViewItem>::recordOf(index);
        if (!tag) return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The title has to be fitted first, since the pill's width follows from it.
        const Fitted& fitted = fittedTitle(*tag, index, option.rect.width());
        const TagRowParts parts = tagRowParts(option.rect, fitted.pillWidth);
        // Both states are needed: the view's focus alone would not tell which row the keys act on.
        if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Selected)) {
            painter->setPen(QPen(relationship_colors::secondary, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 2, -1, -2), units::r(10), units::r(10));
        }
        painter->setPen(QPen(relationship_colors::divider, 1));
        painter->setBrush(Qt::white);
        painter->drawRoundedRect(parts.pill.adjusted(0.5, 0.5, -0.5, -0.5), units::r(14), units::r(14));
        const shared::TextStyle text = shared::TextStyles::medium.style(relationship_colors::ink, 14);
        painter->setFont(text.font());
        painter->setPen(text.color);
        painter->drawText(parts.pill.adjusted(units::w(10), 0, -units::w(10), 0), Qt::AlignVCenter | Qt::AlignLeft,
                          fitted.title);
        const qreal icon = units::w(18);
        const auto centred = [icon](const QRectF& box) {
            return QRectF(box.center().x() - icon / 2, box.center().y() - icon / 2, icon, icon);
        };
        shared::AppIcons::headerEdit({.color = relationship_colors::ink, .width = icon})
            .paint(*painter, centred(parts.edit));
        shared::AppIcons::bin({.color = relationship_colors::red, .width = icon})
            .paint(*painter, centred(parts.remove));
        painter->restore();
    }

private:
    struct Fitted {
        // No real row is -1 wide, so a new entry is measured on first use.
        int width = -1;
        quint64 revision = 0;
        QString title;
        qreal pillWidth = 0;
    };

    // Measures a title again only when the row's width or the record's revision has changed. The
    // reference points into m_fitted and may turn invalid when another tag is added to the hash,
    // so use it before the next call.
    const Fitted& fittedTitle(const TagViewItem& tag, const QModelIndex& index, int width) const {
        const quint64 revision = index.data(KeyedListModel<TagViewItem>::kRevisionRole).value<quint64>();
        Fitted& fitted = m_fitted[tag.id];
        if (fitted.width == width && fitted.revision == revision) return fitted;
        const QFontMetricsF metrics(shared::TextStyles::medium.style(relationship_colors::ink, 14).font());
        const qreal padding = 2 * units::w(10);
        // At scale 1 a row 300 wide leaves 300 - 72 - 12 - 20 = 196 for text, and with the padding
        // of 20 back on that is the 216 tagRowParts allows. The 12 stands for its gaps of 4 and 8,
        // so both places must change together.
        const qreal room = width - 2 * units::w(36) - units::w(12) - padding;
        fitted = {width, revision, metrics.elidedText(tag.title, Qt::ElideRight, std::max<qreal>(room, 0)), 0};
        fitted.pillWidth = std::ceil(metrics.horizontalAdvance(fitted.title)) + padding;
        return fitted;
    }

    // Mutable because painting is const but fills this cache.
    mutable QHash<qint64, Fitted> m_fitted;
};

}  // namespace

TagsPage::TagsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tagsPage"));
    setMinimumHeight(int(units::h(420)));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedLayout;
    outer->addLayout(m_stack);

    // Tags are keyed by id and compared by title alone.
    m_model = new KeyedListModel<TagViewItem>(
        [](const TagViewItem& tag) { return tag.id; },
        [](const TagViewItem& a, const TagViewItem& b) { return a.title == b.title; }, this);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("tagsList"));
    m_list->setModel(m_model);
    // The view doesn't take ownership of a delegate, so the list is made its parent to have it
    // deleted.
    m_list->setItemDelegate(new TagRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);  // rows follow the viewport's width
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Holds because the delegate gives every row the same height. It must go if rows ever differ.
    m_list->setUniformItemSizes(true);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->setAccessibleName(shared::tr(QStringLiteral("tags")));
    QPalette white = m_list->palette();
    white.setColor(QPalette::Base, relationship_colors::white);
    m_list->setPalette(white);
    // Key presses arrive at the list itself but mouse events at its viewport, so eventFilter has
    // to watch both.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_refresher = new shared::SmartRefresher(m_list, {.onRefresh = [this] { refresh(); }});
    m_loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(m_loading);
    loadingColumn->addWidget(new shared::LoadingIndicatorWidget, 0, Qt::AlignCenter);
    m_empty = new shared::EmptyDataWidget({.text = QStringLiteral("no_tags")});
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_refresher);

    m_subscription = m_controller.tags.listen(
        [this](const QList<TagViewItem>& tags) {
            m_model->setRecords(tags);
            // Makes the first row current when none is, so the keyboard has a row to act on.
            if (!m_list->currentIndex().isValid() && m_model->rowCount() > 0)
                m_list->setCurrentIndex(m_model->index(0));
            showState();
        },
        this);
    // Needed besides the tag listener, because for an empty list only this flag tells loading from
    // nothing found.
    m_loadedSubscription = m_controller.loaded.listen([this](const bool&) { showState(); }, this);
    // A list from the store ends a pull.
    m_refreshSubscription = m_controller.pageLoader.refreshController.refreshState.listen(
        [this](const shared::RefreshController::RefreshState& state) {
            if (state == shared::RefreshController::RefreshState::completed) m_refresher->refreshCompleted();
            if (state == shared::RefreshController::RefreshState::failed) m_refresher->refreshFailed();
        },
        this);
    showState();
    // Comes last, when the listeners and the stack are in place to take the answer.
    m_controller.initTags();
}

QSize TagsPage::sizeHint() const { return QSize(int(units::w(360)), heightForWidth(0)); }
int TagsPage::heightForWidth(int) const { return int(units::h(420)); }

// Rows win over the loaded flag, so a reload keeps the old list on screen. With no rows, the flag
// picks between the empty view and the loading view.
void TagsPage::showState() {
    if (m_model->rowCount() > 0)
        m_stack->setCurrentWidget(m_refresher);
    else
        m_stack->setCurrentWidget(m_controller.loaded.value() ? m_empty : m_loading);
}

void TagsPage::refresh() {
    // Each refresh waits for its own list.
    m_controller.pageLoader.refreshController.resetHeader();
    m_controller.initTags(true);
}

QStringList TagsPage::rowTitles() const {
    QStringList titles;
    for (qsizetype i = 0; i < m_model->size(); ++i) titles << m_model->at(int(i)).title;
    return titles;
}

QRect TagsPage::editRect(int row) const {
    const QRect rect = m_list->visualRect(m_model->index(row));
    // The pill width doesn't affect the buttons, so 0 will do. The result is in viewport
    // coordinates, like the mouse positions it is compared with.
    return tagRowParts(rect, 0).edit.toAlignedRect();
}

QRect TagsPage::removeRect(int row) const {
    const QRect rect = m_list->visualRect(m_model->index(row));
    return tagRowParts(rect, 0).remove.toAlignedRect();
}

void TagsPage::editTag(int row) {
    // The key handler passes -1 when no row is current, and this check turns that into no action.
    if (row < 0 || row >= m_model->size()) return;
    QPointer<TagsPage> self(this);
    AppPopup::openAddTagPopUp(
        [self] {
            if (self) self->m_controller.initTags();
        },
        true, m_model->at(row));
}

void TagsPage::removeTag(int row) {
    if (row < 0 || row >= m_model->size()) return;
    // An id of 0 isn't sent for deletion. The row itself isn't taken out here: it goes when the
    // controller's next tag list reaches the model.
    if (const qint64 id = m_model->at(row).id; id != 0) m_controller.deleteTag(id);
}

// The handled keys are used up even when no row is current, so the view doesn't act on them too.
// Mouse releases are passed on after handling, which leaves the view's own click handling intact.
bool TagsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
        switch (key) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_F2: editTag(row); return true;
            case Qt::Key_Delete:
            case Qt::Key_Backspace: removeTag(row); return true;
            case Qt::Key_F5: refresh(); return true;
            default: break;
        }
    }
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const QModelIndex index = m_list->indexAt(at);
        // A release that ends a pull to refresh isn't a tap, so it must not open or delete the tag
        // under the pointer.
        if (mouse->button() == Qt::LeftButton && index.isValid() && m_refresher->pullDistance() <= 0) {
            if (editRect(index.row()).contains(at)) editTag(index.row());
            if (removeRect(index.row()).contains(at)) removeTag(index.row());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TagsPage::onAdd() {
    QPointer<TagsPage> self(this);
    AppPopup::openAddTagPopUp([self] {
        if (self) self->refresh();
    });
}

HeaderSyncWidget::HeaderSyncWidget(std::function<void()> onAdd, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(units::w(16)), int(units::h(12)), int(units::w(16)), int(units::h(4)));
    auto* title = new QLabel(shared::tr(QStringLiteral("tags")), this);
    shared::TextStyles::bold.style(relationship_colors::ink, 20).applyTo(title);
    row->addWidget(title);
    row->addStretch(1);
    auto* add = new shared::ButtonWidget({.onPressed = std::move(onAdd),
                                          .text = QStringLiteral("add_tag"),
                                          .color = Qt::white,
                                          .borderColor = relationship_colors::divider,
                                          .height = units::h(34),
                                          .fontSize = 14,
                                          .textColor = relationship_colors::ink,
                                          .contentSize = shared::ContentSize::min},
                                         this);
    add->setObjectName(QStringLiteral("headerAddTag"));
    row->addWidget(add);
}

// The item is borrowed: it must not be null and must outlive the widget. The picker's result is
// written into it, so its owner sees the new chips without a callback.
TagSelectWidget::TagSelectWidget(TagSelectViewItem* item, QWidget* parent) : QWidget(parent), m_item(item) {
    setObjectName(QStringLiteral("tagSelect"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(shared::tr(QStringLiteral("tags")), this);
    shared::TextStyles::medium.style(relationship_colors::ink, 14).applyTo(title);
    column->addWidget(title);
    m_content = new QWidget;
    m_content->setMinimumHeight(int(units::h(48)));
    // refresh() casts this layout to QHBoxLayout without a check, so the type here and there must
    // stay the same.
    new QHBoxLayout(m_content);
    m_box = new shared::BouncingWidget(m_content, [this] {
        QPointer<TagSelectWidget> self(this);
        AppPopup::tagsPopUpWidget(
            [self](const QList<ChipViewItem>& chips) {
                if (!self) return;
                self->m_item->chips = chips;
                self->refresh();
            },
            m_item->chips);
    });
    m_box->setObjectName(QStringLiteral("tagSelectBox"));
    column->addWidget(m_box);
    refresh();
}

void TagSelectWidget::refresh() {
    auto* row = static_cast<QHBoxLayout*>(m_content->layout());
    clearLayout(row);
    const bool empty = m_item->chips.isEmpty();
    // The rule has no selector, so Qt applies it to the child labels as well. The pills set their
    // own border, radius and background and so override it.
    m_content->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                                 .arg(empty ? relationship_colors::groupBox.name() : QStringLiteral("white"))
                                 .arg(int(units::r(12))));
    if (empty) {
        auto* hint = new QLabel(shared::tr(QStringLiteral("add_tags")));
        shared::TextStyles::regular.style(relationship_colors::grey, 14).applyTo(hint);
        row->addWidget(hint, 1);
        row->addWidget(new shared::VectorIconWidget(
            shared::AppIcons::addIcon({.color = relationship_colors::grey, .width = units::w(16)})));
        return;
    }
    for (const ChipViewItem& chip : m_item->chips) row->addWidget(tagPill(chip.title));
    row->addStretch(1);
}

HorizontalTagListWidget::HorizontalTagListWidget(QList<ChipViewItem> tags,
                                                 std::function<void(const QList<ChipViewItem>&)> onChanged,
                                                 QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("horizontalTagList"));
    setFixedHeight(int(units::h(45)));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_row = new QWidget;
    new QHBoxLayout(m_row);
    outer->addWidget(sidewaysScroll(m_row, this));
    setTags(std::move(tags));
}

void HorizontalTagListWidget::openPicker() {
    QPointer<HorizontalTagListWidget> self(this);
    AppPopup::tagsPopUpWidget(
        [self](const QList<ChipViewItem>& chips) {
            // The picker's result only goes to the callback. The row keeps its old tags until
            // someone calls setTags with the new ones.
            if (self && self->m_onChanged) self->m_onChanged(chips);
        },
        m_tags);
}

// Rebuilds the whole row, so it can be called at any time with any number of tags, none included.
void HorizontalTagListWidget::setTags(QList<ChipViewItem> tags) {
    m_tags = std::move(tags);
    auto* row = static_cast<QHBoxLayout*>(m_row->layout());
    clearLayout(row);
    m_chips.clear();
    // The old buttons leave with the cleared layout, and the branches below may not make new ones,
    // so the pointers must not keep their old values.
    m_more = m_add = nullptr;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(units::w(6)));
    const qsizetype shown = std::min<qsizetype>(kMaxShown, m_tags.size());
    for (qsizetype i = 0; i < shown; ++i) {
        auto* chip = new shared::BouncingWidget(tagPill(m_tags.at(i).title), [this] { openPicker(); });
        m_chips.append(chip);
        row->addWidget(chip);
    }
    // Chips and both buttons all open the same picker; the buttons differ only in text and icon.
    const auto button = [this](const QString& text, std::optional<shared::VectorIcon> icon) {
        return new shared::ButtonWidget({.onPressed = [this] { openPicker(); },
                                         .icon = icon,
                                         .text = text,
                                         .color = Qt::white,
                                         .borderColor = relationship_colors::divider,
                                         .height = units::h(30),
                                         .fontSize = 14,
                                         .textColor = relationship_colors::ink,
                                         .contentSize = shared::ContentSize::min});
    };
    if (m_tags.size() > kMaxShown) {
        // With two tags more than kMaxShown the button reads +2.
        m_more = button(u'+' + QString::number(m_tags.size() - kMaxShown), std::nullopt);
        m_more->setObjectName(QStringLiteral("tagListMore"));
        row->addWidget(m_more);
    }
    // Two tags still get the add button, three don't. From then on the picker is reached through
    // the chips.
    if (m_tags.size() < 3) {
        m_add = button(QStringLiteral("add_tags"),
                       shared::AppIcons::tagPrice({.color = relationship_colors::ink, .width = units::w(16)}));
        m_add->setObjectName(QStringLiteral("tagListAdd"));
        row->addWidget(m_add);
    }
    row->addStretch(1);
}

}  // namespace networking
