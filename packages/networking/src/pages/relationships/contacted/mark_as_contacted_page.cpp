/*
 * Draws the form that records a contact with someone and saves it, together with an optional next
 * reminder. The page subscribes to the controller's form rows and then asks for the contact; once
 * the details arrive, the controller fills the header and the reminder item, and the changed rows
 * make the page build its widgets. The widgets and the controller share observable items: a tap or
 * a popup answer writes to an item, and its listeners redraw the widgets. Saving runs as a chain
 * of validation, interaction, pending reminder and done callback, where the reminder is sent only
 * once the interaction has been stored.
 */
#include "networking/pages/relationships/contacted/mark_as_contacted_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "common/parser.h"
#include "domain/modules/interactions/usecases/interaction_use_cases.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/util/timer_source.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/fields/selectable_field_widget.h"

namespace networking {

namespace colors = relationship_colors;

namespace {

const QColor kTileBorder(0xE2, 0xE4, 0xE2);
const QColor kTileFill(0xE7, 0xF1, 0xF0);
const QColor kDarkTeal(0x11, 0x5E, 0x59);

// Leaves the item's text unset, so the tile falls back to translating the placeholder key. The key
// has to be Latin-1, which the plain words passed below are.
InteractionsInfoViewItem tile(const char* text, InteractionActionType action) {
    InteractionsInfoViewItem item;
    item.placeholder = QString::fromLatin1(text);
    item.actionType = action;
    return item;
}

}  // namespace

// An empty clock is replaced by common::DateTime::now, so m_now can be called without a check. The
// four tiles are put in place here, before a page can exist, because ListInteractionsInfoWidget
// creates its tiles once from the items it finds at construction.
MarkContactedController::MarkContactedController(Clock now, QObject* parent)
    : BaseGetXController(parent), m_now(now ? std::move(now) : Clock(common::DateTime::now)) {
    ListInteractionInfoViewItem kinds;
    kinds.items = {tile("call", InteractionActionType::call), tile("text", InteractionActionType::text),
                   tile("email", InteractionActionType::email), tile("meet", InteractionActionType::meet)};
    interactionKinds.set(kinds);
    shared::EditTextViewItem notes;
    notes.labelKey = QStringLiteral("hint_notes");
    notes.hintKey = QStringLiteral("important_note");
    notes.multiLine = true;
    notes.isRequired = false;
    notesItem.set(notes);
}

// The details arrive through a callback that may run after the controller has been destroyed, so
// it holds a QPointer and stops when that is null. The contact is stored before initItems runs,
// since initItems reads it back from contactItem.
void MarkContactedController::getUserDetails(qint64 contactId) {
    QPointer<MarkContactedController> self(this);
    contactsController().getContactDetails(contactId, [self](const ContactViewItem& item) {
        if (!self) return;
        self->contactItem.set(item);
        self->contactItem.refresh();
        self->initItems();
    });
}

// Order matters here. Filling formItems makes the page call build, which dereferences header and
// reminderItem without checking them, so both must hold a value before the rows are assigned.
// Without a contact nothing is set and the page keeps its empty placeholder.
void MarkContactedController::initItems() {
    const auto& contact = contactItem.value();
    if (!contact) return;
    header = contactCardOf(*contact);
    // A contact without an id still gets a reminder item, with 0 standing in for the id.
    reminderItem.emplace(contact->id.value_or(0));
    formItems.assignAll({ContactedFormRow::header, ContactedFormRow::contactedDate, ContactedFormRow::interactionKinds,
                         ContactedFormRow::note, ContactedFormRow::nextReminder});
    formItems.refresh();
}

// Runs both checks before deciding, so a missing kind and a blank note are reported together and
// not one per attempt. A note made only of spaces counts as blank because the text is trimmed
// first. The date isn't checked, as markAsContacted has a default for it. The callback runs
// synchronously, before this method returns, and only when both checks pass.
void MarkContactedController::validateData(std::function<void()> onValid) {
    bool valid = true;
    interactionKinds.update([&](ListInteractionInfoViewItem& list) {
        const bool chosen = std::any_of(list.items.cbegin(), list.items.cend(),
                                        [](const InteractionsInfoViewItem& item) { return item.isSelected; });
        if (!chosen) {
            list.errorKey = QStringLiteral("select_an_option");
            valid = false;
        }
    });
    notesItem.update([&](shared::EditTextViewItem& notes) {
        if (notes.text.value_or(QString()).trimmed().isEmpty()) {
            notes.errorMessageKey = QStringLiteral("make_note");
            valid = false;
        }
    });
    contactedDateItem.refresh();
    formItems.refresh();
    if (valid && onValid) onValid();
}

// Ends without calling onDone when there is no contact or the contact has no id. The id is copied
// out first, so the later steps don't depend on the contact item staying as it is.
void MarkContactedController::markAsContacted(std::function<void()> onDone) {
    const auto& contact = contactItem.value();
    if (!contact || !contact->id) return;
    const qint64 contactId = *contact->id;
    validateData([this, contactId, onDone = std::move(onDone)]() mutable {
        // Once the interaction has been stored, another save on this controller goes straight to
        // the reminder. If the reminder step didn't finish the first time, it can be tried again
        // without recording the same interaction twice.
        if (m_interactionSaved) {
            addPendingReminder(std::move(onDone));
            return;
        }
        const auto& kinds = interactionKinds.value().items;
        // The iterator can be dereferenced below without comparing it to the end, because
        // validateData runs this lambda only if at least one tile is selected.
        const auto chosen = std::find_if(kinds.cbegin(), kinds.cend(),
                                         [](const InteractionsInfoViewItem& item) { return item.isSelected; });
        const SelectedContactedDateViewItem& when = contactedDateItem.value();
        // An untouched date field is sent as the current moment together with the wire value of
        // today, so the two defaults describe the same day. The parameters are complete before
        // launchUseCase starts, and later edits in the form don't change this request.
        domain::AddInteractionParams params{contactId, wireValue(chosen->actionType), when.date.value_or(m_now()),
                                            wireValue(when.field.value.value_or(ContactedDateType::today)),
                                            notesItem.value().text.value_or(QString())};
        QPointer<MarkContactedController> self(this);
        launchUseCase<domain::InteractionEntity, domain::AddInteractionParams>(
            getUseCase<domain::AddInteractionUseCase>(), std::move(params), {QStringLiteral("addInteraction")},
            [self, onDone = std::move(onDone)](const common::Result<domain::InteractionEntity>& result) mutable {
                // On failure onDone isn't called and m_interactionSaved stays false, so the next
                // save sends the interaction again.
                if (!self || result.isLeft()) return;
                self->m_interactionSaved = true;
                self->addPendingReminder(std::move(onDone));
            });
    });
}

// Last step of the save chain. With no reminder noted there is nothing to send and onDone runs at
// once; otherwise it runs from the callback of addReminder. The contact is looked up again because
// this step may start long after markAsContacted returned.
void MarkContactedController::addPendingReminder(std::function<void()> onDone) {
    const auto& contact = contactItem.value();
    if (!pendingReminder.value() || !contact || !contact->id) {
        if (onDone) onDone();
        return;
    }
    // The noted next reminder is the contact's, at the moment the field chose.
    domain::ReminderEntity reminder = *pendingReminder.value();
    reminder.contact = *contact->id;
    remindersController().addReminder(std::move(reminder), [onDone = std::move(onDone)](const domain::ReminderEntity&) {
        if (onDone) onDone();
    });
}

// Only notes the reminder; nothing is sent until addPendingReminder runs. A second call replaces
// the first reminder, so one save carries at most one. The contact id is left out here and filled
// in just before sending, while the CRM id and the name are taken from the contact as it is now.
void MarkContactedController::setReminderParams(const QString& message, const common::DateTime& date) {
    const auto& contact = contactItem.value();
    domain::ReminderEntity reminder;
    reminder.contactCrmId = contact ? contact->crmId : std::nullopt;
    reminder.dateStart = date;
    reminder.repetitionInterval = 1;
    reminder.message = message;
    reminder.statusType = QStringLiteral("active");
    reminder.name = contact ? contact->firstName : QString();
    reminder.specificDays = QList<QString>{};
    pendingReminder.set(reminder);
}

void MarkContactedController::selectKind(InteractionActionType action) {
    interactionKinds.update([&](ListInteractionInfoViewItem& list) {
        // Assigning the comparison to every item both selects the new tile and clears the old one,
        // which keeps at most one selected. Choosing the selected kind again leaves it selected.
        // The error goes too, since a choice now exists.
        for (InteractionsInfoViewItem& item : list.items) item.isSelected = item.actionType == action;
        list.errorKey.reset();
    });
    formItems.refresh();
}

// Type, text and moment are changed inside one update, so listeners don't see a new type next to
// the previous date. The page's listener then passes the item to
// SelectContactedDateWidget::setItem.
void MarkContactedController::selectContactedDate(ContactedDateType type, const common::DateTime& date) {
    contactedDateItem.update([&](SelectedContactedDateViewItem& item) {
        item.field.value = type;
        item.field.text = shared::tr(titleKey(type));
        item.field.errorMessageKey.reset();
        item.date = date;
    });
}

// Gives an empty string while nothing is chosen. A custom choice shows its formatted date, or
// nothing if formatting yields no value, because the title of custom alone wouldn't tell which day
// was picked. The other types show their translated title.
QString SelectContactedDateWidget::textOf(const SelectedContactedDateViewItem& item) {
    if (!item.field.value) return {};
    if (*item.field.value == ContactedDateType::custom)
        return common::FormatDateTimeExtension::formatToString(item.date).value_or(QString());
    return shared::tr(titleKey(*item.field.value));
}

SelectContactedDateWidget::SelectContactedDateWidget(
    const SelectedContactedDateViewItem& item, std::function<void(ContactedDateType, const common::DateTime&)> onChange,
    QWidget* parent)
    : QWidget(parent), m_onChange(std::move(onChange)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("contactedDateButton"));
    m_button->setFixedHeight(32);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFont(shared::TextStyles::medium.style(colors::ink, 14).font());
    m_button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 16px; "
                       "padding: 0 16px; } QPushButton:focus { border: 2px solid %3; }")
            .arg(kTileFill.name(), kDarkTeal.name(), colors::secondary.name()));
    row->addStretch(1);
    row->addWidget(m_button);
    row->addStretch(1);
    // The click doesn't change the button itself. The popup's answer goes to m_onChange, and the
    // new label comes back through setItem, so the controller's item stays the single source of
    // what is shown. The popup may outlive this widget, hence the QPointer.
    connect(m_button, &QPushButton::clicked, this, [this] {
        QPointer<SelectContactedDateWidget> self(this);
        AppPopup::openSelectContactedDatePopUp([self](ContactedDateType type, const common::DateTime& date) {
            if (self && self->m_onChange) self->m_onChange(type, date);
        });
    });
    setItem(item);
}

void SelectContactedDateWidget::setItem(const SelectedContactedDateViewItem& item) {
    m_button->setText(QStringLiteral("📅  ") + textOf(item) + QStringLiteral("  ˅"));
    // The accessible name leaves out the calendar and arrow glyphs, so a screen reader gets only
    // the chosen date.
    m_button->setAccessibleName(textOf(item));
}

// Strong focus lets the tile be reached by tabbing as well as by clicking, which keyPressEvent
// needs in order to receive keys.
InteractionsInfoWidget::InteractionsInfoWidget(const InteractionsInfoViewItem& item, std::function<void()> onTap,
                                               int width, QWidget* parent)
    : QWidget(parent), m_item(item), m_onTap(std::move(onTap)) {
    setFixedWidth(width);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(shared::tr(item.text.value_or(item.placeholder)));
}

void InteractionsInfoWidget::setItem(const InteractionsInfoViewItem& item) {
    m_item = item;
    update();
}

void InteractionsInfoWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of one pixel leaves room for the border, as a pen is drawn centred on the outline
    // and the focused border is two pixels wide. For a tile 80 wide, the box runs from 1 to 79 and
    // the inner area from 9 to 71. The 18 pixel icon then spans 31 to 49, and the text below it
    // starts at y 37.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool selected = m_item.isSelected;
    if (selected) {
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, kTileFill);
        fill.setColorAt(1, QColor(Qt::white));
        p.setBrush(fill);
    } else {
        p.setBrush(Qt::NoBrush);
    }
    // Focus wins over selection: a focused tile gets the thick ink border even when selected, and
    // its selection then shows only in the fill, icon and text colours.
    p.setPen(QPen(hasFocus() ? colors::ink : (selected ? colors::secondary : kTileBorder), hasFocus() ? 2 : 1));
    p.drawRoundedRect(box, 12, 12);
    const QRectF inner = box.adjusted(8, 8, -8, -8);
    getIcon(m_item.actionType, selected ? std::optional(kDarkTeal) : std::nullopt)
        .make()
        .paint(p, QRectF(inner.center().x() - 9, inner.top() + 4, 18, 18));
    qreal y = inner.top() + 28;
    QString caption;
    // Only these three types carry a small caption above the value. It takes 16 pixels, so the
    // value moves down from y 37 to 53; the call, text, email and meet tiles have no caption and
    // keep the higher position.
    switch (m_item.actionType) {
        case InteractionActionType::frequency: caption = QStringLiteral("select_recurrence"); break;
        case InteractionActionType::nextReminder: caption = QStringLiteral("one_time_reminder"); break;
        case InteractionActionType::lastInteraction: caption = QStringLiteral("last_interaction"); break;
        default: break;
    }
    if (!caption.isEmpty()) {
        const shared::TextStyle style = shared::TextStyles::regular.style(colors::grey, 11);
        p.setFont(style.font());
        p.setPen(style.color);
        p.drawText(QRectF(inner.left(), y, inner.width(), 16), Qt::AlignCenter, shared::tr(caption));
        y += 16;
    }
    const bool hasValue = m_item.text.has_value();
    // A label is normally secondary when selected and ink otherwise. Grey is used for a tile with
    // neither text nor placeholder, and, by the pen set below, for a captioned tile that has no
    // text yet and so shows only its placeholder.
    const QColor color = !hasValue && m_item.placeholder.isEmpty() ? colors::grey
                         : !hasValue                               ? (selected ? colors::secondary : colors::ink)
                         : selected                                ? colors::secondary
                                                                   : colors::ink;
    const shared::TextStyle style =
        shared::TextStyles::medium.style(hasValue || !caption.isEmpty() ? color : color, 13);
    p.setFont(style.font());
    p.setPen(caption.isEmpty() ? style.color : (hasValue ? style.color : colors::grey));
    const QString text = shared::tr(m_item.text.value_or(m_item.placeholder));
    // The text is cut with an ellipsis at the inner width, 62 pixels for a tile 80 wide, so a long
    // translation stays on one line and inside the border.
    p.drawText(QRectF(inner.left(), y, inner.width(), inner.bottom() - y), Qt::AlignHCenter | Qt::AlignTop,
               QFontMetrics(style.font()).elidedText(text, Qt::ElideRight, int(inner.width())));
}

// Acts on release and only if the pointer is still over the tile, so a press can be cancelled by
// dragging away before letting go.
void InteractionsInfoWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) m_onTap();
}

// Gives the focused tile the same action as a click. Keys that aren't handled go to QWidget, which
// lets them travel on to the parent.
void InteractionsInfoWidget::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The list is held by pointer and not copied, so it must outlive this widget. With a null list the
// widget hides itself and creates no tiles, and place then returns early.
ListInteractionsInfoWidget::ListInteractionsInfoWidget(bool singleChoice,
                                                       std::function<void(const InteractionsInfoViewItem&)> onTap,
                                                       shared::Rx<ListInteractionInfoViewItem>* list, QWidget* parent)
    : QWidget(parent), m_singleChoice(singleChoice), m_onTap(std::move(onTap)), m_list(list) {
    setObjectName(QStringLiteral("interactionTiles"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_row = new QWidget(this);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("tilesError"));
    const shared::TextStyle errorStyle = shared::TextStyles::medium.style(colors::red, 12);
    m_error->setFont(errorStyle.font());
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(errorStyle.color.name()));
    column->addWidget(m_row);
    column->addWidget(m_error);
    if (!m_list) {
        hide();
        return;
    }
    for (int i = 0; i < m_list->value().items.size(); ++i) {
        // Each tile keeps only its index, so tile i and item i must go on describing the same
        // entry. The width of 80 is a starting value that place replaces on the first resize.
        auto* tileWidget = new InteractionsInfoWidget(
            m_list->value().items.at(i),
            [this, i] {
                // With single choice, the list is updated before m_onTap runs, so the handler
                // receives the item already marked as selected. Without it the selection isn't
                // touched here and is left to the handler.
                if (m_singleChoice)
                    m_list->update([i](ListInteractionInfoViewItem& value) {
                        for (int j = 0; j < value.items.size(); ++j) value.items[j].isSelected = j == i;
                        value.errorKey.reset();
                    });
                if (m_onTap) m_onTap(m_list->value().items.at(i));
            },
            80, m_row);
        tileWidget->setObjectName(QStringLiteral("tile_") + textForm(m_list->value().items.at(i).actionType));
        m_tiles << tileWidget;
    }
    // Later changes come through the listener; the direct call after it draws the state the list
    // already has, including an error that was set earlier.
    m_subscription = m_list->listen([this](const ListInteractionInfoViewItem& value) { show(value); }, this);
    show(m_list->value());
}

void ListInteractionsInfoWidget::show(const ListInteractionInfoViewItem& list) {
    // The loop stops at the shorter of the two lists. Tiles aren't added or removed after
    // construction, so extra items aren't shown and surplus tiles keep their last content.
    for (int i = 0; i < m_tiles.size() && i < list.items.size(); ++i) m_tiles.at(i)->setItem(list.items.at(i));
    const bool error = list.errorKey && !list.errorKey->isEmpty();
    m_error->setText(error ? shared::tr(*list.errorKey) : QString());
    m_error->setVisible(error);
}

void ListInteractionsInfoWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

// Tiles are positioned by hand because m_row has no layout, which is also why its height must be
// fixed here. The width is split into equal slots and each tile is centred in its own. With a
// width of 360 and four tiles, a slot is 90 and the height 78; a tile 80 wide would start at 5,
// 95, 185 and 275. With a width of 320, the slot gives 68 and the minimum of 72 applies.
void ListInteractionsInfoWidget::place() {
    const int n = int(m_tiles.size());
    if (n == 0) return;
    const int w = width();
    const int tileW = tileWidth(w, n);
    const int tileH = std::max(w / n - 12, 72);
    m_row->setFixedHeight(tileH);
    for (int i = 0; i < n; ++i) {
        // The fixed width has to change before the geometry, since Qt limits setGeometry to the
        // widget's minimum and maximum size and the old fixed width would win.
        m_tiles.at(i)->setFixedWidth(tileW);
        m_tiles.at(i)->setGeometry(i * (w / n) + (w / n - tileW) / 2, 0, tileW, tileH);
    }
}

InteractionWidget::InteractionWidget(InteractionViewItem item, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("interactionRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* iconWidget = new shared::VectorIconWidget(icon(item.interactionType).make(), this);
    iconWidget->setFixedSize(18, 18);
    auto* title = new QLabel(shared::tr(titleKey(item.interactionType)), this);
    title->setFont(shared::TextStyles::medium.style(colors::ink, 14).font());
    auto* date = new QLabel(item.dateText, this);
    const shared::TextStyle grey = shared::TextStyles::regular.style(colors::grey, 12);
    date->setFont(grey.font());
    date->setStyleSheet(QStringLiteral("color: %1;").arg(grey.color.name()));
    line->addWidget(iconWidget);
    line->addWidget(title, 1);
    line->addWidget(date);
    column->addLayout(line);
    // A missing or empty message creates no label, so the row doesn't keep a blank line for it.
    if (item.message && !item.message->isEmpty()) {
        m_message = new QLabel(*item.message, this);
        m_message->setWordWrap(true);
        m_message->setFont(grey.font());
        m_message->setStyleSheet(QStringLiteral("color: %1;").arg(grey.color.name()));
        column->addWidget(m_message);
    }
}

// The item isn't owned and is edited in place, by this widget and through the pointer to its field
// that SelectableFieldWidget receives. It must therefore stay at the same address for as long as
// the widget lives.
SetReminderWidget::SetReminderWidget(SetReminderViewItem* item, OnChange onChange, bool isEditing, QWidget* parent)
    : QWidget(parent), m_item(item), m_onChange(std::move(onChange)), m_isEditing(isEditing) {
    setObjectName(item->externalKey.isEmpty() ? QStringLiteral("setReminderField") : item->externalKey);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_field = new shared::SelectableFieldWidget(
        &m_item->field, [this] { open(); }, this);
    column->addWidget(m_field);
}

void SetReminderWidget::open() {
    IntentViewItem intent;
    // An id of 0 means that no reminder exists yet and is passed on as no id. The callback below
    // uses the same convention in reverse and stores 0 when the popup returns none.
    intent.id = m_item->reminderId ? std::optional(m_item->reminderId) : std::nullopt;
    intent.date = common::DateTime::tryParse(m_item->field.value.value_or(QString()));
    intent.pageType = InteractionPageType::reminder;
    intent.message = m_item->reminderText;
    intent.contactId = m_item->contactId;
    QPointer<SetReminderWidget> self(this);
    AppPopup::newInteractionPopUpWidget(m_isEditing, intent,
                                        [self](std::optional<QString> text, std::optional<QString> note,
                                               std::optional<qint64> id, const common::DateTime& moment) {
                                            if (!self) return;
                                            // The item is brought up to date before m_onChange
                                            // runs, so a handler that looks at it sees the new
                                            // reminder. The field is redrawn last, from the
                                            // finished item.
                                            self->m_item->initReminder(note.value_or(QString()), id.value_or(0));
                                            self->m_item->initDate(text.value_or(QString()));
                                            if (self->m_onChange)
                                                self->m_onChange(text.value_or(QString()), note.value_or(QString()),
                                                                 moment);
                                            self->m_field->refresh();
                                        });
}

MarkAsContactedPage::MarkAsContactedPage(qint64 contactId, std::function<void()> onDone,
                                         MarkContactedController::Clock now, QWidget* parent)
    : QWidget(parent), m_controller(new MarkContactedController(std::move(now), this)), m_onDone(std::move(onDone)) {
    setObjectName(QStringLiteral("markAsContactedPage"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 8, 0, 8);
    m_column->setSpacing(16);
    m_empty = new QWidget(this);
    m_empty->setFixedHeight(220);
    m_column->addWidget(m_empty);
    // The subscription is made before getUserDetails is called, so the rows aren't missed if the
    // details come back at once. The rows are refreshed many times later on; the check of m_header
    // keeps build from running again and adding a second set of widgets.
    m_subscriptions.push_back(m_controller->formItems.listen(
        [this](const QList<ContactedFormRow>& rows) {
            if (!rows.isEmpty() && !m_header) build();
        },
        this));
    m_controller->getUserDetails(contactId);
}

// Needs the header and reminder item that initItems sets. Widgets are added to the column in the
// order they are created, so moving a block also moves it on the screen.
void MarkAsContactedPage::build() {
    m_empty->hide();
    const CurrentUserItem& card = *m_controller->header;
    QString text = card.firstName + u' ' + card.lastName;
    const QString company = QStringList{card.company.jobTitle, card.company.companyName}
                                .filter(QRegularExpression(QStringLiteral("\\S")))
                                .join(QStringLiteral(", "));
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("contactedCard"));
    // Names come from contact data, and plain text mode keeps characters such as < from being read
    // as markup.
    m_header->setTextFormat(Qt::PlainText);
    m_header->setText(company.isEmpty() ? text.trimmed() : text.trimmed() + u'\n' + company);
    m_header->setFont(shared::TextStyles::bold.style(colors::ink, 16).font());
    m_header->setAlignment(Qt::AlignCenter);
    m_column->addWidget(m_header);

    m_date = new SelectContactedDateWidget(
        m_controller->contactedDateItem.value(),
        [this](ContactedDateType type, const common::DateTime& date) { m_controller->selectContactedDate(type, date); },
        this);
    m_subscriptions.push_back(m_controller->contactedDateItem.listen(
        [this](const SelectedContactedDateViewItem& item) { m_date->setItem(item); }, this));
    m_column->addWidget(m_date);

    m_kinds = new ListInteractionsInfoWidget(
        true, [this](const InteractionsInfoViewItem&) { m_controller->formItems.refresh(); },
        &m_controller->interactionKinds, this);
    m_column->addWidget(m_kinds);

    // The field works on the controller's own notes item and not on a copy, so what it holds is
    // what validateData and markAsContacted read. The listener redraws it when validation adds an
    // error.
    m_notes = new shared::EditTextRoundedWidget(const_cast<shared::EditTextViewItem*>(&m_controller->notesItem.value()),
                                                {}, this);
    m_notes->setObjectName(QStringLiteral("contactedNotes"));
    m_subscriptions.push_back(
        m_controller->notesItem.listen([this](const shared::EditTextViewItem&) { m_notes->refresh(); }, this));
    m_column->addWidget(m_notes);

    m_reminder = new SetReminderWidget(
        &*m_controller->reminderItem,
        [this](const QString&, const QString& note, const common::DateTime& moment) {
            m_controller->setReminderParams(note, moment);
        },
        true, this);
    m_column->addWidget(m_reminder);
    m_column->addStretch(1);
}

// The done message appears first, and m_onDone follows after kDoneDelay, which leaves the message
// on screen for a while. The request can finish after the page is gone, so the callback checks the
// QPointer before using it.
void MarkAsContactedPage::onSave() {
    QPointer<MarkAsContactedPage> self(this);
    m_controller->markAsContacted([self] {
        if (!self) return;
        shared::AppRouter::showSnackBar(self, QStringLiteral("mark_contacted_done"));
        SheetTimers::start(kDoneDelay, self, [self] {
            if (self->m_onDone) self->m_onDone();
        });
    });
    // Validation, if it ran, is finished by now, so the notes field can show its error without
    // waiting for the request. The pointer is tested because the field doesn't exist until build
    // has run.
    if (m_notes) m_notes->refresh();
}

}  // namespace networking
