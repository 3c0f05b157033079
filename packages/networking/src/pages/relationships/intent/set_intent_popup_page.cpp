/*
 * Builds the popup page on which an interaction with a contact or the next reminder is entered,
 * along with the chip lists and the sliding pager it is made of. The chip lists mirror observable
 * lists held by the controller: a tap marks a chip in the list, the list's listener redraws the
 * row, and a delayed callback lets the page pass the choice to the controller and slide on. A
 * loading label stays up until the controller reports that the contact is ready. Changes to the
 * summary or the reminder text decide again whether Save is enabled. Saving ends in m_onSave,
 * directly when editing and otherwise through the controller.
 */
#include "networking/pages/relationships/intent/set_intent_popup_page.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/parser.h"
#include "networking/util/enums_icons.h"
#include "networking/util/timer_source.h"
#include "networking/view/contacts/recipient_contact_widget.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/popups/app_popup.h"
#include "shared/theme/motion.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"

namespace networking {

namespace colors = relationship_colors;

namespace {

const QColor kChipBorder(0xE2, 0xE4, 0xE2);
const QColor kChipSelected(0xE7, 0xF1, 0xF0);

// The pointer form of any_cast yields null instead of throwing when the chip's value holds another
// type, so chips of other lists fall through to their translated title.
QString chipText(const ChipViewItem& chip) {
    // A custom day chosen in the calendar reads as its date.
    const auto* option = std::any_cast<ContactedDateType>(&chip.value);
    // All four conditions must hold, so a custom chip that keeps a date but is no longer selected
    // goes back to its title. The title also stands in when the date cannot be formatted.
    if (option && *option == ContactedDateType::custom && chip.date && chip.isSelected)
        return common::FormatDateTimeExtension::formatToString(chip.date).value_or(shared::tr(chip.title));
    return shared::tr(chip.title);
}

// Makes a pill-shaped button: the 22px radius is half of the 44px minimum height, so a taller
// button would show straight sides. The primary form alone has a disabled look, which the page
// needs for Save.
QPushButton* sheetButton(const QString& key, bool primary, QWidget* parent) {
    auto* button = new QPushButton(shared::tr(key), parent);
    button->setMinimumHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(shared::TextStyles::medium.style(colors::ink, 15).font());
    button->setStyleSheet(
        primary ? QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 22px; }"
                                 "QPushButton:disabled { background: %2; }"
                                 "QPushButton:focus { border: 2px solid %3; }")
                      .arg(colors::secondary.name(), colors::grey.name(), colors::ink.name())
                : QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %2; "
                                 "border-radius: 22px; } QPushButton:focus { border: 2px solid %3; }")
                      .arg(colors::ink.name(), kChipBorder.name(), colors::secondary.name()));
    return button;
}

}  // namespace

CatchUpChip::CatchUpChip(const ChipViewItem& chip, bool showMark, QWidget* parent)
    : QAbstractButton(parent), m_chip(chip), m_showMark(showMark) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setChip(chip);
}

// Takes a new record for the same button. The text is set first because the accessible name and
// sizeHint() both read text(); updateGeometry() then tells the layout about the new width, and
// update() repaints even if only the selection changed.
void CatchUpChip::setChip(const ChipViewItem& chip) {
    m_chip = chip;
    setText(chipText(chip));
    setAccessibleName(text());
    updateGeometry();
    update();
}

// The 32 covers the padding at both sides and the 22 the round mark with its gap, matching the
// steps in paintEvent(). A text 80 wide asks for 112 without the mark and 134 with it. The font
// must be the one used for painting, or the text may not fit.
QSize CatchUpChip::sizeHint() const {
    const QFontMetrics metrics(shared::TextStyles::medium.style(colors::ink, 14).font());
    return {metrics.horizontalAdvance(text()) + 32 + (m_showMark ? 22 : 0), 36};
}

void CatchUpChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The box is drawn 1px inside the widget because a pen is centred on the outline: the 2px
    // focus border reaches 1px beyond the box and would otherwise be clipped. At a height of 36
    // the box is 34 high and its corners have a radius of 17.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool selected = m_chip.isSelected;
    p.setPen(QPen(hasFocus() ? colors::secondary : (selected ? colors::secondary : kChipBorder), hasFocus() ? 2 : 1));
    p.setBrush(selected ? kChipSelected : QColor(Qt::white));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    qreal x = box.left() + 16;
    if (m_showMark) {
        const QRectF mark(x, box.center().y() - 7, 14, 14);
        p.setPen(QPen(selected ? colors::secondary : colors::grey, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(mark);
        // The dot is inset by 3.5 on each side of the 14px ring, which leaves a filled circle 7px
        // across.
        if (selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(colors::secondary);
            p.drawEllipse(mark.adjusted(3.5, 3.5, -3.5, -3.5));
        }
        // This moves the text past the 14px ring and an 8px gap; it is the same 22 that sizeHint()
        // adds.
        x += 22;
    }
    const shared::TextStyle style = shared::TextStyles::medium.style(selected ? colors::secondary : colors::ink, 14);
    p.setFont(style.font());
    p.setPen(style.color);
    p.drawText(QRectF(x, box.top(), box.right() - x - 12, box.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// Builds the title, chip row and error label once, then follows the list. A caller gives onChip to
// have taps select a chip, or onIndex to receive just the position; when both are set, onIndex
// wins in tap().
CatchUpWidget::CatchUpWidget(const shared::Rx<ChipListViewItem>& list, std::function<void(const ChipViewItem&)> onChip,
                             std::function<void(int)> onIndex, bool showMark, QWidget* parent)
    : QWidget(parent), m_list(list), m_onChip(std::move(onChip)), m_onIndex(std::move(onIndex)), m_showMark(showMark) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_title = new QLabel(this);
    m_title->setWordWrap(true);
    m_title->setFont(shared::TextStyles::bold.style(colors::ink, 15).font());
    m_row = new QWidget(this);
    auto* flow = new QGridLayout(m_row);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(8);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("chipListError"));
    const shared::TextStyle errorStyle = shared::TextStyles::medium.style(colors::red, 12);
    m_error->setFont(errorStyle.font());
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(errorStyle.color.name()));
    column->addWidget(m_title);
    column->addWidget(m_row);
    column->addWidget(m_error);
    column->addStretch(1);
    m_subscription = list.listen([this](const ChipListViewItem& value) { show(value); }, this);
    // The first fill is done by hand from the present value, after the labels and the row exist,
    // since show() writes to all of them.
    show(list.value());
}

// Brings the title, chips and error label in line with the given record. It runs once from the
// constructor and then on each change the listener reports.
void CatchUpWidget::show(const ChipListViewItem& list) {
    m_title->setText(shared::tr(list.title));
    auto* flow = static_cast<QGridLayout*>(m_row->layout());
    // The chips are made again only when their number changed; otherwise each takes its record.
    if (m_chips.size() != list.chips.size()) {
        qDeleteAll(m_chips);
        m_chips.clear();
        for (int i = 0; i < list.chips.size(); ++i) {
            auto* chip = new CatchUpChip(list.chips.at(i), m_showMark, m_row);
            chip->setObjectName(QStringLiteral("chip_%1").arg(list.chips.at(i).title));
            // The click handler captures the position and not the record, so it stays right when a
            // chip is given a new record at the same place. A changed count rebuilds the row and
            // with it the handlers.
            connect(chip, &QAbstractButton::clicked, this, [this, i] { tap(i); });
            // Chips fill two columns row by row: the chip at index 3 lands in row 1, column 1.
            flow->addWidget(chip, i / 2, i % 2);
            m_chips << chip;
        }
    }
    for (int i = 0; i < list.chips.size(); ++i) m_chips.at(i)->setChip(list.chips.at(i));
    // An optional list never shows an error, even if a key is set. For other lists the key must be
    // present and not empty.
    const bool showError = !list.isOptional && list.errorKey && !list.errorKey->isEmpty();
    m_error->setText(showError ? shared::tr(*list.errorKey) : QString());
    m_error->setVisible(showError);
}

// With an index callback the tap is only reported and the selection stays as it is. Otherwise the
// chip is selected in the shared list, and the callback gets a copy of it after kReportDelay.
void CatchUpWidget::tap(int position) {
    if (m_onIndex) {
        m_onIndex(position);
        return;
    }
    auto& list = const_cast<shared::Rx<ChipListViewItem>&>(m_list);
    std::optional<ChipViewItem> tapped;
    list.update([&](ChipListViewItem& value) {
        // The list may have become shorter since the chip was made. Leaving here keeps tapped
        // empty, so nothing is reported further down.
        if (position >= value.chips.size()) return;
        const qint64 id = value.chips.at(position).id;
        // Comparing ids makes this a single choice: the tapped chip is switched on and chips with
        // another id are switched off in the same pass. A second tap on a selected chip leaves it
        // selected.
        for (ChipViewItem& chip : value.chips) chip.isSelected = chip.id == id;
        value.errorKey.reset();
        // The copy is taken after the selection was changed, so the callback sees the chip with
        // isSelected set.
        tapped = value.chips.at(position);
    });
    if (!tapped || !m_onChip) return;
    SheetTimers::start(kReportDelay, this, [this, chip = *tapped] { m_onChip(chip); });
}

// Puts the pages side by side and shows the one at m_offset, a fractional page number that the
// animation moves. The pages may come without a parent, as the pager becomes their parent here.
StepPager::StepPager(QList<QWidget*> pages, QWidget* parent) : QWidget(parent), m_pages(std::move(pages)) {
    for (QWidget* page : m_pages) page->setParent(this);
    m_slide = new QVariantAnimation(this);
    m_slide->setEasingCurve(QEasingCurve::InCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_offset = value.toDouble();
        place();
    });
    connect(m_slide, &QAbstractAnimation::finished, this, [this] {
        // The offset is set to the exact index at the end, so the last animated value leaves no
        // remainder. Stopping the animation early does not emit finished, so this cannot disturb a
        // jump or a new slide.
        m_offset = m_index;
        place();
    });
    setMinimumHeight(sizeHint().height());
    place();
}

// The tallest page sets the height, so sliding between pages does not move what lies below the
// pager.
QSize StepPager::sizeHint() const {
    int height = 0;
    for (QWidget* page : m_pages) height = std::max(height, page->sizeHint().height());
    return {320, height};
}

void StepPager::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void StepPager::place() {
    // Each page lies at its distance from the shown position; only those in
    // view are shown.
    const int w = width();
    for (int i = 0; i < m_pages.size(); ++i) {
        // With a width of 320 and an offset of 0.5, page 0 lies at -160 and page 1 at 160, both
        // partly visible, while page 2 at 480 is hidden. At a whole offset just one page is in
        // view.
        const qreal at = (i - m_offset) * w;
        QWidget* page = m_pages.at(i);
        const bool inView = at > -w && at < w;
        page->setVisible(inView);
        if (!inView) continue;
        page->setGeometry(int(at), 0, w, height());
    }
}

// Shows a page at once. The running slide must be stopped first, or its next value would overwrite
// the offset. An index outside the pages is ignored.
void StepPager::jumpTo(int index) {
    if (index < 0 || index >= m_pages.size()) return;
    m_slide->stop();
    m_index = index;
    m_offset = index;
    place();
}

// Slides to a page. The index changes at the start of the slide and the offset follows, so asking
// again for the page already being approached does nothing.
void StepPager::animateTo(int index) {
    if (index < 0 || index >= m_pages.size() || index == m_index) return;
    m_slide->stop();
    // Starting from the present offset lets a slide that interrupts another go on from where the
    // pages are, for example from 0.4, without a jump.
    const qreal from = m_offset;
    m_index = index;
    const int duration = shared::motion::duration(kMoveMs);
    // A duration of zero or less means no motion, so the page is simply placed.
    if (duration <= 0) {
        jumpTo(index);
        return;
    }
    m_slide->setDuration(duration);
    m_slide->setStartValue(from);
    m_slide->setEndValue(qreal(index));
    m_slide->start();
}

SetIntentPopupPage::SetIntentPopupPage(IntentViewItem intent, OnSave onSave, bool isEditing,
                                       SetIntentController::Clock now, QWidget* parent)
    : QWidget(parent),
      m_intent(std::move(intent)),
      m_onSave(std::move(onSave)),
      m_isEditing(isEditing),
      m_controller(new SetIntentController(std::move(now), this)) {
    setObjectName(QStringLiteral("setIntentPage"));
    // The widgets must exist before the contact is requested, because the callbacks below use the
    // notes field, the pager and the stack.
    build();
    QPointer<SetIntentPopupPage> self(this);
    m_controller->initContact(
        [self] {
            if (!self) return;
            self->m_controller->initInteractionData(
                [self](int step) {
                    if (!self) return;
                    SheetTimers::start(kInitialJump, self, [self, step] {
                        // Only the interaction form opens at the step the controller names; a
                        // reminder starts on its first page. The jump waits for kInitialJump, by
                        // which time the content has normally replaced the loading label.
                        if (self->m_intent.pageType == InteractionPageType::interaction) self->m_pager->jumpTo(step);
                    });
                },
                self->m_intent);
            self->m_notes->refresh();
            self->m_stack->setCurrentIndex(1);
        },
        m_intent.contactId ? std::optional(m_intent.contactId) : std::nullopt);
}

// Creates both layers of the stack, with the loading label at index 0 and the content at index 1.
// showsLoading() and the constructor's callback rely on that order.
void SetIntentPopupPage::build() {
    m_stack = new QStackedLayout(this);
    auto* loading = new QLabel(shared::tr(QStringLiteral("loading")), this);
    loading->setObjectName(QStringLiteral("intentLoading"));
    loading->setAlignment(Qt::AlignCenter);
    loading->setMinimumHeight(250);
    m_stack->addWidget(loading);

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(16);
    m_recipient = new RecipientContactWidget(QString(), QString(), content);
    m_recipient->setObjectName(QStringLiteral("intentRecipient"));
    column->addWidget(m_recipient, 0, Qt::AlignLeft);
    // The field is handed a pointer to the controller's own notes item and not a copy; onSave()
    // reads the note from that same item.
    m_notes = new shared::EditTextRoundedWidget(const_cast<shared::EditTextViewItem*>(&m_controller->notesItem.value()),
                                                {}, content);
    m_notes->setObjectName(QStringLiteral("intentNotes"));
    column->addWidget(m_notes);

    if (m_intent.pageType == InteractionPageType::reminder) {
        // A reminder has two pages: the suggested times, and the chosen time on a button that
        // opens the calendar. Tapping a suggestion hands it to the controller and slides to the
        // second page.
        m_next = new CatchUpWidget(m_controller->nextReminderItems, [this](const ChipViewItem&) {
            m_controller->setSpecificReminder(m_controller->nextReminderItems.value().selectedChip());
            m_pager->animateTo(1);
        });
        auto* chosen = new QWidget;
        auto* line = new QHBoxLayout(chosen);
        line->setContentsMargins(0, 0, 0, 0);
        m_customDate = new QPushButton(chosen);
        m_customDate->setObjectName(QStringLiteral("intentCustomDate"));
        m_customDate->setCursor(Qt::PointingHandCursor);
        m_customDate->setFlat(true);
        m_customDate->setFont(shared::TextStyles::medium.style(colors::secondary, 15).font());
        m_customDate->setStyleSheet(QStringLiteral("text-align: left; color: %1;").arg(colors::secondary.name()));
        connect(m_customDate, &QPushButton::clicked, this, [this] { _customDate(); });
        line->addWidget(m_customDate, 1);
        m_pager = new StepPager({m_next, chosen}, content);
        m_subscriptions.push_back(m_controller->nextReminderText.listen(
            [this](const QString& text) {
                m_customDate->setText(shared::tr(QStringLiteral("your_next_reminder_value"), {text}));
                refreshSave();
            },
            this));
        // The label is filled from the present value here, so that it has text before the first
        // change arrives.
        m_customDate->setText(
            shared::tr(QStringLiteral("your_next_reminder_value"), {m_controller->nextReminderText.value()}));
    } else {
        m_how = new CatchUpWidget(m_controller->howItems, [this](const ChipViewItem&) { selectHowInteraction(); });
        m_how->setObjectName(QStringLiteral("intentHow"));
        m_when = new CatchUpWidget(m_controller->whenItems, [this](const ChipViewItem&) { selectWhenInteraction(); });
        m_when->setObjectName(QStringLiteral("intentWhen"));
        // The summary gets no chip callback, only an index one, so its taps do not select. Its
        // positions are used as page numbers: a tap on position 1 returns to m_when, the second
        // page below.
        m_summary = new CatchUpWidget(m_controller->summaryItems, {}, [this](int index) { editSelectedTags(index); });
        m_summary->setObjectName(QStringLiteral("intentSummary"));
        m_pager = new StepPager({m_how, m_when, m_summary}, content);
    }
    m_pager->setObjectName(QStringLiteral("intentSteps"));
    column->addWidget(m_pager);
    m_subscriptions.push_back(
        m_controller->summaryItems.listen([this](const ChipListViewItem&) { refreshSave(); }, this));
    m_subscriptions.push_back(
        m_controller->notesItem.listen([this](const shared::EditTextViewItem&) { m_notes->refresh(); }, this));
    m_subscriptions.push_back(m_controller->contactItem.listen(
        [this](const std::optional<ContactViewItem>& contact) {
            // A missing contact leaves the recipient as it was, and a contact without a photo is
            // shown with an empty address.
            if (contact)
                m_recipient->setRecipient(contact->photo ? contact->photo->url : QString(),
                                          contact->firstName + QStringLiteral("  ") + contact->lastName);
        },
        this));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = sheetButton(QStringLiteral("cancel"), false, content);
    m_cancel->setObjectName(QStringLiteral("intentCancel"));
    m_save = sheetButton(QStringLiteral("save"), true, content);
    m_save->setObjectName(QStringLiteral("intentSave"));
    m_save->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { shared::AppRouter::pop(this); });
    connect(m_save, &QPushButton::clicked, this, [this] { onSave(); });
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_save, 1);
    column->addLayout(buttons);
    m_stack->addWidget(content);
    refreshSave();
}

bool SetIntentPopupPage::showsLoading() const { return m_stack->currentIndex() == 0; }

bool SetIntentPopupPage::validateSaveBtn() const { return m_controller->validateSaveBtn(m_intent.pageType); }

void SetIntentPopupPage::refreshSave() {
    // The listeners that call this are registered earlier in build() than the button is made,
    // hence the null test.
    if (m_save) m_save->setEnabled(validateSaveBtn());
}

// On the last page the next index is out of range, and animateTo() ignores it.
void SetIntentPopupPage::moveOn() { m_pager->animateTo(m_pager->currentIndex() + 1); }

// A new answer to how clears the chips of the summary before the choice is handed on, so nothing
// from an earlier pass remains when the user goes on to the next page.
void SetIntentPopupPage::selectHowInteraction() {
    m_controller->summaryItems.update([](ChipListViewItem& summary) { summary.chips.clear(); });
    m_controller->getSelectedItems(m_controller->howItems.value().selectedChip());
    moveOn();
}

// Ordinary choices go straight to the controller and on to the summary. The custom choice needs a
// day first, so it moves on only from the calendar's callback; without a date the page stays where
// it is.
void SetIntentPopupPage::selectWhenInteraction() {
    const std::optional<ChipViewItem> when = m_controller->whenItems.value().selectedChip();
    if (!when) return;
    const auto* option = std::any_cast<ContactedDateType>(&when->value);
    if (!option || *option != ContactedDateType::custom) {
        m_controller->getSelectedItems(when);
        moveOn();
        return;
    }
    QPointer<SetIntentPopupPage> self(this);
    shared::AppPopup::openCalendarWidgetPopUp(false,
                                              [self](const QList<common::DateTime>& dates) {
                                                  if (!self || dates.isEmpty()) return;
                                                  std::optional<ChipViewItem> chosen;
                                                  self->m_controller->whenItems.update([&](ChipListViewItem& list) {
                                                      for (ChipViewItem& chip : list.chips)
                                                          if (chip.isSelected) {
                                                              // The date is stored in the list's own chip, which
                                                              // makes chipText() show it in place of the title.
                                                              // The copy is taken afterwards so that it carries
                                                              // the date too.
                                                              chip.date = dates.first();
                                                              chosen = chip;
                                                          }
                                                  });
                                                  self->m_controller->getSelectedItems(chosen);
                                                  self->moveOn();
                                              },
                                              {.initDate = when->date, .showTime = false, .titleKey = std::nullopt});
}

void SetIntentPopupPage::editSelectedTags(int index) { m_pager->jumpTo(index); }

void SetIntentPopupPage::_customDate() {
    QPointer<SetIntentPopupPage> self(this);
    shared::AppPopup::openCalendarWidgetPopUp(
        true,
        [self](const QList<common::DateTime>& dates) {
            if (self && !dates.isEmpty()) self->m_controller->setDateTime(dates.first());
        },
        {.initDate = m_controller->nextReminderDate.value(), .showTime = true, .titleKey = std::nullopt});
}

// Reports the result in one of three ways. Editing returns the reminder text, the note and the
// existing id without asking the controller to store anything; a new reminder waits for the id
// from setReminder(); an interaction reports empty texts and no id.
void SetIntentPopupPage::onSave() {
    if (!validateSaveBtn() && !m_isEditing) return;
    // Text and note are read at the moment of the press, so the reminder callback delivers these
    // values even if the fields change before it runs.
    const QString text = m_controller->nextReminderText.value();
    const QString note = m_controller->notesItem.value().text.value_or(QString());
    if (m_isEditing) {
        if (m_onSave) m_onSave(text, note, m_intent.id);
        return;
    }
    QPointer<SetIntentPopupPage> self(this);
    if (m_intent.pageType == InteractionPageType::reminder) {
        m_controller->setReminder(
            [self, text, note](qint64 id) {
                if (self && self->m_onSave) self->m_onSave(text, note, id);
            },
            m_intent.id);
        return;
    }
    m_controller->setInteraction(m_intent.id, [self] {
        if (self && self->m_onSave) self->m_onSave(QString(), QString(), std::nullopt);
    });
    m_notes->refresh();
}

}  // namespace networking
