#include "networking/pages/contacts/add_contact/add_contact_page.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "networking/pages/contacts/add_contact/add_edit_contact_page.h"
#include "networking/pages/relationships/add_new_relationship_page.h"
#include "networking/util/enums_icons.h"
#include "shared/framework/app_router.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace networking {

namespace units = shared::units;
namespace colors = relationship_colors;

namespace {

constexpr int kDotSize = 8;
constexpr qreal kPagesMinHeight = 560;
constexpr qreal kPagesMinWidth = 360;

// The pages lie side by side in it, placed by hand: it asks the sheet for
// the room of a form, whatever width it gets.
class PagesViewport : public QWidget {
public:
    explicit PagesViewport(QWidget* parent) : QWidget(parent) {}
    QSize sizeHint() const override { return {int(units::w(kPagesMinWidth)), int(units::h(kPagesMinHeight))}; }
    QSize minimumSizeHint() const override { return {0, int(units::h(kPagesMinHeight))}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return int(units::h(kPagesMinHeight)); }
};

const QStringList& busyIds() {
    static const QStringList ids{QStringLiteral("createRelationship"), QStringLiteral("updateContact"),
                                 QStringLiteral("getContactDetails"),  QStringLiteral("addInteraction"),
                                 QStringLiteral("uploadMedia"),        QStringLiteral("uploadFile"),
                                 QStringLiteral("updateProfile")};
    return ids;
}

void setDot(QWidget* dot, const QColor& color) {
    dot->setProperty("dotColor", color);
    dot->setStyleSheet(QStringLiteral("background:%1;border-radius:%2px;").arg(color.name()).arg(kDotSize / 2));
}

}  // namespace

AddContactPage::AddContactPage(std::optional<ContactViewItem> contactModel, std::optional<qint64> contactId,
                               bool editMode, bool updateProfile, std::function<void()> onSave, QWidget* parent)
    : QWidget(parent),
      m_contactModel(std::move(contactModel)),
      m_contactId(contactId),
      m_editMode(editMode),
      m_updateProfile(updateProfile),
      m_onSave(std::move(onSave)),
      m_twoPages(!updateProfile && !contactId) {
    setObjectName(QStringLiteral("addContactPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The toolbar's actions of the second page, each with its press effect.
    auto* question = new shared::VectorIconWidget(
        shared::AppIcons::questionIcon({.color = colors::secondary, .width = units::w(22)}));
    m_question = new shared::BouncingWidget(question, [this] {
        if (m_relationship) m_relationship->initOnboarding(false);
    });
    m_question->setObjectName(QStringLiteral("wizardTour"));
    m_question->setAccessibleName(QStringLiteral("?"));
    auto* skipText = new QLabel;
    shared::TextStyles::medium.style(colors::secondary, 14).applyTo(skipText);
    shared::onLanguage(skipText, [skipText] { skipText->setText(shared::tr(QStringLiteral("skip"))); });
    m_skip = new shared::BouncingWidget(skipText, [this] { close(); });
    m_skip->setObjectName(QStringLiteral("wizardSkip"));
    for (QWidget* action : {static_cast<QWidget*>(m_question), static_cast<QWidget*>(m_skip)}) {
        QSizePolicy policy = action->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        action->setSizePolicy(policy);
    }
    m_toolbar = new shared::ToolbarWidget(
        {.titleKey = QStringLiteral("add_a_new_contact"), .rightWidget = m_skip, .leftWidget = m_question}, this);
    m_toolbar->setObjectName(QStringLiteral("wizardToolbar"));
    column->addWidget(m_toolbar);

    // The pages side by side; the user cannot swipe between them.
    m_viewport = new PagesViewport(this);
    m_viewport->setObjectName(QStringLiteral("wizardPages"));
    m_viewport->installEventFilter(this);
    m_form = new AddEditContactPage(m_contactModel, m_contactId, m_editMode, m_updateProfile, m_viewport);
    if (m_twoPages) m_relationship = new AddNewRelationshipPage(0, m_viewport);
    column->addWidget(m_viewport, 1);

    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("wizardFooter"));
    auto* footerColumn = new QVBoxLayout(footer);
    const int side = int(units::w(16));
    footerColumn->setContentsMargins(side, int(units::h(8)), side, int(units::h(16)));
    footerColumn->setSpacing(int(units::h(12)));
    if (m_twoPages) {
        auto* dotsRow = new QHBoxLayout;
        dotsRow->setSpacing(kDotSize);
        dotsRow->addStretch(1);
        for (int i = 0; i < 2; ++i) {
            auto* dot = new QWidget(footer);
            dot->setObjectName(QStringLiteral("wizardDot"));
            dot->setFixedSize(kDotSize, kDotSize);
            dotsRow->addWidget(dot);
            m_dots << dot;
        }
        dotsRow->addStretch(1);
        footerColumn->addLayout(dotsRow);
    }
    m_buttons = new shared::TwoButtonsRowWidget({.cancelText = QStringLiteral("cancel"),
                                                 .confirmText = QStringLiteral("next"),
                                                 .onCancel = [this] { getPreviousPage(); },
                                                 .onConfirm = [this] { getNextPage(); }},
                                                footer);
    footerColumn->addWidget(m_buttons);
    column->addWidget(footer);

    m_busy = new QWidget(this);
    m_busy->setObjectName(QStringLiteral("wizardBusy"));
    m_busy->setStyleSheet(QStringLiteral("#wizardBusy{background:rgba(255,255,255,150);}"));
    auto* busyLayout = new QVBoxLayout(m_busy);
    busyLayout->addWidget(new shared::LoadingIndicatorWidget(30, std::nullopt, m_busy), 0, Qt::AlignCenter);
    m_busy->hide();

    m_slide = new QPropertyAnimation(this, "slideOffset", this);
    m_slide->setEasingCurve(QEasingCurve::InOutCubic);

    m_subscriptions.push_back(currentPage.listen([this](const int&) { showState(); }, this));
    m_subscriptions.push_back(savedContactId.listen([this](const std::optional<qint64>&) { showState(); }, this));
    m_subscriptions.push_back(
        shared::rootPersistentController().pendingIds.listen([this](const QList<QString>&) { showState(); }, this));
    m_subscriptions.push_back(m_form->controller().isLoading.listen([this](const bool&) { showState(); }, this));
    if (m_relationship)
        m_subscriptions.push_back(
            m_relationship->controller().isLoading.listen([this](const bool&) { showState(); }, this));
    showState();
}

AddContactPage::~AddContactPage() { m_subscriptions.clear(); }

QLabel* AddContactPage::title() const { return m_toolbar->titleLabel(); }

QColor AddContactPage::dotColor(const QWidget* dot) { return dot->property("dotColor").value<QColor>(); }

bool AddContactPage::isSliding() const { return m_slide->state() == QAbstractAnimation::Running; }

void AddContactPage::setSlideOffset(int offset) {
    m_offset = offset;
    layoutPages();
}

void AddContactPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_busy->setGeometry(rect());
}

bool AddContactPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_viewport && event->type() == QEvent::Resize) {
        if (!isSliding()) m_offset = currentPage.value() * m_viewport->width();
        layoutPages();
    }
    return QWidget::eventFilter(watched, event);
}

void AddContactPage::layoutPages() {
    const QSize size = m_viewport->size();
    // A page wholly outside the viewport is hidden: out of the focus chain and unpainted.
    const auto place = [&](QWidget* page, int x) {
        if (!page) return;
        page->setGeometry(x, 0, size.width(), size.height());
        page->setVisible(x > -size.width() && x < size.width());
    };
    place(m_form, -m_offset);
    place(m_relationship, size.width() - m_offset);
}

QString AddContactPage::changeTitle() const {
    if (currentPage.value() != 0) return shared::plural(QStringLiteral("add_relationships"), 1);
    return shared::tr(savedContactId.value() ? QStringLiteral("update_contact") : QStringLiteral("add_a_new_contact"));
}

QString AddContactPage::getLeftKey() const {
    return currentPage.value() == 0 ? QStringLiteral("cancel") : QStringLiteral("go_back");
}

QString AddContactPage::getRightKey() const {
    if (currentPage.value() != 0) return QStringLiteral("save");
    return m_editMode && m_updateProfile ? QStringLiteral("save") : QStringLiteral("next");
}

bool AddContactPage::isLoading() const {
    if (currentPage.value() == 1) return m_relationship && m_relationship->isLoading();
    return m_form && m_form->isLoading();
}

void AddContactPage::showState() {
    const int page = currentPage.value();
    title()->setText(changeTitle());
    m_question->setVisible(page == 1);
    m_skip->setVisible(page == 1);
    for (int i = 0; i < m_dots.size(); ++i) {
        const bool dark = i == page || page == 1;
        setDot(m_dots[i], dark ? colors::ink : colors::grey);
    }
    shared::ButtonWidgetArgs left = m_buttons->cancelButton()->args();
    left.text = getLeftKey();
    m_buttons->cancelButton()->setArgs(left);
    shared::ButtonWidgetArgs right = m_buttons->confirmButton()->args();
    right.text = getRightKey();
    right.loading = isLoading();
    m_buttons->confirmButton()->setArgs(right);
    bool busy = false;
    for (const QString& id : busyIds())
        if (shared::rootPersistentController().pendingIds.contains(id)) busy = true;
    m_busy->setGeometry(rect());
    m_busy->setVisible(busy);
    if (busy) m_busy->raise();
}

void AddContactPage::changePage(int index) { currentPage.set(index); }

void AddContactPage::slideTo(int page) {
    changePage(page);
    m_slide->stop();
    m_slide->setDuration(shared::motion::duration(kSlideMs));
    m_slide->setStartValue(m_offset);
    m_slide->setEndValue(page * m_viewport->width());
    m_slide->start();
    // The page slid away keeps its state; the keyboard goes to the page shown.
    if (page == 1 && m_relationship) m_relationship->setFocus(Qt::OtherFocusReason);
}

void AddContactPage::close() { shared::AppRouter::pop(this); }

void AddContactPage::getNextPage() {
    if (currentPage.value() == 1) {
        if (!m_relationship) return;
        QPointer<AddContactPage> self(this);
        m_relationship->onSaveData([self] {
            if (self) self->close();
        });
        return;
    }
    if (!m_form) return;
    QPointer<AddContactPage> self(this);
    m_form->saveForm([self](std::optional<qint64> id) {
        if (!self) return;
        self->savedContactId.set(id);
        if (self->m_form) self->m_form->setContactId(id ? id : self->m_contactId);
        if (self->m_editMode || self->m_updateProfile) {
            const std::function<void()> onSave = self->m_onSave;
            self->close();
            if (onSave) onSave();
            return;
        }
        if (!id) return;
        if (self->m_relationship && self->m_relationshipFor != *id) {
            // The second page works on the contact just saved.
            self->m_relationship->deleteLater();
            self->m_relationship = new AddNewRelationshipPage(*id, self->m_viewport);
            self->m_relationshipFor = *id;
            self->m_subscriptions.push_back(self->m_relationship->controller().isLoading.listen(
                [raw = self.data()](const bool&) { raw->showState(); }, self));
            self->layoutPages();
        }
        QTimer::singleShot(0, self, [self] {
            if (self) self->slideTo(1);
        });
    });
}

void AddContactPage::getPreviousPage() {
    if (currentPage.value() == 1) {
        slideTo(0);
        return;
    }
    close();
}

}  // namespace networking
