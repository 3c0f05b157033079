/*
 * Lists the templates and edits one of them on a second page. The list page subscribes to its
 * controller's rows, updating its header and rebuilding its options list as they arrive. A tap on
 * a row or on the add card opens the details page through NetworkingAppRouter, together with the
 * callback made by onDone. The details page lays out its own controller's rows once and hands that
 * callback on when it updates, adds or deletes. Running the callback pops the details page and
 * reloads the list. Both pages call onInit before initItems, and onClose in the destructor.
 */
#include "networking/pages/templates/templates_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "networking/routing/networking_app_router.h"
#include "networking/util/enums_icons.h"
#include "networking/view/layout_helpers.h"
#include "networking/view/section_header_widget.h"
#include "networking/view/section_title_widget.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/toggles/option_list_widget.h"
#include "shared/widgets/menus/desktop_popup_menu.h"
#include "shared/widgets/tap_area.h"

namespace networking {

namespace units = shared::units;

namespace {

// Shared by both pages. The background argument colours only the body; the colour behind it is
// always relationship_colors::page, so the details page shows a white body on the page colour.
shared::BasePageArgs templatesPageArgs(QWidget* appBar, QStringList pendingIds, QColor background) {
    shared::BasePageArgs args;
    args.appBar = appBar;
    args.pendingIds = std::move(pendingIds);
    args.roundedTop = true;
    args.backgroundColor = relationship_colors::page;
    args.bodyColor = background;
    // The body starts as an empty widget. Each page's constructor fills it through body() once
    // BasePage has been built.
    args.body = [](QWidget* context) { return new QWidget(context); };
    return args;
}

}  // namespace

AddTemplateCardWidget::AddTemplateCardWidget(std::function<void()> onTap, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("addTemplateCard"));
    auto* column = new QVBoxLayout(this);
    const int pad = int(units::w(20));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(int(units::h(8)));
    auto* title = new QLabel(shared::tr(QStringLiteral("promo_template")), this);
    title->setObjectName(QStringLiteral("addTemplateTitle"));
    title->setWordWrap(true);
    shared::TextStyles::bold.style(Qt::white, 20).applyTo(title);
    auto* text = new QLabel(shared::tr(QStringLiteral("promo_template_description")), this);
    text->setObjectName(QStringLiteral("addTemplateText"));
    text->setWordWrap(true);
    QColor soft = Qt::white;
    soft.setAlphaF(0.85);
    shared::TextStyles::regular.style(soft, 14).applyTo(text);
    // The button takes over onTap, so the parameter is empty after this. The text is a translation
    // key here, while the two labels above receive text that has already been translated.
    m_button = new shared::ButtonWidget({.onPressed = std::move(onTap),
                                         .text = QStringLiteral("add_your_own"),
                                         .color = Qt::white,
                                         .textColor = relationship_colors::secondary},
                                        this);
    m_button->setObjectName(QStringLiteral("addTemplateButton"));
    column->addWidget(title);
    column->addWidget(text);
    column->addSpacing(int(units::h(8)));
    column->addWidget(m_button);
}

void AddTemplateCardWidget::paintEvent(QPaintEvent*) {
    // The banner: the brand's teal, lighter towards the top right.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs along the diagonal of the current rect, so it is worked out at each paint
    // and follows the card when it is resized.
    QLinearGradient banner(rect().bottomLeft(), rect().topRight());
    banner.setColorAt(0, relationship_colors::secondary);
    banner.setColorAt(1, QColor(0x14, 0xB8, 0xA6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(banner);
    painter.drawRoundedRect(QRectF(rect()), units::r(20), units::r(20));
}

// The back lambda captures this before the base class is built. That works because it is merely
// stored at that point and runs on a later tap.
TemplatesPage::TemplatesPage(QWidget* parent)
    : BasePage(templatesPageArgs(networkingPageNavBarWidget([this] { shared::AppRouter::pop(this); }), {},
                                 relationship_colors::page),
               parent),
      m_controller(new TemplatesController(this)) {
    setObjectName(QStringLiteral("templatesPage"));
    m_column = scrollingColumn(body(), QStringLiteral("templatesList"), int(units::h(16)), int(units::h(16)));
    m_header = new SectionHeaderWidget({}, {}, 0, m_column->parentWidget());
    m_column->addWidget(m_header);
    m_column->addWidget(new AddTemplateCardWidget([this] { addTemplate(); }, m_column->parentWidget()));
    // The column now holds the header at 0, the add card at 1 and the stretch at 2. showItems
    // relies on these positions.
    m_column->addStretch(1);
    // Subscribe before onInit and initItems, so that rows they publish reach showItems. The header
    // must exist by then too, because showItems writes to it without a check.
    m_subscriptions.push_back(
        m_controller->items.listen([this](const QList<TemplatesRow>& rows) { showItems(rows); }, this));
    m_controller->onInit();
    m_controller->initItems();
}

// The controller is closed while the page's members, the subscriptions among them, still exist;
// they are destroyed after this body ends.
TemplatesPage::~TemplatesPage() { m_controller->onClose(); }

// Handles the two row kinds this page draws and skips others. If a batch has no options list, the
// one on screen stays as it was.
void TemplatesPage::showItems(const QList<TemplatesRow>& rows) {
    for (const TemplatesRow& row : rows) {
        if (const auto* header = std::get_if<SectionHeaderViewItem>(&row)) {
            m_header->setItem(*header);
        } else if (const auto* list = std::get_if<shared::OptionListViewItem>(&row)) {
            // Only the list changes: it is built again over its new rows.
            m_list = *list;
            // The old widget is hidden at once but deleted later from the event loop, because new
            // rows may arrive while one of its own tap handlers is still running.
            if (m_listWidget) {
                m_listWidget->hide();
                m_listWidget->deleteLater();
            }
            // The widget gets the address of m_list, not a copy, so the rows have to live in a
            // member and not in a local variable.
            m_listWidget = new shared::OptionsListWidget(
                &m_list, [this](int index) { openTemplate(index); }, m_column->parentWidget());
            m_listWidget->setObjectName(QStringLiteral("templatesOptions"));
            // Index 2 lies just after the header and the add card, which pushes the stretch down
            // to 3 and keeps the list packed against the top.
            m_column->insertWidget(2, m_listWidget);
        }
    }
}

// The callback is held by the details page and its controller and may outlive this page. The
// QPointer turns null when the page is destroyed, and the call then does nothing.
std::function<void()> TemplatesPage::onDone() {
    const QPointer<TemplatesPage> self(this);
    return [self] {
        if (!self) return;
        // The details page is the one on top.
        shared::AppRouter::pop(self);
        self->controller().getTemplates();
    };
}

// Turns a row position into a template by reading its id from the loaded list and asking the
// controller for that id. With three templates, index 3 or -1 skips the lookup and ends in the
// "not_found" message, as does an id the controller can't find.
void TemplatesPage::openTemplate(int index) {
    const QList<shared::TemplateViewItem>& all = m_controller->templates.value();
    const std::optional<shared::TemplateViewItem> found =
        index >= 0 && index < all.size() ? m_controller->getTemplate(all[index].id) : std::nullopt;
    if (!found) {
        shared::AppRouter::showSnackBar(this, QStringLiteral("not_found"));
        return;
    }
    NetworkingAppRouter::openTemplateDetailsPage(found, onDone());
}

// An empty optional opens the same details page with no template to start from.
void TemplatesPage::addTemplate() { NetworkingAppRouter::openTemplateDetailsPage(std::nullopt, onDone()); }

// No app bar is passed to the base, since this page builds its own toolbar inside the body. The
// rows are read once, with no subscription, so a later change to items would not alter the fields
// shown.
TemplateDetailsPage::TemplateDetailsPage(std::optional<shared::TemplateViewItem> item, std::function<void()> onDone,
                                         QWidget* parent)
    : BasePage(templatesPageArgs(nullptr, {QStringLiteral("updateTemplate"), QStringLiteral("addTemplate")}, Qt::white),
               parent),
      m_item(std::move(item)),
      m_onDone(std::move(onDone)),
      m_controller(new TemplateDetailsController(this)) {
    setObjectName(QStringLiteral("templateDetailsPage"));
    m_controller->onInit();
    // Must come before the loop over items below, which reads whatever rows exist at that moment.
    m_controller->initItems(m_item, shared::ScreenScale::instance().viewSize().height());

    auto* outer = new QVBoxLayout(body());
    // The bar keeps clear of the page's edges, as the sheets' toolbars do.
    outer->setContentsMargins(int(units::w(8)), int(units::h(10)), int(units::w(8)), int(units::h(16)));
    outer->setSpacing(0);
    QWidget* right = nullptr;
    // The menu's single entry is delete, which needs a stored template. For a new one, right stays
    // null and the toolbar gets no right widget.
    if (isStored()) {
        m_menu = new shared::DesktopPopupMenu(
            {{.icon = [] { return shared::AppIcons::bin({.color = relationship_colors::red, .width = 18}).widget(); },
              .label = shared::tr(QStringLiteral("delete")),
              .onTap = [this] { onDelete(); }}},
            [](QWidget* parent, bool, std::function<void()> toggle) -> QWidget* {
                auto* more = new shared::TapArea(std::move(toggle), parent);
                more->setObjectName(QStringLiteral("templateMore"));
                more->setAccessibleName(shared::tr(QStringLiteral("delete")));
                const int side = int(units::w(36));
                more->setFixedSize(side, side);
                centreIn(more, shared::AppIcons::headerMore({.color = relationship_colors::ink, .width = units::w(20)})
                                   .widget(more));
                return more;
            },
            200);
        right = m_menu;
    }
    auto* bar = new shared::ToolbarWidget(
        {
            .showBackButton = true,
            .titleKey = QStringLiteral("edit_template"),
            .rightWidget = right,
        },
        body());
    bar->setObjectName(QStringLiteral("templateDetailsBar"));
    outer->addWidget(bar);
    // The holder has stretch 1 and so takes the height left over. The fields scroll inside it
    // while the toolbar above and the done button below stay in place.
    auto* holder = new QWidget(body());
    auto* column = scrollingColumn(holder, QStringLiteral("templateDetailsList"), int(units::h(16)), int(units::h(16)));
    outer->addWidget(holder, 1);
    for (const TemplateDetailsRow& row : m_controller->items.value()) {
        if (const auto* title = std::get_if<SectionTitleViewItem>(&row)) {
            auto* caption = new SectionTitleWidget(*title, column->parentWidget());
            caption->setObjectName(QStringLiteral("templateSection_") + title->titleKey);
            column->addWidget(caption);
        } else if (const auto* field = std::get_if<std::shared_ptr<shared::EditTextViewItem>>(&row)) {
            // The input gets a raw pointer to a record held through a shared_ptr in the
            // controller's rows. It doesn't keep the record alive, which is why the destructor has
            // to detach it.
            auto* input = new shared::EditTextRoundedWidget(field->get(), {}, column->parentWidget());
            // A field without a keyId is named just "templateField_".
            input->setObjectName(QStringLiteral("templateField_") + (*field)->keyId.value_or(QString()));
            column->addWidget(input);
        }
    }
    column->addStretch(1);
    auto* done = new shared::ButtonWidget(
        {.onPressed = [this] { onSave(); }, .text = QStringLiteral("done"), .gradient = true}, body());
    done->setObjectName(QStringLiteral("templateDone"));
    auto* doneRow = new QHBoxLayout;
    const int side = int(units::w(16));
    doneRow->setContentsMargins(side, int(units::h(8)), side, 0);
    doneRow->addWidget(done);
    outer->addLayout(doneRow);
}

// The inputs are child widgets, so Qt deletes them in the base destructor, after this body has
// run. They would otherwise still hold pointers to records when onClose is called. The search is
// recursive and finds them inside the scrolling column.
TemplateDetailsPage::~TemplateDetailsPage() {
    // The fields stop reading their records before the controller drops them.
    for (auto* field : findChildren<shared::EditTextRoundedWidget*>()) field->forgetItem();
    m_controller->onClose();
}

// m_item is read only in the stored case, where an id exists. The callback is copied rather than
// moved, so a second press of the button still has it.
void TemplateDetailsPage::onSave() {
    if (isStored())
        m_controller->updateTemplate(m_item->id, m_onDone, m_item->type);
    else
        m_controller->addTemplate(m_onDone);
}

void TemplateDetailsPage::onDelete() {
    // Guards the reads of m_item below, which would be undefined on an empty optional.
    if (!isStored()) return;
    m_controller->deleteTemplate(m_item->id, m_onDone);
}

}  // namespace networking
