/*
 * Shows a reminder's repeat rule as a tappable form field and opens the popup that edits it. The
 * inner field widget rebuilds its content from a selection it doesn't own, while the outer widget
 * supplies the tap and clear actions and writes saved rules into the shared item. Data always
 * changes first and the refresh follows, since nothing here watches the item. Saving notifies the
 * form through the change callback, but clearing does not.
 */
#include "networking/view/popup/custom_reminder/set_recurrency_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/view/layout_helpers.h"
#include "shared/framework/infinite_page_loader.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/fields/error_field_alert_widget.h"

namespace networking {

namespace units = shared::units;
namespace colors = relationship_colors;

namespace {

const QColor kRuleEmptyFill(0xF2, 0xF4, 0xF7);

// The field's frame: grey fill while empty, white once a rule is chosen.
class RuleBox : public QWidget {
public:
    using QWidget::QWidget;
    // Only asks for a repaint; the frame is drawn with the new fill when the event loop gets to
    // it.
    void setChosen(bool chosen) {
        m_chosen = chosen;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colors::divider, 1));
        painter.setBrush(m_chosen ? QColor(Qt::white) : kRuleEmptyFill);
        const qreal r = units::r(12);
        // Moving the edges in by half a pixel centres the one-pixel pen on whole pixels and keeps
        // it inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }

private:
    bool m_chosen = false;
};

QLabel* ruleLabel(const QString& text, const shared::TextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Stops Qt from reading text that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}

// An icon beside a caption and a value on two lines.
QWidget* ruleIconLines(const shared::VectorIcon& icon, const QString& caption, QLabel* value, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(int(units::w(10)));
    line->addWidget(icon.widget(row), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(int(units::h(2)));
    lines->addWidget(ruleLabel(caption, shared::TextStyles::regular.style(colors::grey, 12), row));
    // The value label is created by the caller and belongs to the row from here on, so it is
    // deleted with the row. The caller may keep a pointer only as long as the row lives.
    value->setParent(row);
    lines->addWidget(value);
    line->addLayout(lines, 1);
    return row;
}

}  // namespace

// The selection is held by pointer and must outlive the field. The content layout sits directly on
// the frame, which refresh relies on to find the frame again.
SetRecurrencyFieldWidget::SetRecurrencyFieldWidget(Selection* selection, std::function<void()> onTap,
                                                   std::function<void()> onClear, QWidget* parent)
    : QWidget(parent), m_selection(selection), m_onTap(std::move(onTap)), m_onClear(std::move(onClear)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(units::h(4)));
    auto* box = new RuleBox;
    box->setMinimumHeight(int(units::h(48)));
    m_content = new QVBoxLayout(box);
    m_content->setContentsMargins(int(units::w(14)), int(units::h(12)), int(units::w(14)), int(units::h(12)));
    m_content->setSpacing(int(units::h(10)));
    m_box = new shared::BouncingWidget(box, [this] {
        if (m_onTap) m_onTap();
    });
    m_box->setObjectName(QStringLiteral("recurrencyBox"));
    column->addWidget(m_box);
    m_error = new shared::ErrorFieldAlertWidget(std::nullopt, this);
    column->addWidget(m_error);
    refresh();
}

// Reads the label on screen, so it reflects the last refresh rather than later changes to the
// selection. It is empty when no rule is shown.
QString SetRecurrencyFieldWidget::ruleText() const { return m_rule ? m_rule->text() : QString(); }

// Throws away the whole content and builds it anew. The remembered pointers are reset along with
// it, so none refers to a removed widget and those of parts not rebuilt stay null.
void SetRecurrencyFieldWidget::refresh() {
    clearLayout(m_content);
    m_clear = nullptr;
    m_rule = nullptr;
    m_daysShown = false;
    QWidget* box = m_content->parentWidget();
    const std::optional<ReminderViewModel>& rule = m_selection->value;
    // The cast holds because the constructor installs this layout on a RuleBox; another parent
    // type would break it.
    static_cast<RuleBox*>(box)->setChosen(rule.has_value());

    // The clear button lives in the title row, so it needs both a label and a rule.
    if (m_selection->labelKey) {
        auto* title = new QWidget(box);
        auto* line = new QHBoxLayout(title);
        line->setContentsMargins(0, 0, 0, 0);
        // The label is shown as it stands, without translation, so whoever sets it must store
        // finished text.
        line->addWidget(ruleLabel(*m_selection->labelKey, shared::TextStyles::medium.style(colors::ink, 14), title), 1);
        if (rule) {
            m_clear = new shared::BouncingWidget(
                shared::AppIcons::closeCircle({.color = colors::grey, .width = units::w(20)}).widget(), [this] {
                    // The owner empties the selection first; refreshing before that would draw the
                    // old rule again.
                    if (m_onClear) m_onClear();
                    refresh();
                });
            m_clear->setObjectName(QStringLiteral("recurrencyClear"));
            m_clear->setAccessibleName(shared::tr(QStringLiteral("clear")));
            line->addWidget(m_clear, 0, Qt::AlignVCenter);
        }
        m_content->addWidget(title);
    }
    if (rule) {
        // A missing interval counts as 1, and a rule without a frequency shows an empty line
        // rather than no line.
        const QString freq = rule->repetitionFreq
                                 ? getRecurrenceFreq(*rule->repetitionFreq, rule->repetitionInterval.value_or(1))
                                 : QString();
        m_rule = ruleLabel(freq, shared::TextStyles::medium.style(colors::ink, 14), box);
        m_rule->setObjectName(QStringLiteral("recurrencyRule"));
        m_content->addWidget(
            ruleIconLines(shared::AppIcons::repeat({.color = colors::secondary, .width = units::w(20)}),
                          shared::tr(QStringLiteral("repeats")), m_rule, box));
        // Rules without weekdays leave out both the heading and the row.
        if (!rule->specificDays.isEmpty()) {
            m_daysShown = true;
            m_content->addWidget(ruleLabel(shared::tr(QStringLiteral("on_days")),
                                           shared::TextStyles::regular.style(colors::grey, 12), box));
            auto* days = new QWidget(box);
            auto* line = new QHBoxLayout(days);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(int(units::w(6)));
            // Walks the full week instead of the rule's own list, so the order is fixed and
            // unchosen days stay visible in grey. With two codes in the rule, two labels take the
            // accent colour.
            for (const WeekDayEntry& day : WeekDayViewItem().days) {
                const bool on = rule->specificDays.contains(day.code);
                line->addWidget(ruleLabel(
                    day.code, shared::TextStyles::medium.style(on ? colors::secondary : colors::grey, 13), days));
            }
            line->addStretch(1);
            m_content->addWidget(days);
        }
        // The start is converted to local time before its date is taken, since near midnight the
        // day can differ. The time of day is not shown.
        m_content->addWidget(ruleIconLines(
            shared::AppIcons::calendarIcon({.color = colors::secondary, .width = units::w(20)}),
            shared::tr(QStringLiteral("start_date")),
            ruleLabel(shared::DateFormatUtils::formatReminderDateTime(rule->dateStart.toLocal().toQDateTime().date()),
                      shared::TextStyles::medium.style(colors::ink, 14), box),
            box));
    }
    // Passing no message clears an error left from an earlier refresh.
    m_error->setMessage(m_selection->errorMessageKey ? std::optional<QString>(shared::tr(*m_selection->errorMessageKey))
                                                     : std::nullopt);
    // The content may now be taller or shorter, so the surrounding layout is told to measure the
    // frame again.
    box->updateGeometry();
}

// The item is shared with the form and must outlive this widget. Its key, when set, becomes the
// object name by which the field can be found.
SetRecurrencyWidget::SetRecurrencyWidget(RecurrencyReminderViewItem* item, std::function<void()> onChanged,
                                         QWidget* parent)
    : QWidget(parent), m_item(item), m_onChanged(std::move(onChanged)) {
    setObjectName(item->externalKey.isEmpty() ? QStringLiteral("setRecurrencyField") : item->externalKey);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_field = new SetRecurrencyFieldWidget(
        &m_item->field, [this] { open(); },
        [this] {
            // The rule goes; the form is not told.
            m_item->field.value.reset();
            // Already translated here, because the field prints the label unchanged.
            m_item->field.labelKey = shared::tr(QStringLiteral("reminder_question_short"));
            m_item->field.errorMessageKey.reset();
        },
        this);
    column->addWidget(m_field);
}

// Needed after the form changes the item from outside, as the field does not notice by itself.
void SetRecurrencyWidget::refresh() { m_field->refresh(); }

// Turns the item into the popup's input. Without a rule the frequency and interval are unset and
// the days empty, but the item's start is still passed on, so a start survives clearing the rule.
RecurrenceViewItem SetRecurrencyWidget::recurrenceOf(const RecurrencyReminderViewItem& item) {
    const std::optional<ReminderViewModel>& rule = item.field.value;
    return RecurrenceViewItem::ofRule(0, item.dateStart, rule ? rule->repetitionFreq : std::nullopt,
                                      rule ? rule->repetitionInterval : std::nullopt,
                                      rule ? rule->specificDays : QList<QString>{});
}

// The item and the field are brought up to date before the form hears of the change, so its
// callback already sees the new rule.
void SetRecurrencyWidget::applySaved(const ReminderViewModel& reminder) {
    m_item->initDate(reminder);
    m_item->dateStart = reminder.dateStart;
    m_field->refresh();
    if (m_onChanged) m_onChanged();
}

// The popup gets a converted copy of the rule, and the item changes only when a save comes back,
// so cancelling leaves it as it was. The guarded pointer covers an answer that arrives after this
// widget is destroyed.
void SetRecurrencyWidget::open() {
    QPointer<SetRecurrencyWidget> self(this);
    AppPopup::openCustomReminderPopupWidget(m_item->contactId, recurrenceOf(*m_item),
                                            [self](const ReminderViewModel& saved) {
                                                if (self) self->applySaved(saved);
                                            });
}

}  // namespace networking
