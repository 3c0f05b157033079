#include "presentation/account/workspace_placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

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
    auto* page = new BasePage({.body = [this](QWidget* context) {
        auto* body = new QWidget(context);
        auto* layout = new QVBoxLayout(body);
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
        return body;
    }});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    shared::bind<std::optional<super_domain::CurrentUserEntity>>(
        controller()->user, this, [this](const std::optional<super_domain::CurrentUserEntity>& user) {
            if (user) showUser((user->firstName + u' ' + user->lastName).trimmed(), user->email);
        });
    controller()->start();
}

WorkspacePlaceholderPage::~WorkspacePlaceholderPage() { dispose(); }

QString WorkspacePlaceholderPage::shownName() const { return m_name ? m_name->text() : QString(); }

void WorkspacePlaceholderPage::showUser(const QString& name, const QString& email) {
    m_name->setText(shared::tr(QStringLiteral("workspace_signed_in_as"), {name}));
    m_email->setText(email);
}

}  // namespace presentation
