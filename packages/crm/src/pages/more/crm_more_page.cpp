/*
 * Builds a scrolling menu page: a header, a card for the signed-in person, then one titled card of
 * module rows per section. The static list from sections() drives the layout, so a module is added
 * or moved there and not in the widget code. A tap on a module row travels through the row's
 * callback to the m_onOpen function given to the constructor, carrying the module's target; the
 * page itself opens nothing. Widgets get object names, and module rows also a "module" property,
 * which row() uses to find them again.
 */
#include "crm/pages/more/crm_more_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_labels.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/utils/name_badges.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"
#include "shared/widgets/scaffolds/mini_app_scaffolds.h"

namespace crm {

namespace units = shared::units;
using shared::argb;
using shared::MiniAppText;

namespace {

QWidget* chevron(QWidget* parent) {
    return shared::AppIcons::chevronRightThin({.color = CrmColors::faint, .width = units::h(20)}).widget(parent);
}

// The signed-in person: their name, initials and job title (else e-mail).
QWidget* makeProfileCard(QWidget* parent) {
    // Read once, while the card is built; nothing here listens for later changes of the user.
    // Without a registered provider the user stays empty, and the card is still built with an
    // empty name and line.
    std::optional<shared::CurrentUserModel> user;
    if (shared::Controllers::isRegistered<shared::ICurrentUserProvider>())
        user = shared::Controllers::find<shared::ICurrentUserProvider>().coreUserModel().value();
    const QString name = user ? user->fullName().trimmed() : QString();
    // A job title of nothing but spaces counts as missing, so the e-mail takes its place.
    const QString line = !user                                 ? QString()
                         : !user->jobTitle.trimmed().isEmpty() ? user->jobTitle.trimmed()
                                                               : user->email;
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    const int pad = qRound(units::h(14));
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(qRound(units::w(12)));
    auto* avatar = shared::makeMiniAppAvatar(shared::twoInitials(name), argb(0xFF7C3AED), 48, false, 16, content);
    avatar->setObjectName(QStringLiteral("crmProfileAvatar"));
    row->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(qRound(units::h(2)));
    auto* title = new CrmClampedLabel(name, 1, content);
    title->setObjectName(QStringLiteral("crmProfileName"));
    MiniAppText::cardTitle().applyTo(title);
    texts->addWidget(title);
    auto* subtitle = new CrmClampedLabel(line, 1, content);
    subtitle->setObjectName(QStringLiteral("crmProfileLine"));
    MiniAppText::small().applyTo(subtitle);
    texts->addWidget(subtitle);
    // The stretch of 1 gives the texts the free width, which keeps the chevron at the far edge.
    row->addLayout(texts, 1);
    row->addWidget(chevron(content));
    auto* card = new shared::MiniAppCard({content}, parent);
    card->setObjectName(QStringLiteral("crmProfileCard"));
    return card;
}

// Makes one tappable row with a tinted icon showing the label's first letter, so "Tasks" gets a
// "T". The row keeps the callback, while module is read only during the call.
QWidget* moduleRow(const CrmModule& module, bool last, std::function<void()> onTap) {
    auto* content = new QWidget;
    // The row's own padding of h(6) above and below is taken off here, so that content and padding
    // add up to h(54). If h() returned its argument, that would be 54 - 12 = 42 for the content
    // and 42 + 12 = 54 for the row. Change the padding below together with this line.
    content->setFixedHeight(qRound(units::h(54)) - 2 * qRound(units::h(6)));
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(units::w(12)));
    row->addWidget(shared::makeMiniAppTintedIcon(
        {.tint = module.tint, .text = module.label.left(1), .size = 32, .radius = 10}, content));
    auto* name = new QLabel(module.label, content);
    name->setObjectName(QStringLiteral("crmModuleLabel"));
    MiniAppText::body({.color = argb(0xFF1F2328), .size = 15}).applyTo(name);
    row->addWidget(name, 1);
    row->addWidget(chevron(content));
    auto* r = new shared::MiniAppRow(
        {.child = content,
         .onTap = std::move(onTap),
         .isLast = last,
         .padding = QMargins(qRound(units::w(14)), qRound(units::h(6)), qRound(units::w(14)), qRound(units::h(6)))});
    r->setObjectName(QStringLiteral("crmModuleRow"));
    // The label is stored as a property because row() compares it; the object name is the same for
    // all module rows.
    r->setProperty("module", module.label);
    return r;
}

}  // namespace

// The order of this list is the order on the page. Several modules, such as Approvals and Calls,
// carry the target none; their rows are tappable like the others, so the onOpen function must
// expect that value.
QList<CrmModuleSection> CrmMorePage::sections() {
    using T = CrmMoreTarget;
    // Takes a plain char pointer, so the text is converted at run time with fromUtf8;
    // QStringLiteral would need the literal itself.
    const auto c = [](const char* label, shared::MiniAppTint tint, T target) {
        return CrmModule{QString::fromUtf8(label), tint, target};
    };
    return {
        {QStringLiteral("My work"),
         {c("Tasks", CrmColors::green, T::tasks), c("Meetings", CrmColors::blue, T::meetings)}},
        {QStringLiteral("Sales"),
         {c("Leads", CrmColors::blue, T::leads), c("Opportunities", CrmColors::green, T::opportunities),
          c("Approvals", CrmColors::amber, T::none), c("Calls", CrmColors::amber, T::none)}},
        {QStringLiteral("Records"),
         {c("Companies", CrmColors::blue, T::companies), c("Documents", CrmColors::grey, T::none),
          c("Reports", CrmColors::violet, T::none)}},
        {QStringLiteral("Tools"),
         {c("Workflows", CrmColors::violet, T::none), c("AI Agents", CrmColors::violet, T::none)}},
        {QStringLiteral("Settings"),
         {c("Contacts", CrmColors::green, T::contacts), c("Integrations", CrmColors::grey, T::none),
          c("Settings", CrmColors::grey, T::none), c("Agents", CrmColors::grey, T::none)}},
    };
}

CrmMorePage::CrmMorePage(std::function<void(CrmMoreTarget)> onOpen, QWidget* parent)
    : QWidget(parent), m_onOpen(std::move(onOpen)) {
    setObjectName(QStringLiteral("crmMorePage"));
    QList<QWidget*> parts;
    auto* header =
        new shared::MiniAppPageHeader({.title = QStringLiteral("More"), .subtitle = QStringLiteral("All CRM modules")});
    header->setObjectName(QStringLiteral("crmMoreHeader"));
    parts << header;
    // Made without a parent, like the header and the section boxes, and handed to the scroll page
    // through parts at the end.
    m_profile = makeProfileCard(nullptr);
    parts << m_profile;
    for (const CrmModuleSection& section : sections()) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("crmModuleSection"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(qRound(units::h(6)));
        auto* title = new QLabel(section.title.toUpper(), box);
        MiniAppText::sectionLabel().applyTo(title);
        title->setContentsMargins(qRound(units::w(4)), 0, qRound(units::w(4)), 0);
        column->addWidget(title);
        QList<QWidget*> rows;
        for (qsizetype i = 0; i < section.modules.size(); ++i) {
            // Copied out because the list from sections() is a temporary that is gone by the time
            // a row is tapped.
            const CrmMoreTarget target = section.modules[i].target;
            // The last row of a card is flagged: in a section of four modules, i = 3 gives 3 + 1
            // == 4. With an empty m_onOpen a tap does nothing.
            rows << moduleRow(section.modules[i], i + 1 == section.modules.size(), [this, target] {
                if (m_onOpen) m_onOpen(target);
            });
        }
        column->addWidget(new shared::MiniAppCard(rows, box));
        parts << box;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new shared::MiniAppScrollPage(parts, 18, 1, this));
}

// Returns the first module row with exactly this label, or null if there is none. The search goes
// through nested children, and section titles are not matched, so "Settings" finds the module row
// and not the heading.
QWidget* CrmMorePage::row(const QString& label) const {
    for (QWidget* r : findChildren<QWidget*>(QStringLiteral("crmModuleRow")))
        if (r->property("module").toString() == label) return r;
    return nullptr;
}

}  // namespace crm
