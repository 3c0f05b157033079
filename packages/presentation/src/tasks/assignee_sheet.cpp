/*
 * Shows a searchable sheet for choosing the assignees of a task. The controller holds the users,
 * the loading flag and the selection; bindings carry changes into the list model, and a delegate
 * paints the rows from it. Typing, clicks and scrolling go the other way, as calls to search,
 * toggle and loadMore. The choice leaves the sheet only through the done button, which closes it
 * and hands the list to the callback.
 */
#include "presentation/tasks/assignee_sheet.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "presentation/tasks/task_styles.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/images/network_image_loader.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "task_sheet_surface.h"

namespace presentation {

using namespace shared;
using tms_domain::TmsUserEntity;

namespace tasks_detail {

// The users of the picker, with their photos once loaded.
class UserListModel : public QAbstractListModel {
public:
    UserListModel(AssigneeSheetController* controller, QObject* parent)
        : QAbstractListModel(parent), m_controller(controller) {}

    // The list is flat: a valid parent is a row, and rows have no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_users.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.row() < 0 || index.row() >= m_users.size()) return {};
        // Only the name is offered as item data, for display and for screen readers; the delegate
        // takes the rest from user() and photo().
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return m_users[index.row()].fullName;
        return {};
    }
    void setUsers(const QList<TmsUserEntity>& users) {
        beginResetModel();
        m_users = users;
        endResetModel();
    }
    // Repaints the rows after a change of the selection or the arrival of a photo; neither alters
    // the number of rows, so no reset is needed and the scroll position stays. An empty list has
    // no first or last index to report.
    void selectionChanged() {
        if (!m_users.isEmpty()) emit dataChanged(index(0), index(int(m_users.size()) - 1));
    }
    // Points into m_users, so it is valid only until the next setUsers.
    const TmsUserEntity* user(int row) const { return row >= 0 && row < m_users.size() ? &m_users[row] : nullptr; }
    bool isSelected(const TmsUserEntity& user) const { return m_controller->isSelected(user); }

    // The photo of `url`, or none while (or when it cannot be) loaded.
    const QPixmap* photo(const QString& url) const {
        if (url.isEmpty()) return nullptr;
        // A null pixmap marks a photo that is still loading or has failed. Both give none, and a
        // failed address is not tried again during the life of this model. The pointer goes into
        // the hash, so use it before another photo is inserted.
        if (const auto it = m_photos.constFind(url); it != m_photos.constEnd()) return it->isNull() ? nullptr : &*it;
        // Stored before the load begins, so that repaints in the meantime find the entry and do
        // not start the same load again.
        m_photos.insert(url, QPixmap());
        // Painting calls this const method, but the load needs a mutable QObject as its context
        // and later changes the cache.
        auto* self = const_cast<UserListModel*>(this);
        NetworkImageLoader::instance().load(url, std::nullopt, self, [self, url](std::optional<QByteArray> bytes) {
            QPixmap pixmap;
            if (bytes && pixmap.loadFromData(*bytes)) {
                self->m_photos.insert(url, pixmap);
                self->selectionChanged();
            }
        });
        return nullptr;
    }

private:
    AssigneeSheetController* m_controller;
    QList<TmsUserEntity> m_users;
    mutable QHash<QString, QPixmap> m_photos;
};

// One user: avatar, name, e-mail when there is one, and the tick.
class UserRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // Depends on the scale alone and not on the user, which is what allows the uniform item
        // sizes set on the list.
        return {option.rect.width(), qRound(units::h(60))};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The cast is unchecked: this delegate fits only a view that has a UserListModel set
        // directly, without a proxy in between.
        const auto* model = static_cast<const UserListModel*>(index.model());
        const TmsUserEntity* user = model->user(index.row());
        if (!user) return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF r(option.rect);
        if (option.state & QStyle::State_MouseOver) p->fillRect(r, argb(0xFFF1F5F9));
        const qreal avatar = units::h(36);
        // At a scale of 1 and a row 400 wide from x = 0, the avatar spans 16 to 52.
        const QRectF avatarBox(r.left() + units::w(16), r.center().y() - avatar / 2, avatar, avatar);
        if (const QPixmap* photo = model->photo(user->photoUrl.value_or(QString()))) {
            QPainterPath clip;
            clip.addEllipse(avatarBox);
            p->setClipPath(clip);
            p->drawPixmap(avatarBox.toRect(), *photo);
            // Otherwise the tick and the texts below would be cut to the avatar's circle too.
            p->setClipping(false);
        } else {
            // Without a photo, whether still loading, failed or not given, a coloured disc with
            // the initials takes the same box.
            p->setPen(Qt::NoPen);
            p->setBrush(ColorUtils::colorForString(user->fullName));
            p->drawEllipse(avatarBox);
            p->setPen(Qt::white);
            p->setFont(TextStyles::bold.style({.size = 14}).font());
            p->drawText(avatarBox, Qt::AlignCenter, UserAvatarWidget::initials(user->fullName));
        }
        const qreal tick = units::h(22);
        const QRectF tickBox(r.right() - units::w(16) - tick, r.center().y() - tick / 2, tick, tick);
        if (model->isSelected(*user)) {
            p->setPen(Qt::NoPen);
            p->setBrush(shared::AppColors::secondary.s2);
            p->drawEllipse(tickBox);
            // The icon is 0.7 of the disc and the inset 0.15 on each side, which adds up to the
            // whole: for 22 that is 3.3 + 15.4 + 3.3.
            taskIcon(QStringLiteral("check"), Qt::white, tick * 0.7)
                .paint(*p, tickBox.adjusted(tick * 0.15, tick * 0.15, -tick * 0.15, -tick * 0.15));
        } else {
            p->setPen(QPen(argb(0xFFB5BCC5), 1.5));
            p->setBrush(Qt::NoBrush);
            // Drawn one unit inside the box, so that the outer half of the 1.5 wide pen is not
            // painted beyond it.
            p->drawEllipse(tickBox.adjusted(1, 1, -1, -1));
        }
        const qreal left = avatarBox.right() + units::w(12);
        // The text takes what lies between avatar and tick, less a gap on both sides. In the 400
        // wide row the tick starts at 400 - 16 - 22 = 362, so the text starts at 64 and is 362 -
        // 12 - 64 = 286 wide.
        const qreal width = tickBox.left() - units::w(12) - left;
        const QString email = user->email.value_or(QString());
        const QFont nameFont = TextStyles::medium.style({.size = 18}).font();
        const QFont mailFont = TextStyles::regular.style({.size = 15}).font();
        const qreal nameHeight = QFontMetrics(nameFont).height();
        const qreal mailHeight = email.isEmpty() ? 0 : QFontMetrics(mailFont).height();
        // Name and e-mail are centred as one block. With a centre of 30 and heights of 22 and 18,
        // the name starts at 10 and the e-mail at 32; without an e-mail its height is 0 and the
        // name alone starts at 19.
        const qreal top = r.center().y() - (nameHeight + mailHeight) / 2;
        p->setFont(nameFont);
        p->setPen(argb(0xFF0B1420));
        p->drawText(QRectF(left, top, width, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(nameFont).elidedText(user->fullName, Qt::ElideRight, int(width)));
        if (!email.isEmpty()) {
            p->setFont(mailFont);
            p->setPen(shared::AppColors::foreground.s3);
            p->drawText(QRectF(left, top + nameHeight, width, mailHeight), Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetrics(mailFont).elidedText(email, Qt::ElideRight, int(width)));
        }
        p->restore();
    }
};

}  // namespace tasks_detail

AssigneeSheet::AssigneeSheet(QList<TmsUserEntity> initialAssignees, std::function<void(QList<TmsUserEntity>)> onDone,
                             QWidget* parent)
    : QWidget(parent),
      BaseState([initialAssignees] { return std::make_unique<AssigneeSheetController>(initialAssignees); }),
      m_onDone(std::move(onDone)) {
    setObjectName(QStringLiteral("assigneeSheet"));
    // Comes before the first use of controller(), which the model, the signals and the bindings
    // below all rely on.
    initState();
    AssigneeSheetController* c = controller();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_surface = new tasks_detail::TaskSheetSurface(Qt::white, this);
    m_surface->setFillsLimit(true);
    // The limit is worked out from the window height. For 1000 a desktop dialog gets 700 and a
    // sheet min(800, 988) = 800 at a scale of 1; the second bound, which keeps a gap above the
    // sheet, matters only in very low windows.
    m_surface->setHeightLimit([this](int window) {
        if (m_surface->inDesktopDialog()) return window * 7 / 10;
        return std::min(window * 8 / 10, window - qRound(units::h(12)));
    });
    outer->addWidget(m_surface);
    QVBoxLayout* column = m_surface->column();
    column->setContentsMargins(0, qRound(units::h(4)), 0, qRound(units::h(8)));

    auto* header = new QHBoxLayout;
    header->setContentsMargins(qRound(units::w(16)), 0, qRound(units::w(8)), qRound(units::h(8)));
    auto* title = new QLabel(this);
    TextStyles::bold.style({.size = 22.5}).applyTo(title);
    onLanguage(title, [title] { title->setText(shared::tr(QStringLiteral("task_assignees"))); });
    m_done = new QPushButton(this);
    m_done->setObjectName(QStringLiteral("assigneeDone"));
    m_done->setFlat(true);
    m_done->setCursor(Qt::PointingHandCursor);
    m_done->setFont(TextStyles::bold.style({.size = 19}).font());
    m_done->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:%1;padding:8px;}")
                              .arg(cssColor(AppColors::secondary.s2)));
    onLanguage(m_done, [this] { m_done->setText(shared::tr(QStringLiteral("done"))); });
    connect(m_done, &QPushButton::clicked, this, [this] {
        // Selection and callback are copied before the pop, since closing may destroy the sheet
        // along with its controller and m_onDone. Nothing after the pop may touch a member. The
        // list can be empty, when every assignee was removed.
        const QList<TmsUserEntity> chosen = controller()->selected.value();
        auto onDone = m_onDone;
        AppRouter::pop(this);
        if (onDone) onDone(chosen);
    });
    header->addWidget(title, 1);
    header->addWidget(m_done);
    column->addLayout(header);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("assigneeSearch"));
    m_search->setFixedHeight(qRound(units::h(42)));
    m_search->setFont(TextStyles::regular.style({.size = 18}).font());
    m_search->addAction(taskIcon(QStringLiteral("search"), argb(0xFF8A95A4), units::h(18)).icon(),
                        QLineEdit::LeadingPosition);
    m_search->setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:none;border-radius:%2px;padding:0 12px;"
                                           "color:%3;}")
                                .arg(cssColor(AppColors::surface.s4), QString::number(qRound(units::h(21))),
                                     cssColor(AppColors::foreground.s1)));
    onLanguage(m_search, [this] { m_search->setPlaceholderText(shared::tr(QStringLiteral("search"))); });
    connect(m_search, &QLineEdit::textChanged, this, [c](const QString& text) { c->search(text); });
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(qRound(units::w(16)), 0, qRound(units::w(16)), qRound(units::h(8)));
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);

    m_stack = new QStackedWidget(this);
    auto* listBox = new QWidget(m_stack);
    auto* listColumn = new QVBoxLayout(listBox);
    listColumn->setContentsMargins(0, 0, 0, 0);
    m_list = new QListView(listBox);
    m_list->setObjectName(QStringLiteral("assigneeList"));
    m_model = new tasks_detail::UserListModel(c, m_list);
    m_list->setModel(m_model);
    // The view does not take ownership of its delegate, so the list is given as the parent that
    // deletes it.
    m_list->setItemDelegate(new tasks_detail::UserRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    // Makes the scroll bar count in pixels, the unit in which checkEnd then measures the distance
    // to the end.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Hover needs mouse moves without a pressed button; the delegate shades the row under the
    // pointer.
    m_list->setMouseTracking(true);
    m_list->viewport()->setAttribute(Qt::WA_Hover);
    // The view keeps no selection of its own. The chosen users live in the controller, so they do
    // not depend on which rows are listed at the moment.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setStyleSheet(QStringLiteral("QListView{background:transparent;border:none;}"));
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (const TmsUserEntity* user = m_model->user(index.row())) controller()->toggle(*user);
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkEnd(); });
    // The range changes when rows are added or the sheet is resized. Checking here as well loads
    // the next page if the list is still near its end, without waiting for another scroll.
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { checkEnd(); });
    m_moreBusy = new LoadingIndicatorWidget(units::h(20), shared::AppColors::secondary.s2, listBox);
    m_moreBusy->setObjectName(QStringLiteral("assigneeMoreBusy"));
    listColumn->addWidget(m_list, 1);
    listColumn->addWidget(m_moreBusy, 0, Qt::AlignHCenter);
    auto* emptyBox = new QWidget(m_stack);
    auto* emptyColumn = new QVBoxLayout(emptyBox);
    emptyColumn->setAlignment(Qt::AlignCenter);
    m_busy = new LoadingIndicatorWidget(units::h(24), shared::AppColors::secondary.s2, emptyBox);
    m_busy->setObjectName(QStringLiteral("assigneeBusy"));
    m_empty = new QLabel(emptyBox);
    m_empty->setObjectName(QStringLiteral("assigneeEmpty"));
    TextStyles::medium.style({.color = AppColors::foreground.s3, .size = 16}).applyTo(m_empty);
    onLanguage(m_empty, [this] { m_empty->setText(shared::tr(QStringLiteral("task_no_users"))); });
    emptyColumn->addWidget(m_busy, 0, Qt::AlignCenter);
    emptyColumn->addWidget(m_empty, 0, Qt::AlignCenter);
    // The order fixes the page numbers that showState uses: 0 for the list, 1 for the empty page.
    m_stack->addWidget(listBox);
    m_stack->addWidget(emptyBox);
    column->addWidget(m_stack, 1);

    shared::bind<QList<TmsUserEntity>>(c->users, this, [this](const QList<TmsUserEntity>& users) {
        // The model is filled first, because showState decides by its row count.
        m_model->setUsers(users);
        showState();
    });
    shared::bind<bool>(c->isLoading, this, [this](const bool&) { showState(); });
    shared::bind<QList<TmsUserEntity>>(c->selected, this,
                                       [this](const QList<TmsUserEntity>&) { m_model->selectionChanged(); });
}

AssigneeSheet::~AssigneeSheet() { dispose(); }

QWidget* AssigneeSheet::dragHandle() const { return m_surface->dragHandle(); }

// The rectangle is in the coordinates of the list's viewport and may lie outside it for a row
// scrolled away. A user who is not among the loaded rows gives an empty rectangle.
QRect AssigneeSheet::rowRect(qint64 userId) const {
    for (int i = 0; i < m_model->rowCount(); ++i)
        if (m_model->user(i)->id == userId) return m_list->visualRect(m_model->index(i));
    return {};
}

// Picks one of four views: no rows while loading shows the large indicator, no rows otherwise the
// text, rows while loading the list with the small indicator below it, and rows otherwise the list
// alone.
void AssigneeSheet::showState() {
    const bool empty = m_model->rowCount() == 0;
    const bool loading = controller()->isLoading.value();
    m_stack->setCurrentIndex(empty ? 1 : 0);
    m_busy->setVisible(empty && loading);
    m_empty->setVisible(empty && !loading);
    m_moreBusy->setVisible(!empty && loading);
}

void AssigneeSheet::checkEnd() {
    const QScrollBar* bar = m_list->verticalScrollBar();
    // A page that does not fill the list never scrolls, and asks for nothing more.
    if (bar->maximum() <= 0) return;
    // If kLoadMoreDistance were 200 and the maximum 1000, a value of 800 would not ask yet and 801
    // would. Each scroll step inside that distance asks again, so loadMore gets repeated calls.
    if (bar->maximum() - bar->value() < kLoadMoreDistance) controller()->loadMore();
}

}  // namespace presentation
