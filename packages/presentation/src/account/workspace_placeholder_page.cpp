#include "presentation/account/workspace_placeholder_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "office/knocks/office_knocks.h"
#include "office/pages/office_page.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/tasks/desktop_tasks_page.h"
#include "presentation/tasks/task_controller.h"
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
        m_madeTaskController = true;
    }
    auto* page = new BasePage({.body = [this](QWidget* context) {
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
        m_sections->addWidget(welcome);

        // The tasks section: a slim strip naming the user over the page.
        m_tasksSection = new QWidget(m_sections);
        auto* column = new QVBoxLayout(m_tasksSection);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(makeStrip(m_tasksSection, &m_headerName, QStringLiteral("workspace_open_office"),
                                    "openOfficeFromTasks", [this] { openOffice(); }));
        m_sections->addWidget(m_tasksSection);
        return m_sections;
    }});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    shared::bind<std::optional<super_domain::CurrentUserEntity>>(
        controller()->user, this, [this](const std::optional<super_domain::CurrentUserEntity>& user) {
            if (user) showUser((user->firstName + u' ' + user->lastName).trimmed(), user->email);
        });
    if (Controllers::isRegistered<CurrentUserController>()) {
        shared::bind<QList<super_domain::ApplicationEntity>>(Controllers::find<CurrentUserController>().applications,
                                                             this, [this](const auto&) { updateSection(); });
    }
    controller()->start();
}

QWidget* WorkspacePlaceholderPage::makeStrip(QWidget* parent, QLabel** name, const QString& buttonKey,
                                             const char* buttonName, std::function<void()> onButton) {
    auto* strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("workspaceStrip"));
    strip->setFixedHeight(40);
    strip->setStyleSheet(QStringLiteral("#workspaceStrip{background:#0F766E;}"));
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(16, 0, 16, 0);
    stripRow->addWidget(AppIcons::logoMark({.width = 22}).widget(strip));
    *name = new QLabel(strip);
    TextStyles::medium.style({.color = AppColors::white.s1, .size = 17}).applyTo(*name);
    stripRow->addWidget(*name, 1);
    auto* button = new QPushButton(shared::tr(buttonKey), strip);
    button->setObjectName(QLatin1String(buttonName));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;color:white;border:1px solid "
                       "rgba(255,255,255,0.6);border-radius:6px;padding:4px 12px;}"));
    connect(button, &QPushButton::clicked, this, [onButton = std::move(onButton)] { onButton(); });
    stripRow->addWidget(button);
    return strip;
}

void WorkspacePlaceholderPage::openOffice() {
    if (!m_sections) return;
    if (!m_officeSection) {
        m_officeSection = new QWidget(m_sections);
        auto* column = new QVBoxLayout(m_officeSection);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(makeStrip(m_officeSection, &m_officeName, QStringLiteral("workspace_back"), "closeOffice",
                                    [this] { closeOffice(); }));
        m_officeName->setText(m_headerName->text());
        // The desktop layout draws the page's own header; the phone one its top bar.
        const bool desktop = isDesktopLayout(this);
        auto* page = new office::OfficePage(desktop, 0, m_officeSection);
        if (!desktop) column->addWidget(office::OfficePage::navBar(m_officeSection));
        column->addWidget(page, 1);
        m_sections->addWidget(m_officeSection);
    }
    // Knocks are announced from the first opening on, wherever the user goes.
    const auto& user = controller()->user.value();
    if (!m_startedKnocks && user && user->ssoId) {
        office::OfficeKnocks::start(*user->ssoId);
        m_startedKnocks = true;
    }
    m_officeOpen = true;
    updateSection();
}

void WorkspacePlaceholderPage::closeOffice() {
    m_officeOpen = false;
    updateSection();
}

bool WorkspacePlaceholderPage::showsOffice() const {
    return m_sections && m_officeSection && m_sections->currentWidget() == m_officeSection;
}

WorkspacePlaceholderPage::~WorkspacePlaceholderPage() {
    if (m_startedKnocks) office::OfficeKnocks::stop();
    // The office page goes with its controller before the rest.
    delete m_officeSection;
    m_officeSection = nullptr;
    // The tasks page goes before the controller it reads.
    delete m_tasksPage;
    m_tasksPage = nullptr;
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
    if (m_officeName) m_officeName->setText(name);
}

void WorkspacePlaceholderPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateSection();
}

void WorkspacePlaceholderPage::updateSection() {
    if (!m_sections) return;
    const bool tasks = hasProjectSource() && isDesktopLayout(this);
    if (tasks && !m_tasksPage) {
        m_tasksPage = new DesktopTasksPage(m_openTask, [this](const TaskRow& task) {
            m_openTask = task;
            if (m_tasksPage) m_tasksPage->setOpenTask(task);
        });
        m_tasksSection->layout()->addWidget(m_tasksPage);
    }
    if (m_officeOpen && m_officeSection) {
        m_sections->setCurrentWidget(m_officeSection);
        return;
    }
    m_sections->setCurrentWidget(tasks ? m_tasksSection : m_sections->widget(0));
}

}  // namespace presentation
