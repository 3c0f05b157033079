/*
 * Shows the colleague picker: a search field, chips for the picked people and a painted list that
 * asks for more rows near its end. The widgets read people, selection and loading flags from one
 * controller, which must live as long as they do. Input goes to the controller or to onTap, and
 * the views redraw when the controller's values change. Rows share one fixed height, so hit tests
 * and repaints are plain arithmetic instead of one widget per person. The body decides which parts
 * are visible in a single refresh.
 */
#include "conversation_screens/pickers/colleague_picker_body.h"

#include <cmath>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include "conversation_screens/pickers/picker_frame.h"
#include "shared/framework/translations.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "sheets/sheet_frame.h"
#include "widgets/painted_card.h"

namespace conversation {

namespace colleague_picker_body_parts {

constexpr QColor kDivider = shared::argb(0xFFEEF1F4);
constexpr QColor kHover = shared::argb(0xFFF3F5F7);
constexpr QColor kRing = shared::argb(0xFFC5CDD6);
constexpr QColor kChipFill = shared::argb(0xFFE0F2EF);

// This font and the three below are built on first use and then kept, because painting asks for
// them row by row. Building them inside a function also puts off the work until the application
// object exists, which QFont needs.
const QFont& nameFont() {
    static const QFont f = cards::font(500, 16);
    return f;
}
const QFont& subtitleFont() {
    static const QFont f = cards::font(400, 13.5);
    return f;
}
const QFont& statusFont() {
    static const QFont f = cards::font(500, 12.5);
    return f;
}
const QFont& chipFont() {
    static const QFont f = cards::font(500, 14);
    return f;
}

// The initials of the name on the name's colour, as the avatars draw them.
void paintInitials(QPainter& p, const QRectF& box, const QString& name, qreal fontSize) {
    p.setPen(Qt::NoPen);
    p.setBrush(shared::ColorUtils::colorForString(name));
    p.drawEllipse(box);
    // The pen, the brush and the font stay changed on the painter, so a caller sets its own again
    // before drawing text.
    p.setPen(Qt::white);
    p.setFont(cards::font(700, fontSize));
    p.drawText(box, Qt::AlignCenter, shared::UserAvatarWidget::initials(name));
}

// Calls `onChange` after every change of `value` while `owner` lives.
template <class T, class F>
void watchValue(const shared::Rx<T>& value, QObject* owner, F onChange) {
    // The new value is not passed on: a callback rereads what it needs, so one callback can serve
    // values of different types, as refresh() does.
    auto* holder = new shared::BindingHolder(owner);
    holder->keep(value.listen([onChange](const T&) { onChange(); }, owner));
}

}  // namespace colleague_picker_body_parts

// ---- Rows ---------------------------------------------------------------------

QRect ColleagueRowDelegate::avatarBox(const QRect& rect) {
    // 14 px from the left and centred in height: in a rect 64 high that starts at 0, the box
    // covers y 12 to 51.
    return QRect(rect.left() + 14, rect.top() + (rect.height() - 40) / 2, 40, 40);
}

// Draws from the outside in: the avatar at the left, the mark at the right, and then the texts in
// the width that is left between them. All painter changes are undone at the end, so rows do not
// affect each other.
void ColleagueRowDelegate::paint(QPainter& p, const QRect& rect, const ColleagueViewItem& item, const Look& look) {
    using namespace colleague_picker_body_parts;
    p.save();
    if (look.hovered && look.trailing != Trailing::status) p.fillRect(rect, kHover);
    if (look.divider) {
        p.setPen(kDivider);
        // 66 is 14 + 40 + 12, the left edge of the texts, so the line begins under them and not
        // under the avatar. The half pixel puts a 1 px line on the middle of a pixel row, which
        // keeps it sharp with antialiasing.
        p.drawLine(QPointF(rect.left() + 66, rect.top() + 0.5), QPointF(rect.right(), rect.top() + 0.5));
    }
    // Set after the divider, so the line keeps its full strength while the avatar, status and
    // texts of a row that cannot be tapped are faded.
    if (look.trailing == Trailing::status) p.setOpacity(0.5);
    const QRect avatar = avatarBox(rect);
    if (look.photo)
        p.drawImage(avatar, *look.photo);
    else
        paintInitials(p, avatar, item.name, 16);

    // The end: a mark, a status text or a chevron.
    int end = rect.right() - 14;
    // Each case moves `end` left past what it drew plus a 12 px gap. In a rect 400 wide from 0,
    // `end` starts at 399 - 14 = 385, and a selection mark leaves it at 351.
    switch (look.trailing) {
        case Trailing::selected:
            cards::paintIcon(p, QStringLiteral("select_circle.svg"), QRectF(end - 22, rect.center().y() - 10.5, 22, 22),
                             cards::kAccent);
            end -= 22 + 12;
            break;
        case Trailing::unselected:
            cards::paintIcon(p, QStringLiteral("unselect_circle.svg"),
                             QRectF(end - 22, rect.center().y() - 10.5, 22, 22), kRing);
            end -= 22 + 12;
            break;
        case Trailing::chevron:
            cards::paintIcon(p, QStringLiteral("chevron_right_thin.svg"),
                             QRectF(end - 18, rect.center().y() - 8.5, 18, 18), cards::kLightGrey);
            end -= 18 + 12;
            break;
        case Trailing::status: {
            const QFontMetrics metrics(statusFont());
            const int w = metrics.horizontalAdvance(look.status);
            p.setFont(statusFont());
            p.setPen(cards::kGrey);
            p.drawText(QRect(end - w, rect.top(), w, rect.height()), Qt::AlignVCenter | Qt::AlignRight, look.status);
            end -= w + 12;
            break;
        }
    }

    // QRect::right() is the last pixel inside the box, hence the 1: 53 + 1 + 12 = 66. With `end`
    // at 351 the texts get 285 px.
    const int left = avatar.right() + 1 + 12;
    // A long status can push `end` past the start of the texts; the width then stays at 0 instead
    // of going negative.
    const int width = std::max(0, end - left);
    const QFontMetrics nameMetrics(nameFont());
    const QFontMetrics subtitleMetrics(subtitleFont());
    // Name, 2 px gap and subtitle are centred as one block: heights of 20 and 16 in a row of 64
    // give an offset of 13.
    const int top = rect.top() + (rect.height() - nameMetrics.height() - subtitleMetrics.height() - 2) / 2;
    p.setFont(nameFont());
    p.setPen(cards::kDark);
    p.drawText(QRect(left, top, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               nameMetrics.elidedText(item.name, Qt::ElideRight, width));
    p.setFont(subtitleFont());
    p.setPen(cards::kGrey);
    p.drawText(QRect(left, top + nameMetrics.height() + 2, width, subtitleMetrics.height()),
               Qt::AlignLeft | Qt::AlignVCenter, subtitleMetrics.elidedText(item.subtitle, Qt::ElideRight, width));
    p.restore();
}

ColleagueListView::ColleagueListView(Args args, QWidget* parent)
    : QWidget(parent),
      m_args(std::move(args)),
      m_model(m_args.controller->model()),
      m_pictures(new shared::ChatPictures(this)) {
    using namespace colleague_picker_body_parts;
    setObjectName(QStringLiteral("colleagueList"));
    // Without tracking, Qt reports moves only while a button is held, and the hover would not
    // follow the pointer.
    setMouseTracking(true);
    // Qt no longer clears the background with this attribute, so paintEvent() has to fill the
    // whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { rowsChanged(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { rowsChanged(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { rowsChanged(); });
    // A picture can become ready after its row was painted with initials; the repaint then picks
    // it up.
    connect(m_pictures, &shared::ChatPictures::pictureReady, this, [this] { update(); });
    watchValue(m_args.controller->selection, this, [this] { update(); });
    rowsChanged();
}

// The widget is as tall as all its rows, and the scroll area around it does the scrolling. Row
// numbers may mean other people after a change, so the hover and a press in progress are
// forgotten; a release that follows then taps nobody.
void ColleagueListView::rowsChanged() {
    setFixedHeight(int(m_model->size()) * ColleagueRowDelegate::kRowHeight);
    m_hovered = m_pressed = -1;
    update();
}

QSize ColleagueListView::sizeHint() const {
    return QSize(320, int(m_model->size()) * ColleagueRowDelegate::kRowHeight);
}

int ColleagueListView::rowAt(const QPoint& point) const {
    // Negative y is refused before the division, which rounds towards zero and would turn -5 into
    // row 0.
    if (point.x() < 0 || point.x() >= width() || point.y() < 0) return -1;
    const int row = point.y() / ColleagueRowDelegate::kRowHeight;
    return row < m_model->size() ? row : -1;
}

int ColleagueListView::rowOf(const QString& id) const {
    for (qsizetype i = 0; i < m_model->size(); ++i)
        if (m_model->at(i).id == id) return int(i);
    return -1;
}

// A status takes precedence over the selection mark. With neither a status nor multiple selection,
// the trailing part keeps the default of Look. The photo is left to paintEvent(), since the mouse
// handlers call this too and need only the state. The row must exist.
ColleagueRowDelegate::Look ColleagueListView::lookOf(int row) const {
    using Trailing = ColleagueRowDelegate::Trailing;
    const ColleagueViewItem& item = m_model->at(row);
    ColleagueRowDelegate::Look look;
    look.divider = row > 0;
    look.hovered = row == m_hovered;
    const std::optional<QString> status = m_args.statusLabel ? m_args.statusLabel(item) : std::nullopt;
    if (status) {
        look.trailing = Trailing::status;
        look.status = *status;
    } else if (m_args.multiSelect) {
        look.trailing =
            m_args.controller->selection.value().contains(item.id) ? Trailing::selected : Trailing::unselected;
    }
    return look;
}

void ColleagueListView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect exposed = event->rect();
    p.fillRect(exposed, Qt::white);
    // Only rows touching the exposed area are painted. If rows were 64 high, an area from y 100 to
    // 299 would cover rows 1 to 4. An empty model makes `last` -1, and the loop does not run.
    const int first = std::max(0, exposed.top() / ColleagueRowDelegate::kRowHeight);
    const int last = std::min(int(m_model->size()) - 1, exposed.bottom() / ColleagueRowDelegate::kRowHeight);
    const qreal dpr = devicePixelRatioF();
    for (int row = first; row <= last; ++row) {
        const ColleagueViewItem& item = m_model->at(row);
        ColleagueRowDelegate::Look look = lookOf(row);
        if (item.photoUrl && !item.photoUrl->isEmpty()) {
            // The picture is requested in device pixels, rounded up, with half the side as its
            // radius: at a ratio of 1.5 that is 60 by 60 with radius 30, a circle. While there is
            // none, the row shows initials.
            const int side = int(std::ceil(40 * dpr));
            look.photo = m_pictures->coverPicture(*item.photoUrl, QSize(side, side), side / 2.0);
        }
        ColleagueRowDelegate::paint(p, rowRect(row), item, look);
    }
    m_pictures->endFrame();
}

void ColleagueListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressed = rowAt(event->position().toPoint());
}

void ColleagueListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int row = rowAt(event->position().toPoint());
    // The press is used up whatever follows. A tap counts only if it was pressed and released on
    // the same row, so dragging off a row cancels it.
    const int pressed = std::exchange(m_pressed, -1);
    if (row < 0 || row != pressed) return;
    if (lookOf(row).trailing == ColleagueRowDelegate::Trailing::status) return;
    // A copy, because onTap may change the model and leave a reference into it dangling.
    const ColleagueViewItem item = m_model->at(row);
    if (m_args.onTap) m_args.onTap(item);
}

void ColleagueListView::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    const bool enabled = row >= 0 && lookOf(row).trailing != ColleagueRowDelegate::Trailing::status;
    // Set before the early return below, so the cursor is also corrected when a row gains or loses
    // its status under the pointer.
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (row == m_hovered) return;
    const int old = std::exchange(m_hovered, row);
    // Only the row that was left and the row that was entered are repainted, not the whole list.
    if (old >= 0) update(rowRect(old));
    if (row >= 0) update(rowRect(row));
}

void ColleagueListView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // update() merely schedules the paint, so by the time the row is drawn m_hovered is already
    // -1.
    if (m_hovered >= 0) update(rowRect(m_hovered));
    m_hovered = -1;
}

// ---- Chips --------------------------------------------------------------------

SelectedChipsView::SelectedChipsView(ColleaguePickerController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    using namespace colleague_picker_body_parts;
    setObjectName(QStringLiteral("selectedChips"));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The height depends on how the chips wrap, so the layout has to ask heightForWidth() for it.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    watchValue(controller->selection, this, [this] {
        // Another pick can add or remove a line of chips, so the layout must measure again; a
        // repaint alone would keep the old height.
        updateGeometry();
        update();
    });
}

// The one source of chip positions: the height, the painting and the hit test all call it with a
// width, so what is drawn and what can be clicked agree. Nothing is cached, and the items are
// copies.
QList<QPair<QRect, ColleagueViewItem>> SelectedChipsView::layoutFor(int width) const {
    using namespace colleague_picker_body_parts;
    QList<QPair<QRect, ColleagueViewItem>> out;
    const QFontMetrics metrics(chipFont());
    int x = 0;
    int y = 0;
    for (const ColleagueViewItem& item : m_controller->selection.value().items) {
        // avatar, text, close icon: 4 + 24 + 6 + text + 6 + 14 + 10
        const int w = std::min(std::max(width, 80), 68 + metrics.horizontalAdvance(chipText(item)));
        // With a gap of 8, chips of 120, 110 and 100 in a width of 300 would put the third at 246
        // to 346, so it moves to the next line. A chip that is first on its line stays there even
        // if it is too wide, which avoids an empty line above it.
        if (x > 0 && x + w > width) {
            x = 0;
            y += kChipHeight + kGap;
        }
        out.append({QRect(x, y, w, kChipHeight), item});
        x += w + kGap;
    }
    return out;
}

int SelectedChipsView::heightForWidth(int width) const {
    const auto chips = layoutFor(width);
    // Lines only grow downwards, so the last chip is the lowest. bottom() is the last pixel
    // inside, hence the 1.
    return chips.isEmpty() ? 0 : chips.last().first.bottom() + 1;
}

// Assumes at least 300 px, so that a widget still narrow before its first layout does not ask for
// a tall stack of chips.
QSize SelectedChipsView::sizeHint() const { return QSize(300, heightForWidth(std::max(width(), 300))); }

void SelectedChipsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new layout is requested only when the wrapped height no longer fits; doing so on every
    // resize could set off one layout after another.
    if (heightForWidth(width()) != height()) updateGeometry();
}

void SelectedChipsView::paintEvent(QPaintEvent*) {
    using namespace colleague_picker_body_parts;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto& [box, item] : layoutFor(width())) {
        cards::roundedBox(p, QRectF(box), kChipHeight / 2.0, kChipFill);
        paintInitials(p, QRectF(box.left() + 4, box.top() + 4, 24, 24), item.name, 10);
        p.setFont(chipFont());
        p.setPen(cards::kDark);
        // The text starts after 4 + 24 + 6 = 34 and leaves 28 at the end for the close icon, which
        // stops 10 px before the edge. A chip of 150 therefore has 88 px for text.
        const QRect text(box.left() + 34, box.top(), box.width() - 62, box.height());
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(chipFont()).elidedText(chipText(item), Qt::ElideRight, text.width()));
        cards::paintIcon(p, QStringLiteral("close_thin.svg"), QRectF(box.right() - 23, box.top() + 9, 14, 14),
                         cards::kAccent);
    }
}

// QWidget ignores presses by default and passes them to its parent. Accepting the left one makes
// the matching release arrive here; other buttons still go on to the parent.
void SelectedChipsView::mousePressEvent(QMouseEvent* event) { event->setAccepted(event->button() == Qt::LeftButton); }

void SelectedChipsView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (const auto& [box, item] : layoutFor(width()))
        if (box.contains(event->position().toPoint())) {
            // The whole chip removes the person, not just its icon. The item belongs to the list
            // from layoutFor(), so it stays valid while toggle() changes the selection.
            m_controller->toggle(item);
            return;
        }
}

// ---- Loader -------------------------------------------------------------------

PickerLoader::PickerLoader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pickerLoader"));
    setFixedHeight(22 + 48);
    m_turn.setInterval(16);
    connect(&m_turn, &QTimer::timeout, this, [this] {
        // 10 degrees every 16 ms make a full turn in 36 steps, a little under 0.6 s.
        m_angle = (m_angle + 10) % 360;
        update();
    });
}

void PickerLoader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(cards::kAccent, 2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, anticlockwise; the minus sign makes the
    // three-quarter arc turn clockwise. Its 20 px start at 25, which centres it in the height of
    // 70.
    p.drawArc(QRectF(width() / 2.0 - 10, 25, 20, 20), -m_angle * 16, 270 * 16);
}

void PickerLoader::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The timer runs only while the loader is visible, so the hidden loaders of the body cause no
    // repaints.
    m_turn.start();
}

void PickerLoader::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_turn.stop();
}

// ---- Body ---------------------------------------------------------------------

ColleaguePickerBody::ColleaguePickerBody(ColleaguePickerBodyArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)) {
    using namespace colleague_picker_body_parts;
    setObjectName(QStringLiteral("colleaguePickerBody"));
    ColleaguePickerController* controller = m_args.controller;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pickerScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_scroll);

    auto* content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("pickerContent"));
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 6, 16, 24);
    column->setSpacing(0);
    for (QWidget* leading : m_args.leading) {
        // The content widget becomes the parent, so it also deletes the widgets the caller passed
        // in.
        leading->setParent(content);
        column->addWidget(leading);
    }

    // The search pill.
    auto* pill = new QWidget(content);
    pill->setObjectName(QStringLiteral("pickerSearch"));
    pill->setFixedHeight(44);
    pill->setAttribute(Qt::WA_StyledBackground);
    pill->setStyleSheet(
        QStringLiteral("#pickerSearch { background: white; border: 1px solid #E3E8EE; border-radius: 22px; }"));
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(14, 0, 14, 0);
    pillRow->setSpacing(10);
    auto* magnifier =
        new sheets::IconButton(QStringLiteral("header_search.svg"), QSize(18, 18), 18, cards::kGrey, {}, pill);
    // The button serves as a plain picture here; clicks pass through it to the pill.
    magnifier->setAttribute(Qt::WA_TransparentForMouseEvents);
    pillRow->addWidget(magnifier);
    m_search = new QLineEdit(pill);
    m_search->setObjectName(QStringLiteral("pickerSearchField"));
    m_search->setPlaceholderText(shared::tr(QStringLiteral("search_colleagues")));
    m_search->setFrame(false);
    m_search->setFont(cards::font(400, 15));
    m_search->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    pillRow->addWidget(m_search, 1);
    column->addWidget(pill);
    connect(m_search, &QLineEdit::textChanged, this,
            [controller](const QString& text) { controller->search.set(text); });

    // The chips, 12 below the field.
    m_chipsBox = new QWidget(content);
    auto* chipsColumn = new QVBoxLayout(m_chipsBox);
    chipsColumn->setContentsMargins(0, 12, 0, 0);
    m_chips = new SelectedChipsView(controller, m_chipsBox);
    chipsColumn->addWidget(m_chips);
    column->addWidget(m_chipsBox);

    // The section label, 18 below.
    column->addSpacing(18);
    m_section = sheets::label(QString(), 600, 13.5, cards::kGrey, content);
    m_section->setObjectName(QStringLiteral("pickerSection"));
    column->addWidget(m_section);
    column->addSpacing(8);

    m_loader = new PickerLoader(content);
    column->addWidget(m_loader);
    m_list = new ColleagueListView({controller, m_args.multiSelect, m_args.onTap, m_args.statusLabel}, nullptr);
    m_card = new PickerCard(m_list, content);
    column->addWidget(m_card);
    m_empty = sheets::label(shared::tr(QStringLiteral("no_colleagues_found")), 400, 14.5, cards::kGrey, content);
    m_empty->setObjectName(QStringLiteral("pickerEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(0, 24, 0, 24);
    column->addWidget(m_empty);
    m_moreLoader = new PickerLoader(content);
    m_moreLoader->setObjectName(QStringLiteral("pickerMoreLoader"));
    column->addWidget(m_moreLoader);
    // Takes up spare height, so a short list stays at the top instead of being spread over the
    // view.
    column->addStretch(1);
    m_scroll->setWidget(content);

    auto changed = [this] { refresh(); };
    watchValue(controller->users, this, changed);
    watchValue(controller->selection, this, changed);
    watchValue(controller->isLoading, this, changed);
    watchValue(controller->isLoadingMore, this, changed);
    // A scroll towards the end asks; the list getting shorter under the view
    // (the loader's row going when a page failed) moves it back and asks
    // nothing, so that a failing page is not asked for again and again.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const bool towardsTheEnd = value > m_lastScroll;
        m_lastScroll = value;
        if (towardsTheEnd) nearEnd();
    });
    // Wheel events reach the viewport, not this widget, so they have to be watched there.
    m_scroll->viewport()->installEventFilter(this);
    // The listeners answer to changes, so the first state is set by hand.
    refresh();
}

QWidget* ColleaguePickerBody::rowsCard() const { return m_card; }

// Works out every visibility from the controller's present values and not from what changed, so it
// can run after any of them, in any order.
void ColleaguePickerBody::refresh() {
    const ColleaguePickerController* c = m_args.controller;
    const bool empty = c->users.isEmpty();
    const bool picked = m_args.multiSelect && !c->selection.value().isEmpty();
    m_chipsBox->setVisible(picked);
    m_section->setText(
        picked ? shared::tr(QStringLiteral("selected_count"), {QString::number(c->selection.value().items.size())})
               : shared::tr(QStringLiteral("colleagues")));
    // Loading replaces the list only while there are no rows; a reload over existing rows leaves
    // them in view. The loader, the card and the empty text exclude each other: no rows while
    // loading shows the first, no rows afterwards the last.
    const bool firstLoading = c->isLoading.value() && empty;
    m_loader->setVisible(firstLoading);
    m_card->setVisible(!firstLoading && !empty);
    m_empty->setVisible(!firstLoading && empty);
    m_moreLoader->setVisible(c->isLoadingMore.value());
    m_list->update();
}

// Measures how much can still be scrolled. A list that does not fill the view has both maximum and
// value at 0, so it counts as being at its end. No running load is tracked here, so loadMore() can
// be called at each step of a scroll.
void ColleaguePickerBody::nearEnd() {
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    if (bar->maximum() - bar->value() < kLoadMoreExtent) m_args.controller->loadMore();
}

bool ColleaguePickerBody::eventFilter(QObject* watched, QEvent* event) {
    // A wheel turned at the end scrolls nothing but still counts as a scroll.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const bool handled = QWidget::eventFilter(watched, event);
        // The filter sees the wheel before the scroll area does. Queueing the check lets the
        // scroll happen first, so nearEnd() reads the new position.
        QMetaObject::invokeMethod(
            this, [this] { nearEnd(); }, Qt::QueuedConnection);
        return handled;
    }
    return QWidget::eventFilter(watched, event);
}

void ColleaguePickerBody::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The focus is taken at the first show only, so showing the picker again does not pull it back
    // to the search field.
    if (m_args.autofocus && !m_focused) {
        m_focused = true;
        QMetaObject::invokeMethod(
            m_search, [search = m_search] { search->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    }
}

}  // namespace conversation
