#include "mail/pages/mail_main_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/detach.h"
#include "mail/pages/widgets/mail_list.h"
#include "mail/pages/widgets/mail_sidebar.h"
#include "mail/pages/widgets/mail_theme.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/controls_focus.h"

namespace mail {

namespace {
QWidget* divider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedWidth(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(MailColors::line.name()));
    return line;
}
}  // namespace

MailMainPage::MailMainPage(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("mailMainPage"));
    m_scope = std::make_unique<MailControllerScope>(m_args.makeController ? m_args.makeController()
                                                                          : std::make_unique<MailController>());
    MailController* c = controller();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebarBox = new QWidget(this);
    m_sidebarBox->setObjectName(QStringLiteral("mailSidebarBox"));
    auto* box = new QVBoxLayout(m_sidebarBox);
    box->setContentsMargins(0, 0, 0, 0);
    m_sidebar = new MailSidebar(
        {.controller = c, .onCompose = [c] { c->startCompose(); }, .onPicked = {}, .wide = true}, m_sidebarBox);
    box->addWidget(m_sidebar);
    m_sidebarBox->setFixedWidth(c->sidebarCollapsed.value() ? kRailWidth : kSidebarWidth);
    row->addWidget(m_sidebarBox);
    row->addWidget(divider(this));
    m_list = new MailList({.controller = c,
                           .onOpen =
                               [c](const mail_domain::MailMessageEntity& m) {
                                   common::detach(c->open(m), QStringLiteral("open a message"));
                               },
                           .draggable = true},
                          this);
    m_list->setFixedWidth(kListWidth);
    row->addWidget(m_list);
    row->addWidget(divider(this));
    m_reading = new QWidget(this);
    m_reading->setObjectName(QStringLiteral("mailReadingArea"));
    row->addWidget(m_reading, 1);

    m_width = new QVariantAnimation(this);
    m_width->setEasingCurve(shared::easeOutCurve());
    connect(m_width, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_sidebarBox->setFixedWidth(v.toInt()); });
    auto* holder = new shared::BindingHolder(this);
    holder->keep(c->sidebarCollapsed.listen([this](const bool& collapsed) { animateSidebar(collapsed); }, this));
}

MailMainPage::~MailMainPage() {
    // The panes go before the controller they read.
    delete m_sidebarBox;
    delete m_list;
    delete m_reading;
    m_scope.reset();
}

void MailMainPage::animateSidebar(bool collapsed) {
    m_width->stop();
    const int target = collapsed ? kRailWidth : kSidebarWidth;
    const int ms = shared::motion::duration(kSidebarMs);
    if (ms == 0) {
        m_sidebarBox->setFixedWidth(target);
        return;
    }
    m_width->setDuration(ms);
    m_width->setStartValue(m_sidebarBox->width());
    m_width->setEndValue(target);
    m_width->start();
}

void MailMainPage::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), MailColors::white); }

}  // namespace mail
