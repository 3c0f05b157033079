/*
 * Shows the messages of a folder as a scrolling list under a search bar, which gives way to a bulk
 * bar while messages are checked. What is shown follows the controller's bound values: a change
 * leads to a new build of the list model, to a smaller change of it, or only to a new row context
 * and restyling. Input goes the other way, into controller calls, and comes back as changed
 * values. A drag runs from press over move to release in the list view and shares its payload and
 * hint with the drop targets through the controller.
 */
#include "mail/pages/widgets/mail_list.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/detach.h"
#include "mail/pages/mail_controller.h"
#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_drag.h"
#include "mail/pages/widgets/mail_list_rows.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/controls_focus.h"

namespace mail {

using mail_domain::MailFilter;
using mail_domain::MailFolderKind;
using mail_domain::MailMessageEntity;

namespace {

// Pixels left below the visible part at which the next page is asked for.
constexpr int kLoadMoreDistance = 400;

// Decides what the delete actions do, on a row and in the bulk bar: in the trash they move mail
// back to the inbox, elsewhere into the trash. Without a current folder it is false, so they move
// to the trash.
bool inTrash(const MailController* c) {
    const auto f = c->folder();
    return f && f->kind == MailFolderKind::trash;
}

// The search box: its border the accent with a soft glow while the field has
// the focus, else the control border; the change takes 120 ms.
class MailSearchBox : public QWidget {
public:
    // The glow, from 0 to 1, stays with the caller and is read at each paint. It must outlive the
    // painting, and whoever changes it has to call update().
    MailSearchBox(const qreal* glow, QWidget* parent) : QWidget(parent), m_glow(glow) { setFixedHeight(28); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal g = *m_glow;
        // Leaves 3 free on the left and right for the halo: at full glow its outline lies 1.5
        // outside the box and half of its 3 wide pen reaches another 1.5.
        const QRectF box = QRectF(rect()).adjusted(3, 0.5, -3, -0.5);
        if (g > 0) {
            QColor glow = MailColors::accent;
            glow.setAlphaF(0.14 * g);
            p.setPen(QPen(glow, 3 * g));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(-1.5 * g, -0.5 * g, 1.5 * g, 0.5 * g), 7, 7);
        }
        const auto mix = [](const QColor& a, const QColor& b, qreal t) {
            // Each channel moves by the share t: from 200 to 100 at 0.25 it becomes 175. So the
            // border fades together with the halo.
            return QColor(int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
                          int(a.blue() + (b.blue() - a.blue()) * t));
        };
        p.setPen(QPen(mix(MailColors::controlBorder, MailColors::accent, g), 1));
        p.setBrush(MailColors::white);
        p.drawRoundedRect(box, 6, 6);
    }

private:
    const qreal* m_glow;
};

// One choice of the filter panel's two-segment switch.
class MailSegment : public MailTapArea {
public:
    MailSegment(std::function<void()> onTap, QWidget* parent) : MailTapArea(std::move(onTap), parent) {
        setFixedHeight(26);
    }
    void setLabel(const QString& label) {
        m_label = label;
        update();
    }
    void setActive(bool active) {
        m_active = active;
        update();
    }
    bool isActive() const { return m_active; }
    const QString& label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_active) {
            p.setPen(QPen(MailColors::line, 1));
            p.setBrush(MailColors::white);
            p.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 5, 5);
        }
        const QColor color = m_active ? MailColors::ink : MailColors::secondary;
        p.setPen(color);
        p.setFont(mailText(12, color, 500).font());
        p.drawText(rect(), Qt::AlignCenter, m_label);
        if (hasFocus()) shared::paintFocusRing(p, QRectF(rect()), 6);
    }

private:
    QString m_label;
    bool m_active = false;
};

// A check row of the filter panel: the box and its label, the whole row the tap area.
class MailCheckRow : public MailTapArea {
public:
    MailCheckRow(std::function<void()> onTap, QWidget* parent) : MailTapArea(std::move(onTap), parent) {
        setFixedHeight(30);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(2, 0, 4, 0);
        row->setSpacing(6);
        m_box = new MailCheckbox(false, {}, this);
        // The click has to reach the row, which holds the tap handler; the box itself was given an
        // empty one.
        m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_box);
        m_label = mailLabel({}, mailText(13), this);
        row->addWidget(m_label, 1);
    }
    void setChecked(bool checked) { m_box->setState(checked); }
    bool isChecked() const { return m_box->state() == true; }
    QLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus()) return;
        QPainter p(this);
        shared::paintFocusRing(p, QRectF(rect()), 6);
    }

private:
    MailCheckbox* m_box;
    QLabel* m_label;
};

}  // namespace

// MailListView

MailListView::MailListView(MailController* controller, std::function<void(const MailMessageEntity&)> onOpen,
                           bool draggable, QWidget* parent)
    : shared::MeasuredListView(parent),
      m_controller(controller),
      m_onOpen(std::move(onOpen)),
      m_draggable(draggable),
      m_model(new MailListModel(this)),
      m_delegate(new MailRowDelegate(this)),
      m_spin(new QTimer(this)) {
    setObjectName(QStringLiteral("mailListView"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    // Checked messages live in the controller's checkedIds, so the view keeps no selection of its
    // own. The current index still marks the row that the keyboard acts on.
    setSelectionMode(QAbstractItemView::NoSelection);
    // A row's height comes from its kind alone.
    setHeightsFollowWidth(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, moves arrive only while a button is held, and hovering would go unnoticed.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(24);
    viewport()->setAutoFillBackground(true);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, MailColors::white);
    viewport()->setPalette(palette);
    // The paging spinner turns while it is in the list.
    m_spin->setInterval(50);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // 330 goes on to 0, so a full turn takes 12 ticks of 50 ms, or 600 ms.
        m_spinDegrees = (m_spinDegrees + 30) % 360;
        m_delegate->setSpin(m_spinDegrees);
        const int last = m_model->rowCount() - 1;
        if (last >= 0 && m_model->item(last).kind == MailListItem::Kind::spinner)
            viewport()->update(visualRect(m_model->index(last)));
    });
    // Run after each reset, insertion or removal of rows, since those can bring or take the
    // spinner row. It is looked for in the last row only, and with animations disabled the timer
    // stays off.
    const auto spinIfNeeded = [this] {
        const int last = m_model->rowCount() - 1;
        const bool spinner = last >= 0 && m_model->item(last).kind == MailListItem::Kind::spinner;
        if (spinner && !shared::motion::animationsDisabled())
            m_spin->start();
        else
            m_spin->stop();
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, spinIfNeeded);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, spinIfNeeded);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, spinIfNeeded);
}

MailDragCard* MailListView::dragCard() const { return m_card; }

// A view destroyed in the middle of a drag cancels it, or the controller would keep the payload
// and the hint and the card would stay in the window. The controller must therefore outlive the
// view.
MailListView::~MailListView() {
    if (m_dragging) endDrag(false);
}

// A checked row takes along the checked messages that the controller has loaded, in their list
// order; an unchecked row goes alone. With A, B and D checked, dragging B carries A, B and D,
// while dragging C carries only C. A row without a message gives an empty payload, with which
// beginRowDrag starts no drag.
MailDragData MailListView::dragPayload(int row) const {
    const MailMessageEntity* m = m_model->messageAt(row);
    MailDragData data{{}, m_controller->folderId.value()};
    if (!m) return data;
    const QList<QString>& checked = m_controller->checkedIds.value();
    if (checked.contains(m->id)) {
        for (const MailMessageEntity& listed : m_controller->messages.value())
            if (checked.contains(listed.id)) data.messages.append(listed);
    } else {
        data.messages = {*m};
    }
    return data;
}

// Repaints just the row that loses the hover and the one that gains it; -1 stands for none. The
// old row can lie past the end when rows were removed since, hence its range check.
void MailListView::setHovered(int row) {
    const int old = m_delegate->hovered();
    if (old == row) return;
    m_delegate->setHovered(row);
    if (old >= 0 && old < m_model->rowCount()) viewport()->update(visualRect(m_model->index(old)));
    if (row >= 0) viewport()->update(visualRect(m_model->index(row)));
}

// Only remembers where the press was. Opening, checking and the hover actions wait for the
// release, because the same press may still become a drag. A left press does not reach the base
// class, so the focus and the current row are set here.
void MailListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return shared::MeasuredListView::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    // Rows that hold no message count as no press, so they can neither be dragged nor clicked.
    m_pressedRow = index.isValid() && m_model->messageAt(index.row()) ? index.row() : -1;
    m_pressAt = event->position().toPoint();
    if (m_pressedRow >= 0) setCurrentIndex(index);
}

void MailListView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Qt keeps sending moves to the widget that was pressed while the button is down, so this also
    // runs when the pointer is over other widgets. Global positions are used for that reason.
    if (m_dragging) {
        moveDrag(event->globalPosition().toPoint());
        return;
    }
    if (event->buttons() & Qt::LeftButton) {
        // The distance is the sum of both directions: with a start distance of 10, a move of 6
        // across and 4 down begins the drag. Shorter moves leave the press a click.
        if (m_draggable && m_pressedRow >= 0 &&
            (at - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            beginRowDrag(m_pressedRow, event->globalPosition().toPoint());
            return;
        }
    }
    const QModelIndex index = indexAt(at);
    setHovered(index.isValid() && m_model->messageAt(index.row()) ? index.row() : -1);
}

void MailListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return shared::MeasuredListView::mouseReleaseEvent(event);
    // The release that ends a drag is a drop and must not go on to open the row as a click.
    if (m_dragging) {
        endDrag(true);
        m_pressedRow = -1;
        return;
    }
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // Cleared at once, so that no return below leaves an old press behind. A click counts only
    // when press and release hit the same row; after a press on no message the value is -1, which
    // no valid row equals.
    const int pressed = std::exchange(m_pressedRow, -1);
    if (!index.isValid() || index.row() != pressed) return;
    const MailMessageEntity* found = m_model->messageAt(index.row());
    if (!found) return;
    // A copy, since found points into the model and the calls below can change the messages it
    // holds.
    const MailMessageEntity message = *found;
    const QRect rect = visualRect(index);
    // The hover actions come first and count only on the hovered row. The return after them keeps
    // a click on an action from also checking or opening the message.
    if (m_delegate->hovered() == index.row())
        if (const auto action = MailRowDelegate::hoverActionAt(rect, at)) {
            using A = MailRowDelegate::HoverAction;
            MailController* c = m_controller;
            switch (*action) {
                case A::archive:
                    common::detach(c->moveTo(message, MailFolderKind::archive), QStringLiteral("archive"));
                    break;
                case A::star: common::detach(c->toggleStar(message), QStringLiteral("star")); break;
                case A::read: common::detach(c->toggleRead(message), QStringLiteral("read")); break;
                case A::remove:
                    common::detach(c->moveTo(message, inTrash(c) ? MailFolderKind::inbox : MailFolderKind::trash),
                                   QStringLiteral("delete"));
                    break;
            }
            return;
        }
    // A click on the avatar toggles the check mark; the rest of the row opens the message.
    if (MailRowDelegate::avatarRect(rect).contains(at)) {
        m_controller->toggleChecked(message);
        return;
    }
    if (m_onOpen) m_onOpen(message);
}

void MailListView::leaveEvent(QEvent* event) {
    if (!m_dragging) setHovered(-1);
    shared::MeasuredListView::leaveEvent(event);
}

void MailListView::keyPressEvent(QKeyEvent* event) {
    if (m_dragging && event->key() == Qt::Key_Escape) {
        endDrag(false);
        return;
    }
    // Enter opens the current row and Space toggles its check mark. Other keys, and these too when
    // the current row holds no message, go to the base class.
    const MailMessageEntity* current = m_model->messageAt(currentIndex().row());
    if (current && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (m_onOpen) m_onOpen(*current);
        return;
    }
    if (current && event->key() == Qt::Key_Space) {
        m_controller->toggleChecked(*current);
        return;
    }
    shared::MeasuredListView::keyPressEvent(event);
}

void MailListView::beginRowDrag(int row, const QPoint& globalPos) {
    const MailDragData data = dragPayload(row);
    if (data.messages.isEmpty()) return;
    m_dragging = true;
    setHovered(-1);
    // Set before moveDrag, which reads the payload back to hand it to the first target. MailList
    // is bound to this value and puts the dragged ids into the row context.
    m_controller->dragData.set(data);
    // The card belongs to the whole window, because a child of the list would be cut off at the
    // list's edge on its way to a target.
    QWidget* host = window();
    m_card = new MailDragCard(m_controller, host);
    // The copy of the dragged row, as the list paints it, without the drag's dimming.
    m_card->setRow(MailRowDelegate::rowPicture(*m_model, row, MailDragCard::kWidth, devicePixelRatioF()),
                   int(data.messages.size()));
    m_card->show();
    m_card->follow(globalPos);
    // The pointer may already be over a target when the drag begins, so the search does not wait
    // for the next move.
    moveDrag(globalPos);
}

void MailListView::moveDrag(const QPoint& globalPos) {
    if (m_card) m_card->follow(globalPos);
    MailDropTarget* target = MailDropTarget::at(globalPos);
    // A target that is no widget is passed over, since m_targetWidget could not tell when it is
    // destroyed.
    if (target && !dynamic_cast<QWidget*>(target)) target = nullptr;
    // The guarded widget pointer turns null when the target is destroyed, for instance by a
    // rebuild of its panel. The plain m_target would then dangle, so it is dropped before it is
    // compared or called.
    if (m_targetWidget.isNull()) m_target = nullptr;
    if (target == m_target) return;
    const auto& data = m_controller->dragData.value();
    // The old target is left before the new one is entered, so two are never entered at the same
    // time. Moves within one target return above and send it nothing.
    if (m_target) m_target->dragLeft();
    m_target = target;
    m_targetWidget = dynamic_cast<QWidget*>(target);
    if (m_target && data) m_target->dragEntered(*data);
}

void MailListView::endDrag(bool drop) {
    // A copy, so the payload stays whole while the target's code runs.
    const std::optional<MailDragData> data = m_controller->dragData.value();
    // The drag flag and the target are reset before the target is called, so code that comes back
    // into this view from a drop finds no drag under way.
    m_dragging = false;
    MailDropTarget* target = m_targetWidget ? m_target : nullptr;
    m_target = nullptr;
    m_targetWidget = nullptr;
    if (target && data) {
        // dropped runs only on a release over a target that accepts the payload. dragLeft follows
        // in either case, so a target can undo its highlight there after a drop, a refusal or a
        // cancel.
        if (drop && target->accepts(*data)) target->dropped(*data);
        target->dragLeft();
    }
    m_controller->dragData.set(std::nullopt);
    m_controller->dropHint.set(std::nullopt);
    // Deleted from the event loop and not inside the mouse or key event that ended the drag.
    if (m_card) m_card->deleteLater();
    m_card = nullptr;
}

// MailList

MailList::MailList(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("mailList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_top = new QStackedWidget(this);
    m_top->setObjectName(QStringLiteral("mailListTop"));
    // The height of both bars: 28 for the controls and 8 above and below. Being equal, the switch
    // between them does not move the list.
    m_top->setFixedHeight(44);
    m_top->addWidget(buildSearchBar());
    m_top->addWidget(buildBulkBar());
    column->addWidget(m_top);

    // Holds the error page, the spinner, the empty note and the list; showState picks the one to
    // show.
    m_area = new QStackedWidget(this);
    m_unavailable = new MailUnavailableView(
        std::nullopt, [this] { common::detach(m_args.controller->loadMailbox(), QStringLiteral("retry the mailbox")); },
        m_area);
    m_area->addWidget(m_unavailable);
    m_spinnerBox = new QWidget(m_area);
    auto* spinnerLayout = new QVBoxLayout(m_spinnerBox);
    spinnerLayout->addWidget(new MailSpinner(24, MailColors::accent, m_spinnerBox), 0, Qt::AlignCenter);
    m_area->addWidget(m_spinnerBox);
    m_empty = new QWidget(m_area);
    m_empty->setObjectName(QStringLiteral("mailEmpty"));
    auto* empty = new QVBoxLayout(m_empty);
    empty->setAlignment(Qt::AlignCenter);
    empty->setSpacing(6);
    m_emptyIcon = new MailIcon(MailIcons::inbox, 32, MailColors::muted, false, m_empty);
    empty->addWidget(m_emptyIcon, 0, Qt::AlignHCenter);
    m_emptyTitle = mailLabel({}, mailText(14, MailColors::ink, 600), m_empty);
    empty->addWidget(m_emptyTitle, 0, Qt::AlignHCenter);
    m_emptyText = mailLabel({}, mailText(12, MailColors::secondary), m_empty);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setMaximumWidth(300);
    empty->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    m_area->addWidget(m_empty);
    m_view = new MailListView(m_args.controller, m_args.onOpen, m_args.draggable, m_area);
    m_area->addWidget(m_view);
    column->addWidget(m_area, 1);

    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { maybeLoadMore(); });
    // New rows change the range without moving the value, so the distance is measured again here.
    // A page that still leaves less than the wanted distance thus brings on the next one without
    // any scrolling.
    connect(m_view->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { maybeLoadMore(); });

    MailController* c = m_args.controller;
    const auto again = [this](const auto&) { rebuild(); };
    // Has a handler of its own because the controller also describes what changed, which can spare
    // a full build.
    shared::bind<QList<MailMessageEntity>>(c->messages, this, [this](const auto&) { takeMessages(); });
    shared::bind<std::optional<QString>>(c->tagId, this, again);
    shared::bind<bool>(c->hasMore, this, [this](const bool&) { takeHasMore(); });
    shared::bind<bool>(c->loading, this, again);
    shared::bind<QString>(c->query, this, again);
    shared::bind<MailFilter>(c->filter, this, again);
    shared::bind<std::optional<mail_domain::MailAccessError>>(c->accessError, this, again);
    shared::bind<bool>(c->failed, this, again);
    shared::bind<QString>(c->folderId, this, again);
    // For values that change how rows look and not which rows there are: the model gets a new
    // context but no new build, and restyle brings the bars up to date.
    const auto context = [this](const auto&) {
        updateContext();
        restyle();
    };
    shared::bind<QList<QString>>(c->checkedIds, this, context);
    shared::bind<std::optional<MailMessageEntity>>(c->openMessage, this, context);
    shared::bind<MailDraftPtr>(c->draft, this, context);
    shared::bind<std::optional<MailDragData>>(c->dragData, this, context);
    shared::bind<std::optional<mail_domain::MailboxEntity>>(c->mailbox, this, [this](const auto&) {
        updateContext();
        restyle();
    });
    shared::onLanguage(this, [this] {
        // The language is no part of the build, so the same messages would be handed over again.
        // The model is made to forget the last build first.
        m_view->listModel()->forgetBuild();
        rebuild();
        restyle();
    });
}

MailList::~MailList() = default;

QWidget* MailList::shownArea() const { return m_area->currentWidget(); }

QWidget* MailList::buildSearchBar() {
    m_searchBar = new QWidget(this);
    m_searchBar->setObjectName(QStringLiteral("mailSearchBar"));
    auto* row = new QHBoxLayout(m_searchBar);
    row->setContentsMargins(6, 8, 8, 8);
    row->setSpacing(4);
    MailController* c = m_args.controller;
    m_checkAll = new MailCheckbox(
        false,
        [c] {
            // With nothing listed there is nothing to check, so the tap is ignored.
            if (!c->shownMessages().isEmpty()) c->toggleCheckAll();
        },
        m_searchBar);
    m_checkAll->setObjectName(QStringLiteral("mailCheckAll"));
    row->addWidget(m_checkAll);

    m_searchBox = new MailSearchBox(&m_glow, m_searchBar);
    auto* box = new QHBoxLayout(m_searchBox);
    box->setContentsMargins(11, 0, 6, 0);
    box->setSpacing(4);
    box->addWidget(new MailIcon(MailIcons::search, 14, MailColors::secondary, false, m_searchBox));
    m_search = new QLineEdit(m_searchBox);
    m_search->setObjectName(QStringLiteral("mailSearch"));
    m_search->setFrame(false);
    m_search->setFont(mailText(13).font());
    m_search->setStyleSheet(
        QStringLiteral("QLineEdit{background:transparent;border:none;color:%1;}").arg(MailColors::ink.name()));
    m_search->installEventFilter(this);
    // textEdited comes only from the user's typing, not from setText. So restyle can write the
    // query into the field without starting another search.
    connect(m_search, &QLineEdit::textEdited, this, [c](const QString& text) { c->search(text); });
    box->addWidget(m_search, 1);
    // The tooltips of the buttons stay empty here. restyle fills them in, and it also runs when
    // the language changes.
    m_clear = new MailIconButton({.icon = MailIcons::cross,
                                  .tooltip = {},
                                  .onTap =
                                      [this, c] {
                                          // clear() does not send textEdited, so the empty query
                                          // has to be passed on by hand. The focus goes back to
                                          // the field for the next search.
                                          m_search->clear();
                                          c->search(QString());
                                          m_search->setFocus();
                                      },
                                  .color = MailColors::accent,
                                  .iconSize = 14,
                                  .box = 22},
                                 m_searchBox);
    m_clear->setObjectName(QStringLiteral("mailClearSearch"));
    box->addWidget(m_clear);
    m_filterMenu = new MailMenu(this);
    m_filterPanel = buildFilterPanel();
    m_filterMenu->setPanel(m_filterPanel);
    m_filterButton = new MailIconButton({.icon = MailIcons::funnel,
                                         .tooltip = {},
                                         .onTap = [this] { m_filterMenu->popupBelow(m_filterButton, {}, 8); },
                                         .iconSize = 14,
                                         .box = 22},
                                        m_searchBox);
    m_filterButton->setObjectName(QStringLiteral("mailFilters"));
    box->addWidget(m_filterButton);
    row->addWidget(m_searchBox, 1);

    m_moreMenu = new MailMenu(this);
    m_more = new MailIconButton({.icon = MailIcons::dots,
                                 .tooltip = {},
                                 .onTap =
                                     [this, c] {
                                         m_moreMenu->popupBelow(m_more, [c](const QString& value) {
                                             if (value == QLatin1String("read"))
                                                 common::detach(c->markAllRead(), QStringLiteral("mark all read"));
                                             else if (value == QLatin1String("refresh"))
                                                 common::detach(c->loadMessages(), QStringLiteral("refresh"));
                                         });
                                     },
                                 .box = 28},
                                m_searchBar);
    m_more->setObjectName(QStringLiteral("mailMore"));
    row->addWidget(m_more);
    shared::onLanguage(m_moreMenu, [this] {
        // Emptied first, or each change of language would add the entries once more. The tap
        // handler compares the values "read" and "refresh", which stay the same in every language.
        m_moreMenu->menu()->clear();
        m_moreMenu->addItem(QStringLiteral("read"), shared::tr(QStringLiteral("mail_mark_all_read")),
                            MailIcons::envelopeOpen);
        m_moreMenu->addItem(QStringLiteral("refresh"), shared::tr(QStringLiteral("mail_refresh")), MailIcons::refresh);
    });

    m_glowAnimation = new QVariantAnimation(this);
    m_glowAnimation->setEasingCurve(shared::easeOutCurve());
    // Each step writes the value that the search box reads through its pointer, so the box must be
    // repainted here.
    connect(m_glowAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_glow = v.toReal();
        m_searchBox->update();
    });
    return m_searchBar;
}

QWidget* MailList::buildFilterPanel() {
    // Made without a parent; buildSearchBar passes it on to the filter menu through setPanel.
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("mailFilterPanel"));
    panel->setFixedWidth(268);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto* title = mailLabel({}, mailText(12, MailColors::secondary, 600), panel);
    column->addWidget(title);
    auto* track = new QWidget(panel);
    track->setObjectName(QStringLiteral("mailFilterTrack"));
    track->setAttribute(Qt::WA_StyledBackground);
    track->setStyleSheet(
        QStringLiteral("#mailFilterTrack{background:%1;border-radius:7px;}").arg(MailColors::ground.name()));
    auto* segments = new QHBoxLayout(track);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    // The two segments are the two values of one flag, unread, and so exclude each other.
    auto* all = new MailSegment([this] { setFilterField(&MailFilter::unread, false); }, track);
    all->setObjectName(QStringLiteral("mailFilterAll"));
    auto* unread = new MailSegment([this] { setFilterField(&MailFilter::unread, true); }, track);
    unread->setObjectName(QStringLiteral("mailFilterUnread"));
    segments->addWidget(all, 1);
    segments->addWidget(unread, 1);
    column->addWidget(track);
    auto* attachments = new MailCheckRow(
        [this] { setFilterField(&MailFilter::withAttachments, !m_args.controller->filter.value().withAttachments); },
        panel);
    attachments->setObjectName(QStringLiteral("mailFilterAttachments"));
    column->addWidget(attachments);
    auto* starred = new MailCheckRow(
        [this] { setFilterField(&MailFilter::starred, !m_args.controller->filter.value().starred); }, panel);
    starred->setObjectName(QStringLiteral("mailFilterStarred"));
    column->addWidget(starred);
    auto* line = new QWidget(panel);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(MailColors::line.name()));
    column->addWidget(line);
    auto* clear = new QPushButton(panel);
    clear->setObjectName(QStringLiteral("mailClearFilters"));
    clear->setFlat(true);
    clear->setCursor(Qt::PointingHandCursor);
    clear->setFont(mailText(12, MailColors::accent, 600).font());
    connect(clear, &QPushButton::clicked, this, [this] { m_args.controller->setFilter(MailFilter{}); });
    column->addWidget(clear, 0, Qt::AlignRight);
    // A tap changes only the controller's filter; the look of the panel comes from here alone. So
    // the panel also follows a filter that was changed or cleared elsewhere.
    const auto follow = [=](const MailFilter& f) {
        all->setActive(!f.unread);
        unread->setActive(f.unread);
        attachments->setChecked(f.withAttachments);
        starred->setChecked(f.starred);
        const bool any = f.unread || f.withAttachments || f.starred;
        clear->setEnabled(any);
        clear->setStyleSheet(QStringLiteral("QPushButton{border:none;padding:2px 4px;color:%1;}")
                                 .arg((any ? MailColors::accent : MailColors::muted).name()));
    };
    shared::bind<MailFilter>(m_args.controller->filter, panel, follow);
    shared::onLanguage(panel, [=] {
        title->setText(shared::tr(QStringLiteral("mail_filter_show")));
        all->setLabel(shared::tr(QStringLiteral("mail_filter_all")));
        unread->setLabel(shared::tr(QStringLiteral("mail_filter_unread")));
        attachments->label()->setText(shared::tr(QStringLiteral("mail_filter_attachments")));
        starred->label()->setText(shared::tr(QStringLiteral("mail_filter_starred")));
        clear->setText(shared::tr(QStringLiteral("mail_clear_filters")));
    });
    return panel;
}

void MailList::setFilterField(bool MailFilter::*field, bool value) {
    // Works on a copy and hands it over whole, so the other fields keep their values: with unread
    // set, switching starred on gives both.
    MailFilter f = m_args.controller->filter.value();
    f.*field = value;
    m_args.controller->setFilter(f);
}

QWidget* MailList::buildBulkBar() {
    m_bulkBar = new QWidget(this);
    m_bulkBar->setObjectName(QStringLiteral("mailBulkBar"));
    auto* row = new QHBoxLayout(m_bulkBar);
    row->setContentsMargins(6, 8, 8, 8);
    row->setSpacing(4);
    MailController* c = m_args.controller;
    m_bulkCheckAll = new MailCheckbox(
        false,
        [c] {
            if (!c->shownMessages().isEmpty()) c->toggleCheckAll();
        },
        m_bulkBar);
    row->addWidget(m_bulkCheckAll);
    m_selected = mailLabel({}, mailText(13, MailColors::ink, 500), m_bulkBar);
    m_selected->setObjectName(QStringLiteral("mailSelected"));
    row->addWidget(m_selected, 1);
    // Appends to m_bulk in the order of the calls. restyle reaches the buttons by index, 0
    // archive, 1 delete, 2 read and 3 clear, so a new button put between them shifts those
    // numbers.
    const auto button = [&](QStringList icon, std::function<void()> onTap, std::optional<QColor> color = std::nullopt) {
        auto* b = new MailIconButton({.icon = std::move(icon),
                                      .tooltip = {},
                                      .onTap = std::move(onTap),
                                      .color = color,
                                      .iconSize = 17,
                                      .box = 28},
                                     m_bulkBar);
        m_bulk.append(b);
        row->addWidget(b);
    };
    button(MailIcons::archive,
           [c] { common::detach(c->moveCheckedTo(MailFolderKind::archive), QStringLiteral("archive")); });
    button(MailIcons::trash, [c] {
        // The folder is asked at the tap, since the bar is built once and stays while folders
        // change.
        common::detach(c->moveCheckedTo(inTrash(c) ? MailFolderKind::inbox : MailFolderKind::trash),
                       QStringLiteral("delete"));
    });
    button(MailIcons::envelopeOpen, [c] { common::detach(c->readChecked(), QStringLiteral("read checked")); });
    // An empty set of checks also brings the search bar back, through the binding on checkedIds
    // and restyle.
    button(MailIcons::cross, [c] { c->checkedIds.set({}); });
    return m_bulkBar;
}

bool MailList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_search && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_glowAnimation->stop();
        // Starts from the present glow, so a fade that is interrupted turns round without a jump:
        // focus lost at 0.6 fades from 0.6 down to 0.
        m_glowAnimation->setStartValue(m_glow);
        m_glowAnimation->setEndValue(event->type() == QEvent::FocusIn ? 1.0 : 0.0);
        m_glowAnimation->setDuration(shared::motion::duration(120));
        // With no duration the end value is set directly and the animation is not started.
        if (m_glowAnimation->duration() == 0) {
            m_glow = event->type() == QEvent::FocusIn ? 1.0 : 0.0;
            m_searchBox->update();
        } else {
            m_glowAnimation->start();
        }
    }
    // The focus event is only watched and goes on to the field, which needs it for its cursor.
    return QWidget::eventFilter(watched, event);
}

void MailList::updateContext() {
    MailController* c = m_args.controller;
    MailRowContext context;
    context.query = c->query.value();
    const auto folder = c->folder();
    if (folder) context.folderKind = folder->kind;
    const auto& box = c->mailbox.value();
    // Until the mailbox is there, the address of the signed-in user stands in, and without one it
    // is empty.
    context.ownEmail = box ? box->address.email : (c->me() ? c->me()->email : QString());
    const MailDraftPtr draft = c->draft.value();
    // While a new mail is written no row is marked as open, even if a message is still set. A
    // draft that replies to a message keeps the mark.
    const bool composingNew = draft && !draft->replyTo;
    if (c->openMessage.value() && !composingNew) context.openId = c->openMessage.value()->id;
    for (const QString& id : c->checkedIds.value()) context.checked.insert(id);
    if (const auto& drag = c->dragData.value())
        for (const MailMessageEntity& m : drag->messages) context.dragged.insert(m.id);
    if (box) context.tags = box->tags;
    context.now = c->now();
    context.draggable = m_args.draggable;
    m_view->listModel()->setContext(std::move(context));
}

void MailList::rebuild() {
    MailController* c = m_args.controller;
    // The context goes in first, so the new rows are built with it. showState and restyle read the
    // messages back from the model and so have to follow setBuild.
    updateContext();
    m_view->listModel()->setBuild({c->shownMessages(), c->isSearching(), c->hasMore.value(), c->now()});
    showState();
    restyle();
}

void MailList::takeMessages() {
    MailController* c = m_args.controller;
    MailListModel* model = m_view->listModel();
    // The list hears of every change after its first build: one described
    // is taken in alone.
    const bool next = model->built();
    const MailMessagesChange change = c->messagesChange();
    if (next && change.kind == MailMessagesChange::Kind::appended) {
        // The change names the index of the first new message: with 50 loaded before and 25 added,
        // from is 50 and the last 25 are taken.
        QList<MailMessageEntity> added = c->messages.value().mid(change.from);
        // These come from the full list, while a build uses shownMessages, so the tag in force has
        // to be applied here.
        if (const auto& tag = c->tagId.value())
            added.removeIf([&](const MailMessageEntity& m) { return !m.tags.contains(*tag); });
        // When the model does not take them, the code falls through to the full rebuild at the
        // end.
        if (model->appendMessages(added, c->now())) {
            showState();
            restyle();
            return;
        }
    }
    if (next && change.kind == MailMessagesChange::Kind::removed && model->removeMessages(change.ids)) {
        showState();
        restyle();
        return;
    }
    if (next && change.kind == MailMessagesChange::Kind::updated) {
        model->updateMessages(change.messages);
        restyle();
        return;
    }
    // Reached for the first build, for a change of another kind and when the model refused an
    // append or a removal.
    rebuild();
}

void MailList::takeHasMore() {
    MailListModel* model = m_view->listModel();
    // Before the first build there is nothing to adjust, so a full one is made. Later the flag
    // alone is passed on and the messages are left as they are.
    if (!model->built()) return rebuild();
    model->setHasMore(m_args.controller->hasMore.value());
    showState();
    restyle();
}

void MailList::showState() {
    MailController* c = m_args.controller;
    const bool nothing = m_view->listModel()->messages().isEmpty();
    // An error goes before everything else, even when messages are listed. The spinner and the
    // empty note appear only without messages, so reloading a filled list leaves it in view.
    if (c->accessError.value() || c->failed.value()) {
        m_unavailable->setError(c->accessError.value());
        m_area->setCurrentWidget(m_unavailable);
    } else if (nothing) {
        if (c->loading.value()) {
            m_area->setCurrentWidget(m_spinnerBox);
        } else {
            // A query of blanks counts as none: the note then says that the folder is empty and
            // not that the search found nothing.
            const QString trimmed = c->query.value().trimmed();
            m_emptyIcon->setIcon(trimmed.isEmpty() ? MailIcons::inbox : MailIcons::searchCross, MailColors::muted);
            m_emptyTitle->setText(shared::tr(trimmed.isEmpty() ? QStringLiteral("mail_nothing_here")
                                                               : QStringLiteral("mail_no_results")));
            m_emptyText->setText(trimmed.isEmpty() ? shared::tr(QStringLiteral("mail_folder_empty"))
                                                   : shared::tr(QStringLiteral("mail_no_match"), {trimmed}));
            m_area->setCurrentWidget(m_empty);
        }
    } else {
        m_area->setCurrentWidget(m_view);
    }
}

void MailList::restyle() {
    MailController* c = m_args.controller;
    const QList<QString>& checked = c->checkedIds.value();
    // One checked message is enough to show the bulk bar.
    m_top->setCurrentWidget(checked.isEmpty() ? m_searchBar : m_bulkBar);
    // The model lists the shown messages.
    const std::optional<bool> all = mailCheckAllState(m_view->listModel()->messages(), checked);
    // Both boxes get the same state, so the mark stays when a tap on one of them switches the
    // bars.
    m_checkAll->setState(all);
    m_bulkCheckAll->setState(all);
    m_selected->setText(shared::tr(QStringLiteral("mail_selected"), {QString::number(checked.size())}));
    QString where;
    // The search hint names the current tag if it is found and has a name, else the folder. With
    // neither, the placeholder stays empty.
    if (c->tagId.value())
        if (const auto tag = c->tagOf(*c->tagId.value())) where = tag->name;
    if (where.isEmpty())
        if (const auto f = c->folder()) where = f->name;
    m_search->setPlaceholderText(where.isEmpty() ? QString() : shared::tr(QStringLiteral("mail_search_in"), {where}));
    // The field follows the query only without the focus. Writing into it during typing would move
    // the cursor to the end and could replace letters not yet taken over.
    if (m_search->text() != c->query.value() && !m_search->hasFocus()) m_search->setText(c->query.value());
    m_clear->setVisible(!c->query.value().isEmpty());
    const MailFilter& f = c->filter.value();
    m_filterButton->setDot(f.unread || f.withAttachments || f.starred);
    m_filterButton->setHint(shared::tr(QStringLiteral("mail_filters")));
    m_clear->setHint(shared::tr(QStringLiteral("mail_clear_search")));
    m_more->setHint(shared::tr(QStringLiteral("mail_more_actions")));
    // The second button changes with the folder: its icon and hint must match what its tap does,
    // which rests on the same inTrash check.
    const bool trash = inTrash(c);
    m_bulk[0]->setHint(shared::tr(QStringLiteral("mail_archive")));
    m_bulk[1]->setIcon(trash ? MailIcons::inbox : MailIcons::trash);
    m_bulk[1]->setHint(shared::tr(trash ? QStringLiteral("mail_move_to_inbox") : QStringLiteral("mail_delete")));
    m_bulk[2]->setHint(shared::tr(QStringLiteral("mail_read_unread")));
    m_bulk[3]->setHint(shared::tr(QStringLiteral("mail_clear_selection")));
}

void MailList::maybeLoadMore() {
    MailController* c = m_args.controller;
    if (!c->hasMore.value()) return;
    QScrollBar* bar = m_view->verticalScrollBar();
    // With a maximum of 2000, a value of 1700 leaves 300 and loads, while 1600 leaves 400 and does
    // not. A list too short to scroll has a distance of 0 and loads as well.
    if (std::max(0, bar->maximum() - bar->value()) < kLoadMoreDistance)
        common::detach(c->loadMore(), QStringLiteral("load the next page"));
}

void MailList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), MailColors::white);
    // bottom() is the last row inside the bar, 43 for a bar 44 high at the top, so the line takes
    // no room from the list below.
    p.fillRect(QRect(0, m_top->geometry().bottom(), width(), 1), MailColors::line);
}

}  // namespace mail
