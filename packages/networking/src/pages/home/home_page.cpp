/*
 * Shows the home page, a fixed progress strip above a list of sections, and runs the guided tour
 * over it. Listeners on the controller pass cards and items to the strip and to showItems(), which
 * builds the sections once and from then on only updates their headers. The tour starts with a
 * single step and gains the others as the user moves on, since they depend on which reminders and
 * recent entries exist at that moment. Steps and overlay share m_targets, so the list is changed
 * in place and not replaced. Where a section has nothing to show, an example pop-up takes its
 * place, and the page must close it whichever way the tour goes on.
 */
#include "networking/pages/home/home_page.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/pages/home/home_sections.h"
#include "networking/pages/relationships/reminders/category_reminders_list_widget.h"
#include "networking/pages/relationships/reminders/reminders_page.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/view/section_header_widget.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/rows/support_row_widget.h"
#include "shared/widgets/tour/target_content_widget.h"

namespace networking {

namespace colors = relationship_colors;
using shared::CoachMarkOverlay;
using shared::CoachTarget;

namespace {

// The list's scroll area on the page's dark ground.
void darkGround(QScrollArea* area) {
    // The viewport is a widget of its own that covers the inside of the scroll area, so colouring
    // the area alone would not be enough.
    for (QWidget* w : {static_cast<QWidget*>(area), area->viewport()}) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, colors::page);
        palette.setColor(QPalette::Base, colors::page);
        w->setPalette(palette);
        w->setAutoFillBackground(true);
    }
}

const QString kRemindersPopUp = QStringLiteral("remindersPopUp");
const QString kInteractionsPopUp = QStringLiteral("interactionsPopUp");

// The example of an info pop-up: a few blank rows of the section it stands for.
class TourExampleWidget : public QWidget {
public:
    explicit TourExampleWidget(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(150); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF2, 0xF4, 0xF7));
        p.drawRoundedRect(QRectF(rect()), 16, 16);
        for (int i = 0; i < 3; ++i) {
            // The rows start at 16, 60 and 104. The last circle ends at 136, which leaves 14
            // pixels free within the fixed height of 150.
            const qreal y = 16 + i * 44;
            p.setBrush(QColor(0xE7, 0xF1, 0xF0));
            p.drawEllipse(QRectF(16, y, 32, 32));
            p.setBrush(QColor(0xD5, 0xDD, 0xE6));
            p.drawRoundedRect(QRectF(60, y + 4, width() * 0.45, 10), 5, 5);
            p.drawRoundedRect(QRectF(60, y + 20, width() * 0.3, 8), 4, 4);
        }
    }
};

// Fills in what all the steps have in common. identify and targetTapAdvances keep their defaults
// here, and the steps that highlight a pop-up set them afterwards.
CoachTarget step(std::function<QRect(const QWidget*)> area, CoachTarget::Place place, CoachTarget::Corner skip,
                 qreal radius, qreal padding, std::function<QWidget*(CoachMarkOverlay&)> content) {
    CoachTarget t;
    t.area = std::move(area);
    t.radius = radius;
    t.place = place;
    t.skipCorner = skip;
    t.focusPadding = padding;
    t.content = std::move(content);
    return t;
}

bool holds(const CoachMarkOverlay::Targets& targets, const QString& identify) {
    for (const CoachTarget& t : *targets)
        if (t.identify == identify) return true;
    return false;
}

}  // namespace

HomePage::HomePage(QWidget* parent)
    : QWidget(parent),
      BaseState([] { return std::make_unique<HomeController>(); }),
      m_targets(std::make_shared<QList<CoachTarget>>()) {
    setObjectName(QStringLiteral("networkingHomePage"));
    // This has to come before controller(), whose result the rest of the constructor uses without
    // a null check.
    initState();
    HomeController* c = controller();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The strip stays above the list: only the list scrolls.
    m_strip = new ProgressHorizontalWidget([this] { markOnboardingPassed(); }, this);
    column->addWidget(m_strip);

    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    m_placeholder = new HomePlaceholderWidget;
    auto* placeholderScroll = new QScrollArea;
    placeholderScroll->setObjectName(QStringLiteral("homePlaceholderList"));
    placeholderScroll->setFrameShape(QFrame::NoFrame);
    placeholderScroll->setWidgetResizable(true);
    placeholderScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    placeholderScroll->setWidget(m_placeholder);
    darkGround(placeholderScroll);
    // QScrollArea::setWidget() switches auto-fill on for the widget it takes, so switching it off
    // only works after that call.
    m_placeholder->setAutoFillBackground(false);
    // The order of the two addWidget() calls on the stack matters: the placeholder becomes index 0
    // and the refresher with the list index 1, and showsPlaceholder() and showItems() rely on
    // these numbers.
    m_stack->addWidget(placeholderScroll);

    m_list = new QScrollArea;
    m_list->setObjectName(QStringLiteral("homeList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("homeSections"));
    m_content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 8, 0, 0);
    m_column->setSpacing(12);
    m_list->setWidget(m_content);
    darkGround(m_list);
    m_refresher = new shared::SmartRefresher(m_list, {.onRefresh = [this] { onRefresh(); }});
    m_refresher->setObjectName(QStringLiteral("homeRefresher"));
    m_stack->addWidget(m_refresher);
    column->addWidget(body, 1);

    m_cards =
        c->progressCards.listen([this](const QList<ProgressCardViewItem>& cards) { m_strip->setCards(cards); }, this);
    m_items = c->items.listen([this](const QList<HomeItemPtr>& items) { showItems(items); }, this);
    m_onboarding = nomenclatureController().onboardingState.listen(
        [this](const std::optional<OnboardingStateViewModel>& state) {
            // The glow stays on until a state exists and says that a contact was created, so no
            // state at all also means glow. The section is null until buildSections() has run, and
            // that method works out the same condition for itself.
            if (m_relationships) m_relationships->setGlow(!(state && state->createContactPassed));
        },
        this);
    // What the controller holds already is applied once by hand, so the page need not wait for a
    // change to show it.
    m_strip->setCards(c->progressCards.value());
    showItems(c->items.value());

    // After the first frame: the sections, then the groups.
    QTimer::singleShot(0, this, [this] {
        HomeController* c = controller();
        if (!c) return;
        common::detach(c->initItems(), QStringLiteral("the home sections"));
        // The CRM's people feed the relationships strip's suggestions.
        contactsController().streamCrmContacts();
        common::detach(groupController().initItem(true), QStringLiteral("the groups"));
    });
}

HomePage::~HomePage() {
    // The overlay is created over the page's window, not as a part of the page, so it is deleted
    // here explicitly. This happens while the page is still whole, because the overlay can send
    // events to eventFilter() as it goes.
    if (m_tour) delete m_tour.data();
    dispose();
}

bool HomePage::showsPlaceholder() const { return m_stack->currentIndex() == 0; }

void HomePage::showItems(const QList<HomeItemPtr>& items) {
    // An empty list brings the placeholder back but leaves the built sections and m_built alone,
    // so a later list shows the same widgets again.
    if (items.isEmpty()) {
        m_stack->setCurrentIndex(0);
        return;
    }
    // The first non-empty list decides which sections exist and in what order. Later lists neither
    // add, remove nor move any.
    if (!m_built) buildSections(items);
    // The sections follow their own lists: only the headers take their items again.
    int header = 0;
    for (const HomeItemPtr& item : items) {
        const auto* h = dynamic_cast<const SectionHeaderViewItem*>(item.get());
        if (!h) continue;
        SectionHeaderWidget* widget = h->sectionType == HomeSectionType::reminders       ? m_remindersHeader
                                      : h->sectionType == HomeSectionType::relationships ? m_relationshipsHeader
                                      : h->sectionType == HomeSectionType::recent        ? m_recentHeader
                                                                                         : nullptr;
        // The widget is null for a header type that has no section here, or whose header was not
        // in the first list.
        if (widget) widget->setItem(*h);
        ++header;
    }
    m_stack->setCurrentIndex(1);
}

// Turns each item into its widget by its dynamic type, in list order, and skips types it does not
// know. The widget pointers set here are what showItems() and the tour steps use later, and they
// stay null for a section that is not in the list.
void HomePage::buildSections(const QList<HomeItemPtr>& items) {
    m_built = true;
    const auto headerFor = [this](HomeSectionType type) {
        auto* header = new SectionHeaderWidget(
            [this, type] {
                markOnboardingPassed();
                // The controller and the tab index are read at the moment of the tap, so the
                // pop-up opens on the tab chosen last. Without a controller or a header it opens
                // on tab 0. Relationships and any other type end up in the contacts pop-up.
                HomeController* c = controller();
                if (type == HomeSectionType::reminders)
                    AppPopup::openViewAllReminders(
                        c && c->remindersHeader.value() ? c->remindersHeader.value()->tabIndex : 0);
                else if (type == HomeSectionType::recent)
                    AppPopup::openViewRecentReminders();
                else
                    AppPopup::openContactsPopupWidget();
            },
            {}, 16, m_content);
        header->setObjectName(QStringLiteral("homeHeader_") + textForm(type));
        ++m_sectionBuilds;
        return header;
    };
    for (const HomeItemPtr& item : items) {
        const shared::BaseViewItem* raw = item.get();
        if (dynamic_cast<const SupportRowViewItem*>(raw)) {
            // This row is the way to start the tour again: false asks for the tour itself and not
            // just for its state.
            m_support = new shared::SupportRowWidget([this] { initOnboarding(false); }, true, m_content);
            m_support->setObjectName(QStringLiteral("homeSupportRow"));
            m_column->addWidget(m_support);
            ++m_sectionBuilds;
        } else if (const auto* h = dynamic_cast<const SectionHeaderViewItem*>(raw)) {
            SectionHeaderWidget* header = headerFor(h->sectionType);
            if (h->sectionType == HomeSectionType::reminders) m_remindersHeader = header;
            if (h->sectionType == HomeSectionType::relationships) m_relationshipsHeader = header;
            if (h->sectionType == HomeSectionType::recent) m_recentHeader = header;
            m_column->addWidget(header);
        } else if (const auto* list = dynamic_cast<const ListReminderCategoryViewItem*>(raw)) {
            m_reminders = new YourRemindersSectionWidget(
                list->categories, 5, false, 0,
                [this](int index) {
                    // The index goes back to the controller, which stores it in the shared header
                    // item and announces the items. That leads to showItems() again, where m_built
                    // prevents a second build.
                    if (HomeController* c = controller()) c->changeTabIndex(index);
                    markOnboardingPassed();
                },
                [this](const ContactViewItem& contact) {
                    markOnboardingPassed();
                    openRelationship(contact);
                });
            m_remindersBox = new HomeBoxWidget(m_reminders);
            m_remindersBox->setObjectName(QStringLiteral("homeRemindersBox"));
            // The holder adds the 12 pixel side margins. The box stays a widget of its own inside
            // it, so the tour can highlight the box without the margins.
            auto* holder = new QWidget(m_content);
            auto* inset = new QVBoxLayout(holder);
            inset->setContentsMargins(12, 0, 12, 0);
            m_remindersBox->setParent(holder);
            inset->addWidget(m_remindersBox);
            m_column->addWidget(holder);
            // One list for each of the three reminder categories. listAt() can return null, so
            // each one is checked.
            for (int i = 0; i < 3; ++i)
                if (CategoryRemindersListWidget* rows = m_reminders->listAt(i))
                    rows->listView()->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
            ++m_sectionBuilds;
        } else if (dynamic_cast<const ListRelationshipsViewItem*>(raw)) {
            // The state is read here as well because the listener in the constructor ignores
            // changes that arrive before this section exists.
            const auto& state = nomenclatureController().onboardingState.value();
            m_relationships = new RelationshipsSectionWidget(
                !(state && state->createContactPassed), [this] { markOnboardingPassed(); }, m_content);
            m_column->addWidget(m_relationships);
            ++m_sectionBuilds;
        } else if (dynamic_cast<const RecentSectionViewItem*>(raw)) {
            m_recent = new RecentSectionWidget(
                [this](const ContactViewItem& contact) {
                    markOnboardingPassed();
                    openRelationship(contact);
                },
                m_content);
            m_recent->list()->listView()->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
            m_column->addWidget(m_recent);
            ++m_sectionBuilds;
        }
    }
    // A third of the page width of room below the last section.
    m_column->addSpacing(std::max(120, width() / 3));
    // The stretch takes up spare height, so that few or short sections stay at the top instead of
    // spreading over the page.
    m_column->addStretch(1);
}

void HomePage::openRelationship(const ContactViewItem& contact) {
    // The id is optional. A contact without one cannot be opened, and the tap then does nothing
    // beyond what the caller has already done.
    if (!contact.id) return;
    AppPopup::openRelationshipPopUpWidget(*contact.id, contact.crmId, contact);
}

void HomePage::markOnboardingPassed() {
    // Detached, so the tap that led here goes on without waiting. There is no check for an earlier
    // call, so each such tap calls the controller again.
    common::detach(nomenclatureController().markOnboardingPassed(OnboardingStateType::home),
                   QStringLiteral("pass the home tour"));
}

void HomePage::onRefresh() {
    HomeController* c = controller();
    if (!c) return;
    shared::RefreshController& refresh = c->pageLoader.refreshController;
    // The order counts: the header is reset, refreshItems() marks the load complete, and only then
    // is the state read. Either branch below ends the indicator, so it does not wait for the data.
    refresh.resetHeader();
    c->refreshItems();
    // The reloads go on in the background: the indicator ends as the controller says.
    if (refresh.refreshState.value() == shared::RefreshController::RefreshState::failed)
        m_refresher->refreshFailed();
    else
        m_refresher->refreshCompleted();
}

void HomePage::scrollList(bool toEnd) {
    QScrollBar* bar = m_list->verticalScrollBar();
    if (showsPlaceholder()) return;
    // The end is taken once, when the scroll starts. If the content grows during the slide, the
    // list stops at the former end.
    const int target = toEnd ? bar->maximum() : 0;
    if (shared::motion::animationsDisabled()) {
        bar->setValue(target);
        return;
    }
    // No start value is set, so the slide begins wherever the bar stands. The bar owns the
    // animation, which deletes itself when it stops, and so it cannot outlive its target.
    auto* slide = new QPropertyAnimation(bar, "value", bar);
    slide->setDuration(shared::motion::duration(kScrollMs));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setEndValue(target);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// True means that the list is empty. The order of missed, this week and upcoming is that of the
// tabs, because moveOnFromProgress() uses the position as a tab index.
std::array<bool, 3> HomePage::_yourRemindersList() const {
    const RemindersController& r = remindersController();
    return {r.missedReminders.isEmpty(), r.thisWeekReminders.isEmpty(), r.upcomingReminders.isEmpty()};
}

// The tour.

void HomePage::initOnboarding(bool onlyReload) {
    // The state is fetched in either case. The tour itself starts only if more than a reload was
    // asked for and the page is visible, and it does not wait for the fetch.
    common::detach(nomenclatureController().getTutorialState(), QStringLiteral("the tour state"));
    if (onlyReload || !isVisible()) return;
    createTutorial();
    QTimer::singleShot(0, this, [this] { showTutorial(); });
}

// Gives the widget's rectangle in the overlay's coordinates by way of the window. With the widget
// at (20, 300) in the window and the overlay at (0, 40), the result starts at (20, 260). A null or
// hidden widget gives an empty rectangle. mapTo() needs the overlay's window to be an ancestor of
// the widget, so both must be in the same window.
QRect HomePage::areaOf(const QWidget* widget, const QWidget* overlay) const {
    if (!widget || !widget->isVisible() || !overlay) return {};
    const QPoint at = widget->mapTo(overlay->window(), QPoint(0, 0));
    return QRect(overlay->mapFrom(overlay->window(), at), widget->size());
}

CoachTarget HomePage::progressStep() {
    // The callbacks are kept in the shared target list and may be called when the page is gone, so
    // they hold a QPointer and test it instead of capturing this. The area is a function, so it is
    // worked out from where the widget is when the overlay asks.
    const QPointer<HomePage> self(this);
    return step([self](const QWidget* overlay) { return self ? self->areaOf(self->m_strip, overlay) : QRect(); },
                CoachTarget::Place::below, CoachTarget::Corner::bottomRight, 12, 0,
                [self](CoachMarkOverlay& tour) {
                    return new shared::TargetContentWidget({.title = QStringLiteral("your_progress_key"),
                                                            .description = QStringLiteral("your_progress_description"),
                                                            .onNext = [self, &tour] {
                                                                if (self) self->moveOnFromProgress(tour);
                                                            }});
                });
}

void HomePage::createTutorial() {
    // Each run starts over with the progress step alone. Steps left from an earlier run would make
    // moveOnFromProgress() believe that the later ones were already chosen.
    m_targets->clear();
    m_targets->append(progressStep());
    delete m_tour.data();
    QWidget* over = window();
    const QPointer<HomePage> self(this);
    // Both callbacks lead to dismissOnboarding(), so pop-ups and steps are cleared up in one
    // place.
    m_tour = new CoachMarkOverlay(
        over, m_targets,
        [self] {
            if (self) self->dismissOnboarding();
        },
        [self] {
            if (self) self->dismissOnboarding();
            return true;
        });
    m_tour->setObjectName(QStringLiteral("homeTour"));
    m_tour->hide();
    // A tap on an example pop-up's highlight closes the pop-up before the tour moves on.
    m_tour->installEventFilter(this);
}

void HomePage::showTutorial() {
    // The call comes one turn of the event loop after createTutorial(), and the overlay may have
    // been deleted in between.
    if (m_tour) m_tour->show(0);
}

// Chooses the second step from the reminders there are now: the reminders box if any list has
// entries, otherwise an example pop-up. The contacts step follows in both cases, so the first pass
// takes the list from one step to three.
void HomePage::moveOnFromProgress(CoachMarkOverlay& tour) {
    const std::array<bool, 3> empty = _yourRemindersList();
    const bool none = empty[0] && empty[1] && empty[2];
    if (!none) {
        // Picks the first tab with something in it. With no missed reminders but two for this
        // week, empty is {true, false, ...} and first becomes 1. Both the section and the
        // controller are told, so the header's tab index agrees with the tab on show.
        const int first = !empty[0] ? 0 : !empty[1] ? 1 : 2;
        if (m_reminders) m_reminders->changeTabPosition(first);
        if (HomeController* c = controller()) c->changeTabIndex(first);
    }
    // Going back and forward again keeps the steps already there.
    if (m_targets->size() > 1) {
        // The steps already in the list decide, not the reminders as they are now. If the first
        // pass chose the pop-up, it is opened again even when reminders have arrived since.
        if (holds(m_targets, kRemindersPopUp)) openRemindersPopUp();
        tour.next();
        return;
    }
    const QPointer<HomePage> self(this);
    if (none) {
        CoachTarget popUp = step(
            [self](const QWidget* overlay) { return self ? self->areaOf(self->m_remindersPopUp, overlay) : QRect(); },
            CoachTarget::Place::below, CoachTarget::Corner::topRight, 38, 0,
            [self](CoachMarkOverlay& tour) {
                return new shared::TargetContentWidget({.onNext =
                                                            [self, &tour] {
                                                                // The pop-up is closed before the tour moves, in
                                                                // either direction, or it would stay open over the
                                                                // next step.
                                                                if (self) self->closePopUp(self->m_remindersPopUp);
                                                                tour.next();
                                                            },
                                                        .onPrevious =
                                                            [self, &tour] {
                                                                if (self) self->closePopUp(self->m_remindersPopUp);
                                                                tour.previous();
                                                            }});
            });
        // The name is how holds() and eventFilter() recognise this step later. The other steps
        // need none, as no pop-up goes with them.
        popUp.identify = kRemindersPopUp;
        popUp.targetTapAdvances = true;
        m_targets->append(std::move(popUp));
    } else {
        m_targets->append(step(
            [self](const QWidget* overlay) { return self ? self->areaOf(self->m_remindersBox, overlay) : QRect(); },
            CoachTarget::Place::above, CoachTarget::Corner::topRight, 12, 0,
            [self](CoachMarkOverlay& tour) {
                return new shared::TargetContentWidget({.title = QStringLiteral("don_t_loose_touch"),
                                                        .description = QStringLiteral("your_reminders_explanation"),
                                                        .onNext =
                                                            [self, &tour] {
                                                                tour.next();
                                                                // The contacts step lies further down, so the list
                                                                // scrolls there on leaving this step. On the pop-up
                                                                // path the list has already been scrolled when the
                                                                // pop-up opens.
                                                                if (self) self->scrollList(true);
                                                            },
                                                        .onPrevious = [&tour] { tour.previous(); }});
            }));
    }
    // Both steps have to be in the list before next() is called, since up to here it held nothing
    // after the progress step.
    appendContactsStep();
    tour.next();
    if (none) {
        scrollList(true);
        // Until the pop-up is open its pointer is null, and areaOf() gives an empty rectangle for
        // the step.
        openRemindersPopUp();
    }
}

void HomePage::appendContactsStep() {
    const QPointer<HomePage> self(this);
    CoachTarget contacts =
        step([self](const QWidget* overlay) { return self ? self->areaOf(self->m_relationships, overlay) : QRect(); },
             CoachTarget::Place::above, CoachTarget::Corner::topRight, 22, 18,
             [self](CoachMarkOverlay& tour) {
                 return new shared::TargetContentWidget({.title = QStringLiteral("ready_to_add"),
                                                         .description = QStringLiteral("add_relationship_explanation"),
                                                         .onNext =
                                                             [self, &tour] {
                                                                 if (self) self->moveOnFromContacts(tour);
                                                             },
                                                         .onPrevious =
                                                             [self, &tour] {
                                                                 if (!self) return;
                                                                 // Going back means showing the example again if that
                                                                 // was the second step, and the list returns to the
                                                                 // top, undoing the scroll made on the way here.
                                                                 if (holds(self->m_targets, kRemindersPopUp))
                                                                     self->openRemindersPopUp();
                                                                 tour.previous();
                                                                 self->scrollList(false);
                                                             }});
             });
    m_targets->append(std::move(contacts));
}

// Chooses the last step in the same way as moveOnFromProgress() chooses the second: the recent
// section if it has entries, otherwise an example pop-up.
void HomePage::moveOnFromContacts(CoachMarkOverlay& tour) {
    const QPointer<HomePage> self(this);
    const auto advance = [self, &tour] {
        tour.next();
        // The scroll waits for the length of one slide after the tour has moved. The page is the
        // timer's context, so nothing runs if it is destroyed in the meantime.
        QTimer::singleShot(shared::motion::duration(kScrollMs), self.data(), [self] {
            if (self) self->scrollList(true);
        });
    };
    const bool noRecent = remindersController().recentReminders.isEmpty();
    if (m_targets->size() > 3) {
        // Progress, reminders and contacts make three steps, so more than three means the last one
        // was chosen on an earlier pass. It is kept, and only its pop-up is opened again.
        if (holds(m_targets, kInteractionsPopUp)) openInteractionsPopUp();
        advance();
        return;
    }
    if (noRecent) {
        CoachTarget popUp = step(
            [self](const QWidget* overlay) {
                return self ? self->areaOf(self->m_interactionsPopUp, overlay) : QRect();
            },
            CoachTarget::Place::below, CoachTarget::Corner::topRight, 38, 0,
            [self](CoachMarkOverlay& tour) {
                // Done does not close the pop-up here. That is left to dismissOnboarding(), which
                // also scrolls back up when it finds this pop-up open.
                return new shared::TargetContentWidget({.onDone = [&tour] { tour.next(); },
                                                        .onPrevious =
                                                            [self, &tour] {
                                                                if (self) self->closePopUp(self->m_interactionsPopUp);
                                                                tour.previous();
                                                            },
                                                        .showRestartHint = true});
            });
        popUp.identify = kInteractionsPopUp;
        popUp.targetTapAdvances = true;
        m_targets->append(std::move(popUp));
        advance();
        openInteractionsPopUp();
        return;
    }
    m_targets->append(
        step([self](const QWidget* overlay) { return self ? self->areaOf(self->m_recent, overlay) : QRect(); },
             CoachTarget::Place::above, CoachTarget::Corner::topRight, 12, 16,
             [self](CoachMarkOverlay& tour) {
                 return new shared::TargetContentWidget(
                     {.title = QStringLiteral("recent_catch_up"),
                      .description = QStringLiteral("recent_interaction_explanation"),
                      .onDone =
                          [self, &tour] {
                              tour.next();
                              if (!self) return;
                              // The row that restarts the tour shows itself, then the list goes back up.
                              if (self->m_support && !shared::motion::animationsDisabled()) self->m_support->initLoop();
                              // On this path no interactions pop-up is open, so
                              // dismissOnboarding() does not scroll the list, and the return to
                              // the top is started here.
                              QTimer::singleShot(shared::motion::duration(kFinishScrollMs), self.data(), [self] {
                                  if (self) self->scrollList(false);
                              });
                          },
                      .onPrevious = [&tour] { tour.previous(); },
                      .showRestartHint = true});
             }));
    advance();
}

void HomePage::openRemindersPopUp() {
    // A pop-up that is still open is kept, so moving back and forth does not put a second one on
    // top.
    if (m_remindersPopUp) return;
    AppPopup::openInfoMessagePopupWidget(QStringLiteral("reminders_shows_description"), m_remindersPopUp,
                                         new TourExampleWidget, QStringLiteral("reminders_shows"));
    // The tour lies over the pop-up so that it can highlight it.
    QTimer::singleShot(0, this, [tour = m_tour] {
        // The raise comes one turn later, once the pop-up has been opened. The lambda holds its
        // own QPointer: if the tour has been deleted or replaced by then, it is null and nothing
        // is raised.
        if (tour && tour->isVisible()) tour->raise();
    });
}

void HomePage::openInteractionsPopUp() {
    if (m_interactionsPopUp) return;
    AppPopup::openInfoMessagePopupWidget(QStringLiteral("recents_shows_description"), m_interactionsPopUp,
                                         new TourExampleWidget, QStringLiteral("recents_shows"));
    QTimer::singleShot(0, this, [tour = m_tour] {
        if (tour && tour->isVisible()) tour->raise();
    });
}

void HomePage::closePopUp(QPointer<QWidget>& popUp) {
    if (!popUp) return;
    QWidget* shown = popUp;
    // The member is cleared before pop() runs, so code called while the pop-up closes already sees
    // it as closed and does not try to close it again. That is why the widget is copied first.
    popUp = nullptr;
    shared::AppRouter::pop(shown);
}

void HomePage::dismissOnboarding() {
    // Noted before the pop-ups are closed, because closePopUp() clears the pointer that this is
    // read from.
    const bool interactions = bool(m_interactionsPopUp);
    if (m_remindersPopUp) closePopUp(m_remindersPopUp);
    if (m_interactionsPopUp) closePopUp(m_interactionsPopUp);
    if (interactions) scrollList(false);
    // Emptied in place, as the overlay holds the same list. Its current index can now lie past the
    // end, for example 3 with no steps left, which is why eventFilter() compares the two before
    // reading a step.
    m_targets->clear();
}

bool HomePage::eventFilter(QObject* watched, QEvent* event) {
    // The type comes first: while the tour's overlay is being destroyed it
    // still sends events here, and it is no overlay any more by then.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_tour && m_tour->current() >= 0 &&
        m_tour->current() < m_targets->size()) {
        const CoachTarget& shown = m_targets->at(m_tour->current());
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a release inside the highlight counts, and only on a step that such a tap moves on.
        // The two pop-up steps set that flag, and their buttons, which otherwise see to the
        // pop-up, are not involved in the tap.
        if (shown.targetTapAdvances && m_tour->highlight().contains(mouse->position().toPoint())) {
            if (shown.identify == kRemindersPopUp) closePopUp(m_remindersPopUp);
            if (shown.identify == kInteractionsPopUp) closePopUp(m_interactionsPopUp);
        }
    }
    // The event is passed on and not swallowed. The overlay still has to receive the release to
    // move the tour on.
    return QWidget::eventFilter(watched, event);
}

}  // namespace networking
