/*
 * Builds rows for viewing and editing fields and saves edits through callbacks the caller
 * provides. CrmInlineText is a text entry that saves when it loses focus. CrmFieldEditor makes the
 * rows and records, per key, how to redraw them; when the saving keys or pending values in
 * CrmFieldSaving change, it redraws the rows concerned. A pending value, while there is one, is
 * shown in place of the stored value. Pickers and saves are coroutines, so the widget or editor
 * that started them can be gone after a wait, which QPointers detect.
 */
#include "crm/widgets/crm_field_editing.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimeZone>

#include "common/detach.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/popups/date_sheet.h"
#include "shared/popups/time_sheet.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/toggles/animated_switch.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmCustomFieldDisplay;
using crm_domain::CrmCustomFieldEntity;
using crm_domain::CrmCustomFieldValueItem;
using shared::MiniAppColors;
using shared::TextStyles;

namespace {

constexpr int kMaxLines = 4;
const QString kPlaceholder = QStringLiteral("…");

// The hints steer input methods such as an on-screen keyboard. They do not filter what a hardware
// keyboard types, so the text can still hold other characters.
Qt::InputMethodHints hintsOf(CrmKeyboard keyboard) {
    switch (keyboard) {
        case CrmKeyboard::text: return Qt::ImhNone;
        case CrmKeyboard::multiline: return Qt::ImhMultiLine;
        case CrmKeyboard::number: return Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
        case CrmKeyboard::email: return Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
        case CrmKeyboard::phone:
            return Qt::ImhDialableCharactersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
        case CrmKeyboard::url: return Qt::ImhUrlCharactersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    }
    return Qt::ImhNone;
}

// Strings come out without quotes, null as an empty string, and other kinds as their JSON text:
// 12.5 gives "12.5" and true gives "true", the spelling refreshCustom() compares a switch value
// with.
QString jsonText(const common::Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_null()) return QString();
    return QString::fromStdString(value.dump());
}

// The text of `key` in one raw value item; none when the item lacks it.
std::optional<QString> itemText(const common::Json& item, const char* key) {
    if (!item.is_object()) return std::nullopt;
    const auto it = item.find(key);
    // A null counts as missing, so callers can go on to the next item or key.
    if (it == item.end() || it->is_null()) return std::nullopt;
    return jsonText(*it);
}

CrmCustomFieldValueItem valueItem(const QString& text) { return {{QStringLiteral("value"), text}}; }

}  // namespace

// ---------------------------------------------------------------- inline text

CrmInlineText::CrmInlineText(Args args, QWidget* parent)
    : QWidget(parent), m_text(std::move(args.text)), m_onSave(std::move(args.onSave)) {
    setObjectName(QStringLiteral("crmInlineText"));
    // An explicit keyboard type wins, then number, then multiline. This affects the input hints
    // alone; args.multiline decides which entry widget is built.
    m_keyboard = args.keyboardType ? *args.keyboardType
                 : args.number     ? CrmKeyboard::number
                 : args.multiline  ? CrmKeyboard::multiline
                                   : CrmKeyboard::text;
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    QWidget* entry = nullptr;
    // Exactly one of m_multiline and m_line is created, and the other methods tell the two kinds
    // apart by testing m_multiline.
    if (args.multiline) {
        m_multiline = new QPlainTextEdit(this);
        m_multiline->setFrameShape(QFrame::NoFrame);
        m_multiline->setPlaceholderText(kPlaceholder);
        m_multiline->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_multiline->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab must leave the field rather than insert a tab character, since leaving is what saves
        // the text.
        m_multiline->setTabChangesFocus(true);
        m_multiline->document()->setDocumentMargin(0);
        connect(m_multiline, &QPlainTextEdit::textChanged, this, [this] {
            // textChanged also fires when show() replaces the text, so m_showing keeps such
            // changes from counting as edits.
            if (!m_showing) m_edited = true;
            fitLines();
        });
        entry = m_multiline;
    } else {
        m_line = new QLineEdit(this);
        m_line->setFrame(false);
        m_line->setPlaceholderText(kPlaceholder);
        // textEdited is emitted for the person's edits but not for setText(), so no m_showing test
        // is needed here.
        connect(m_line, &QLineEdit::textEdited, this, [this] { m_edited = true; });
        // Enter ends the editing: the focus leaves and the text is saved.
        connect(m_line, &QLineEdit::returnPressed, this, [this] { m_line->clearFocus(); });
        entry = m_line;
    }
    entry->setObjectName(QStringLiteral("crmInlineTextEntry"));
    entry->setAttribute(Qt::WA_MacShowFocusRect, false);
    // One look for every entry of a kind, made once per screen scale.
    static qreal madeFor[2] = {-1, -1};
    static CrmTextLook looks[2];
    const int kind = m_multiline ? 1 : 0;
    // The start value -1 forces a build for the first entry of a kind; later entries reuse the
    // look until units::sp(14) changes.
    if (madeFor[kind] != units::sp(14)) {
        madeFor[kind] = units::sp(14);
        looks[kind] = CrmTextLook::of(TextStyles::medium.builder(madeFor[kind], MiniAppColors::ink),
                                      QApplication::palette(entry), QColor(Qt::transparent));
    }
    looks[kind].applyTo(entry);
    // A QPlainTextEdit shows its background through its viewport, so the viewport must not fill
    // itself either.
    if (m_multiline) m_multiline->viewport()->setAutoFillBackground(false);
    entry->setInputMethodHints(hintsOf(m_keyboard));
    // Focus changes happen on the entry, not on this widget; the filter lets eventFilter() see
    // them.
    entry->installEventFilter(this);
    box->addWidget(entry);
    // Calling setFocus() on this widget then puts the cursor in the entry.
    setFocusProxy(entry);
    show(m_text);
    // An empty field shows one line too, not the entry's own tall default.
    fitLines();
}

QWidget* CrmInlineText::entry() const {
    if (m_multiline) return m_multiline;
    return m_line;
}

QString CrmInlineText::shownText() const { return m_multiline ? m_multiline->toPlainText() : m_line->text(); }

void CrmInlineText::show(const QString& text) {
    // Setting equal text again would move the cursor and drop the undo history for nothing.
    if (shownText() == text) return;
    // Raised around the change because the text signal is delivered while setPlainText() is still
    // running.
    m_showing = true;
    if (m_multiline)
        m_multiline->setPlainText(text);
    else
        m_line->setText(text);
    m_showing = false;
    fitLines();
}

void CrmInlineText::fitLines() {
    if (!m_multiline) return;
    const QFontMetrics metrics(m_multiline->font());
    int lines = 0;
    // A block is one paragraph and may wrap to several lines. A block that is not laid out yet
    // reports 0 lines, so it counts as 1.
    for (QTextBlock block = m_multiline->document()->begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    // Six lines with a line spacing of 18 are capped at 4 and give 4 * 18 + 4 = 76 pixels; the
    // rest is reached by scrolling.
    lines = qBound(1, lines, kMaxLines);
    m_multiline->setFixedHeight(lines * metrics.lineSpacing() + 4);
}

void CrmInlineText::setText(const QString& text) {
    // Stored even while the entry has focus, because submit() compares with it and save() falls
    // back to it.
    m_text = text;
    // While the person edits, their text is never replaced.
    if (!entry()->hasFocus()) show(text);
}

bool CrmInlineText::eventFilter(QObject* watched, QEvent* event) {
    if (watched == entry()) {
        // The edited flag covers one stay in the field: it is cleared on entering and read on
        // leaving.
        if (event->type() == QEvent::FocusIn) m_edited = false;
        if (event->type() == QEvent::FocusOut) submit();
    }
    // The event is watched, not consumed, as the entry still has to handle its own focus change.
    return QWidget::eventFilter(watched, event);
}

void CrmInlineText::submit() {
    if (!m_edited) {
        // Left unedited: nothing to save, and a value stored meanwhile shows.
        show(m_text);
        return;
    }
    // Cleared before the save starts, so leaving the field again without typing does not send the
    // text a second time.
    m_edited = false;
    const QString typed = shownText().trimmed();
    // Both sides are trimmed: adding a space after "Rome" is no change and sends nothing. What the
    // callback gets is the trimmed text.
    if (typed == m_text.trimmed()) return;
    common::detach(save(QPointer<CrmInlineText>(this), typed), QStringLiteral("an inline field's save"));
}

// self and text are passed by value, so they live in the coroutine's frame until it ends, even if
// the widget goes first. A widget gone during the wait shows up as a null self.
QCoro::Task<> CrmInlineText::save(QPointer<CrmInlineText> self, QString text) {
    if (!self->m_onSave) co_return;
    const bool saved = co_await self->m_onSave(std::move(text));
    // Gone, or being edited again: the typed text stays.
    if (!self || saved || self->entry()->hasFocus()) co_return;
    // The save failed, so the stored text returns. It is read now rather than before the wait, so
    // a value set meanwhile is the one shown.
    self->show(self->m_text);
}

// ---------------------------------------------------------------- field editor

struct CrmFieldEditor::CustomField {
    // The record of one custom field, shared by m_custom, signal handlers and running pickers. A
    // picker holds it by shared_ptr, so the definition and save callback stay usable if the row is
    // deleted while a sheet is open.
    CrmCustomFieldEntity definition;
    std::optional<CrmCustomFieldDisplay> value;
    CustomSave save;
    CrmFieldKey key;
    QString label;
    // Plain pointers to widgets owned by their Qt parents. customField() sets row and exactly one
    // of text, toggle and inlineText, and refreshCustom() branches on which one is set.
    CrmFieldRow* row = nullptr;
    QLabel* text = nullptr;
    shared::AnimatedSwitch* toggle = nullptr;
    CrmInlineText* inlineText = nullptr;
};

CrmFieldEditor::CrmFieldEditor(QWidget* context, CrmFieldSaving& saving, QObject* parent)
    : QObject(parent), m_context(context), m_saving(saving) {
    // The snapshots are taken before listening, so the first change already has something to be
    // compared with.
    m_lastSaving = m_saving.savingKeys();
    m_lastPending = QSet<CrmFieldKey>(m_saving.pendingValues().keyBegin(), m_saving.pendingValues().keyEnd());
    // Only the rows whose key changed are redrawn.
    m_savingWatch = m_saving.savingKeys.listen(
        [this](const QSet<CrmFieldKey>& keys) {
            // Takes the symmetric difference of old and new keys: going from {a, b} to {b, c}, the
            // union {a, b, c} loses the common b, which leaves a and c to redraw. intersect()
            // modifies its set, hence the copy of keys.
            QSet<CrmFieldKey> changed = keys;
            changed.unite(m_lastSaving);
            changed.subtract(QSet<CrmFieldKey>(keys).intersect(m_lastSaving));
            m_lastSaving = keys;
            refreshKeys(changed);
        },
        this);
    m_pendingWatch = m_saving.pendingValues.listen(
        [this](const QMap<CrmFieldKey, CrmPendingValue>& values) {
            const QSet<CrmFieldKey> now(values.keyBegin(), values.keyEnd());
            // Just the keys are remembered, not their values, so a key present both before and now
            // may hold a new value and is redrawn too. Keys that have disappeared must be
            // included, since their rows go back to the stored value.
            refreshKeys(QSet<CrmFieldKey>(now).unite(m_lastPending));
            m_lastPending = now;
        },
        this);
}

void CrmFieldEditor::keep(const CrmFieldKey& key, CrmFieldRow* row, std::function<void()> refresh) {
    // A row made later for the same key takes over the entry.
    m_entries.insert(key, Entry{row, std::move(refresh)});
    QPointer<CrmFieldEditor> self(this);
    connect(row, &QObject::destroyed, this, [self, key, row] {
        // An old row may be deleted after its replacement was registered; comparing the pointers
        // keeps the new entry. row is compared but not dereferenced, as the object is already
        // being destroyed.
        if (self && self->m_entries.value(key).row == row) self->m_entries.remove(key);
    });
}

void CrmFieldEditor::refreshKeys(const QSet<CrmFieldKey>& keys) {
    for (const CrmFieldKey& key : keys) {
        const auto it = m_entries.constFind(key);
        // A changed key need not have a row in this editor; it is then skipped.
        if (it != m_entries.constEnd() && it->refresh) it->refresh();
    }
}

CrmFieldRow* CrmFieldEditor::rowOf(const CrmFieldKey& key) const { return m_entries.value(key).row; }

// A pending text wins over current. A blank one stands for a cleared field and gives no value, so
// the placeholder shows rather than the old text. A pending value of another type is ignored.
std::optional<QString> CrmFieldEditor::shownText(const CrmFieldKey& key, const std::optional<QString>& current) const {
    const auto it = m_saving.pendingValues().constFind(key);
    if (it != m_saving.pendingValues().constEnd() && std::holds_alternative<QString>(*it)) {
        const QString& pending = std::get<QString>(*it);
        if (pending.trimmed().isEmpty()) return std::nullopt;
        return pending;
    }
    return current;
}

bool CrmFieldEditor::shownBool(const CrmFieldKey& key, bool current) const {
    const auto it = m_saving.pendingValues().constFind(key);
    // The type test matters: std::get on a pending value that holds a text would throw.
    if (it != m_saving.pendingValues().constEnd() && std::holds_alternative<bool>(*it)) return std::get<bool>(*it);
    return current;
}

// result yields an error message, or nothing on success, and the returned bool is true on success.
// The context is copied to a local before the wait and no member is read after it, so the message
// can still be shown if the editor has gone meanwhile.
QCoro::Task<bool> CrmFieldEditor::report(QCoro::Task<std::optional<QString>> result) {
    QPointer<QWidget> context = m_context;
    const std::optional<QString> message = co_await std::move(result);
    if (message && context) shared::AppRouter::showSnackBar(context, *message, true);
    co_return !message.has_value();
}

QLabel* CrmFieldEditor::text(const std::optional<QString>& text, const QString& empty, QWidget* parent) {
    return CrmFieldRow::text(text, empty, parent);
}

QWidget* CrmFieldEditor::person(const std::optional<QString>& name, const std::function<QWidget*(QString)>& avatar,
                                QWidget* parent) {
    if (!name) return text(std::nullopt, kPlaceholder, parent);
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("crmFieldPerson"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(units::w(8)));
    if (avatar) {
        // avatar may be empty or return null; the name then stands alone.
        if (QWidget* badge = avatar(*name)) row->addWidget(badge);
    }
    auto* label = new QLabel(box);
    label->setObjectName(QStringLiteral("crmFieldPersonName"));
    TextStyles::bold.builder(units::sp(14), MiniAppColors::ink).applyTo(label);
    // Ignored keeps a long name from widening the row: the label takes the width that is left, and
    // the tooltip holds the full name.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setText(*name);
    label->setToolTip(*name);
    row->addWidget(label, 1);
    return box;
}

// The radius is half of the height, as 31 * 0.8 / 2 equals 31 * 0.4, which gives round ends.
shared::AnimatedSwitch* CrmFieldEditor::switchValue(bool value, std::function<void(bool)> onChanged, QWidget* parent) {
    // At 80 % of the kit's size, at the start of the value area.
    auto* toggle =
        new shared::AnimatedSwitch(value,
                                   shared::AnimatedSwitch::Look{.size = QSizeF(units::h(51) * 0.8, units::h(31) * 0.8),
                                                                .radius = units::h(31) * 0.4,
                                                                .onColor = MiniAppColors::accent,
                                                                .offColor = MiniAppColors::inactive},
                                   parent);
    toggle->setObjectName(QStringLiteral("crmFieldSwitch"));
    // toggle is also the receiver, so the connection and the captured callback end with it.
    QObject::connect(toggle, &shared::AnimatedSwitch::toggled, toggle, [onChanged = std::move(onChanged)](bool on) {
        if (onChanged) onChanged(on);
    });
    return toggle;
}

// Zero padding gives the form year-month-day with month 3 written as 03, which currentDate() can
// read back.
QString CrmFieldEditor::isoDay(QDate date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QString> CrmFieldEditor::firstRawValue(const std::optional<CrmCustomFieldDisplay>& value) {
    if (!value) return std::nullopt;
    // The first item with a non-null "value" wins, even if that text is empty.
    for (const common::Json& item : value->values) {
        if (auto text = itemText(item, "value")) return text;
    }
    return std::nullopt;
}

std::optional<QDateTime> CrmFieldEditor::currentDate(const std::optional<CrmCustomFieldDisplay>& value) {
    const QString text = firstRawValue(value).value_or(QString());
    // Tries the form with milliseconds first, then the one without. Text that fits neither, an
    // empty one included, means there is no date.
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) moment = QDateTime::fromString(text, Qt::ISODate);
    if (!moment.isValid()) return std::nullopt;
    // A moment in UTC becomes a local one, so the day shown can differ from the day in the text. A
    // bare day as written by isoDay() has no zone and is read as local midnight, so it keeps its
    // day.
    return moment.toLocalTime();
}

QList<QString> CrmFieldEditor::currentCodes(const CrmCustomFieldEntity& definition,
                                            const std::optional<CrmCustomFieldDisplay>& value) {
    QList<QString> codes;
    if (!value) return codes;
    for (const common::Json& item : value->values) {
        // A non-empty code is taken as it is, without looking for it among the options.
        if (auto code = itemText(item, "code"); code && !code->isEmpty()) {
            if (!codes.contains(*code)) codes << *code;
            continue;
        }
        const std::optional<QString> raw = itemText(item, "value");
        // Without a label the raw value is tried as one: {"value": "Gold"} finds an option whose
        // value is "gold" and whose label is "Gold". Items that match no option are left out, and
        // a repeated code is kept once, at its first place.
        const std::optional<QString> label = itemText(item, "label") ? itemText(item, "label") : raw;
        for (const auto& option : definition.options) {
            if ((raw && option.value == *raw) || (label && option.label == *label)) {
                if (!codes.contains(option.code)) codes << option.code;
                break;
            }
        }
    }
    return codes;
}

CrmFieldRow* CrmFieldEditor::row(shared::IconBuilder icon, const QString& label, QWidget* value, bool chevron,
                                 std::function<void()> onTap, std::optional<CrmFieldKey> saving) {
    auto* row = new CrmFieldRow({.icon = icon,
                                 .label = label,
                                 .value = value,
                                 .saving = saving && m_saving.isSaving(*saving),
                                 .onTap = std::move(onTap),
                                 .chevron = chevron});
    // Without a key the row is not registered here, so later changes in m_saving do not reach it.
    if (saving) {
        const CrmFieldKey key = *saving;
        // The closure can hold row as a plain pointer because keep() removes the entry when the
        // row is destroyed.
        keep(key, row, [this, row, key] { row->setSaving(m_saving.isSaving(key)); });
    }
    return row;
}

CrmFieldRow* CrmFieldEditor::textRow(shared::IconBuilder icon, const CrmFieldKey& key, const QString& label,
                                     CrmInlineText::Save save, std::optional<QString> current,
                                     std::optional<CrmKeyboard> keyboardType, bool multiline, bool number) {
    // Unlike shownText(), this returns an empty pending text as it is: a field the person has
    // emptied must stay empty in the editor instead of falling back to current.
    const auto pendingText = [this, key]() -> std::optional<QString> {
        const auto it = m_saving.pendingValues().constFind(key);
        if (it != m_saving.pendingValues().constEnd() && std::holds_alternative<QString>(*it))
            return std::get<QString>(*it);
        return std::nullopt;
    };
    auto* editor = new CrmInlineText({.text = pendingText().value_or(current.value_or(QString())),
                                      .onSave = std::move(save),
                                      .multiline = multiline,
                                      .number = number,
                                      .keyboardType = keyboardType});
    auto* row = new CrmFieldRow({.icon = icon, .label = label, .value = editor, .saving = m_saving.isSaving(key)});
    // The stored text lives on the row as a property, so the closure below reads the latest one
    // written by setCurrentText() instead of a copy frozen at this point.
    row->setProperty("currentText", current.value_or(QString()));
    keep(key, row, [this, row, editor, key, pendingText] {
        row->setSaving(m_saving.isSaving(key));
        editor->setText(pendingText().value_or(row->property("currentText").toString()));
    });
    return row;
}

void CrmFieldEditor::setCurrentText(const CrmFieldKey& key, std::optional<QString> current) {
    const auto it = m_entries.constFind(key);
    // Meant for rows made by textRow(), whose refresh reads this property. An unknown key is
    // ignored.
    if (it == m_entries.constEnd()) return;
    it->row->setProperty("currentText", current.value_or(QString()));
    // A pending text stays on show through this refresh; the new stored text appears once the
    // pending one is gone.
    it->refresh();
}

// Works in three steps: choose the view by the field's type, register the record under both the
// field id and the key, then let refreshCustom() fill in the value. Later redraws use that same
// function, so the value logic is not repeated here.
CrmFieldRow* CrmFieldEditor::customField(const CrmCustomFieldEntity& definition,
                                         std::optional<CrmCustomFieldDisplay> value, CustomSave save) {
    auto field = std::make_shared<CustomField>();
    field->definition = definition;
    field->value = std::move(value);
    field->save = std::move(save);
    field->key = crmCustomFieldKey(definition.id);
    field->label = definition.labelIn(shared::Translations::instance().locale().value());
    const QString& type = definition.type;
    const shared::IconBuilder icon = CrmFieldRow::iconOf(type);
    QPointer<CrmFieldEditor> self(this);
    const auto isText = [&] {
        // Lists the types that are not typed in, so a type not known here gets a text entry.
        static const QSet<QString> others{
            QStringLiteral("formula"),  QStringLiteral("boolean"),  QStringLiteral("date"),
            QStringLiteral("datetime"), QStringLiteral("select"),   QStringLiteral("multiselect"),
            QStringLiteral("user"),     QStringLiteral("relation"), QStringLiteral("file")};
        return !others.contains(type);
    };
    QWidget* view = nullptr;
    bool chevron = false;
    bool tappable = false;
    if (type == QLatin1String("boolean")) {
        // Starts off whatever the value is; refreshCustom() at the end sets the real state. The
        // change is sent as the text "true" or "false", while the pending value is a real bool,
        // the type shownBool() looks for.
        field->toggle = switchValue(false, [self, field](bool on) {
            if (!self) return;
            common::detach(self->saveCustom(field, {valueItem(on ? QStringLiteral("true") : QStringLiteral("false"))},
                                            CrmPendingValue(on)),
                           QStringLiteral("a custom field's save"));
        });
        // The holder fills the value area, and its stretch keeps the switch at the start in its
        // own size.
        auto* holder = new QWidget;
        auto* box = new QHBoxLayout(holder);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(field->toggle);
        box->addStretch();
        view = holder;
    } else if (isText()) {
        const bool multiline = type == QLatin1String("long_text");
        const bool number = type == QLatin1String("number") || type == QLatin1String("money");
        std::optional<CrmKeyboard> keyboard;
        if (type == QLatin1String("email")) keyboard = CrmKeyboard::email;
        if (type == QLatin1String("phone")) keyboard = CrmKeyboard::phone;
        if (type == QLatin1String("url")) keyboard = CrmKeyboard::url;
        field->inlineText =
            new CrmInlineText({.text = QString(),
                               .onSave = [self, field](QString text) -> QCoro::Task<bool> {
                                   if (!self) co_return false;
                                   QList<CrmCustomFieldValueItem> values;
                                   // Emptied text is sent as an empty list rather than as one
                                   // empty value.
                                   if (!text.isEmpty()) values << valueItem(text);
                                   // The bool goes back to CrmInlineText::save(), which restores
                                   // the stored text on false.
                                   co_return co_await self->report(field->save(values, CrmPendingValue(text)));
                               },
                               .multiline = multiline,
                               .number = number,
                               .keyboardType = keyboard});
        view = field->inlineText;
    } else {
        field->text = CrmFieldRow::text(std::nullopt, kPlaceholder);
        view = field->text;
        // A formula row gets no tap handler; its result is just displayed.
        tappable = type != QLatin1String("formula");
        chevron = type == QLatin1String("select") || type == QLatin1String("multiselect");
    }
    field->row = new CrmFieldRow({.icon = icon, .label = field->label, .value = view, .chevron = chevron});
    if (tappable) {
        // The handler holds the record weakly, so the row does not keep it alive, and a tap after
        // the record has gone does nothing.
        std::weak_ptr<CustomField> weak = field;
        field->row->setOnTap([self, weak] {
            if (auto field = weak.lock(); field && self) self->tapCustom(field);
        });
    }
    // Replaces a record already held for this field id.
    m_custom.insert(definition.id, field);
    std::weak_ptr<CustomField> weak = field;
    // A row laid out anew replaces this one; the row going takes only itself.
    const qint64 id = definition.id;
    connect(field->row, &QObject::destroyed, this, [this, id, weak] {
        // If a newer row has taken over the id, m_custom holds a different record from the one
        // behind weak, and that record stays.
        const auto it = m_custom.constFind(id);
        if (it != m_custom.constEnd() && it.value() == weak.lock()) m_custom.remove(id);
    });
    keep(field->key, field->row, [self, weak] {
        if (auto field = weak.lock(); field && self) self->refreshCustom(field);
    });
    // Needs field->row and the view to be set, and gives the row its first value.
    refreshCustom(field);
    return field->row;
}

void CrmFieldEditor::setCustomValues(const QList<CrmCustomFieldDisplay>& values) {
    // Holds pointers into values instead of copies; they are used within this call, while the
    // caller's list is still there.
    QHash<qint64, const CrmCustomFieldDisplay*> byId;
    byId.reserve(values.size());
    for (const CrmCustomFieldDisplay& value : values) byId.insert(value.fieldId, &value);
    // Runs over the rows, not over values: a field missing from values loses its stored value, and
    // a value without a row is ignored.
    for (auto it = m_custom.cbegin(); it != m_custom.cend(); ++it) {
        const CrmCustomFieldDisplay* value = byId.value(it.key());
        // held refers to the record's own value. When both sides are absent, or present and equal,
        // the row is skipped; in the other cases the new value is stored and the row redrawn.
        std::optional<CrmCustomFieldDisplay>& held = it.value()->value;
        // A row whose value stayed is left as it is: its saving mark and
        // pending value have watches of their own.
        if (value ? held && *held == *value : !held) continue;
        held = value ? std::make_optional(*value) : std::nullopt;
        refreshCustom(it.value());
    }
}

void CrmFieldEditor::setCustomValue(qint64 fieldId, std::optional<CrmCustomFieldDisplay> value) {
    const auto it = m_custom.constFind(fieldId);
    if (it == m_custom.constEnd()) return;
    // Redraws without comparing old and new, unlike setCustomValues().
    it.value()->value = std::move(value);
    refreshCustom(it.value());
}

void CrmFieldEditor::refreshCustom(const std::shared_ptr<CustomField>& field) {
    const QString& type = field->definition.type;
    const QString valueText = field->value ? field->value->valueText : QString();
    // Types that this editor does not save show no saving mark, even if their key is marked.
    const bool saves = type != QLatin1String("formula") && type != QLatin1String("user") &&
                       type != QLatin1String("relation") && type != QLatin1String("file");
    field->row->setSaving(saves && m_saving.isSaving(field->key));
    if (field->toggle) {
        const std::optional<QString> raw = firstRawValue(field->value);
        // A missing value counts as off, and "True" counts as on because the case is lowered
        // first.
        const bool current = raw && raw->toLower() == QLatin1String("true");
        field->toggle->setValue(shownBool(field->key, current));
        return;
    }
    if (field->inlineText) {
        // An empty pending text is shown as empty, as in textRow(). With no pending text the first
        // raw value goes into the entry, and the display text serves when no item has a "value".
        const auto it = m_saving.pendingValues().constFind(field->key);
        if (it != m_saving.pendingValues().constEnd() && std::holds_alternative<QString>(*it)) {
            field->inlineText->setText(std::get<QString>(*it));
        } else {
            field->inlineText->setText(firstRawValue(field->value).value_or(valueText));
        }
        return;
    }
    if (type == QLatin1String("formula")) {
        // A blank formula result reads "-", which sets it apart from the placeholder of a field
        // waiting for input.
        CrmFieldRow::setText(field->text, valueText.trimmed().isEmpty() ? QStringLiteral("-") : valueText,
                             kPlaceholder);
    } else if (type == QLatin1String("date") || type == QLatin1String("datetime")) {
        std::optional<QString> current;
        if (const auto moment = currentDate(field->value))
            current = moment->toString(type == QLatin1String("date") ? kDay : kDayTime);
        CrmFieldRow::setText(field->text, shownText(field->key, current), kPlaceholder);
    } else if (type == QLatin1String("select") || type == QLatin1String("multiselect")) {
        CrmFieldRow::setText(field->text, shownText(field->key, valueText), kPlaceholder);
    } else {
        CrmFieldRow::setText(field->text, valueText, kPlaceholder);
    }
}

void CrmFieldEditor::tapCustom(const std::shared_ptr<CustomField>& field) {
    const QString& type = field->definition.type;
    if (type == QLatin1String("date") || type == QLatin1String("datetime")) {
        // The tap handler cannot wait, so the picker runs detached. It gets a QPointer because it
        // can outlast this editor.
        common::detach(pickDate(QPointer<CrmFieldEditor>(this), field), QStringLiteral("a custom date's pick"));
    } else if (type == QLatin1String("select") || type == QLatin1String("multiselect")) {
        common::detach(pickOptions(QPointer<CrmFieldEditor>(this), field), QStringLiteral("a custom option's pick"));
    } else if (mounted()) {
        shared::AppRouter::showSnackBar(m_context, QStringLiteral("coming_soon"));
    }
}

// field, values and shown are passed by value, so they stay in the coroutine's frame for the whole
// save. Nothing after the wait touches this object, and report() has already shown an error if
// there was one.
QCoro::Task<> CrmFieldEditor::saveCustom(std::shared_ptr<CustomField> field, QList<CrmCustomFieldValueItem> values,
                                         CrmPendingValue shown) {
    if (!field->save) co_return;
    co_await report(field->save(std::move(values), std::move(shown)));
}

QCoro::Task<> CrmFieldEditor::pickDate(QPointer<CrmFieldEditor> self, std::shared_ptr<CustomField> field) {
    const bool withTime = field->definition.type == QLatin1String("datetime");
    const std::optional<QDateTime> current = currentDate(field->value);
    const QString title = field->label;
    const auto day =
        co_await shared::DateSheet::pickDay(current ? std::make_optional(current->date()) : std::nullopt, title);
    // No day means the sheet gave no answer, and nothing is saved. A day without from, handled
    // next, is an answer: it saves an empty list, and its empty pending text makes shownText()
    // give no value, so the placeholder appears.
    if (!day || !self || !self->mounted()) co_return;
    if (!day->from) {
        co_await self->saveCustom(field, {}, CrmPendingValue(QString()));
        co_return;
    }
    if (!withTime) {
        co_await self->saveCustom(field, {valueItem(isoDay(*day->from))}, CrmPendingValue(day->from->toString(kDay)));
        co_return;
    }
    // Offers the current time of the field, or the present time if it has none, cut to whole
    // minutes.
    const QTime initial = current ? QTime(current->time().hour(), current->time().minute())
                                  : QTime(QTime::currentTime().hour(), QTime::currentTime().minute());
    const auto time = co_await shared::TimeSheet::pick(initial, title);
    // The second sheet is a second wait, so the editor and its page are checked again. Without a
    // time the day chosen before is dropped too.
    if (!time || !self || !self->mounted()) co_return;
    const QDateTime local(*day->from, QTime(time->hour(), time->minute()), Qt::LocalTime);
    // Sent in UTC, shown in local time: 10:30 picked in a zone two hours ahead of UTC goes out as
    // 08:30:00.000Z, while the pending text is made from the local 10:30.
    co_await self->saveCustom(field, {valueItem(local.toUTC().toString(Qt::ISODateWithMs))},
                              CrmPendingValue(local.toString(kDayTime)));
}

QCoro::Task<> CrmFieldEditor::pickOptions(QPointer<CrmFieldEditor> self, std::shared_ptr<CustomField> field) {
    const QList<QString> current = currentCodes(field->definition, field->value);
    QList<CrmPickOption> options;
    for (const auto& option : field->definition.options)
        options << CrmPickOption{std::nullopt, option.code, option.label};
    const bool single = field->definition.type == QLatin1String("select");
    const auto chosen = co_await CrmMultiSelectSheet::show(options, current, field->label, single);
    if (!chosen || !self || !self->mounted()) co_return;
    // Compared as sets, so the same options in another order cause no save. Choosing none where
    // some were set is a change and sends an empty list.
    if (QSet<QString>(chosen->begin(), chosen->end()) == QSet<QString>(current.begin(), current.end())) co_return;
    QList<CrmCustomFieldValueItem> values;
    // Sent under "code", the key currentCodes() looks at first.
    for (const QString& code : *chosen) values << CrmCustomFieldValueItem{{QStringLiteral("code"), code}};
    QStringList labels;
    // The labels follow the definition's order, not the order of picking: choosing b and then a,
    // with a labelled "Alpha" and b "Beta", shows "Alpha, Beta".
    for (const auto& option : field->definition.options) {
        if (chosen->contains(option.code)) labels << option.label;
    }
    co_await self->saveCustom(field, values, CrmPendingValue(labels.join(QStringLiteral(", "))));
}

// Lets the person pick one entry from a list loaded on demand. load and save are passed by value,
// so the closures stay alive in the coroutine's frame across the waits.
QCoro::Task<> CrmFieldEditor::pickOption(CrmFieldKey key, OptionLoad load, OptionSave save,
                                         std::optional<qint64> currentId, QString title) {
    QPointer<CrmFieldEditor> self(this);
    // The saving mark covers the loading of the list, so a row registered under this key shows
    // that something is under way.
    m_saving.markSaving(key);
    QList<crm_domain::CrmFilterOptionEntity> entries;
    try {
        entries = co_await load();
    } catch (...) {
        // A failed load is treated like an empty list, and both end in the message below.
        entries.clear();
    }
    // Comes before m_saving and mounted() are used, as they belong to an object that may have gone
    // during the load.
    if (!self) co_return;
    // Done before the mounted() test, so the mark is removed even if the page has closed while the
    // editor lives on.
    m_saving.unmarkSaving(key);
    if (!mounted()) co_return;
    if (entries.isEmpty()) {
        shared::AppRouter::showSnackBar(m_context,
                                        QStringLiteral("Couldn't load the ") + title + QStringLiteral(" list"), true);
        co_return;
    }
    QList<CrmPickOption> options;
    // The sheet works with text codes, so ids are written as decimal text here and parsed back
    // after the choice.
    for (const auto& entry : entries) options << CrmPickOption{std::nullopt, QString::number(entry.id), entry.label};
    QList<QString> picked;
    if (currentId) picked << QString::number(*currentId);
    const auto chosen = co_await CrmMultiSelectSheet::show(options, picked, title, true);
    // An empty choice is treated like a closed sheet, so this path cannot clear the field.
    if (!self || !chosen || chosen->isEmpty()) co_return;
    bool number = false;
    const qint64 id = chosen->first().toLongLong(&number);
    // A code that does not parse as a number, or the id already set, saves nothing.
    if (!number || (currentId && *currentId == id) || !self->mounted()) co_return;
    std::optional<QString> label;
    for (const auto& entry : entries) {
        if (entry.id == id) {
            label = entry.label;
            break;
        }
    }
    // label is the text of the chosen entry, so the save callback gets it together with the id and
    // needs no lookup of its own.
    co_await self->report(save(id, label));
}

}  // namespace crm
