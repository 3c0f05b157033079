/*
 * Lays out the mail page over one controller and picks one of three views: wide with three panes,
 * narrow with a list and a drawer, or a notice that mail is unavailable. choose makes that
 * decision on a show, on a resize and when accessError changes, and layoutFor builds the wide or
 * narrow view the first time it is wanted. In the wide view a message opens beside the list; in
 * the narrow one the reader and the composer are pushed as pages of their own. The panes read the
 * controller, so the destructor deletes them before it lets the scope go.
 */
#include "mail/pages/mail_main_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/detach.h"
#include "mail/pages/widgets/mail_compose.h"
#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_list.h"
#include "mail/pages/widgets/mail_reader.h"
#include "mail/pages/widgets/mail_sidebar.h"
#include "mail/pages/widgets/mail_theme.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/controls_focus.h"

namespace mail {

namespace {
// A line one pixel thick: vertical between panes, horizontal under a bar.
QWidget* paneDivider(QWidget* parent, bool vertical = true) {
    auto* line = new QWidget(parent);
    if (vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(MailColors::line.name()));
    return line;
}

// A page of its own for the narrow layout: a light grey ground under `content`.
QWidget* pageOf(QWidget* content) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("mailPushedPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the grey to the page itself, so the widgets inside do not inherit it.
    page->setStyleSheet(QStringLiteral("#mailPushedPage{background:%1;}").arg(MailColors::ground.name()));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    content->setParent(page);
    column->addWidget(content);
    return page;
}

// The bar over a page of its own: the shared back button, which closes the page.
QWidget* backBar(QWidget* parent, const QString& name, const std::function<void()>& onBack, QWidget** button) {
    // name becomes the button's object name, and with "Bar" added the bar's. The button is also
    // written to *button, which must not be null.
    auto* bar = new QWidget(parent);
    bar->setObjectName(name + QStringLiteral("Bar"));
    bar->setFixedHeight(MailMainPage::kTopBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    *button = new shared::AppNavBarBackButton(onBack, Qt::white, bar);
    (*button)->setObjectName(name);
    row->addWidget(*button);
    row->addStretch(1);
    return bar;
}

// Runs `closed` when the pushed page has gone, by whatever means.
void whenClosed(QCoro::Task<std::any> push, std::function<void()> closed) {
    // The task and the callback are parameters of the lambda, not captures: parameters are moved
    // into the coroutine's frame, while captures would die with the temporary lambda at the first
    // wait.
    common::detach(
        [](QCoro::Task<std::any> push, std::function<void()> closed) -> QCoro::Task<> {
            (void)co_await std::move(push);
            closed();
        }(std::move(push), std::move(closed)),
        QStringLiteral("a mail page"));
}
}  // namespace

MailMainPage::MailMainPage(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("mailMainPage"));
    // Comes before everything that calls controller(), the view built below included.
    m_scope = std::make_unique<MailControllerScope>(m_args.makeController ? m_args.makeController()
                                                                          : std::make_unique<MailController>());
    MailController* c = controller();
    m_stack = new QStackedLayout(this);
    // The wide and the narrow layout are each built when the page first shows
    // at their width: a page the shell keeps hidden builds neither.
    m_unavailableFrame = buildUnavailable();
    // The first widget added to a stacked layout becomes the current one, so this frame is current
    // until choose picks another.
    m_stack->addWidget(m_unavailableFrame);

    m_width = new QVariantAnimation(this);
    m_width->setEasingCurve(shared::easeOutCurve());
    // The animation runs on the page, not on the sidebar, so the box is tested at each step.
    connect(m_width, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (m_sidebarBox) m_sidebarBox->setFixedWidth(v.toInt());
    });
    auto* holder = new shared::BindingHolder(this);
    holder->keep(c->sidebarCollapsed.listen([this](const bool& collapsed) { animateSidebar(collapsed); }, this));
    holder->keep(c->accessError.listen([this](const auto&) { choose(); }, this));
    // The title depends on the tag, the folder and the names in the mailbox, so a change to any of
    // the three sets it again.
    holder->keep(c->tagId.listen([this](const auto&) { retitle(); }, this));
    holder->keep(c->folderId.listen([this](const auto&) { retitle(); }, this));
    holder->keep(c->mailbox.listen([this](const auto&) { retitle(); }, this));
    retitle();
    // The page is still hidden here, so this call can only bring up the notice for an access
    // error; the layouts wait for showEvent.
    choose();
}

// Left to Qt, the child widgets would be deleted in ~QWidget, after the members of this class,
// m_scope among them. Deleting them here keeps the controller alive until the last pane has gone.
MailMainPage::~MailMainPage() {
    // The panes (and pages this one pushed) go before the controller they read.
    delete m_pushedReader.data();
    delete m_pushedCompose.data();
    // A layout that was never shown is still null, and deleting null does nothing.
    delete m_wide;
    delete m_narrow;
    delete m_unavailableFrame;
    m_scope.reset();
}

// Builds the sidebar, the list and the reader side by side. The first two have set widths and the
// reader gets the rest.
QWidget* MailMainPage::buildWide() {
    MailController* c = controller();
    auto* wide = new QWidget(this);
    wide->setObjectName(QStringLiteral("mailWideLayout"));
    auto* column = new QVBoxLayout(wide);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A page of its own has a way back in this layout too; embedded, the shell gives the frame.
    if (!m_args.embedded) {
        column->addWidget(backBar(
            wide, QStringLiteral("mailWideBack"), [this] { shared::AppRouter::pop(this); }, &m_wideBack));
        column->addWidget(paneDivider(wide, false));
    }
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addLayout(row, 1);
    // The sidebar sits in a box of its own, and animateSidebar changes only the width of that box.
    m_sidebarBox = new QWidget(wide);
    m_sidebarBox->setObjectName(QStringLiteral("mailSidebarBox"));
    auto* box = new QVBoxLayout(m_sidebarBox);
    box->setContentsMargins(0, 0, 0, 0);
    // onPicked is empty because there is no drawer to close here.
    m_sidebar = new MailSidebar(
        {.controller = c, .onCompose = [c] { c->startCompose(); }, .onPicked = {}, .wide = true}, m_sidebarBox);
    box->addWidget(m_sidebar);
    // The sidebar may have been collapsed before this layout existed, so the width comes from the
    // controller's present state.
    m_sidebarBox->setFixedWidth(c->sidebarCollapsed.value() ? kRailWidth : kSidebarWidth);
    row->addWidget(m_sidebarBox);
    row->addWidget(paneDivider(wide));
    // A message opens in the reader of this same layout, so no page is pushed. Rows can be dragged
    // here, unlike in the narrow list.
    m_list = new MailList({.controller = c,
                           .onOpen =
                               [c](const mail_domain::MailMessageEntity& m) {
                                   common::detach(c->open(m), QStringLiteral("open a message"));
                               },
                           .draggable = true},
                          wide);
    m_list->setFixedWidth(kListWidth);
    row->addWidget(m_list);
    row->addWidget(paneDivider(wide));
    m_reader = new MailReader(
        {.controller = c,
         .onReply = [this](const mail_domain::MailMessageEntity& m, MailReplyKind kind) { reply(m, kind); }},
        wide);
    m_reader->setObjectName(QStringLiteral("mailReadingArea"));
    // The reader takes what is left and never pushes into the list.
    m_reader->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // With an Ignored policy the reader's size hints do not count, so this one pixel is the least
    // width the row has to leave it.
    m_reader->setMinimumWidth(1);
    row->addWidget(m_reader, 1);
    return wide;
}

// Builds a bar, the list and, above them, the compose button and the drawer. Those parts are in no
// layout, so placeNarrowParts has to position them.
QWidget* MailMainPage::buildNarrow() {
    MailController* c = controller();
    auto* narrow = new QWidget(this);
    narrow->setObjectName(QStringLiteral("mailNarrowLayout"));
    auto* column = new QVBoxLayout(narrow);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topBar = new QWidget(narrow);
    m_topBar->setObjectName(QStringLiteral("mailTopBar"));
    m_topBar->setFixedHeight(kTopBarHeight);
    auto* bar = new QHBoxLayout(m_topBar);
    bar->setContentsMargins(12, 0, 16, 0);
    bar->setSpacing(0);
    // Only a page of its own has somewhere to go back to; embedded, the bar starts with the menu
    // button.
    if (!m_args.embedded) {
        m_back = new shared::AppNavBarBackButton([this] { shared::AppRouter::pop(this); }, Qt::white, m_topBar);
        m_back->setObjectName(QStringLiteral("mailBack"));
        bar->addWidget(m_back);
        bar->addSpacing(8);
    }
    m_menu = new MailIconButton({.icon = MailIcons::menu,
                                 .tooltip = shared::tr(QStringLiteral("mail_folders")),
                                 .onTap = [this] { openDrawer(); }},
                                m_topBar);
    m_menu->setObjectName(QStringLiteral("mailMenuButton"));
    bar->addWidget(m_menu);
    bar->addSpacing(8);
    // Empty for now: layoutFor calls retitle as soon as this layout is built, which fills in the
    // title and the avatar.
    m_title = mailLabel(QString(), mailText(18, MailColors::ink, 600), m_topBar);
    m_title->setObjectName(QStringLiteral("mailTitle"));
    // A long folder name must not widen the bar, so the label's size hint is ignored and it takes
    // the space left over.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(m_title, 1);
    m_avatar = new MailAvatar({}, 30, m_topBar);
    bar->addWidget(m_avatar);
    column->addWidget(m_topBar);
    column->addWidget(paneDivider(narrow, false));
    m_narrowList = new MailList({.controller = c,
                                 .onOpen = [this](const mail_domain::MailMessageEntity& m) { openOnPage(m); },
                                 .draggable = false},
                                narrow);
    m_narrowList->setObjectName(QStringLiteral("mailNarrowList"));
    column->addWidget(m_narrowList, 1);

    auto* fab = new MailFilledButton(
        MailIcons::compose, QString(), [this] { composeOnPage(); }, narrow);
    fab->setObjectName(QStringLiteral("mailComposeFab"));
    fab->setHint(shared::tr(QStringLiteral("mail_compose")));
    fab->setFixedSize(48, 48);
    m_fab = fab;

    // Covers the whole layout while the drawer is open; a tap on it closes the drawer and does not
    // reach the list.
    m_scrim = new QWidget(narrow);
    m_scrim->setObjectName(QStringLiteral("mailDrawerScrim"));
    m_scrim->setAttribute(Qt::WA_StyledBackground);
    m_scrim->setStyleSheet(QStringLiteral("#mailDrawerScrim{background:rgba(0,0,0,80);}"));
    auto* scrimTap = new MailTapArea([this] { closeDrawer(); }, m_scrim);
    scrimTap->setObjectName(QStringLiteral("mailDrawerScrimTap"));
    auto* scrimFill = new QVBoxLayout(m_scrim);
    scrimFill->setContentsMargins(0, 0, 0, 0);
    scrimFill->addWidget(scrimTap);
    m_scrim->hide();
    m_drawer = new QWidget(narrow);
    m_drawer->setObjectName(QStringLiteral("mailDrawer"));
    m_drawer->setAttribute(Qt::WA_StyledBackground);
    m_drawer->setStyleSheet(QStringLiteral("#mailDrawer{background:%1;}").arg(MailColors::white.name()));
    auto* drawerColumn = new QVBoxLayout(m_drawer);
    drawerColumn->setContentsMargins(0, 0, 0, 0);
    // The same sidebar as in the wide layout, but both a picked entry and the compose button close
    // the drawer, so the list is uncovered when the user comes back.
    m_drawerSidebar = new MailSidebar({.controller = c,
                                       .onCompose =
                                           [this] {
                                               closeDrawer();
                                               composeOnPage();
                                           },
                                       .onPicked = [this] { closeDrawer(); },
                                       .wide = false},
                                      m_drawer);
    drawerColumn->addWidget(m_drawerSidebar);
    m_drawer->hide();
    // The parts outside the layout get no geometry from it; the filter sees the resize events of
    // narrow and places them again.
    narrow->installEventFilter(this);
    return narrow;
}

QWidget* MailMainPage::buildUnavailable() {
    MailController* c = controller();
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("mailUnavailableFrame"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!m_args.embedded)
        column->addWidget(backBar(
            frame, QStringLiteral("mailUnavailableBack"), [this] { shared::AppRouter::pop(this); },
            &m_unavailableBack));
    // The retry needs no step of its own to leave this view: a successful load clears accessError,
    // and the listener on it calls choose.
    m_unavailable = new MailUnavailableView(
        c->accessError.value(), [c] { common::detach(c->loadMailbox(), QStringLiteral("load the mailbox again")); },
        frame);
    column->addWidget(m_unavailable, 1);
    return frame;
}

// Returns the wide or narrow layout and builds it on first use. A layout once built is kept, so
// going back to it finds the panes as they were left.
QWidget* MailMainPage::layoutFor(bool wide) {
    // A reference to the member itself, so the assignment below fills m_wide or m_narrow.
    QWidget*& built = wide ? m_wide : m_narrow;
    if (!built) {
        built = wide ? buildWide() : buildNarrow();
        m_stack->addWidget(built);
        // The title label exists only from now on, and earlier calls of retitle could not reach
        // it. The wide layout has no such label.
        if (!wide) retitle();
    }
    return built;
}

// Before the page is first shown this gives "unavailable" even without an error, because that
// frame is the only one in the stack.
QString MailMainPage::layoutShown() const {
    if (m_stack->currentWidget() == m_unavailableFrame) return QStringLiteral("unavailable");
    return m_stack->currentWidget() == m_wide ? QStringLiteral("wide") : QStringLiteral("narrow");
}

// An access error comes before the width. Without one, a visible page of kWideFrom or more gets
// the wide layout and a smaller one the narrow.
void MailMainPage::choose() {
    const auto error = controller()->accessError.value();
    // The error called other does not take the layouts away; the page goes on as if no access
    // error were set.
    if (error && *error != mail_domain::MailAccessError::other) {
        m_unavailable->setError(error);
        m_stack->setCurrentWidget(m_unavailableFrame);
        return;
    }
    // Hidden, the page has no width of its own yet: it chooses when it shows.
    if (!isVisible()) return;
    QWidget* wanted = layoutFor(width() >= kWideFrom);
    // Every step of a resize ends up here, and while the width stays on the same side of kWideFrom
    // there is nothing to do.
    if (m_stack->currentWidget() == wanted) return;
    // Otherwise the drawer would still be open when the page becomes narrow again.
    if (wanted == m_wide) closeDrawer();
    m_stack->setCurrentWidget(wanted);
}

void MailMainPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first call that finds the page visible, so the first layout is built here.
    choose();
}

void MailMainPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    choose();
}

bool MailMainPage::eventFilter(QObject* watched, QEvent* event) {
    // The compose button and the drawer follow the narrow layout's own size.
    if (watched == m_narrow && event->type() == QEvent::Resize) placeNarrowParts();
    return QWidget::eventFilter(watched, event);
}

// Puts the compose button 20 pixels from the right and bottom edges. In a layout of 400 by 700 the
// 48-pixel button goes to 400 - 48 - 20 = 332 and 700 - 48 - 20 = 632.
void MailMainPage::placeNarrowParts() {
    const QSize size = m_narrow->size();
    m_fab->move(size.width() - m_fab->width() - 20, size.height() - m_fab->height() - 20);
    m_fab->raise();
    placeDrawer();
}

void MailMainPage::placeDrawer() {
    m_scrim->setGeometry(m_narrow->rect());
    // On a layout narrower than kDrawerWidth the drawer takes the full width.
    m_drawer->setGeometry(0, 0, std::min(kDrawerWidth, m_narrow->width()), m_narrow->height());
}

QWidget* MailMainPage::readingArea() const { return m_reader; }
MailReader* MailMainPage::pushedReader() const { return m_pushedReader; }
MailCompose* MailMainPage::pushedCompose() const { return m_pushedCompose; }

// False also while the narrow layout has not been built, or is not the one shown.
bool MailMainPage::drawerOpen() const { return m_drawer && m_drawer->isVisible(); }

void MailMainPage::openDrawer() {
    if (!m_drawer) return;
    // Placed before it is shown, so that it opens at the present size of the layout.
    placeDrawer();
    m_scrim->show();
    // The order of the two raise calls matters: the scrim goes over the list and the button, then
    // the drawer over the scrim.
    m_scrim->raise();
    m_drawer->show();
    m_drawer->raise();
}

void MailMainPage::closeDrawer() {
    // choose calls this on the way to the wide layout, when the narrow one may not exist yet.
    if (!m_drawer) return;
    m_scrim->hide();
    m_drawer->hide();
}

QString MailMainPage::title() const { return m_titleText; }

// A selected tag that the mailbox knows gives the title, then the folder, then the translated mail
// title. While the mailbox is loading neither is found, so the general title shows.
void MailMainPage::retitle() {
    MailController* c = controller();
    QString text = shared::tr(QStringLiteral("mail_title"));
    if (const auto tag = c->tagId.value(); tag && c->tagOf(*tag))
        text = c->tagOf(*tag)->name;
    else if (const auto f = c->folder())
        text = f->name;
    // Kept apart from the label, so title() also works in the wide layout, which has none.
    m_titleText = text;
    if (!m_title) return;
    m_title->setText(text);
    const auto me = c->me();
    // Without a known address the avatar is hidden, not shown empty.
    m_avatar->setVisible(me.has_value());
    if (me) m_avatar->setAddress(*me);
}

void MailMainPage::animateSidebar(bool collapsed) {
    // Stopped first, so that a running animation cannot write its old widths over the new target.
    m_width->stop();
    // Not built yet: the wide layout takes the controller's state when it is.
    if (!m_sidebarBox) return;
    const int target = collapsed ? kRailWidth : kSidebarWidth;
    const int ms = shared::motion::duration(kSidebarMs);
    // A duration of zero sets the width directly and skips the animation.
    if (ms == 0) {
        m_sidebarBox->setFixedWidth(target);
        return;
    }
    m_width->setDuration(ms);
    // Starts from the width at this moment. If the user turns back halfway, at 120 pixels say, the
    // box goes on from 120 without a jump.
    m_width->setStartValue(m_sidebarBox->width());
    m_width->setEndValue(target);
    m_width->start();
}

// Only sets the controller's draft and pushes no page; both the pane and the pushed reader use it.
void MailMainPage::reply(const mail_domain::MailMessageEntity& message, MailReplyKind kind) {
    controller()->startCompose(kind, message);
}

// Narrow layout: opens the message in the controller and pushes a reader over the list.
void MailMainPage::openOnPage(const mail_domain::MailMessageEntity& message) {
    MailController* c = controller();
    // open runs up to its first wait before it returns, so openMessage and thread are already set
    // when the reader is built.
    common::detach(c->open(message), QStringLiteral("open a message"));
    // The callbacks below may run after this page has gone, so they go through a QPointer.
    QPointer<MailMainPage> alive(this);
    auto* reader = new MailReader(
        {.controller = c,
         .onReply = [this](const mail_domain::MailMessageEntity& m, MailReplyKind kind) { reply(m, kind); },
         .onBack =
             [alive] {
                 if (alive && alive->m_pushedReader) shared::AppRouter::pop(alive->m_pushedReader);
             }});
    reader->setObjectName(QStringLiteral("mailPushedReader"));
    m_pushedReader = reader;
    // Runs for the reader's back button and for the system back alike, so the message does not
    // stay open behind the list.
    whenClosed(shared::AppRouter::pushSlideRightAny(pageOf(reader), {}), [alive] {
        if (alive) alive->controller()->closeMessage();
    });
}

// Narrow layout: shows the new message on a page of its own, with the text left from last time.
void MailMainPage::composeOnPage() {
    MailController* c = controller();
    c->startCompose();
    // Remembers which draft this page was opened for, to compare when it closes.
    const MailDraftPtr shown = c->draft.value();
    QPointer<MailMainPage> alive(this);
    auto* compose = new MailCompose({.controller = c, .draft = shown, .standalone = true, .onClose = [alive] {
                                         if (alive && alive->m_pushedCompose)
                                             shared::AppRouter::pop(alive->m_pushedCompose);
                                     }});
    compose->setObjectName(QStringLiteral("mailPushedCompose"));
    m_pushedCompose = compose;
    // The draft is closed only if it is still the one shown. After a discard the controller's
    // draft is null, differs from shown, and nothing more is done.
    whenClosed(shared::AppRouter::pushSlideRightAny(pageOf(compose), {}), [alive, shown] {
        // Closed by the system back: the new message is kept for the next time.
        if (alive && alive->controller()->draft.value() == shown) alive->controller()->closeCompose();
    });
}

void MailMainPage::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), MailColors::white); }

}  // namespace mail
