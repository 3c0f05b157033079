#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include "common/stream.h"
#include "crm/widgets/crm_field_saving.h"
#include "crm/widgets/crm_field_sections.h"
#include "crm_domain/modules/custom_fields/entities/crm_custom_field_entity.h"
#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_change.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace shared {
class AnimatedSwitch;
}

namespace crm {

// The keyboards a field may ask for instead of the one its kind picks.
enum class CrmKeyboard { text, multiline, number, email, phone, url };

// A field's value edited in place: a borderless entry with the hint "…",
// one line (Enter ends the editing) or, multi-line, up to four (Enter starts
// a new line). When editing ends (the focus leaves) a field the person
// edited saves its trimmed text if it differs from the stored one, and puts
// the stored text back when that save fails and the field is not being
// edited again. A field left unedited saves nothing and takes the stored
// text that arrived meanwhile; while the field has the focus the person's
// text is never replaced.
class CrmInlineText : public QWidget {
    Q_OBJECT
public:
    using Save = std::function<QCoro::Task<bool>(QString)>;
    struct Args {
        QString text;
        Save onSave;
        bool multiline = false;
        bool number = false;
        std::optional<CrmKeyboard> keyboardType;
    };
    explicit CrmInlineText(Args args, QWidget* parent = nullptr);

    // The owner's new stored text.
    void setText(const QString& text);
    const QString& storedText() const { return m_text; }
    // What the entry shows now.
    QString shownText() const;
    CrmKeyboard keyboard() const { return m_keyboard; }
    bool isMultiline() const { return m_multiline != nullptr; }
    // The entry itself (a line edit, or a plain text edit when multi-line).
    QWidget* entry() const;
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textEdit() const { return m_multiline; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const QString& text);
    void submit();
    void fitLines();
    static QCoro::Task<> save(QPointer<CrmInlineText> self, QString text);

    QString m_text;
    Save m_onSave;
    CrmKeyboard m_keyboard;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multiline = nullptr;
    bool m_edited = false;
    bool m_showing = false;
};

// Builds the editable field rows of a record page over the controller's
// field saving, and keeps them current in place: one row per field key,
// which follows the record, the saving marks and the pending values.
// Lives as long as the rows (give it their page as parent); a failed save is
// told in an error snack bar while the page is shown.
class CrmFieldEditor : public QObject {
    Q_OBJECT
public:
    // Saves a custom field's values, showing `shown` meanwhile (a text, or
    // the flag of a switch); completes with the failure's message.
    using CustomSave =
        std::function<QCoro::Task<std::optional<QString>>(QList<crm_domain::CrmCustomFieldValueItem>, CrmPendingValue)>;
    using OptionLoad = std::function<QCoro::Task<QList<crm_domain::CrmFilterOptionEntity>>()>;
    using OptionSave = std::function<QCoro::Task<std::optional<QString>>(qint64, std::optional<QString>)>;

    static inline const QString kDay = QStringLiteral("dd.MM.yyyy");
    static inline const QString kDayTime = QStringLiteral("dd.MM.yyyy · HH:mm");

    CrmFieldEditor(QWidget* context, CrmFieldSaving& saving, QObject* parent = nullptr);

    // The row of one custom field, keyed by its definition's id.
    CrmFieldRow* customField(const crm_domain::CrmCustomFieldEntity& definition,
                             std::optional<crm_domain::CrmCustomFieldDisplay> value, CustomSave save);
    // A record's new values: each custom row takes its field's value (none
    // when the record holds none) in place.
    void setCustomValues(const QList<crm_domain::CrmCustomFieldDisplay>& values);
    void setCustomValue(qint64 fieldId, std::optional<crm_domain::CrmCustomFieldDisplay> value);

    // A standard row; `saving` names the key whose save marks it.
    CrmFieldRow* row(shared::IconBuilder icon, const QString& label, QWidget* value, bool chevron = false,
                     std::function<void()> onTap = {}, std::optional<CrmFieldKey> saving = std::nullopt);
    // A standard row edited in place.
    CrmFieldRow* textRow(shared::IconBuilder icon, const CrmFieldKey& key, const QString& label,
                         CrmInlineText::Save save, std::optional<QString> current,
                         std::optional<CrmKeyboard> keyboardType = std::nullopt, bool multiline = false,
                         bool number = false);
    // The standard text row's new stored text.
    void setCurrentText(const CrmFieldKey& key, std::optional<QString> current);

    // Lets the person pick one option of a standard field from a list loaded
    // meanwhile, and saves it when it changed.
    QCoro::Task<> pickOption(CrmFieldKey key, OptionLoad load, OptionSave save, std::optional<qint64> currentId,
                             QString title);
    // Waits for a save's message and shows it; true when there was none.
    QCoro::Task<bool> report(QCoro::Task<std::optional<QString>> result);

    // What a field shows: its pending text while it saves (none when blank), else `current`.
    std::optional<QString> shownText(const CrmFieldKey& key, const std::optional<QString>& current) const;
    bool shownBool(const CrmFieldKey& key, bool current) const;

    static QLabel* text(const std::optional<QString>& text, const QString& empty = QStringLiteral("…"),
                        QWidget* parent = nullptr);
    static QWidget* person(const std::optional<QString>& name, const std::function<QWidget*(QString)>& avatar,
                           QWidget* parent = nullptr);
    static shared::AnimatedSwitch* switchValue(bool value, std::function<void(bool)> onChanged,
                                               QWidget* parent = nullptr);
    // "2024-05-01": the value form of a "date" field, from the day's own fields.
    static QString isoDay(QDate date);

    // A custom field's first raw "value", as text.
    static std::optional<QString> firstRawValue(const std::optional<crm_domain::CrmCustomFieldDisplay>& value);
    // The stored moment of a "date" or "datetime" field, in local time.
    static std::optional<QDateTime> currentDate(const std::optional<crm_domain::CrmCustomFieldDisplay>& value);
    // The option codes a "select" or "multiselect" value holds, in its order.
    static QList<QString> currentCodes(const crm_domain::CrmCustomFieldEntity& definition,
                                       const std::optional<crm_domain::CrmCustomFieldDisplay>& value);

    CrmFieldRow* rowOf(const CrmFieldKey& key) const;
    int rowCount() const { return int(m_entries.size()); }

private:
    struct CustomField;
    struct Entry {
        CrmFieldRow* row = nullptr;
        std::function<void()> refresh;
    };

    void keep(const CrmFieldKey& key, CrmFieldRow* row, std::function<void()> refresh);
    void refreshKeys(const QSet<CrmFieldKey>& keys);
    void refreshCustom(const std::shared_ptr<CustomField>& field);
    void tapCustom(const std::shared_ptr<CustomField>& field);
    static QCoro::Task<> pickDate(QPointer<CrmFieldEditor> self, std::shared_ptr<CustomField> field);
    static QCoro::Task<> pickOptions(QPointer<CrmFieldEditor> self, std::shared_ptr<CustomField> field);
    QCoro::Task<> saveCustom(std::shared_ptr<CustomField> field, QList<crm_domain::CrmCustomFieldValueItem> values,
                             CrmPendingValue shown);
    bool mounted() const { return !m_context.isNull(); }

    QPointer<QWidget> m_context;
    CrmFieldSaving& m_saving;
    QHash<CrmFieldKey, Entry> m_entries;
    QHash<qint64, std::shared_ptr<CustomField>> m_custom;
    QSet<CrmFieldKey> m_lastSaving;
    QSet<CrmFieldKey> m_lastPending;
    common::Subscription m_savingWatch;
    common::Subscription m_pendingWatch;
};

}  // namespace crm
