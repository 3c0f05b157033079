/*
 * Lets the user drag folder cards into a new order and hands the folder ids in that order to a
 * callback on save. FolderCardList paints the cards itself and follows the drag, but on release it
 * only reports the old and new index. ConversationFoldersSheet keeps the working order, applies
 * the move and returns the result through setOrder(). After each move refreshSave() asks dirty()
 * and fades the save button to match. The back button pops the sheet without calling the callback.
 */
#include "conversation_screens/sheets/conversation_folders_sheet.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "sheets/sheet_frame.h"

namespace conversation {

namespace conversation_folders_sheet_parts {

constexpr QColor kSaveOn = shared::AppColors::secondary.s2;
constexpr QColor kSaveOff = shared::argb(0xFFE3E8EE);
constexpr QColor kBackground = shared::argb(0xFFF8FAFB);

// Save: its colour follows the sheet's dirtiness; a tap does something only when dirty.
class SaveButton : public sheets::TapArea {
public:
    SaveButton(const QVariantAnimation& colour, std::function<bool()> on, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent, 8, false), m_colour(colour), m_on(std::move(on)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor fill = m_colour.currentValue().isValid() ? m_colour.currentValue().value<QColor>() : kSaveOff;
        cards::roundedBox(p, QRectF(rect()), 8, fill);
        p.setFont(cards::font(700, 16));
        // The label changes colour at once with the dirty state, while the fill behind it fades
        // with the animation.
        p.setPen(m_on() ? shared::AppColors::white.s1 : cards::kGrey);
        p.drawText(QRectF(rect()), Qt::AlignCenter, shared::tr(QStringLiteral("save")));
    }

private:
    // A reference to the sheet's animation, read at each paint, so the animation must exist for as
    // long as the button can paint.
    const QVariantAnimation& m_colour;
    std::function<bool()> m_on;
};

}  // namespace conversation_folders_sheet_parts

FolderCardList::FolderCardList(QList<ConversationFolder> order, std::function<void(int, int)> onReorder,
                               QWidget* parent)
    : QWidget(parent), m_order(std::move(order)), m_onReorder(std::move(onReorder)) {
    setObjectName(QStringLiteral("folderCards"));
    // Brings move events without a pressed button, which the open hand over a grip depends on.
    setMouseTracking(true);
}

// Replaces what is painted and does not call m_onReorder, so the sheet can answer a reorder with
// this call without starting another.
void FolderCardList::setOrder(QList<ConversationFolder> order) {
    m_order = std::move(order);
    update();
}

// Gaps lie only between cards: three cards need three heights, two gaps and the fixed 24. The
// max() keeps an empty list from counting a gap of minus one.
QSize FolderCardList::sizeHint() const {
    const int n = int(m_order.size());
    return QSize(320, n * kCardHeight + std::max(0, n - 1) * kGap + 24);
}

// Place of a slot, not of a folder: during a drag the resting cards are painted in slots that
// differ from their indexes.
QRect FolderCardList::cardRect(int index) const { return QRect(0, index * (kCardHeight + kGap), width(), kCardHeight); }

// The area that starts a drag, centred in the card's height. paintCard() repeats these numbers for
// a card that may be off its slot, so change both together or the icon and the area part.
QRect FolderCardList::gripRect(int index) const {
    const QRect card = cardRect(index);
    return QRect(card.left() + 4, card.top() + (kCardHeight - 56) / 2, 36, 56);
}

void FolderCardList::paintCard(QPainter& p, const ConversationFolder& folder, const QRectF& rect, bool lifted) const {
    using namespace conversation_folders_sheet_parts;
    // A faint shadow, stronger (12 down, blurred wider) while lifted.
    const int layers = lifted ? 6 : 2;
    // The blur is imitated with stacked, nearly transparent boxes, the widest first, so the shade
    // deepens towards the card. Lifted, six layers spread from 14 down to about 2.3; at rest, two
    // layers spread 3 and 1.5.
    for (int i = layers; i >= 1; --i) {
        QColor shade(0, 0, 0, lifted ? 6 : 5);
        const qreal spread = i * (lifted ? 28.0 : 6.0) / layers / 2;
        cards::roundedBox(p, rect.translated(0, lifted ? 12 : 2).adjusted(-spread, -spread, spread, spread),
                          12 + spread, shade);
    }
    // The half-pixel inset keeps a border 1 wide inside the card and on whole pixels.
    cards::roundedBox(p, rect.adjusted(0.5, 0.5, -0.5, -0.5), 12, shared::AppColors::white.s1,
                      lifted ? kSaveOn : shared::AppColors::border.s2, lifted ? 1.5 : 1);
    const QRectF grip(rect.left() + 4, rect.top() + (kCardHeight - 56) / 2.0, 36, 56);
    cards::paintIcon(p, QStringLiteral("drag_grip.svg"), QRectF(grip.center() - QPointF(9, 9), QSizeF(18, 18)),
                     lifted ? kSaveOn : cards::kLightGrey);
    const qreal left = grip.right() + 12;
    // On a very narrow list the subtraction could go negative; zero room just leaves no space for
    // text.
    const qreal room = std::max<qreal>(0, rect.right() - 16 - left);
    const QFont title = cards::font(500, 16);
    const QFont description = cards::font(400, 13.5);
    const qreal titleHeight = QFontMetricsF(title).height();
    const qreal descriptionHeight = QFontMetricsF(description).height();
    // Title, a gap of 3 and description are centred as one block, using the heights of the real
    // fonts.
    const qreal top = rect.top() + (kCardHeight - titleHeight - 3 - descriptionHeight) / 2;
    p.setFont(title);
    p.setPen(cards::kDark);
    p.drawText(QRectF(left, top, room, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(title).elidedText(shared::tr(folder.labelKey), Qt::ElideRight, room));
    p.setFont(description);
    p.setPen(cards::kGrey);
    p.drawText(QRectF(left, top + titleHeight + 3, room, descriptionHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(description).elidedText(shared::tr(folder.descriptionKey), Qt::ElideRight, room));
}

void FolderCardList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // While dragging, the other cards close up around the place the lifted card would land.
    const int target = m_dragged >= 0 ? dropIndex() : -1;
    int slot = 0;
    // Resting cards take the slots in turn and skip the target. With four cards, card 0 lifted and
    // target 2, cards 1 and 2 go to slots 0 and 1, slot 2 stays open and card 3 keeps slot 3.
    for (int i = 0; i < m_order.size(); ++i) {
        if (i == m_dragged) continue;
        if (slot == target) ++slot;
        paintCard(p, m_order[i], QRectF(cardRect(slot)), false);
        ++slot;
    }
    // Painted last so that it lies over the others, and at m_dragTop, so it follows the pointer
    // instead of jumping between slots.
    if (m_dragged >= 0) paintCard(p, m_order[m_dragged], QRectF(0, m_dragTop, width(), kCardHeight), true);
}

// The middle of the lifted card picks the slot, so moving down by half a card plus one gap reaches
// the next one. Call it only while a card is lifted: with an empty list the upper bound would be
// -1, below the lower one, which std::clamp does not allow.
int FolderCardList::dropIndex() const {
    const qreal centre = m_dragTop + kCardHeight / 2.0;
    const int index = int(std::floor(centre / (kCardHeight + kGap)));
    return std::clamp(index, 0, int(m_order.size()) - 1);
}

void FolderCardList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    for (int i = 0; i < m_order.size(); ++i) {
        if (!gripRect(i).contains(at)) continue;
        // Only the grip lifts a card, at once.
        m_dragged = i;
        // Remembers how far below the card's top it was gripped; without this the card would jump
        // to put its top at the pointer.
        m_dragOffset = at.y() - cardRect(i).top();
        m_dragTop = cardRect(i).top();
        update();
        return;
    }
}

void FolderCardList::mouseMoveEvent(QMouseEvent* event) {
    const bool onGrip = [&] {
        for (int i = 0; i < m_order.size(); ++i)
            if (gripRect(i).contains(event->position().toPoint())) return true;
        return false;
    }();
    setCursor(m_dragged >= 0 ? Qt::ClosedHandCursor : onGrip ? Qt::OpenHandCursor : Qt::ArrowCursor);
    if (m_dragged < 0) return;
    // The top of the last slot is the lowest position allowed, so the lifted card cannot leave the
    // list at either end.
    const qreal bottom = cardRect(int(m_order.size()) - 1).top();
    m_dragTop = std::clamp<qreal>(event->position().y() - m_dragOffset, 0, bottom);
    update();
}

void FolderCardList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_dragged < 0) return;
    const int from = m_dragged;
    const int to = dropIndex();
    // The drag ends before the callback runs, because the sheet answers with setOrder() and the
    // new order must not be painted with a card still lifted. Both indexes are read before that.
    m_dragged = -1;
    update();
    if (from != to && m_onReorder) m_onReorder(from, to);
}

ConversationFoldersSheet::ConversationFoldersSheet(QList<ConversationFolder> folders,
                                                   std::function<void(QStringList)> onSave, QWidget* parent)
    : QWidget(parent), m_folders(folders), m_order(std::move(folders)), m_onSave(std::move(onSave)) {
    using namespace conversation_folders_sheet_parts;
    setObjectName(QStringLiteral("conversationFoldersSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new sheets::SheetFrame(kBackground, QMargins(16, 8, 16, 16), this);
    outer->addWidget(m_frame);
    m_frame->addHandle(6);
    QVBoxLayout* column = m_frame->column();
    auto* header = new QWidget(m_frame);
    header->setFixedHeight(48);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_back = new sheets::IconButton(
        QStringLiteral("sheet_back.svg"), QSize(34, 44), 22, cards::kDark, [this] { shared::AppRouter::pop(this); },
        header);
    m_back->setObjectName(QStringLiteral("foldersBack"));
    row->addWidget(m_back);
    QLabel* title = sheets::label(shared::tr(QStringLiteral("folders_title")), 700, 18, cards::kDark, header);
    title->setObjectName(QStringLiteral("sheetTitle"));
    row->addWidget(title, 1);
    column->addWidget(header);
    QLabel* description =
        sheets::label(shared::tr(QStringLiteral("folders_description")), 400, 14, cards::kGrey, m_frame);
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(12);
    m_list = new FolderCardList(
        m_order, [this](int from, int to) { _onReorder(from, to); }, m_frame);
    column->addWidget(m_list, 1);
    column->addSpacing(12);
    // Both ends start grey, so the button shows one steady colour until refreshSave() sets a real
    // fade.
    m_saveColour.setStartValue(kSaveOff);
    m_saveColour.setEndValue(kSaveOff);
    m_save = new SaveButton(
        m_saveColour, [this] { return dirty(); },
        [this] {
            // The button passes on taps in either state, so the check is made here; with nothing
            // changed the sheet stays open.
            if (!dirty()) return;
            QStringList ids;
            for (const auto& folder : std::as_const(m_order)) ids << folder.id;
            // The ids and the callback are copied to locals before the pop, because the sheet and
            // this closure may be gone once it closes.
            auto onSave = m_onSave;
            shared::AppRouter::pop(this);
            if (onSave) onSave(ids);
        },
        m_frame);
    m_save->setObjectName(QStringLiteral("foldersSave"));
    m_save->setFixedHeight(52);
    column->addWidget(m_save);
    // The button reads the colour only when it paints, so each step of the fade has to ask for a
    // repaint.
    connect(&m_saveColour, &QVariantAnimation::valueChanged, m_save, qOverload<>(&QWidget::update));
}

QWidget* ConversationFoldersSheet::handle() const { return m_frame->handle(); }

// The target counts positions after the card has been taken out, which is what dropIndex() gives.
// Moving 0 to 2 in A B C D leaves B C D, then inserts to give B C A D. Indexes out of range and
// moves to the same place are ignored.
void ConversationFoldersSheet::_onReorder(int from, int to) {
    if (from == to || from < 0 || from >= m_order.size() || to < 0 || to >= m_order.size()) return;
    const ConversationFolder moved = m_order.takeAt(from);
    m_order.insert(to, moved);
    m_list->setOrder(m_order);
    refreshSave();
}

void ConversationFoldersSheet::refreshSave() {
    using namespace conversation_folders_sheet_parts;
    // The fade starts from the colour now on screen, so a second move in the middle of a fade
    // turns it round without a jump.
    const QColor from = m_saveColour.currentValue().isValid() ? m_saveColour.currentValue().value<QColor>() : kSaveOff;
    m_saveColour.stop();
    m_saveColour.setDuration(shared::motion::duration(160));
    m_saveColour.setStartValue(from);
    m_saveColour.setEndValue(dirty() ? kSaveOn : kSaveOff);
    m_saveColour.start();
    m_save->setCursor(dirty() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_save->update();
}

void ConversationFoldersSheet::showEvent(QShowEvent* event) {
    // Worked out at each showing: a view 800 high gives a sheet of 746, and one lower than 54
    // gives 0 instead of a negative height.
    QWidget::showEvent(event);
    // As tall as the screen less 54, the sheet's own breathing room at the top.
    if (QWidget* view = shared::Navigator::rootOf(this)) setFixedHeight(std::max(0, view->height() - 54));
}

}  // namespace conversation
