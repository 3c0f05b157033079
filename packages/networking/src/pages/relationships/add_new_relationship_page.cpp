/*
 * Shows the relationship form as a scrolling column of fields, with a busy layer above it and an
 * optional guided tour. The controller's entry list drives it: the first filled list builds the
 * fields, and later notifications refresh those same fields. Most fields work directly on item
 * objects inside the controller, so saving reads what the user entered without collecting it here.
 * The tour needs the fields to exist, so it starts after the contact has loaded.
 */
#include "networking/pages/relationships/add_new_relationship_page.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/nomenclature_controller.h"
#include "networking/pages/relationships/contacted/mark_as_contacted_page.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/view/groups/select_group_popup_widget.h"
#include "networking/view/layout_helpers.h"
#include "networking/view/popup/custom_reminder/set_recurrency_widget.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "shared/widgets/tour/target_content_widget.h"

namespace networking {

namespace units = shared::units;
namespace colors = relationship_colors;

using shared::CoachMarkOverlay;
using shared::CoachTarget;

namespace {

constexpr qreal kNewRelationshipCardHeight = 80;
constexpr qreal kNewRelationshipNotesHeight = 160;
constexpr qreal kNewRelationshipAvatarSize = 56;

}  // namespace

AddNewRelationshipPage::AddNewRelationshipPage(qint64 contactId, QWidget* parent)
    : QWidget(parent), m_contactId(contactId), m_targets(std::make_shared<QList<CoachTarget>>()) {
    setObjectName(QStringLiteral("addNewRelationshipPage"));
    // Set before the contact loads, since the notes field is built from this item later.
    m_controller.notesItem.multiLineHeight = units::h(kNewRelationshipNotesHeight);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("newRelationshipList"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    m_column = new QVBoxLayout(body);
    const int side = int(units::w(16));
    m_column->setContentsMargins(side, int(units::h(8)), side, int(units::h(16)));
    m_column->setSpacing(int(units::h(16)));
    // The trailing stretch keeps the fields at the top. showEntries inserts in front of it.
    m_column->addStretch(1);
    m_scroll->setWidget(body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);

    // The busy spinner lies over the page while one of its ids is pending.
    m_busy = new QWidget(this);
    m_busy->setObjectName(QStringLiteral("newRelationshipBusy"));
    auto* busyLayout = new QVBoxLayout(m_busy);
    busyLayout->addWidget(new shared::LoadingIndicatorWidget(30, std::nullopt, m_busy), 0, Qt::AlignCenter);
    // The busy layer isn't in a layout, so it takes the page's current rectangle on each change.
    // Raising it puts it above the form.
    const auto showBusy = [this](bool busy) {
        m_busy->setGeometry(rect());
        m_busy->setVisible(busy);
        if (busy) m_busy->raise();
    };
    // Shows the state at construction; the listener handles the changes after it.
    showBusy(m_controller.isLoading.value());
    m_subscriptions.push_back(m_controller.isLoading.listen([showBusy](const bool& busy) { showBusy(busy); }, this));

    // Subscribed before the load below, so that the first entries reach showEntries.
    m_subscriptions.push_back(
        m_controller.items.listen([this](const QList<NewRelationshipEntry>& entries) { showEntries(entries); }, this));

    QPointer<AddNewRelationshipPage> self(this);
    // The tour starts just when its state isn't marked as passed. The controller publishes the
    // entries before it calls this, so the fields that the tour points at have been built by then.
    m_controller.getContactDetails(m_contactId, false, [self] {
        if (!self) return;
        if (!nomenclatureController().isPassed(OnboardingStateType::reminders)) self->initOnboarding();
    });
}

// The page ends its controller itself, which cancels the controller's listener on the shared
// pending ids.
AddNewRelationshipPage::~AddNewRelationshipPage() { m_controller.onClose(); }

// Uses m_card as the sign that the fields exist. An empty list before the first load builds
// nothing. The refreshes below touch the other four fields without a null check, so the first
// filled list must contain each entry, as the controller's does.
void AddNewRelationshipPage::showEntries(const QList<NewRelationshipEntry>& entries) {
    if (!m_card && !entries.isEmpty()) {
        // Built once; later changes show in the same fields.
        for (int i = 0; i < entries.size(); ++i)
            if (QWidget* child = _childWidget(entries.at(i), i)) m_column->insertWidget(m_column->count() - 1, child);
    }
    if (!m_card) return;
    showCard();
    m_recurrency->refresh();
    m_reminder->field()->refresh();
    m_groups->refresh();
    m_notes->refresh();
}

// Creates the widget for one entry, stores it in its member for later refreshes and returns what
// goes into the column. For the notes these differ: the column gets a box with extra space on top,
// the member the field inside.
QWidget* AddNewRelationshipPage::_childWidget(NewRelationshipEntry entry, int index) {
    QWidget* child = nullptr;
    switch (entry) {
        case NewRelationshipEntry::card: {
            m_card = new QWidget;
            m_card->setObjectName(QStringLiteral("newRelationshipCard"));
            m_card->setFixedHeight(int(units::h(kNewRelationshipCardHeight)));
            auto* row = new QHBoxLayout(m_card);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(int(units::w(12)));
            // Stays empty here; showCard puts the avatar in, since name and photo can change with
            // each load.
            m_avatarBox = new QWidget(m_card);
            auto* avatarLayout = new QVBoxLayout(m_avatarBox);
            avatarLayout->setContentsMargins(0, 0, 0, 0);
            row->addWidget(m_avatarBox, 0, Qt::AlignVCenter);
            auto* lines = new QVBoxLayout;
            lines->setSpacing(int(units::h(2)));
            m_cardName = new QLabel(m_card);
            // Plain text keeps a name that looks like markup from being rendered as rich text.
            m_cardName->setTextFormat(Qt::PlainText);
            shared::TextStyles::bold.style(colors::ink, 16).applyTo(m_cardName);
            m_cardCompany = new QLabel(m_card);
            m_cardCompany->setTextFormat(Qt::PlainText);
            shared::TextStyles::regular.style(colors::grey, 13).applyTo(m_cardCompany);
            lines->addStretch(1);
            lines->addWidget(m_cardName);
            lines->addWidget(m_cardCompany);
            lines->addStretch(1);
            row->addLayout(lines, 1);
            child = m_card;
            break;
        }
        case NewRelationshipEntry::recurrency: {
            QPointer<AddNewRelationshipPage> self(this);
            // The widget edits the controller's item in place. On a change the contact is reloaded
            // without touching the group chips, and the reminder tour's state is stored, which is
            // what the constructor checks before starting the tour.
            m_recurrency = new SetRecurrencyWidget(&m_controller.recurrencyItem, [self] {
                if (!self) return;
                self->m_controller.setRecurrency(self->m_controller.recurrencyItem);
                common::detach(nomenclatureController().setTutorialState(OnboardingStateType::reminders),
                               QStringLiteral("storing the reminder tour"));
            });
            child = m_recurrency;
            break;
        }
        case NewRelationshipEntry::reminder:
            m_reminder = new SetReminderWidget(
                &m_controller.reminderItem, [](const QString&, const QString&, const common::DateTime&) {}, false);
            child = m_reminder;
            break;
        case NewRelationshipEntry::groups:
            m_groups = new GroupSelectWidget(&m_controller.groupsItem);
            m_groups->setObjectName(m_controller.groupsItem.externalKey);
            child = m_groups;
            break;
        case NewRelationshipEntry::notes: {
            auto* box = new QWidget;
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(0, int(units::h(12)), 0, 0);
            m_notes = new shared::EditTextRoundedWidget(&m_controller.notesItem, {}, box);
            m_notes->setObjectName(m_controller.notesItem.externalKey.value_or(QString()));
            column->addWidget(m_notes);
            child = box;
            break;
        }
    }
    if (child) child->setProperty("entryIndex", index);
    return child;
}

// Gives the widget that the tour highlights. For the notes this is the field itself, so the box's
// top space isn't framed. Before the fields are built there is nothing to highlight.
QWidget* AddNewRelationshipPage::widgetOf(NewRelationshipEntry entry) const {
    switch (entry) {
        case NewRelationshipEntry::card: return m_card;
        case NewRelationshipEntry::recurrency: return m_recurrency;
        case NewRelationshipEntry::reminder: return m_reminder;
        case NewRelationshipEntry::groups: return m_groups;
        case NewRelationshipEntry::notes: return m_notes;
    }
    return nullptr;
}

void AddNewRelationshipPage::showCard() {
    const CurrentUserItem& card = m_controller.card;
    // Trimming removes the joining space when one name is missing: "Ann" with no last name gives
    // "Ann", not "Ann ".
    const QString fullName = (card.firstName + u' ' + card.lastName).trimmed();
    m_cardName->setText(fullName);
    // Joins just the parts that are filled, so a lone job title has no separator. With neither,
    // the label is hidden and the name is centred by the stretches around it.
    QStringList company;
    if (!card.company.companyName.isEmpty()) company << card.company.companyName;
    if (!card.company.jobTitle.isEmpty()) company << card.company.jobTitle;
    m_cardCompany->setText(company.join(QStringLiteral(" · ")));
    m_cardCompany->setVisible(!company.isEmpty());
    // Each refresh replaces the avatar, because name and photo are passed to its constructor. The
    // old one must go first or they would pile up in the layout.
    clearLayout(m_avatarBox->layout());
    auto* avatar = new shared::UserAvatarWidget(fullName, card.photoUrl, units::w(kNewRelationshipAvatarSize), 18);
    avatar->setObjectName(QStringLiteral("newRelationshipAvatar"));
    m_avatarBox->layout()->addWidget(avatar);
}

// The callback runs after a successful update. If validation or the request fails it isn't called,
// so onDone doesn't run and the form stays as it is.
void AddNewRelationshipPage::onSaveData(std::function<void()> onDone) {
    m_controller.saveRelationship([onDone](const std::optional<ContactViewItem>& updated) {
        if (onDone) onDone();
        if (!updated || !updated->id) return;
        // The wizard's sheet is closing: the page opens from the application.
        const ContactViewItem contact = *updated;
        // The timer hangs on qApp and the lambda holds its own copy of the contact, so it still
        // fires when this page has been destroyed in the meantime.
        QTimer::singleShot(kOpenPageDelayMs, qApp,
                           [contact] { AppPopup::openRelationshipPopUpWidget(*contact.id, contact.crmId, contact); });
    });
}

// Prepares the tour and shows it now or after kTourDelayMs. With no entries there is nothing to
// point at, so it does nothing.
void AddNewRelationshipPage::initOnboarding(bool delayed) {
    if (m_controller.items.value().isEmpty()) return;
    createTutorial();
    if (!delayed) {
        showTutorial();
        return;
    }
    QPointer<AddNewRelationshipPage> self(this);
    // The page is the timer's context, so a page destroyed during the delay cancels the call.
    QTimer::singleShot(kTourDelayMs, this, [self] {
        if (self) self->showTutorial();
    });
}

// Fills the target list before the overlay is created, then builds the overlay once and reuses it.
// Page and overlay share the list through a shared pointer, so new targets reach the existing
// overlay.
void AddNewRelationshipPage::createTutorial() {
    _createTargets();
    if (m_tutorial) return;
    const QPointer<AddNewRelationshipPage> self(this);
    // Both callbacks empty the shared list. _createTargets appends without clearing, so a repeated
    // tour depends on this to start from an empty list.
    m_tutorial = new CoachMarkOverlay(
        this, m_targets,
        [self] {
            if (self) self->m_targets->clear();
        },
        [self] {
            if (self) self->m_targets->clear();
            return true;
        });
    m_tutorial->setObjectName(QStringLiteral("newRelationshipTour"));
    // Kept hidden until showTutorial, because a delayed start leaves time between creation and
    // display.
    m_tutorial->hide();
}

void AddNewRelationshipPage::_createTargets() {
    const QList<NewRelationshipEntry>& entries = m_controller.items.value();
    for (int i = 0; i < entries.size(); ++i) {
        const NewRelationshipEntry entry = entries.at(i);
        if (entry == NewRelationshipEntry::card || m_controller.externalKeyOf(entry).isEmpty()) continue;
        // The flags come from positions in the full entry list. With card, recurrency, reminder,
        // groups and notes at 0 to 4, recurrency gets no "previous" since the card before it has
        // no step, and notes gets no "next". This holds while the card is first and the last entry
        // has a key.
        m_targets->append(createTarget(entry, i != entries.size() - 1, i != 1));
    }
}

// Describes one step of the tour. The callbacks run later, so they hold the configuration by value
// and the widgets by guarded pointers, which turn null if a widget is deleted.
CoachTarget AddNewRelationshipPage::createTarget(NewRelationshipEntry entry, bool hasNext, bool hasPrevious) {
    const std::optional<OnboardingConfigItem> config = m_controller.onboardingOf(entry);
    const QPointer<QWidget> field = widgetOf(entry);
    const QPointer<QScrollArea> scroll = m_scroll;
    CoachTarget target;
    target.identify = m_controller.externalKeyOf(entry);
    target.radius = 16;
    target.focusPadding = 12;
    target.skipCorner = CoachTarget::Corner::bottomRight;
    // Entries low on the form ask for their text above; without a configuration the text goes
    // below.
    target.place = config && config->textAbove ? CoachTarget::Place::above : CoachTarget::Place::below;
    target.area = [field](const QWidget* overlay) {
        if (!field || !overlay) return QRect();
        // Computed on each call, as scrolling moves the field. Going through global coordinates
        // works for any overlay position: a field at (116, 420) and an overlay at (100, 300) give
        // (16, 120).
        return QRect(overlay->mapFromGlobal(field->mapToGlobal(QPoint(0, 0))), field->size());
    };
    target.content = [config, hasNext, hasPrevious, field, scroll](CoachMarkOverlay& tour) {
        // The step's field comes into view before it is highlighted.
        if (scroll && field) scroll->ensureWidgetVisible(field, 0, int(units::h(40)));
        shared::TargetContentArgs args{.title = config ? config->titleKey : QString(),
                                       .description = config ? config->descriptionKey : QString()};
        if (config && config->icon) args.illustration = config->icon;
        // The button callbacks hold the overlay by reference, so the content must not outlive the
        // tour it belongs to.
        if (hasNext) args.onNext = [&tour] { tour.next(); };
        if (hasPrevious) args.onPrevious = [&tour] { tour.previous(); };
        // The last step offers "done", which finishes the tour, in place of "next".
        if (!hasNext) {
            args.showRestartHint = true;
            args.onDone = [&tour] { tour.finish(); };
        }
        return new shared::TargetContentWidget(std::move(args));
    };
    return target;
}

void AddNewRelationshipPage::showTutorial() {
    // The list may have been emptied since createTutorial ran, for example by a tour ending before
    // a delayed start, and step 0 would then not exist.
    if (!m_tutorial || m_targets->isEmpty()) return;
    m_tutorial->show(0);
}

}  // namespace networking
