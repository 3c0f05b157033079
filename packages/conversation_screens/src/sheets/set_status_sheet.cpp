/*
 * Lets the user put together a status from an emoji, a text and a time after which it ends, then
 * saves it or removes the present one. The text field, the presets, the chips and the emoji picker
 * all write to the same state: m_emoji, the field's text and m_clearAfter. refresh() derives from
 * it which buttons are enabled or visible and repaints the rest. save() and clear() set m_busy,
 * run the request as a detached coroutine and pop the sheet only if it succeeded.
 */
#include "conversation_screens/sheets/set_status_sheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimeZone>
#include <QTimer>

#include "common/detach.h"
#include "common/guard.h"
#include "conversation/list/chat_settings.h"
#include "conversation_screens/actions/emoji_pickers.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "sheets/sheet_frame.h"

namespace conversation {

using conversation_domain::MemberStatusEntity;

namespace set_status_sheet_parts {

constexpr QColor kPale = shared::argb(0xFFE3E8EE);
constexpr QColor kRed = shared::argb(0xFFDC2626);
// Saved as the emoji when only a text was entered. It never gets into m_emoji here, so the button
// goes on showing the icon for adding one.
const QString kNoEmoji = QStringLiteral("💬");

// A tap area drawn by a function of itself.
class StatusButton : public sheets::TapArea {
public:
    StatusButton(std::function<void(QPainter&, const StatusButton&)> paint, std::function<void()> onTap,
                 QWidget* parent, qreal radius = 10, bool highlight = true)
        : TapArea(std::move(onTap), parent, radius, highlight), m_paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        // The base class paints first, so whatever it draws lies under the button's own picture.
        TapArea::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The function gets the button itself, so it can read the size and the enabled state at
        // the time of painting. It must not be empty, as calling an empty std::function throws.
        m_paint(p, *this);
    }

private:
    std::function<void(QPainter&, const StatusButton&)> m_paint;
};

// 23:59:59 of `date` in the zone `now` is read in.
QDateTime endOfDay(const QDate& date, const QDateTime& now) {
    // Made from a date and a clock time instead of by adding seconds, so a day of 23 or 25 hours
    // also ends at its own 23:59:59.
    return QDateTime(date, QTime(23, 59, 59), now.timeZone());
}

}  // namespace set_status_sheet_parts

// The order here is the order of the chips on the sheet.
QList<StatusClearAfter> StatusClearAfters::all() {
    return {StatusClearAfter::never,     StatusClearAfter::thirtyMinutes, StatusClearAfter::oneHour,
            StatusClearAfter::fourHours, StatusClearAfter::today,         StatusClearAfter::thisWeek};
}

QString StatusClearAfters::labelKey(StatusClearAfter value) {
    switch (value) {
        case StatusClearAfter::never: return QStringLiteral("status_dont_clear");
        case StatusClearAfter::thirtyMinutes: return QStringLiteral("status_30_minutes");
        case StatusClearAfter::oneHour: return QStringLiteral("status_1_hour");
        case StatusClearAfter::fourHours: return QStringLiteral("status_4_hours");
        case StatusClearAfter::today: return QStringLiteral("status_today");
        case StatusClearAfter::thisWeek: return QStringLiteral("status_this_week");
    }
    return {};
}

// An empty result means that the status does not expire. At 22:00 on a Wednesday, four hours gives
// 02:00 on Thursday, today gives 23:59:59 the same evening, and this week gives 23:59:59 on
// Sunday.
std::optional<common::DateTime> StatusClearAfters::expiresAt(StatusClearAfter value, const QDateTime& now) {
    using namespace set_status_sheet_parts;
    const auto after = [&](int seconds) { return common::DateTime::fromQDateTime(now.addSecs(seconds)); };
    switch (value) {
        case StatusClearAfter::never: return std::nullopt;
        case StatusClearAfter::thirtyMinutes: return after(1800);
        case StatusClearAfter::oneHour: return after(3600);
        case StatusClearAfter::fourHours: return after(14400);
        case StatusClearAfter::today: return common::DateTime::fromQDateTime(endOfDay(now.date(), now));
        // The week ends on Sunday. A Wednesday is day 3, so 7 - 3 = 4 days are added; on a Sunday
        // none are, and the result is the same as for today.
        case StatusClearAfter::thisWeek: {
            // Monday is 1 and Sunday 7: calendar days, not 24-hour steps.
            const QDate sunday = now.date().addDays(7 - now.date().dayOfWeek());
            return common::DateTime::fromQDateTime(endOfDay(sunday, now));
        }
    }
    return std::nullopt;
}

const QList<StatusPreset>& SetStatusSheet::presets() {
    // Built once, on the first call, and alive until the program ends, so the reference may be
    // kept. It holds translation keys, not texts; these are looked up when a row is painted or
    // used.
    static const QList<StatusPreset> list{
        {QStringLiteral("📅"), QStringLiteral("status_in_meeting"), StatusClearAfter::oneHour},
        {QStringLiteral("🚌"), QStringLiteral("status_commuting"), StatusClearAfter::thirtyMinutes},
        {QStringLiteral("🤒"), QStringLiteral("status_sick"), StatusClearAfter::today},
        {QStringLiteral("🌴"), QStringLiteral("status_vacation"), StatusClearAfter::never},
        {QStringLiteral("🏠"), QStringLiteral("status_remote"), StatusClearAfter::today},
    };
    return list;
}

// The current status is read once, when the sheet opens. It fills in the emoji and the text and
// decides whether there is a clear button; the choice of clearing time is not derived from it.
SetStatusSheet::SetStatusSheet(QWidget* parent) : QWidget(parent), m_initial(MyStatusSetting::status().value()) {
    setObjectName(QStringLiteral("setStatusSheet"));
    if (m_initial && !m_initial->emoji.isEmpty()) m_emoji = m_initial->emoji;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new sheets::SheetFrame(shared::AppColors::white.s1, QMargins(16, 8, 16, 16), this);
    outer->addWidget(m_frame);
    m_frame->addHandle(8);
    m_close = m_frame->addHeader(QStringLiteral("status_set_title"), [this] { shared::AppRouter::pop(this); });
    QVBoxLayout* column = m_frame->column();
    column->addWidget(buildField());
    column->addSpacing(12);
    column->addWidget(buildPresets());
    column->addSpacing(12);
    column->addWidget(sheets::label(shared::tr(QStringLiteral("status_clear_after")), 600, 14, cards::kDark, this));
    column->addSpacing(8);
    column->addWidget(buildChips());
    column->addSpacing(16);
    column->addWidget(buildBottom());
    // Needs the widgets of all the build methods above, so it cannot come earlier.
    refresh();
    // Someone without a status starts typing at once.
    if (!m_initial) QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

QWidget* SetStatusSheet::emojiButton() const { return m_emojiButton; }
QWidget* SetStatusSheet::saveButton() const { return m_save; }
QWidget* SetStatusSheet::clearButton() const { return m_clear; }
QWidget* SetStatusSheet::clearFieldButton() const { return m_clearField; }
QWidget* SetStatusSheet::closeButton() const { return m_close; }
QWidget* SetStatusSheet::handle() const { return m_frame->handle(); }

// Either part is enough: an emoji without text can be saved, and so can a text without an emoji.
// Spaces alone do not count as text.
bool SetStatusSheet::canSave() const { return !m_field->text().trimmed().isEmpty() || !m_emoji.isEmpty(); }

QWidget* SetStatusSheet::buildField() {
    using namespace set_status_sheet_parts;
    // Only a frame around the field: it has no tap action or highlight, and the arrow cursor keeps
    // it from looking like a button.
    auto* box = new StatusButton(
        [](QPainter& p, const StatusButton& self) {
            cards::roundedBox(p, QRectF(self.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, shared::AppColors::white.s1,
                              shared::AppColors::border.s1);
        },
        nullptr, this, 12, false);
    box->setCursor(Qt::ArrowCursor);
    box->setFixedHeight(52);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);
    m_emojiButton = new StatusButton(
        [this](QPainter& p, const StatusButton& self) {
            const QRectF r = QRectF(self.rect());
            // m_emoji is read at each paint, so changing it and asking for an update is all a new
            // emoji needs. The icon is drawn 20 by 20 in the middle of the 40 by 40 button.
            if (m_emoji.isEmpty()) {
                cards::paintIcon(p, QStringLiteral("message_add_reaction.svg"), r.adjusted(10, 10, -10, -10),
                                 cards::kGrey);
                return;
            }
            p.setFont(cards::font(400, 22));
            p.setPen(cards::kDark);
            p.drawText(r, Qt::AlignCenter, m_emoji);
        },
        [this] { pickEmoji(); }, box);
    m_emojiButton->setObjectName(QStringLiteral("statusEmoji"));
    m_emojiButton->setFixedSize(40, 40);
    row->addWidget(m_emojiButton);
    m_field = new QLineEdit(box);
    m_field->setObjectName(QStringLiteral("statusField"));
    m_field->setFrame(false);
    // The limit also applies to text set by code, so a longer saved status or preset text is cut
    // to 100 characters.
    m_field->setMaxLength(100);
    m_field->setFont(cards::font(400, 15));
    m_field->setPlaceholderText(shared::tr(QStringLiteral("status_hint")));
    m_field->setStyleSheet(QStringLiteral("background: transparent;"));
    m_field->setText(m_initial ? m_initial->text : QString());
    // Connected only after the first text is set. Otherwise setText() would call refresh() while
    // the save button and the clear-field button do not exist yet.
    connect(m_field, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Enter takes the same path as the save button. save() checks for itself whether there is
    // anything to save, so Enter on an empty sheet does nothing.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { save(); });
    row->addWidget(m_field, 1);
    m_clearField = new sheets::IconButton(
        QStringLiteral("close_thin.svg"), QSize(32, 32), 14, cards::kGrey,
        [this] {
            // This empties the input only; the saved status and the chosen clearing time stay as
            // they are. The emoji goes first, so that the refresh set off by clearing the field
            // already sees both gone.
            m_emoji.clear();
            m_field->clear();
            // Needed when only an emoji was set: clearing a field that is already empty sends no
            // textChanged.
            refresh();
        },
        box);
    m_clearField->setObjectName(QStringLiteral("statusClearField"));
    row->addWidget(m_clearField);
    return box;
}

QWidget* SetStatusSheet::buildPresets() {
    using namespace set_status_sheet_parts;
    auto* list = new QWidget(this);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const StatusPreset& preset : presets()) {
        auto* row = new StatusButton(
            [preset](QPainter& p, const StatusButton& self) {
                const QRectF r = QRectF(self.rect());
                p.setFont(cards::font(400, 20));
                p.setPen(cards::kDark);
                p.drawText(QRectF(8, 0, 32, r.height()), Qt::AlignCenter, preset.emoji);
                const QString tail = QStringLiteral(" — ") + shared::tr(StatusClearAfters::labelKey(preset.clearAfter));
                const QFont textFont = cards::font(500, 15);
                const QFont tailFont = cards::font(400, 14);
                const qreal tailWidth = QFontMetricsF(tailFont).horizontalAdvance(tail);
                const qreal left = 48;
                // The clearing time after the dash is kept whole and the preset's name is
                // shortened instead. In a row 360 wide with a tail of 90, the name gets 360 - 48 -
                // 8 - 90 = 214. The lower bound of 0 covers rows too narrow even for the tail.
                const qreal textRoom = std::max<qreal>(0, r.width() - left - 8 - tailWidth);
                const QString text =
                    QFontMetricsF(textFont).elidedText(shared::tr(preset.textKey), Qt::ElideRight, textRoom);
                const qreal textWidth = QFontMetricsF(textFont).horizontalAdvance(text);
                p.setFont(textFont);
                p.drawText(QRectF(left, 0, textWidth + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
                p.setFont(tailFont);
                p.setPen(cards::kGrey);
                // Starts where the possibly shortened name ends, so the tail follows the text
                // directly and is not aligned to the right edge.
                p.drawText(QRectF(left + textWidth, 0, tailWidth + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                           tail);
            },
            [this, preset] { usePreset(preset); }, list);
        row->setObjectName(QStringLiteral("statusPreset"));
        row->setFixedHeight(44);
        column->addWidget(row);
        m_presetRows << row;
    }
    return list;
}

QWidget* SetStatusSheet::buildChips() {
    using namespace set_status_sheet_parts;
    auto* wrap = new QWidget(this);
    // Six short chips: two rows of three on the narrowest sheets, one row where they fit.
    auto* grid = new QGridLayout(wrap);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    int index = 0;
    for (const StatusClearAfter value : StatusClearAfters::all()) {
        auto* chip = new StatusButton(
            [this, value](QPainter& p, const StatusButton& self) {
                // Compared at each paint, not stored in the chip. So a new choice needs all chips
                // repainted: the old one has to lose its fill as the new one gains it.
                const bool chosen = m_clearAfter == value;
                const QRectF r = QRectF(self.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
                // A radius of half the height makes the ends round. The chosen chip is filled and
                // has no border, the others have a border on white.
                cards::roundedBox(
                    p, r, r.height() / 2, chosen ? cards::kAccent : shared::AppColors::white.s1,
                    chosen ? std::optional<QColor>() : std::optional<QColor>(shared::AppColors::border.s1));
                p.setFont(cards::font(500, 13));
                p.setPen(chosen ? shared::AppColors::white.s1 : cards::kDark);
                p.drawText(r, Qt::AlignCenter, shared::tr(StatusClearAfters::labelKey(value)));
            },
            [this, value] { chooseClearAfter(value); }, wrap, 16, false);
        chip->setObjectName(QStringLiteral("statusChip"));
        chip->setFixedHeight(32);
        // Twelve pixels on each side of the translated label, measured in the same font that the
        // chip is painted with.
        chip->setMinimumWidth(
            QFontMetrics(cards::font(500, 13)).horizontalAdvance(shared::tr(StatusClearAfters::labelKey(value))) + 24);
        // Fills the grid row by row, three to a row: index 4 lands in the second row, middle
        // column.
        grid->addWidget(chip, index / 3, index % 3);
        m_chips << chip;
        ++index;
    }
    return wrap;
}

QWidget* SetStatusSheet::buildBottom() {
    using namespace set_status_sheet_parts;
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // The clear button is made only if there was a status when the sheet opened, which is why
    // refresh() tests m_clear before using it.
    if (m_initial) {
        const QString clearText = shared::tr(QStringLiteral("status_clear"));
        m_clear = new StatusButton(
            [clearText](QPainter& p, const StatusButton& self) {
                p.setFont(cards::font(600, 15));
                p.setPen(self.isEnabled() ? kRed : cards::mix(kRed, shared::AppColors::white.s1, 0.5));
                p.drawText(QRectF(self.rect()), Qt::AlignCenter, clearText);
            },
            [this] { clear(); }, bar, 8);
        m_clear->setObjectName(QStringLiteral("statusClear"));
        m_clear->setFixedSize(QFontMetrics(cards::font(600, 15)).horizontalAdvance(clearText) + 24, 44);
        row->addWidget(m_clear);
    }
    row->addStretch(1);
    const QString saveText = shared::tr(QStringLiteral("save"));
    m_save = new StatusButton(
        [this, saveText](QPainter& p, const StatusButton& self) {
            // The button is disabled while a request runs, yet it keeps its accent colour then.
            // The pale look is left for the case where there is nothing to save.
            const bool on = self.isEnabled() || m_busy;
            cards::roundedBox(p, QRectF(self.rect()), 10, on ? cards::kAccent : kPale);
            // The label is left out while busy, because the spinner sits in the same place.
            if (m_busy) return;
            p.setFont(cards::font(700, 15));
            p.setPen(on ? shared::AppColors::white.s1 : cards::kLightGrey);
            p.drawText(QRectF(self.rect()), Qt::AlignCenter, saveText);
        },
        [this] { save(); }, bar, 10, false);
    m_save->setObjectName(QStringLiteral("statusSave"));
    // At least 96 wide, otherwise the text plus 40: a label of 40 gives 96, one of 70 gives 110.
    m_save->setFixedSize(std::max(96, QFontMetrics(cards::font(700, 15)).horizontalAdvance(saveText) + 40), 44);
    auto* spinner = new shared::LoadingIndicatorWidget(18, shared::AppColors::white.s1, m_save);
    spinner->setObjectName(QStringLiteral("statusSaving"));
    spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner->setFixedSize(18, 18);
    // The spinner is in no layout, so it is centred by hand, which works because the button's size
    // was fixed just before. In a button 96 wide and 44 high it sits at 39, 13.
    spinner->move((m_save->width() - 18) / 2, (m_save->height() - 18) / 2);
    spinner->hide();
    row->addWidget(m_save);
    return bar;
}

// Has to be called after each change of the emoji, the clearing time or m_busy. Edits of the text
// come here by themselves through textChanged.
void SetStatusSheet::refresh() {
    m_save->setEnabled(canSave() && !m_busy);
    // The spinner is found by its object name, so the name here and the one in buildBottom() must
    // be the same.
    if (auto* spinner = m_save->findChild<QWidget*>(QStringLiteral("statusSaving"))) spinner->setVisible(m_busy);
    if (m_clear) m_clear->setEnabled(!m_busy);
    m_clearField->setVisible(!m_field->text().isEmpty() || !m_emoji.isEmpty());
    m_emojiButton->update();
    m_save->update();
    // as_const keeps the loop from detaching the Qt list, which would copy it if it were shared.
    for (QWidget* chip : std::as_const(m_chips)) chip->update();
}

void SetStatusSheet::setEmoji(const QString& emoji) {
    m_emoji = emoji;
    refresh();
}

void SetStatusSheet::usePreset(const StatusPreset& preset) {
    m_emoji = preset.emoji;
    m_clearAfter = preset.clearAfter;
    // Set after the emoji and the clearing time, since a changed text calls refresh() at once and
    // that should see the whole preset.
    m_field->setText(shared::tr(preset.textKey));
    // Not redundant: if the field already holds this very text, setText() sends no signal and the
    // new emoji and chip would not be drawn.
    refresh();
}

void SetStatusSheet::chooseClearAfter(StatusClearAfter value) {
    m_clearAfter = value;
    refresh();
}

void SetStatusSheet::save() {
    using namespace set_status_sheet_parts;
    // The disabled button does not cover every way in, since Enter in the field also ends up here.
    // m_busy keeps a second request from starting beside the first, whether that one saves or
    // clears.
    if (!canSave() || m_busy) return;
    m_busy = true;
    refresh();
    // The expiry is worked out at this point and not when a chip is tapped. The text is stored
    // without the spaces around it.
    MemberStatusEntity status{m_emoji.isEmpty() ? kNoEmoji : m_emoji, m_field->text().trimmed(),
                              StatusClearAfters::expiresAt(m_clearAfter)};
    // The lambda captures nothing and gets its values as parameters. Parameters are kept in the
    // coroutine's own frame, while captures would be lost with the temporary lambda at the end of
    // this statement, before the request returns.
    common::detach(
        [](QPointer<SetStatusSheet> self, MemberStatusEntity status) -> QCoro::Task<> {
            const bool saved = co_await MyStatusSetting::save(status);
            // The QPointer turns null if the sheet was destroyed during the wait. The request
            // itself is not cancelled by that; only the work on the sheet is dropped.
            if (!self) co_return;
            // Reset on failure too, so the sheet stays open with the input intact and the user can
            // try again.
            self->m_busy = false;
            self->refresh();
            if (saved) shared::AppRouter::pop(self);
        }(this, std::move(status)),
        QStringLiteral("saving the status"));
}

void SetStatusSheet::clear() {
    if (m_busy) return;
    m_busy = true;
    refresh();
    common::detach(
        [](QPointer<SetStatusSheet> self) -> QCoro::Task<> {
            // Saving no value is what removes the status. The rest runs as in save(), with the
            // same busy flag, so the two requests cannot overlap.
            const bool saved = co_await MyStatusSetting::save(std::nullopt);
            if (!self) co_return;
            self->m_busy = false;
            self->refresh();
            if (saved) shared::AppRouter::pop(self);
        }(this),
        QStringLiteral("clearing the status"));
}

void SetStatusSheet::pickEmoji() {
    common::detach(
        [](QPointer<SetStatusSheet> self) -> QCoro::Task<> {
            const auto picked = co_await showEmojiPicker(self->m_emojiButton);
            // Closing the picker without a choice leaves the present emoji in place. The sheet may
            // also have gone while the picker was open, so the pointer is checked first.
            if (self && picked) self->setEmoji(*picked);
        }(this),
        QStringLiteral("picking the status emoji"));
}

}  // namespace conversation
