/*
 * Shows one task with its fields, subtasks, comments and activity, and offers changes to it.
 * buildBody() and buildFooter() create the widgets once; after that refresh() looks the task up in
 * the controller by its id and fills them in. The controls pass a change to the controller, and
 * the panel follows through the listeners set in the constructor. Work that waits for a reply runs
 * in detached coroutines that hold QPointers and test them after the wait. CrmTaskPage puts the
 * same panel around a controller of its own.
 */
#include "crm/pages/tasks/task_detail/crm_task_detail.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/desktop/crm_desktop_widgets.h"
#include "crm/pages/pipeline/crm_pipelines_controller.h"
#include "crm/pages/tasks/task_detail/crm_task_feed.h"
#include "crm/routing/crm_router.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_detail_widgets.h"
#include "crm/widgets/crm_responsible_sheet.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/popups/date_sheet.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

namespace units = shared::units;
using crm_domain::TaskBoardColumnEntity;
using crm_domain::TaskEntity;
using shared::argb;
using shared::MiniAppText;

namespace {

// These are opaque colours, written with alpha first. Some style sheets below spell the same
// values out, #0F7B5F for the green and #3D4550 for the dark one, so a change here has to be made
// there too.
const QColor kDetailInk = argb(0xFF1F2328);
const QColor kDetailGrey = argb(0xFF5B6470);
const QColor kDetailLight = argb(0xFF8A94A0);
const QColor kDetailDark = argb(0xFF3D4550);
const QColor kDetailGreen = argb(0xFF0F7B5F);
const QColor kDetailRed = argb(0xFFC9372C);

// A label made without a parent gets one when it is added to a layout that sits on a widget.
QLabel* label(const QString& text, const shared::MiniAppTextStyle& style, QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    style.applyTo(l);
    return l;
}

QLabel* icon(shared::IconBuilder glyph, QColor color, qreal size, QWidget* parent = nullptr) {
    auto* l = new QLabel(parent);
    // The side follows the height unit and is rounded to whole pixels. Fixing the size makes
    // width() right before a layout has run, which recolour() relies on.
    const int px = qRound(units::h(size));
    l->setFixedSize(px, px);
    l->setPixmap(glyph({.color = color, .width = qreal(px)}).icon().pixmap(px, px));
    return l;
}

// Draws the icon again at the size that icon() fixed, so the target has to come from there. The
// glyph is passed in as well, which lets the same call swap the picture, as the attachments
// chevron does.
void recolour(QLabel* target, shared::IconBuilder glyph, QColor color) {
    const int px = target->width();
    target->setPixmap(glyph({.color = color, .width = qreal(px)}).icon().pixmap(px, px));
}

// Sets the colour in the palette and in the style sheet, because a style sheet takes precedence
// over the palette. setStyleSheet() replaces the label's whole sheet, so this suits labels without
// rules of their own. The type chip, which has a border and padding, gets its sheet directly in
// refresh().
void setColour(QLabel* target, QColor color) {
    QPalette p = target->palette();
    p.setColor(QPalette::WindowText, color);
    target->setPalette(p);
    target->setStyleSheet(QStringLiteral("color:%1;").arg(color.name()));
}

// A white card with a light border and 14-unit corners.
QWidget* card(QWidget* parent, QVBoxLayout** rows, const QString& name) {
    // The layout for the content is handed back through rows. It has no spacing, so callers put
    // the gaps in with addSpacing().
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    // The rule is bound to the object name, so the border and the background stay on the card and
    // do not pass down to the widgets inside it. The name therefore has to work as an id in a
    // style sheet.
    box->setStyleSheet(QStringLiteral("#%1{background:white;border:1px solid %2;border-radius:14px;}")
                           .arg(name, shared::AppColors::neutral.border.name()));
    *rows = new QVBoxLayout(box);
    const int pad = qRound(units::w(14));
    (*rows)->setContentsMargins(pad, pad, pad, pad);
    (*rows)->setSpacing(0);
    return box;
}

// Lays its items out left to right, `gap` apart, in rows `rowGap` apart.
class FlowLayout : public QLayout {
public:
    // Passing the parent to QLayout installs the layout on that widget, so creating it is all a
    // caller has to do.
    FlowLayout(QWidget* parent, int gap, int rowGap) : QLayout(parent), m_gap(gap), m_rowGap(rowGap) {
        setContentsMargins(0, 0, 0, 0);
    }
    // A QLayout subclass has to delete its own items. The widgets in them belong to the parent
    // widget and are not touched here.
    ~FlowLayout() override {
        while (QLayoutItem* item = takeAt(0)) delete item;
    }
    void addItem(QLayoutItem* item) override { m_items << item; }
    int count() const override { return int(m_items.size()); }
    // value() gives null past the end. Qt walks a layout by calling itemAt() until it gets null,
    // so an index out of range must not fail.
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    // Hands the item over to the caller, who then has to delete it. An index out of range gives
    // null, which also ends the loop in the destructor.
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of place() with the same wrapping as setGeometry() but without moving anything, so
    // the height asked for matches the rows that are laid out later.
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        place(rect, true);
    }
    QSize sizeHint() const override { return minimumSize(); }
    // As wide as the widest item and as tall as the tallest, so the layout can shrink until a row
    // holds a single item.
    QSize minimumSize() const override {
        QSize size;
        for (QLayoutItem* item : m_items) size = size.expandedTo(item->minimumSize());
        return size;
    }

private:
    // Walks the items once. x and y are the next free corner, and line is the height of the
    // tallest item in the row so far. With a width of 100, a gap of 8 and items 40, 40 and 30
    // wide, the first two start at 0 and 48. The third would run from 96 to 126, so it starts a
    // new row at 0. The result is the height used.
    int place(const QRect& rect, bool apply) const {
        int x = rect.x();
        int y = rect.y();
        int line = 0;
        for (QLayoutItem* item : m_items) {
            // A hidden widget takes no room and leaves no gap behind.
            if (item->widget() && item->widget()->isHidden()) continue;
            QSize hint = item->sizeHint().boundedTo(item->maximumSize());
            // The line above keeps to the item's maximum size, such as the width limit of a link
            // chip. This one cuts an item that is wider than the whole line down to the line.
            hint.setWidth(std::min(hint.width(), rect.width()));
            // QRect::right() is one less than the left edge plus the width, hence the + 1. In a
            // line of 100, an item that starts at 68 and is 32 wide ends exactly on the edge and
            // still fits.
            if (x > rect.x() && x + hint.width() > rect.right() + 1) {
                x = rect.x();
                y += line + m_rowGap;
                line = 0;
            }
            if (apply) item->setGeometry(QRect(QPoint(x, y), hint));
            x += hint.width() + m_gap;
            line = std::max(line, hint.height());
        }
        // The last row has not been added to y yet, so its height is added here. Without visible
        // items the result is 0.
        return y + line - rect.y();
    }
    QList<QLayoutItem*> m_items;
    int m_gap;
    int m_rowGap;
};

// A tappable area that runs `onTap` on a click, Enter or Space.
class Tap : public QWidget {
public:
    Tap(std::function<void()> onTap, QWidget* parent = nullptr) : QWidget(parent), m_onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        // Strong focus lets both Tab and a click move the keyboard focus here; without the focus
        // keyPressEvent() would not be called.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // Runs on the release, and only with the pointer still inside, so a press can be called off by
    // moving away before letting go.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) m_onTap();
    }
    // The handled keys return without calling the base class, so the event stays accepted and does
    // not go on to the parent. Other keys go to QWidget for its normal treatment.
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
            m_onTap) {
            m_onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

// A 26-high outlined chip of the footer: a bold 12 label, or an icon alone.
QPushButton* chip(const QString& text, shared::IconBuilder glyph, std::function<void()> onTap, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedHeight(qRound(units::h(26)));
    // A null glyph means a chip with text. A chip with an icon gets 5 units of side padding
    // instead of 7.
    if (glyph) b->setIcon(glyph({.color = kDetailDark, .width = units::h(15)}).icon());
    b->setStyleSheet(QStringLiteral("QPushButton{background:white;color:#3D4550;border:1px solid %1;border-radius:6px;"
                                    "padding:0 %2px;font-weight:700;font-size:%3px;}"
                                    "QPushButton:pressed{background:#F1F3F5;}")
                         .arg(shared::AppColors::neutral.border.name())
                         .arg(qRound(units::w(glyph ? 5 : 7)))
                         .arg(qRound(units::h(12))));
    // The button is both sender and context, so the connection and the callback stored in it go
    // away with the button.
    QObject::connect(b, &QPushButton::clicked, b, [onTap = std::move(onTap)] { onTap(); });
    return b;
}

// A field row: the icon, the label in a 96-wide column, the value.
QWidget* fieldRow(shared::IconBuilder glyph, const QString& name, QWidget* value, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setMinimumHeight(qRound(units::h(36)));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(qRound(units::w(8)));
    line->addWidget(icon(glyph, kDetailGrey, 16, row));
    auto* text = label(name, MiniAppText::body({.color = kDetailGrey, .weight = 500}), row);
    // The same fixed width in each row makes the values start at one left edge, however long the
    // labels are.
    text->setFixedWidth(qRound(units::w(96)));
    line->addWidget(text);
    line->addWidget(value, 1);
    return row;
}

// Takes the given colour when crmHexColor() yields one and the fallback when it does not, so
// callers need no test of their own.
QColor statusColour(const std::optional<QString>& colour, QColor fallback) {
    return crmHexColor(colour).value_or(fallback);
}

// A circle outline 1.5 wide with a dot at its centre, as an icon.
QIcon statusIcon(QColor color, int px) {
    // The pixmap has twice the pixels and a device pixel ratio of 2, so the drawing below still
    // works in 0 to px and stays sharp on dense screens. For px 15 the pixmap is 30 by 30, the
    // circle spans 1 to 14, and the dot is 4.5 wide and starts at 5.25. The inset of 1 leaves room
    // for the outer half of the 1.5 pen.
    QPixmap pixmap(px * 2, px * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.5));
    p.drawEllipse(QRectF(1, 1, px - 2, px - 2));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal dot = px * 0.3;
    p.drawEllipse(QRectF((px - dot) / 2, (px - dot) / 2, dot, dot));
    return QIcon(pixmap);
}

}  // namespace

QString CrmTaskDetail::deadlineLabel(const common::DateTime& at, const common::DateTime& now) {
    const QDateTime t = at.toLocal().toQDateTime();
    // Both 23:59 and 00:00 count as a day without a time, whatever the seconds. pickDeadline()
    // writes 23:59 for a task that had no deadline, so a day picked that way is shown as "all
    // day".
    const bool allDay =
        (t.time().hour() == 23 && t.time().minute() == 59) || (t.time().hour() == 0 && t.time().minute() == 0);
    const QLocale locale;
    // The year is left out when it is the local year of now. In an English locale, 5 March at
    // 14:30 of this year reads "5 Mar, 14:30"; a deadline in another year has the year after the
    // month.
    const QString day = locale.toString(
        t.date(), t.date().year() == now.toLocal().year() ? QStringLiteral("d MMM") : QStringLiteral("d MMM yyyy"));
    return allDay ? day + QStringLiteral(", all day")
                  : day + QStringLiteral(", ") + locale.toString(t.time(), QStringLiteral("HH:mm"));
}

QString CrmTaskDetail::plainText(const std::optional<QString>& html) {
    if (!html) return {};
    QString text = *html;
    // The expressions are static, so they are built on the first call and not again on each
    // refresh.
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>|</p>|</div>|</li>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]+>"));
    static const QRegularExpression blank(QStringLiteral("\n{3,}"));
    // Closing block tags become line breaks before the remaining tags are dropped; the other way
    // round the paragraphs would run together. Two p elements holding One and Two come out as
    // "One", a line break and "Two", and the break after the last one is trimmed at the end.
    text.replace(breaks, QStringLiteral("\n"));
    // Tags are removed before the entities are decoded. Angle brackets that were escaped in the
    // source are therefore still entities at this point and survive as text.
    text.remove(tags);
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // Nested blocks can end together and leave a run of breaks. Three or more are cut to two,
    // which shows as one blank line.
    text.replace(blank, QStringLiteral("\n\n"));
    return text.trimmed();
}

// The controller is not owned by the panel. onClose has to be callable, since the top bar and the
// Close button call it without a test. buildBody() and buildFooter() create the widgets that
// refresh() fills, so both run before the listeners are set.
CrmTaskDetail::CrmTaskDetail(CrmTasksController* controller, qint64 taskId, std::function<void()> onClose,
                             QWidget* parent)
    : QWidget(parent), m_controller(controller), m_taskId(taskId), m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("crmTaskDetail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CrmDetailTopBar(
        QStringLiteral("Task"), [this] { m_onClose(); }, this));
    m_states = new QStackedWidget(this);
    column->addWidget(m_states, 1);

    // The task, and the gone state when the board no longer has it.
    auto* shown = new QWidget;
    auto* shownColumn = new QVBoxLayout(shown);
    shownColumn->setContentsMargins(0, 0, 0, 0);
    shownColumn->setSpacing(0);
    m_loadingLine = new QProgressBar(shown);
    m_loadingLine->setObjectName(QStringLiteral("crmTaskLoadingLine"));
    // A range from 0 to 0 turns the bar into a busy indicator that shows no share of work done.
    m_loadingLine->setRange(0, 0);
    m_loadingLine->setTextVisible(false);
    m_loadingLine->setFixedHeight(qRound(units::h(2)));
    m_loadingLine->setStyleSheet(
        QStringLiteral("QProgressBar{border:none;background:transparent;}QProgressBar::chunk{background:#0F7B5F;}"));
    // The holder keeps its 2 units of height while the line inside is hidden, so the content below
    // does not jump when a load starts or ends.
    auto* lineHolder = new QWidget(shown);
    lineHolder->setFixedHeight(qRound(units::h(2)));
    auto* lineBox = new QVBoxLayout(lineHolder);
    lineBox->setContentsMargins(0, 0, 0, 0);
    lineBox->addWidget(m_loadingLine);
    shownColumn->addWidget(lineHolder);
    auto* scroll = new QScrollArea(shown);
    scroll->setObjectName(QStringLiteral("crmTaskScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(buildBody());
    // Pulling reloads the task; the header closes when its reply is in.
    auto holder = std::make_shared<QPointer<shared::SmartRefresher>>();
    auto* refresher = new shared::SmartRefresher(scroll,
                                                 {.onRefresh =
                                                      [this, holder] {
                                                          common::detach(
                                                              [](QPointer<CrmTasksController> c, qint64 id,
                                                                 QPointer<shared::SmartRefresher> r) -> QCoro::Task<> {
                                                                  if (c) co_await c->loadTask(id);
                                                                  // The panel can close while the load runs, so both
                                                                  // pointers are tested again. Whether the load failed
                                                                  // is read from failedTaskIds, the same list that
                                                                  // controls the banner.
                                                                  if (!r || !c) co_return;
                                                                  if (c->failedTaskIds.value().contains(id))
                                                                      r->refreshFailed();
                                                                  else
                                                                      r->refreshCompleted();
                                                              }(m_controller, m_taskId, *holder),
                                                              QStringLiteral("reloading a task"));
                                                      }},
                                                 shown);
    *holder = refresher;
    shownColumn->addWidget(refresher, 1);
    shownColumn->addWidget(buildFooter());
    // Has to be the first page, because refresh() selects it by index 0.
    m_states->addWidget(shown);

    m_gone = new QWidget;
    m_gone->setObjectName(QStringLiteral("crmTaskGone"));
    auto* goneColumn = new QVBoxLayout(m_gone);
    goneColumn->addStretch(1);
    auto* goneText = label(QStringLiteral("This task is no longer on the board"),
                           MiniAppText::body({.color = kDetailInk, .weight = 700, .size = 15}));
    goneText->setAlignment(Qt::AlignCenter);
    goneColumn->addWidget(goneText);
    goneColumn->addWidget(shared::makeMiniAppTextButton(QStringLiteral("Close"), [this] { m_onClose(); }), 0,
                          Qt::AlignHCenter);
    goneColumn->addStretch(2);
    m_states->addWidget(m_gone);

    // A change to the board, the running loads, the failed loads or the comments runs the whole
    // refresh(). refresh() itself only reads these values.
    m_watching.push_back(controller->columns.listen([this](const auto&) { refresh(); }, this));
    m_watching.push_back(controller->loadingTaskIds.listen([this](const auto&) { refresh(); }, this));
    m_watching.push_back(controller->failedTaskIds.listen([this](const auto&) { refresh(); }, this));
    m_watching.push_back(controller->comments.listen([this](const auto&) { refresh(); }, this));
    // Installed on the application, so that eventFilter() also sees presses on widgets outside
    // this panel.
    qApp->installEventFilter(this);
    // The first refresh shows what the controller already holds, so there is something to read
    // while the full task is on its way.
    refresh();
    // The full task, with its subtasks, replaces the board's summary.
    common::detach(controller->loadTask(taskId), QStringLiteral("loading a task"));
}

CrmTaskDetail::~CrmTaskDetail() {
    // The filter on the application and the subscriptions are given up here, while the members and
    // child widgets that they use still exist.
    qApp->removeEventFilter(this);
    m_watching.clear();
}

// Creates the widgets without any task data; refresh() fills them through the member pointers.
// Parts whose number varies, such as links, subtasks, comments and activity, get an empty layout
// here. The outer layout has no spacing, so the gaps between the cards are added one by one.
QWidget* CrmTaskDetail::buildBody() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("crmTaskBody"));
    auto* rows = new QVBoxLayout(body);
    const int pad = qRound(units::w(16));
    rows->setContentsMargins(pad, qRound(units::h(14)), pad, pad);
    rows->setSpacing(0);

    // The failure banner.
    m_banner = new QWidget(body);
    m_banner->setObjectName(QStringLiteral("crmTaskBanner"));
    m_banner->setAttribute(Qt::WA_StyledBackground);
    m_banner->setStyleSheet(QStringLiteral("#crmTaskBanner{background:#FDECEA;border-radius:8px;}"));
    auto* bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(qRound(units::w(12)), qRound(units::h(10)), qRound(units::w(12)),
                                  qRound(units::h(10)));
    bannerRow->addWidget(icon(shared::AppIcons::warning, argb(0xFFA8261D), 16, m_banner));
    auto* bannerText = label(QStringLiteral("Couldn't load all of the task's details"),
                             MiniAppText::body({.color = argb(0xFFA8261D), .weight = 500}), m_banner);
    bannerText->setWordWrap(true);
    bannerRow->addWidget(bannerText, 1);
    auto* retry = shared::makeMiniAppTextButton(
        QStringLiteral("Try again"),
        [this] {
            // The panel does not own the controller, so the callback tests it before use.
            if (m_controller) common::detach(m_controller->loadTask(m_taskId), QStringLiteral("reloading a task"));
        },
        m_banner);
    retry->setObjectName(QStringLiteral("crmTaskRetry"));
    bannerRow->addWidget(retry);
    rows->addWidget(m_banner);
    rows->addSpacing(qRound(units::h(12)));

    // The title row.
    m_typeChip = label(QString(), MiniAppText::body({.color = kDetailInk, .weight = 700, .size = 13}), body);
    m_typeChip->setObjectName(QStringLiteral("crmTaskType"));
    rows->addWidget(m_typeChip, 0, Qt::AlignLeft);
    rows->addSpacing(qRound(units::h(6)));
    m_title = label(QString(), MiniAppText::body({.color = kDetailInk, .weight = 900, .size = 20}), body);
    m_title->setObjectName(QStringLiteral("crmTaskTitle"));
    m_title->setWordWrap(true);
    // Plain text shows a title with angle brackets as it was typed. By default QLabel guesses the
    // format and could take it for rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rows->addWidget(m_title);
    rows->addSpacing(qRound(units::h(14)));

    // The fields.
    QVBoxLayout* fields = nullptr;
    QWidget* fieldsCard = card(body, &fields, QStringLiteral("crmTaskFields"));
    m_responsible = new Tap([this] { changeResponsible(); }, fieldsCard);
    m_responsible->setObjectName(QStringLiteral("crmTaskResponsible"));
    auto* owner = new QHBoxLayout(m_responsible);
    owner->setContentsMargins(0, 0, 0, 0);
    owner->setSpacing(qRound(units::w(8)));
    m_ownerName = label(QString(), MiniAppText::body({.color = kDetailInk, .weight = 500}), m_responsible);
    // A minimum of 1 lets the label shrink with the panel, where the full width of the name would
    // otherwise hold the row open.
    m_ownerName->setMinimumWidth(1);
    owner->addWidget(m_ownerName, 1);
    fields->addWidget(fieldRow(shared::AppIcons::taskPerson, QStringLiteral("Responsible"), m_responsible, fieldsCard));
    m_deadline = new Tap([this] { pickDeadline(); }, fieldsCard);
    m_deadline->setObjectName(QStringLiteral("crmTaskDeadline"));
    auto* deadline = new QHBoxLayout(m_deadline);
    deadline->setContentsMargins(0, 0, 0, 0);
    deadline->setSpacing(qRound(units::w(6)));
    // Kept in a member because refresh() recolours it for a late deadline and hides it when there
    // is none. The grey icon at the start of the row does not change.
    m_deadlineIcon = icon(shared::AppIcons::taskCalendar, kDetailInk, 15, m_deadline);
    deadline->addWidget(m_deadlineIcon);
    m_deadlineText = label(QString(), MiniAppText::body({.color = kDetailInk, .weight = 500}), m_deadline);
    deadline->addWidget(m_deadlineText, 1);
    fields->addWidget(fieldRow(shared::AppIcons::taskCalendar, QStringLiteral("Deadline"), m_deadline, fieldsCard));
    m_status = new Tap([this] { openStatusMenu(); }, fieldsCard);
    m_status->setObjectName(QStringLiteral("crmTaskStatus"));
    auto* status = new QHBoxLayout(m_status);
    status->setContentsMargins(0, 0, 0, 0);
    m_statusText = label(QString(), MiniAppText::body({.weight = 600}), m_status);
    status->addWidget(m_statusText, 1);
    fields->addWidget(fieldRow(shared::AppIcons::taskCircle, QStringLiteral("Status"), m_status, fieldsCard));
    m_priority = new Tap([this] { openPriorityMenu(); }, fieldsCard);
    m_priority->setObjectName(QStringLiteral("crmTaskPriority"));
    auto* priority = new QHBoxLayout(m_priority);
    priority->setContentsMargins(0, 0, 0, 0);
    m_priorityText = label(QString(), MiniAppText::body({.weight = 600}), m_priority);
    priority->addWidget(m_priorityText, 1);
    fields->addWidget(fieldRow(shared::AppIcons::taskFlag, QStringLiteral("Priority"), m_priority, fieldsCard));
    m_links = new QWidget(fieldsCard);
    m_links->setObjectName(QStringLiteral("crmTaskLinks"));
    // No pointer is kept here: the layout installs itself on m_links, and refresh() gets it back
    // with layout().
    new FlowLayout(m_links, qRound(units::w(8)), qRound(units::h(6)));
    fields->addWidget(fieldRow(shared::AppIcons::taskTag, QStringLiteral("Linked to"), m_links, fieldsCard));
    rows->addWidget(fieldsCard);
    rows->addSpacing(qRound(units::h(12)));

    // The description, the subtasks and the attachments.
    QVBoxLayout* inner = nullptr;
    QWidget* bodyCard = card(body, &inner, QStringLiteral("crmTaskBodyCard"));
    m_description = label(QString(), MiniAppText::body({.color = kDetailInk}), bodyCard);
    m_description->setObjectName(QStringLiteral("crmTaskDescription"));
    m_description->setWordWrap(true);
    m_description->setTextFormat(Qt::PlainText);
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inner->addWidget(m_description);
    inner->addSpacing(qRound(units::h(14)));
    m_progress = label(QString(), MiniAppText::body({.color = kDetailGrey, .weight = 500, .size = 13}), bodyCard);
    m_progress->setObjectName(QStringLiteral("crmTaskProgress"));
    inner->addWidget(m_progress);
    // A layout of its own, so that refreshSubtasks() can append rows and they still come above the
    // row for adding one.
    m_subtasks = new QVBoxLayout;
    m_subtasks->setSpacing(0);
    inner->addLayout(m_subtasks);
    m_addSubtask = new Tap([this] { setAddingSubtask(true); }, bodyCard);
    m_addSubtask->setObjectName(QStringLiteral("crmTaskAddSubtask"));
    m_addSubtask->setMinimumHeight(qRound(units::h(36)));
    auto* add = new QHBoxLayout(m_addSubtask);
    add->setContentsMargins(0, 0, 0, 0);
    add->setSpacing(qRound(units::w(10)));
    add->addWidget(icon(shared::AppIcons::cardChecklist, kDetailGreen, 16, m_addSubtask));
    add->addWidget(
        label(QStringLiteral("Add a subtask"), MiniAppText::body({.color = kDetailGreen, .weight = 600}), m_addSubtask),
        1);
    inner->addWidget(m_addSubtask);
    // Takes the place of the add row while a name is being typed; setAddingSubtask() shows one or
    // the other.
    m_subtaskInput = new QWidget(bodyCard);
    m_subtaskInput->setMinimumHeight(qRound(units::h(36)));
    auto* input = new QHBoxLayout(m_subtaskInput);
    input->setContentsMargins(0, 0, 0, 0);
    input->setSpacing(qRound(units::w(10)));
    input->addWidget(new CrmDeskRing(false, m_subtaskInput));
    m_subtaskField = new QLineEdit(m_subtaskInput);
    m_subtaskField->setObjectName(QStringLiteral("crmTaskSubtaskField"));
    m_subtaskField->setFrame(false);
    m_subtaskField->setPlaceholderText(QStringLiteral("Subtask name, then Enter"));
    connect(m_subtaskField, &QLineEdit::returnPressed, this, [this] { submitSubtask(); });
    input->addWidget(m_subtaskField, 1);
    m_subtaskInput->hide();
    inner->addWidget(m_subtaskInput);
    inner->addSpacing(qRound(units::h(10)));
    auto* attachments = new Tap(
        [this] {
            // Being open belongs to this panel and not to the task, so no controller value changes
            // and refresh() has to be called directly.
            m_attachmentsOpen = !m_attachmentsOpen;
            refresh();
        },
        bodyCard);
    attachments->setObjectName(QStringLiteral("crmTaskAttachments"));
    auto* attach = new QHBoxLayout(attachments);
    attach->setContentsMargins(0, 0, 0, 0);
    attach->setSpacing(qRound(units::w(8)));
    m_attachmentsChevron = icon(shared::AppIcons::chevronDown, kDetailGrey, 14, attachments);
    attach->addWidget(m_attachmentsChevron);
    attach->addWidget(icon(shared::AppIcons::attachDocument, kDetailGrey, 15, attachments));
    attach->addWidget(
        label(QStringLiteral("Attachments"), MiniAppText::body({.color = kDetailInk, .weight = 600}), attachments));
    m_attachmentsCount = label(QString(), MiniAppText::body({.color = kDetailInk, .weight = 700}), attachments);
    attach->addWidget(m_attachmentsCount);
    attach->addStretch(1);
    inner->addWidget(attachments);
    m_dropZone = new Tap([this] { comingSoon(); }, bodyCard);
    m_dropZone->setObjectName(QStringLiteral("crmTaskDropZone"));
    m_dropZone->setAttribute(Qt::WA_StyledBackground);
    m_dropZone->setStyleSheet(QStringLiteral("#crmTaskDropZone{border:1px dashed %1;border-radius:8px;}")
                                  .arg(shared::AppColors::neutral.border.name()));
    auto* drop = new QVBoxLayout(m_dropZone);
    drop->setContentsMargins(qRound(units::w(12)), qRound(units::h(14)), qRound(units::w(12)), qRound(units::h(14)));
    drop->addWidget(icon(shared::AppIcons::attachDocument, kDetailGreen, 18, m_dropZone), 0, Qt::AlignHCenter);
    auto* choose =
        label(QStringLiteral("Choose files"), MiniAppText::body({.color = kDetailInk, .weight = 600}), m_dropZone);
    choose->setAlignment(Qt::AlignCenter);
    drop->addWidget(choose);
    auto* kinds = label(QStringLiteral("PDF, Word, Excel, JPG, PNG"), MiniAppText::small(), m_dropZone);
    kinds->setAlignment(Qt::AlignCenter);
    drop->addWidget(kinds);
    inner->addSpacing(qRound(units::h(8)));
    inner->addWidget(m_dropZone);
    rows->addWidget(bodyCard);
    rows->addSpacing(qRound(units::h(12)));

    // The comments and the activity.
    const auto header = [](QVBoxLayout* into, QWidget* parent, shared::IconBuilder glyph, const QString& title,
                           QLabel** count, QWidget** seeAll, std::function<void()> open) {
        auto* line = new QHBoxLayout;
        line->setSpacing(qRound(units::w(8)));
        line->addWidget(icon(glyph, kDetailInk, 17, parent));
        line->addWidget(label(title, MiniAppText::body({.color = kDetailInk, .weight = 900, .size = 16}), parent));
        *count = label(QString(), MiniAppText::body({.color = kDetailGrey, .weight = 700, .size = 13}), parent);
        line->addWidget(*count);
        line->addStretch(1);
        auto* link = shared::makeMiniAppTextButton(QStringLiteral("See all"), std::move(open), parent);
        *seeAll = link;
        line->addWidget(link);
        into->addLayout(line);
    };
    QVBoxLayout* comments = nullptr;
    m_commentsCard = card(body, &comments, QStringLiteral("crmTaskCommentsCard"));
    header(comments, m_commentsCard, shared::AppIcons::taskComment, QStringLiteral("Comments"), &m_commentsCount,
           &m_commentsSeeAll, [this] {
               common::detach(CrmAppRouter::openTaskCommentsPage(m_controller, m_taskId),
                              QStringLiteral("opening the comments"));
           });
    m_commentRows = new QVBoxLayout;
    m_commentRows->setSpacing(0);
    comments->addLayout(m_commentRows);
    // Stands in for the rows while no comments are loaded. refreshCards() chooses its two texts.
    m_commentsEmpty = new QWidget(m_commentsCard);
    auto* empty = new QVBoxLayout(m_commentsEmpty);
    empty->setContentsMargins(0, qRound(units::h(12)), 0, 0);
    empty->addWidget(icon(shared::AppIcons::taskComment, kDetailGrey, 20, m_commentsEmpty), 0, Qt::AlignHCenter);
    m_commentsEmptyTitle = label(QString(), MiniAppText::body({.color = kDetailInk, .weight = 700}), m_commentsEmpty);
    m_commentsEmptyTitle->setObjectName(QStringLiteral("crmTaskCommentsTitle"));
    m_commentsEmptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(m_commentsEmptyTitle);
    m_commentsEmptyHint = label(QString(), MiniAppText::body({.size = 13}), m_commentsEmpty);
    m_commentsEmptyHint->setAlignment(Qt::AlignCenter);
    m_commentsEmptyHint->setWordWrap(true);
    empty->addWidget(m_commentsEmptyHint);
    comments->addWidget(m_commentsEmpty);
    comments->addSpacing(qRound(units::h(10)));
    // Added to the card itself and not to m_commentRows, so the field and what is being typed in
    // it survive when refreshCards() deletes the rows and builds them again.
    comments->addWidget(new CrmTaskWriteCommentField(m_controller, m_taskId, m_commentsCard));
    rows->addWidget(m_commentsCard);
    rows->addSpacing(qRound(units::h(12)));
    QVBoxLayout* activity = nullptr;
    m_activityCard = card(body, &activity, QStringLiteral("crmTaskActivityCard"));
    header(activity, m_activityCard, shared::AppIcons::cardChecklist, QStringLiteral("Activity"), &m_activityCount,
           &m_activitySeeAll, [this] {
               common::detach(CrmAppRouter::openTaskActivityPage(m_controller, m_taskId),
                              QStringLiteral("opening the activity"));
           });
    m_activityRows = new QVBoxLayout;
    m_activityRows->setSpacing(0);
    activity->addLayout(m_activityRows);
    rows->addWidget(m_activityCard);
    // Takes up spare height, so the cards stay at the top when they are shorter than the view.
    rows->addStretch(1);
    return body;
}

QWidget* CrmTaskDetail::buildFooter() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("crmTaskFooter"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#crmTaskFooter{background:white;border-top:1px solid %1;}")
                           .arg(shared::AppColors::neutral.border.name()));
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(qRound(units::w(16)), qRound(units::h(10)), qRound(units::w(16)), qRound(units::h(10)));
    // Page 0 is the footer of an open task and page 1 that of a completed one. refresh() and
    // showsDoneFooter() use these numbers, so the two pages have to be added in this order.
    m_footers = new QStackedWidget(bar);
    column->addWidget(m_footers);

    auto* open = new QWidget;
    auto* openColumn = new QVBoxLayout(open);
    openColumn->setContentsMargins(0, 0, 0, 0);
    openColumn->setSpacing(qRound(units::h(8)));
    auto* first = new QHBoxLayout;
    first->setSpacing(qRound(units::w(10)));
    m_reason = new QLineEdit(open);
    m_reason->setObjectName(QStringLiteral("crmTaskReason"));
    m_reason->setFrame(false);
    m_reason->setPlaceholderText(QStringLiteral("Result or reason for postponing (optional)"));
    first->addWidget(m_reason, 1);
    auto* complete = new QPushButton(QStringLiteral("Complete"), open);
    complete->setObjectName(QStringLiteral("crmTaskComplete"));
    complete->setCursor(Qt::PointingHandCursor);
    complete->setIcon(shared::AppIcons::simpleCheckMark({.color = Qt::white, .width = units::h(14)}).icon());
    complete->setFixedHeight(qRound(units::h(34)));
    complete->setStyleSheet(QStringLiteral(
        "QPushButton{background:#0F7B5F;color:white;border:none;border-radius:8px;padding:0 14px;font-weight:700;}"));
    connect(complete, &QPushButton::clicked, this, [this] {
        if (!m_controller) return;
        report(m_controller->complete(m_taskId, reason()),
               QStringLiteral("Couldn't move \u201C") +
                   (m_controller->find(m_taskId) ? m_controller->find(m_taskId)->task.title : QString()) +
                   QStringLiteral("\u201D"));
        // The field is emptied straight away and does not wait for the reply; its text has already
        // been read for the call above.
        m_reason->clear();
    });
    m_complete = complete;
    first->addWidget(complete);
    openColumn->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(qRound(units::w(6)));
    second->addWidget(
        label(QStringLiteral("Postpone"), MiniAppText::body({.color = kDetailGrey, .weight = 500, .size = 13}), open));
    second->addStretch(1);
    // days is copied into the callback because the loop variable is gone when the chip is pressed.
    // One week is passed as 7 days.
    for (const auto& [text, days] : {std::pair{"+1 day", 1}, std::pair{"+3 days", 3}, std::pair{"+1 week", 7}}) {
        auto* b = chip(
            QString::fromUtf8(text), nullptr,
            [this, days = days] {
                if (m_controller) m_controller->postpone(m_taskId, days, reason());
                m_reason->clear();
            },
            open);
        m_postpone << b;
        second->addWidget(b);
    }
    auto* calendar = chip(
        QString(), shared::AppIcons::taskCalendar, [this] { pickDeadline(); }, open);
    calendar->setObjectName(QStringLiteral("crmTaskCalendarChip"));
    // The calendar chip comes last among the postpone chips. It opens the date sheet and does not
    // use the typed reason.
    m_postpone << calendar;
    second->addWidget(calendar);
    openColumn->addLayout(second);
    m_footers->addWidget(open);

    auto* done = new QWidget;
    auto* doneRow = new QHBoxLayout(done);
    doneRow->setContentsMargins(0, 0, 0, 0);
    doneRow->setSpacing(qRound(units::w(8)));
    doneRow->addWidget(icon(shared::AppIcons::taskCheckCircle, kDetailGreen, 18, done));
    m_doneText = label(QString(), MiniAppText::body({.color = kDetailGreen, .weight = 700}), done);
    m_doneText->setObjectName(QStringLiteral("crmTaskDoneText"));
    doneRow->addWidget(m_doneText, 1);
    auto* reopen = chip(
        QStringLiteral("Reopen"), nullptr,
        [this] {
            if (!m_controller) return;
            // The title is taken now because the message may be needed later, when the reply is
            // in. A task that is not found gives an empty title.
            const auto found = m_controller->find(m_taskId);
            report(m_controller->reopen(m_taskId), QStringLiteral("Couldn't move \u201C") +
                                                       (found ? found->task.title : QString()) +
                                                       QStringLiteral("\u201D"));
        },
        done);
    reopen->setObjectName(QStringLiteral("crmTaskReopen"));
    m_reopen = reopen;
    doneRow->addWidget(reopen);
    m_footers->addWidget(done);
    return bar;
}

std::optional<QString> CrmTaskDetail::reason() const {
    // Blank text counts as no reason, so three spaces give nullopt. Any other text is returned as
    // typed, including spaces around it.
    const QString typed = m_reason->text();
    return typed.trimmed().isEmpty() ? std::nullopt : std::optional(typed);
}

bool CrmTaskDetail::isGone() const { return m_states->currentWidget() == m_gone; }
bool CrmTaskDetail::showsDoneFooter() const { return m_footers->currentIndex() == 1; }

QStringList CrmTaskDetail::linkedChips() const {
    QStringList out;
    // Reads the tool tips because they hold the full names; the visible text may be cut to an
    // ellipsis.
    for (QLabel* l : m_links->findChildren<QLabel*>(QStringLiteral("crmTaskLinkChip"))) out << l->toolTip();
    return out;
}

void CrmTaskDetail::comingSoon() { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); }

void CrmTaskDetail::report(QCoro::Task<bool> change, QString message) {
    // The change is already running when it comes in, as QCoro tasks start at once. This waits for
    // its result and shows the message only when the result is false. The task and the text are
    // moved into the coroutine's frame, so the wait does not depend on the panel, which may close
    // before the reply.
    common::detach(
        [](QPointer<CrmTaskDetail> self, QCoro::Task<bool> change, QString message) -> QCoro::Task<> {
            const bool saved = co_await std::move(change);
            if (!saved && self) shared::AppRouter::showSnackBar(self, message, true);
        }(this, std::move(change), std::move(message)),
        QStringLiteral("changing a task"));
}

// Writes the whole panel from the controller's present state. Fixed widgets are updated in place,
// while the avatar, the links and the rows of comments and activity are deleted and made again, so
// nothing should keep a pointer to those between two calls.
void CrmTaskDetail::refresh() {
    // A missing controller is treated like a missing task, and both lead to the gone state. That
    // state is not final: a later refresh that finds the task switches back.
    const auto found = m_controller ? m_controller->find(m_taskId) : std::nullopt;
    if (!found) {
        m_states->setCurrentWidget(m_gone);
        return;
    }
    m_states->setCurrentIndex(0);
    const TaskEntity& task = found->task;
    const TaskBoardColumnEntity& column = found->column;
    const common::DateTime now = m_controller->now();
    // Both lists can hold ids of other tasks, so only the presence of this one counts. A failed
    // load adds the banner and leaves the data below it in place.
    m_loadingLine->setVisible(m_controller->loadingTaskIds.value().contains(m_taskId));
    m_banner->setVisible(m_controller->failedTaskIds.value().contains(m_taskId));

    // The type and the title.
    const QColor typeColour = !task.type ? kDetailLight : crmHexColor(task.type->iconColor).value_or(kDetailDark);
    m_typeChip->setText(task.type ? task.type->name : QStringLiteral("Task Type"));
    m_typeChip->setStyleSheet(
        QStringLiteral("#crmTaskType{background:white;border:1px solid %1;border-radius:6px;"
                       "padding:3px 8px;color:%2;}")
            .arg(shared::AppColors::neutral.border.name(), task.type ? kDetailInk.name() : kDetailGrey.name()));
    m_typeChip->setToolTip(typeColour.name());
    m_title->setText(task.title);

    // The responsible.
    delete m_avatar;
    // Cleared because an unassigned task gets no new avatar, and the next refresh deletes whatever
    // this points to.
    m_avatar = nullptr;
    if (task.owner) {
        m_avatar = new CrmDeskAvatar(
            {.name = task.owner->name, .seed = task.owner->id, .size = 22, .photoUrl = task.owner->photoUrl},
            m_responsible);
        // Index 0 puts the avatar in front of the name label, which buildBody() added once and
        // which stays.
        static_cast<QHBoxLayout*>(m_responsible->layout())->insertWidget(0, m_avatar);
        m_ownerName->setText(QFontMetrics(m_ownerName->font()).elidedText(task.owner->name, Qt::ElideRight, 400));
        setColour(m_ownerName, kDetailInk);
    } else {
        m_ownerName->setText(QStringLiteral("Unassigned"));
        setColour(m_ownerName, kDetailGrey);
    }

    // The deadline: red while it has passed and the task is not completed.
    if (task.deadline) {
        const bool late = !task.completedAt && task.deadline->isBefore(now);
        m_deadlineText->setText(deadlineLabel(*task.deadline, now));
        setColour(m_deadlineText, late ? kDetailRed : kDetailInk);
        recolour(m_deadlineIcon, shared::AppIcons::taskCalendar, late ? kDetailRed : kDetailInk);
        m_deadlineIcon->show();
    } else {
        m_deadlineText->setText(QStringLiteral("Deadline"));
        setColour(m_deadlineText, kDetailGrey);
        m_deadlineIcon->hide();
    }

    // The status and the priority.
    const bool hasStatus = column.key != QLatin1String("unspecified");
    const QColor statusColor = hasStatus ? statusColour(column.color, kDetailGrey) : argb(0xFFB5BCC5);
    m_statusText->setText(hasStatus && !column.label.isEmpty() ? column.label : QStringLiteral("No status"));
    setColour(m_statusText, statusColor);
    m_statusText->setToolTip(statusColor.name());
    const QColor priorityColor = task.priority ? statusColour(task.priority->color, kDetailDark) : kDetailLight;
    m_priorityText->setText(task.priority ? task.priority->name : QStringLiteral("Priority"));
    setColour(m_priorityText, priorityColor);

    // The linked records.
    for (QWidget* old : m_links->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete old;
    // At most one link of each kind, in this fixed order. A record that the task does not have is
    // an empty optional.
    const std::pair<shared::IconBuilder, std::optional<QString>> links[] = {
        {shared::AppIcons::tagPrice, task.opportunity ? std::optional(task.opportunity->name) : std::nullopt},
        {shared::AppIcons::arrowRightIcon, task.lead ? std::optional(task.lead->name) : std::nullopt},
        {shared::AppIcons::person, task.contact ? std::optional(task.contact->name) : std::nullopt},
        {shared::AppIcons::building4, task.company ? std::optional(task.company->name) : std::nullopt}};
    QLayout* linkRow = m_links->layout();
    for (const auto& [glyph, name] : links) {
        // simplified() trims the name and turns line breaks and runs of spaces into single spaces.
        // A name made of blanks comes out empty and gets no chip.
        const QString tidy = name ? name->simplified() : QString();
        if (tidy.isEmpty()) continue;
        auto* chipBox = new QWidget(m_links);
        chipBox->setObjectName(QStringLiteral("crmTaskLink"));
        chipBox->setAttribute(Qt::WA_StyledBackground);
        chipBox->setStyleSheet(QStringLiteral("#crmTaskLink{border:1px solid %1;border-radius:6px;}")
                                   .arg(shared::AppColors::neutral.border.name()));
        chipBox->setMaximumWidth(qRound(units::w(240)));
        auto* chipRow = new QHBoxLayout(chipBox);
        chipRow->setContentsMargins(qRound(units::w(6)), qRound(units::h(3)), qRound(units::w(8)), qRound(units::h(3)));
        chipRow->setSpacing(qRound(units::w(4)));
        chipRow->addWidget(icon(glyph, kDetailGrey, 14, chipBox));
        auto* text = label(QString(), MiniAppText::body({.color = kDetailInk, .weight = 500, .size = 13}), chipBox);
        // At most 240 wide with its icon: a longer name ends in an ellipsis.
        const qreal room = units::w(240) - units::h(14) - units::w(18);
        text->setText(QFontMetricsF(text->font()).elidedText(tidy, Qt::ElideRight, room));
        // Holds the full name for reading on hover, and linkedChips() reads it back.
        text->setToolTip(tidy);
        text->setObjectName(QStringLiteral("crmTaskLinkChip"));
        text->setMinimumWidth(1);
        chipRow->addWidget(text, 1);
        linkRow->addWidget(chipBox);
    }
    // Created after the chips so that it comes last in the flow. It is a child of m_links too, so
    // the loop that clears the links removes it and it has to be made again each time.
    auto* associate = shared::makeMiniAppTextButton(
        QStringLiteral("Associate"), [this] { comingSoon(); }, m_links);
    associate->setObjectName(QStringLiteral("crmTaskAssociate"));
    associate->setIcon(shared::AppIcons::plusIcon({.color = kDetailGreen, .width = 14}).icon());
    linkRow->addWidget(associate);

    // The description.
    const QString description = plainText(task.description);
    m_description->setText(description.isEmpty() ? QStringLiteral("No description") : description);
    setColour(m_description, description.isEmpty() ? kDetailLight : kDetailInk);

    refreshSubtasks(task);
    // A count of zero leaves the label empty, so the heading stands alone.
    m_attachmentsCount->setText(task.attachmentsCount > 0 ? QString::number(task.attachmentsCount) : QString());
    recolour(m_attachmentsChevron,
             m_attachmentsOpen ? shared::AppIcons::chevronDown : shared::AppIcons::chevronRightThin, kDetailGrey);
    m_dropZone->setVisible(m_attachmentsOpen);
    refreshCards(task);

    // The footer: done when its column is the done one or it has a completion time.
    const bool done = column.code == QLatin1String("done") || task.completedAt;
    m_footers->setCurrentIndex(done ? 1 : 0);
    m_doneText->setText(task.completedAt ? QStringLiteral("Completed ") +
                                               QLocale().toString(task.completedAt->toLocal().toQDateTime(),
                                                                  QStringLiteral("d MMM, HH:mm"))
                                         : QStringLiteral("Completed"));
}

void CrmTaskDetail::refreshSubtasks(const TaskEntity& task) {
    // The counts alone are shown when the task has subtasks but their list is not there: an empty
    // checklist with 2 of 5 done reads "2 of 5 subtasks done". Once the list is filled, the rows
    // replace this line.
    m_progress->setVisible(task.checklist.isEmpty() && task.checklistTotal > 0);
    m_progress->setText(QString::number(task.checklistDone) + QStringLiteral(" of ") +
                        QString::number(task.checklistTotal) + QStringLiteral(" subtasks done"));
    // refresh() runs for many changes that do not touch the subtasks. Leaving the rows alone when
    // the list is equal keeps the keyboard focus, which a rebuilt row would lose. The flag makes
    // the first call go through.
    if (m_checklistShown && task.checklist == m_shownChecklist) return;
    m_checklistShown = true;
    m_shownChecklist = task.checklist;
    for (QWidget* row : m_subtaskRows) delete row;
    m_subtaskRows.clear();
    for (const auto& item : task.checklist) {
        // Copied for the callback, because item refers to the task's list and the row outlives
        // this call.
        const qint64 id = item.id;
        auto* row = new Tap(
            [this, id] {
                if (m_controller) m_controller->toggleChecklistItem(m_taskId, id);
            },
            m_description->parentWidget());
        row->setObjectName(QStringLiteral("crmTaskSubtask"));
        row->setMinimumHeight(qRound(units::h(36)));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(qRound(units::w(10)));
        line->addWidget(new CrmDeskRing(item.isCompleted, row));
        auto* name = label(
            item.name, MiniAppText::body({.color = item.isCompleted ? kDetailLight : kDetailInk, .weight = 500}), row);
        QFont f = name->font();
        f.setStrikeOut(item.isCompleted);
        name->setFont(f);
        line->addWidget(name, 1);
        m_subtasks->addWidget(row);
        m_subtaskRows << row;
    }
}

void CrmTaskDetail::refreshCards(const TaskEntity& task) {
    const common::DateTime now = m_controller->now();
    const QList<CrmTaskComment> comments = m_controller->commentsOf(m_taskId);
    // takeAt() gives up the item but leaves its widget alive on the card, so both have to be
    // deleted.
    while (QLayoutItem* item = m_commentRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Loaded comments are counted themselves; until there are any, the task's own count is used.
    // With none loaded and a count of 3, the heading shows 3 and the text below says "3 comments
    // on the web".
    const qint64 count = comments.isEmpty() ? task.commentsCount : comments.size();
    m_commentsCount->setText(count > 0 ? QString::number(count) : QString());
    m_commentsSeeAll->setVisible(!comments.isEmpty());
    m_commentsEmpty->setVisible(comments.isEmpty());
    // The first three, in the order commentsOf() returns them, with a thin line between two rows
    // and none above the first.
    for (qsizetype i = 0; i < comments.size() && i < 3; ++i) {
        if (i > 0) {
            auto* line = new QWidget;
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background:#EEF0F2;"));
            m_commentRows->addWidget(line);
        }
        m_commentRows->addWidget(new CrmTaskCommentRow(comments[i], now));
    }
    if (comments.isEmpty()) {
        // There are two reasons for having no rows, told apart by the task's own count: nobody has
        // commented, or there are comments that are not loaded here.
        if (task.commentsCount < 1) {
            m_commentsEmptyTitle->setText(QStringLiteral("No comments yet."));
            m_commentsEmptyHint->setText(
                QStringLiteral("Write the first comment below: progress, blockers, what comes next."));
        } else {
            m_commentsEmptyTitle->setText(
                QString::number(task.commentsCount) +
                (task.commentsCount == 1 ? QStringLiteral(" comment") : QStringLiteral(" comments")) +
                QStringLiteral(" on the web"));
            m_commentsEmptyHint->setText(QStringLiteral("They show here once the app loads comments."));
        }
    }
    // Worked out from both the task and its comments, so it is computed again on each refresh. The
    // heading counts all items while at most four get a row: nine items show "9" and four rows.
    const QList<CrmTaskFeedItem> items = crmTaskActivity(task, comments);
    while (QLayoutItem* item = m_activityRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_activityCount->setText(items.isEmpty() ? QString() : QString::number(items.size()));
    m_activitySeeAll->setVisible(!items.isEmpty());
    if (items.isEmpty()) {
        auto* none = label(QStringLiteral("No activity yet"), MiniAppText::body({.color = kDetailGrey, .weight = 500}));
        none->setObjectName(QStringLiteral("crmTaskNoActivity"));
        m_activityRows->addWidget(none);
    }
    for (qsizetype i = 0; i < items.size() && i < 4; ++i)
        m_activityRows->addWidget(new CrmTaskActivityRow(items[i], now));
}

void CrmTaskDetail::openStatusMenu() {
    if (!m_controller) return;
    const auto found = m_controller->find(m_taskId);
    if (!found) return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("crmTaskStatusMenu"));
    // popup() returns at once, so the menu has to outlive this method. It deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const TaskBoardColumnEntity& status : m_controller->statuses()) {
        QAction* action =
            menu->addAction(statusIcon(statusColour(status.color, kDetailGrey), qRound(units::h(15))), status.label);
        QFont f = menu->font();
        // Bold marks the status the task has now.
        f.setBold(status.key == found->column.key);
        action->setFont(f);
        // Copied because status refers to a list that is gone when the user chooses. The
        // controller is tested again in the callback, as the menu can stay open for a while.
        const QString key = status.key;
        connect(action, &QAction::triggered, this, [this, key] {
            if (m_controller)
                report(m_controller->setStatus(m_taskId, key), QStringLiteral("Couldn't change the status"));
        });
    }
    // The lower left corner of the row, in screen coordinates, which popup() expects.
    menu->popup(m_status->mapToGlobal(QPoint(0, m_status->height())));
}

void CrmTaskDetail::openPriorityMenu() {
    if (!m_controller) return;
    const auto found = m_controller->find(m_taskId);
    if (!found) return;
    const QList<crm_domain::TaskLabelEntity> priorities = m_controller->priorities();
    // Without a priority to offer there would be an empty menu, so a message is shown instead.
    if (priorities.isEmpty()) {
        comingSoon();
        return;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("crmTaskPriorityMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& priority : priorities) {
        QAction* action =
            menu->addAction(shared::AppIcons::taskFlagFilled(
                                {.color = statusColour(priority.color, kDetailDark), .width = units::h(15)})
                                .icon(),
                            priority.name);
        QFont f = menu->font();
        // Compared by id, so the current priority is still found if its name or colour differs.
        // For a task without a priority no entry is bold.
        f.setBold(found->task.priority && found->task.priority->id == priority.id);
        action->setFont(f);
        // The whole priority is captured by value, because setPriority() takes the entity and not
        // just its id.
        connect(action, &QAction::triggered, this, [this, priority] {
            if (m_controller)
                report(m_controller->setPriority(m_taskId, priority), QStringLiteral("Couldn't change the priority"));
        });
    }
    menu->popup(m_priority->mapToGlobal(QPoint(0, m_priority->height())));
}

void CrmTaskDetail::changeResponsible() {
    common::detach(
        [](QPointer<CrmTaskDetail> self) -> QCoro::Task<> {
            // This part runs within the caller's call, so self needs no test yet. While the sheet
            // is open, the panel or the controller can go away, so both are tested after the wait.
            // Closing the sheet without a pick changes nothing.
            const auto found = self->m_controller ? self->m_controller->find(self->m_taskId) : std::nullopt;
            if (!found) co_return;
            const auto pick = co_await CrmResponsibleSheet::show(
                found->task.owner ? std::optional(found->task.owner->name) : std::nullopt, !found->task.owner);
            if (!self || !pick || !self->m_controller) co_return;
            self->report(self->m_controller->setOwner(self->m_taskId, pick->user),
                         QStringLiteral("Couldn't change the responsible"));
        }(this),
        QStringLiteral("changing the responsible"));
}

void CrmTaskDetail::pickDeadline() {
    common::detach(
        [](QPointer<CrmTaskDetail> self) -> QCoro::Task<> {
            const auto found = self->m_controller ? self->m_controller->find(self->m_taskId) : std::nullopt;
            if (!found) co_return;
            const QDate today = self->m_controller->now().toLocal().date();
            // The sheet offers the days from 1 January five years back to 1 January five years
            // ahead.
            const QDate first(today.year() - 5, 1, 1);
            const QDate last(today.year() + 5, 1, 1);
            const auto current = found->task.deadline ? std::optional(found->task.deadline->toLocal().toQDateTime())
                                                      : std::optional<QDateTime>();
            // Starts on the present deadline, or on today if there is none. A deadline outside the
            // range is moved to the nearer end, so one from eight years ago opens on the first day
            // offered.
            const QDate initial = std::clamp(current ? current->date() : today, first, last);
            const auto picked = co_await shared::DateSheet::open({.title = QStringLiteral("Deadline"),
                                                                  .from = initial,
                                                                  .firstDay = first,
                                                                  .clearable = false,
                                                                  .lastDay = last});
            if (!self || !picked || !picked->from || !self->m_controller) co_return;
            // The sheet picks a day, so the time comes from the old deadline: one at 14:30 stays
            // at 14:30 on the new day, with its seconds dropped. Without an old deadline the time
            // is 23:59, which deadlineLabel() shows as "all day".
            const QTime time = current ? QTime(current->time().hour(), current->time().minute()) : QTime(23, 59);
            self->m_controller->setDeadline(self->m_taskId,
                                            common::DateTime::fromQDateTime(QDateTime(*picked->from, time)).toLocal());
        }(this),
        QStringLiteral("picking a deadline"));
}

void CrmTaskDetail::setAddingSubtask(bool on) {
    // The flag also decides whether eventFilter() acts on a press, so it has to change together
    // with the two rows. The text in the field is not touched and is there again when the row is
    // reopened.
    m_addingSubtask = on;
    m_addSubtask->setVisible(!on);
    m_subtaskInput->setVisible(on);
    if (on) m_subtaskField->setFocus();
}

void CrmTaskDetail::submitSubtask() {
    // The text is taken before the field is cleared. The field keeps the focus, so several
    // subtasks can be entered one after another without waiting for a reply.
    const QString typed = m_subtaskField->text();
    m_subtaskField->clear();
    m_subtaskField->setFocus();
    if (!m_controller) return;
    common::detach(
        [](QPointer<CrmTaskDetail> self, QCoro::Task<bool> adding, QString name) -> QCoro::Task<> {
            // The request was started in the argument list of this call and is only awaited here.
            // It gets the text as typed; the trimming below is for the message alone.
            const bool saved = co_await std::move(adding);
            if (!saved && self)
                shared::AppRouter::showSnackBar(self, QStringLiteral("Couldn't add the subtask \u201C") +
                                                          name.trimmed() + QStringLiteral("\u201D"));
        }(this, m_controller->addChecklistItem(m_taskId, typed), typed),
        QStringLiteral("adding a subtask"));
}

bool CrmTaskDetail::eventFilter(QObject* watched, QEvent* event) {
    // A press outside the subtask field closes its row; the text stays.
    if (m_addingSubtask && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // A press in another window, such as an open menu, leaves the row as it is.
        if (widget->window() == window() && widget != m_subtaskField && !m_subtaskInput->isAncestorOf(widget))
            setAddingSubtask(false);
    }
    // The press is not swallowed, so the one that closes the row also does its normal work on the
    // widget under it.
    return QWidget::eventFilter(watched, event);
}

// ---- CrmTaskPage ----

CrmTaskPage::CrmTaskPage(TaskEntity task, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_tag(QStringLiteral("crm_task_") + QString::number(quintptr(this))) {
    setObjectName(QStringLiteral("crmTaskPage"));
    // The page has a controller of its own, registered under a tag with the page's address, so it
    // works without a board and does not clash with another open task page.
    m_controller = shared::Controllers::put(std::make_unique<CrmTasksController>(), m_tag);
    // The task is pinned before the detail is created, because the detail's constructor looks it
    // up by id at once.
    m_controller->pin(task);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_detail = new CrmTaskDetail(m_controller, task.id, std::move(onClose), this);
    column->addWidget(m_detail);
}

CrmTaskPage::~CrmTaskPage() {
    // The detail is deleted by hand because it listens to the controller. Left to QWidget's
    // destructor, it would go only after the controller had been removed.
    delete m_detail;
    shared::Controllers::remove<CrmTasksController>(m_tag);
}

}  // namespace crm
