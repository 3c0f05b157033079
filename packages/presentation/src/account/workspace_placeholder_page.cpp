/*
 * Hosts the workspace: a welcome page, the tasks, calendar and chats sections and the virtual
 * office, as pages of one QStackedWidget under a slim strip. The constructor adds empty section
 * pages, whose contents are built when first needed. updateSection() alone picks the visible page;
 * buttons, resizing, and changes of language or applications all lead to it. m_section holds the
 * chosen section and m_officeOpen lays the office over it, so both must be set before that call.
 * The user's name and e-mail reach the labels through a binding to the controller.
 */
#include "presentation/account/workspace_placeholder_page.h"

#include "conversation/pages/messages/conversations_entry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "office/knocks/office_knocks.h"
#include "office/pages/office_page.h"
#include "presentation/calendar/calendar_controller.h"
#include "presentation/calendar/calendar_page.h"
#include "presentation/calendar/mobile_calendar_page.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/tasks/desktop_tasks_page.h"
#include "presentation/tasks/task_controller.h"
#include "presentation/tasks/task_page.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/base_page.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace presentation {

using namespace shared;

WorkspacePlaceholderPage::WorkspacePlaceholderPage(QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<WorkspacePlaceholderController>(); }) {
    initState();
    // The tasks section's shared controller, made here while no one else made it.
    if (!Controllers::isRegistered<TaskController>()) {
        Controllers::put(std::make_unique<TaskController>());
        // Remembered so that the destructor removes the controller only if this page made it.
        m_madeTaskController = true;
    }
    auto* page = new BasePage({.body = [this](QWidget* context) {
        // Also tells whether the body is built: updateSection() and openOffice() return at once
        // while this is null.
        m_sections = new QStackedWidget(context);
        auto* welcome = new QWidget(m_sections);
        auto* layout = new QVBoxLayout(welcome);
        layout->setAlignment(Qt::AlignCenter);
        layout->setSpacing(qRound(units::h(8)));
        layout->addWidget(AppIcons::logoMark({.width = units::h(64)}).widget(), 0, Qt::AlignHCenter);
        m_name = new QLabel;
        m_name->setObjectName(QStringLiteral("signedInUser"));
        m_name->setAlignment(Qt::AlignHCenter);
        TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 28}).applyTo(m_name);
        m_email = new QLabel;
        m_email->setAlignment(Qt::AlignHCenter);
        TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 16}).applyTo(m_email);
        layout->addWidget(m_name);
        layout->addWidget(m_email);
        auto* office = new QPushButton(shared::tr(QStringLiteral("workspace_open_office")), welcome);
        office->setObjectName(QStringLiteral("openOffice"));
        office->setCursor(Qt::PointingHandCursor);
        office->setStyleSheet(
            QStringLiteral("#openOffice{background:#0F766E;color:white;border:none;border-radius:"
                           "6px;padding:8px 16px;font-weight:600;}"));
        connect(office, &QPushButton::clicked, this, [this] { openOffice(); });
        layout->addSpacing(qRound(units::h(12)));
        layout->addWidget(office, 0, Qt::AlignHCenter);
        // The welcome page must stay first: updateSection() takes widget(0) as its fallback and
        // hides the strip for it.
        m_sections->addWidget(welcome);

        // Adds an empty page with a column layout. updateSection() later fills it through
        // layout(), so the layout must be there from the start.
        auto section = [this]() {
            auto* w = new QWidget(m_sections);
            auto* column = new QVBoxLayout(w);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            m_sections->addWidget(w);
            return w;
        };
        m_tasksSection = section();
        m_calendarSection = section();
        m_phoneTasksSection = section();
        m_phoneCalendarSection = section();
        m_chatsSection = section();
        return m_sections;
    }});
    // A slim strip naming the user, with the sections, over the page.
    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("workspaceStrip"));
    m_strip->setFixedHeight(40);
    // The id selector limits the background to the strip; without it the widgets inside would take
    // the colour too.
    m_strip->setStyleSheet(QStringLiteral("#workspaceStrip{background:#0F766E;}"));
    auto* stripRow = new QHBoxLayout(m_strip);
    stripRow->setContentsMargins(16, 0, 16, 0);
    stripRow->addWidget(AppIcons::logoMark({.width = 22}).widget(m_strip));
    m_headerName = new QLabel(m_strip);
    TextStyles::medium.style({.color = AppColors::white.s1, .size = 17}).applyTo(m_headerName);
    stripRow->addWidget(m_headerName, 1);
    auto addSectionButton = [this, stripRow](const QString& key, const QString& name, Section which) {
        auto* b = new QPushButton(m_strip);
        b->setObjectName(name);
        b->setCursor(Qt::PointingHandCursor);
        b->setFixedHeight(28);
        // The text is set inside the callback, so that it is looked up again when the language
        // changes.
        onLanguage(b, [b, key] { b->setText(shared::tr(key)); });
        connect(b, &QPushButton::clicked, this, [this, which] { showSection(which); });
        stripRow->addWidget(b);
        return b;
    };
    m_tasksButton = addSectionButton(QStringLiteral("tasks"), QStringLiteral("workspaceTasks"), Section::tasks);
    m_calendarButton =
        addSectionButton(QStringLiteral("calendar"), QStringLiteral("workspaceCalendar"), Section::calendar);
    m_chatsButton = addSectionButton(QStringLiteral("chats"), QStringLiteral("workspaceChats"), Section::chats);
    // Opens the virtual office over the sections, and leaves it again.
    m_officeButton = new QPushButton(m_strip);
    m_officeButton->setObjectName(QStringLiteral("openOfficeFromTasks"));
    m_officeButton->setCursor(Qt::PointingHandCursor);
    m_officeButton->setFixedHeight(28);
    m_officeButton->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;color:white;border:1px solid "
                       "rgba(255,255,255,0.6);border-radius:6px;padding:0 12px;}"));
    connect(m_officeButton, &QPushButton::clicked, this, [this] { m_officeOpen ? closeOffice() : openOffice(); });
    // Registered after the section buttons are made, since updateSection() uses all of them; it
    // also renews this button's text.
    onLanguage(m_officeButton, [this] { updateSection(); });
    stripRow->addWidget(m_officeButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_strip);
    layout->addWidget(page, 1);

    // showUser() writes to labels on both the welcome page and the strip, so the binding waits
    // until both are built. Trimming removes the space left by an empty name: "Ann" and "" give
    // "Ann".
    shared::bind<std::optional<super_domain::CurrentUserEntity>>(
        controller()->user, this, [this](const std::optional<super_domain::CurrentUserEntity>& user) {
            if (user) showUser((user->firstName + u' ' + user->lastName).trimmed(), user->email);
        });
    // A change in the applications makes updateSection() ask again which sections are available.
    if (Controllers::isRegistered<CurrentUserController>()) {
        shared::bind<QList<super_domain::ApplicationEntity>>(Controllers::find<CurrentUserController>().applications,
                                                             this, [this](const auto&) { updateSection(); });
    }
    // Started after the bindings, so the labels are ready for the first user it delivers.
    controller()->start();
}

// Builds the office section on the first opening and reuses it on later ones.
void WorkspacePlaceholderPage::openOffice() {
    if (!m_sections) return;
    if (!m_officeSection) {
        m_officeSection = new QWidget(m_sections);
        auto* column = new QVBoxLayout(m_officeSection);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The desktop layout draws the page's own header; the phone one its top bar.
        const bool desktop = isDesktopLayout(this);
        auto* page = new office::OfficePage(desktop, 0, m_officeSection);
        if (!desktop) column->addWidget(office::OfficePage::navBar(m_officeSection));
        column->addWidget(page, 1);
        m_sections->addWidget(m_officeSection);
    }
    // Knocks are announced from the first opening on, wherever the user goes.
    const auto& user = controller()->user.value();
    // Needs a user with an ssoId; without one the flag stays false and the next opening tries
    // again. Once set, the flag prevents a second start and tells the destructor to call stop().
    if (!m_startedKnocks && user && user->ssoId) {
        office::OfficeKnocks::start(*user->ssoId);
        m_startedKnocks = true;
    }
    m_officeOpen = true;
    updateSection();
}

// m_section is left alone, so the view falls back to the section under the office.
void WorkspacePlaceholderPage::closeOffice() {
    m_officeOpen = false;
    updateSection();
}

bool WorkspacePlaceholderPage::showsOffice() const {
    return m_sections && m_officeSection && m_sections->currentWidget() == m_officeSection;
}

WorkspacePlaceholderPage::~WorkspacePlaceholderPage() {
    // The office page goes with its controller before the rest.
    if (m_startedKnocks) office::OfficeKnocks::stop();
    // QWidget would delete its children only after this destructor body, when the controllers may
    // already be gone, hence the explicit deletes. A page that was never opened is null, and
    // deleting null does nothing.
    delete m_officeSection;
    m_officeSection = nullptr;
    // The pages go before the controllers they read.
    delete m_tasksPage;
    m_tasksPage = nullptr;
    delete m_phoneTasks;
    m_phoneTasks = nullptr;
    delete m_calendarPage;
    m_calendarPage = nullptr;
    delete m_phoneCalendar;
    m_phoneCalendar = nullptr;
    if (m_madeTaskController) Controllers::remove<TaskController>();
    dispose();
}

QString WorkspacePlaceholderPage::shownName() const { return m_name ? m_name->text() : QString(); }

bool WorkspacePlaceholderPage::showsTasks() const {
    return m_sections && m_sections->currentWidget() == m_tasksSection;
}

void WorkspacePlaceholderPage::showUser(const QString& name, const QString& email) {
    m_name->setText(shared::tr(QStringLiteral("workspace_signed_in_as"), {name}));
    m_email->setText(email);
    m_headerName->setText(name);
}

// A new size can change the answer of isDesktopLayout(), so the page is chosen again.
void WorkspacePlaceholderPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateSection();
}

bool WorkspacePlaceholderPage::showsCalendar() const {
    return m_sections &&
           (m_sections->currentWidget() == m_calendarSection || m_sections->currentWidget() == m_phoneCalendarSection);
}

QPushButton* WorkspacePlaceholderPage::sectionButton(Section section) const {
    return section == Section::tasks ? m_tasksButton : section == Section::calendar ? m_calendarButton : m_chatsButton;
}

// Choosing a section also leaves the office, which would otherwise keep covering it.
void WorkspacePlaceholderPage::showSection(Section section) {
    m_section = section;
    m_officeOpen = false;
    updateSection();
}

// Checks the chosen section against what is available, builds its page if needed and shows it. It
// can run repeatedly, since a page is built once and then reused. Desktop and phone pages are
// separate objects, so after a resize both may exist with one of them hidden.
void WorkspacePlaceholderPage::updateSection() {
    if (!m_sections) return;
    const bool desktop = isDesktopLayout(this);
    const bool tasks = hasProjectSource();
    const bool calendar = CalendarController::hasChatApp();
    Section section = m_section;
    // The fallback changes a local copy and leaves m_section as chosen, so the choice returns once
    // its source does. With tasks chosen, no project source and a chat app present, the section
    // becomes calendar. With neither source no rule applies, and the welcome page is shown.
    if (section == Section::tasks && !tasks && calendar) section = Section::calendar;
    if ((section == Section::calendar || section == Section::chats) && !calendar && tasks) section = Section::tasks;
    m_tasksButton->setVisible(tasks && calendar);
    m_calendarButton->setVisible(tasks && calendar);
    // Chats depend on the same hasChatApp() answer as the calendar.
    m_chatsButton->setVisible(calendar);
    for (QPushButton* b : {m_tasksButton, m_calendarButton, m_chatsButton}) {
        // The resolved section is marked, not m_section, so the highlight follows a fallback.
        const bool current = b == sectionButton(section);
        b->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:8px;padding:0 12px;color:white;"
                                        "background:%1;font-weight:%2;}")
                             .arg(current ? QStringLiteral("rgba(255,255,255,46)") : QStringLiteral("transparent"),
                                  current ? QStringLiteral("600") : QStringLiteral("400")));
    }
    QWidget* shown = m_sections->widget(0);
    if (section == Section::tasks && tasks) {
        if (desktop) {
            if (!m_tasksPage) {
                // The page starts with the remembered task, and its callback stores each newly
                // opened one. m_tasksPage is still null while the constructor runs, hence the
                // check inside.
                m_tasksPage = new DesktopTasksPage(m_openTask, [this](const TaskRow& task) {
                    m_openTask = task;
                    if (m_tasksPage) m_tasksPage->setOpenTask(task);
                });
                m_tasksSection->layout()->addWidget(m_tasksPage);
            }
            shown = m_tasksSection;
        } else {
            if (!m_phoneTasks) {
                // The bar goes in before the page, so it stands above it in the column.
                m_phoneTasksSection->layout()->addWidget(TaskPage::navBar());
                m_phoneTasks = new TaskPage(m_phoneTasksSection);
                m_phoneTasksSection->layout()->addWidget(m_phoneTasks);
            }
            shown = m_phoneTasksSection;
        }
    } else if (section == Section::calendar && calendar) {
        if (desktop) {
            if (!m_calendarPage) {
                m_calendarPage = new CalendarPage(m_calendarSection);
                m_calendarSection->layout()->addWidget(m_calendarPage);
            }
            shown = m_calendarSection;
        } else {
            if (!m_phoneCalendar) {
                m_phoneCalendarSection->layout()->addWidget(MobileCalendarPage::navBar());
                m_phoneCalendar = new MobileCalendarPage(m_phoneCalendarSection);
                m_phoneCalendarSection->layout()->addWidget(m_phoneCalendar);
            }
            shown = m_phoneCalendarSection;
        }
    }
    // Chats use one page for both layouts, so desktop is not asked here.
    if (section == Section::chats && calendar) {
        if (!m_chats) {
            m_chats = new conversation::ConversationsEntry(nullptr, m_chatsSection);
            m_chatsSection->layout()->addWidget(m_chats);
        }
        shown = m_chatsSection;
    }
    // The office wins over the section, whose page has been built all the same and is ready when
    // the office closes.
    if (m_officeOpen && m_officeSection) shown = m_officeSection;
    m_officeButton->setText(
        shared::tr(m_officeOpen ? QStringLiteral("workspace_back") : QStringLiteral("workspace_open_office")));
    m_sections->setCurrentWidget(shown);
    // The strip is hidden on the welcome page, which shows the user's name and an office button of
    // its own.
    m_strip->setVisible(shown != m_sections->widget(0));
}

}  // namespace presentation
