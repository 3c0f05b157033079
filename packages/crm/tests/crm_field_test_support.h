/*
 * Builds a scrollable page of editable record fields over a controller that asks no server, so a
 * test plays the server's part. An edit runs through FieldPage's callbacks into FieldRecord, which
 * queues the request and suspends until the test answers it. A successful answer replaces the
 * stored record and then calls a hook, which FieldPage uses to hand the saved custom values back
 * to its editor. The free functions build the field definitions and shown values that the page is
 * constructed from.
 */
#pragma once

#include <memory>

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/completer.h"
#include "crm/widgets/crm_detail_widgets.h"
#include "crm/widgets/crm_field_editing.h"
#include "crm/widgets/crm_photo_avatar.h"
#include "crm/widgets/crm_tags_editor.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"
#include "shared/icons/app_icons.h"
#include "testing/answered_calls.h"

// A record page's field area for the field tests and their screenshots: an
// opportunity's standard rows, its custom fields of every kind in groups,
// and its tags, over a controller whose saves the test answers.
namespace crm_fields {

using crm_domain::CrmCustomFieldDisplay;
using crm_domain::CrmCustomFieldEntity;
using crm_domain::CrmOpportunityDetailEntity;

// What one save asked for, kept with the queued call so a test can check it before answering.
struct SaveAsked {
    crm::CrmFieldKey key;
    QList<crm_domain::CrmCustomFieldValueItem> values;
};
using SaveCall = testing_support::AnsweredCallPtr<CrmOpportunityDetailEntity, SaveAsked>;

// The saving half of a record controller; the record applied on success
// goes to `onRecord`.
class FieldRecord : public crm::CrmFieldSaving {
public:
    // Holds the saves in the order they were asked; a test answers through these entries.
    QList<SaveCall> calls;
    // Replaced whole by a successful answer, not merged, so the answer has to carry the values
    // that are to remain.
    CrmOpportunityDetailEntity record;
    // Runs after `record` is replaced, so a listener reads the new one. It may be empty; FieldPage
    // overwrites it in its constructor, so a record serves one page at a time.
    std::function<void()> onRecord;
    int reloads = 0;

    // Derives the key from the field id and leaves the course of the save to saveField(): the
    // first lambda starts the request, the second takes the saved record. The optional string is
    // passed on as saveField() gives it.
    QCoro::Task<std::optional<QString>> updateCustomField(qint64 fieldId,
                                                          QList<crm_domain::CrmCustomFieldValueItem> values,
                                                          crm::CrmPendingValue shown) {
        const crm::CrmFieldKey key = crm::crmCustomFieldKey(fieldId);
        // Both lambdas hold a bare `this`, so the FieldRecord has to live until the save is
        // answered.
        co_return co_await saveField<CrmOpportunityDetailEntity>(
            key, std::move(shown),
            [this, key, values]() {
                return testing_support::waitForAnswer(calls, SaveAsked{key, values});
            },
            [this](const CrmOpportunityDetailEntity& saved) {
                record = saved;
                if (onRecord) onRecord();
            });
    }
    // Takes the same path for a standard row, with the caller's key; the text serves as both the
    // pending value and the request.
    QCoro::Task<std::optional<QString>> updateText(crm::CrmFieldKey key, QString text) {
        co_return co_await saveField<CrmOpportunityDetailEntity>(
            key, crm::CrmPendingValue(text),
            [this, key, text]() {
                // Plain text is asked as a list of one item with the single entry "value", the
                // same shape that rawValue() gives.
                return testing_support::waitForAnswer(calls, SaveAsked{key, {{{QStringLiteral("value"), text}}}});
            },
            [this](const CrmOpportunityDetailEntity& saved) {
                record = saved;
                if (onRecord) onRecord();
            });
    }

protected:
    // Just counts, so `record` stays as it is when the base class wants a reload.
    void reloadRecord() override { ++reloads; }
};

// The code follows from the id, so 5 gives "f5", and the label is set for English alone.
inline CrmCustomFieldEntity definition(qint64 id, const QString& type, const QString& label,
                                       QList<crm_domain::CrmCustomFieldOptionEntity> options = {}) {
    CrmCustomFieldEntity field;
    field.id = id;
    field.code = QStringLiteral("f%1").arg(id);
    field.labels = {{QStringLiteral("en"), label}};
    field.type = type;
    field.options = std::move(options);
    return field;
}

// The shown text and the raw values are stored independently, so the caller keeps them in step.
// FieldPage matches the value to its definition by `id`.
inline CrmCustomFieldDisplay display(qint64 id, const QString& type, const QString& shown, QList<common::Json> values) {
    CrmCustomFieldDisplay value;
    value.fieldId = id;
    value.type = type;
    value.valueText = shown;
    value.values = std::move(values);
    return value;
}

inline common::Json rawValue(const QString& text) { return common::Json{{"value", text.toStdString()}}; }

// The page: one section of standard rows and one of custom fields.
class FieldPage : public QScrollArea {
public:
    // The order matters: the editor exists before rows are asked of it, and the hook on the record
    // is set last, when the page is complete.
    FieldPage(FieldRecord& record, QList<CrmCustomFieldEntity> definitions, QList<CrmCustomFieldDisplay> values)
        : m_record(record) {
        setObjectName(QStringLiteral("crmFieldGallery"));
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        // Has no parent until setWidget() gives it to the scroll area, which then owns it and the
        // widgets in its layout.
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("crmFieldGalleryBody"));
        // The selector uses the object name, so the background does not spread to the widgets
        // inside.
        body->setStyleSheet(QStringLiteral("#crmFieldGalleryBody{background:#F5F6F8;}"));
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(12, 0, 12, 12);
        column->setSpacing(12);
        editor = new crm::CrmFieldEditor(body, record, body);
        auto* top = new crm::CrmDetailTopBar(QStringLiteral("Opportunity"), [] {});
        column->addWidget(top);
        auto* avatar = new crm::CrmPhotoAvatar(QStringLiteral("Northwind Studio"), QStringLiteral("company:7"),
                                               std::nullopt, 40, true);
        column->addWidget(new crm::CrmLinkRow({.leading = avatar,
                                               .caption = QStringLiteral("Company"),
                                               .value = QStringLiteral("Northwind Studio"),
                                               .subtitle = QStringLiteral("3 open deals"),
                                               .onTap = [] {},
                                               .isLast = false}));
        column->addWidget(new crm::CrmLinkRow(
            {.leading = new crm::CrmPhotoAvatar(QStringLiteral("(none)"), QStringLiteral("1"), std::nullopt, 40),
             .caption = QStringLiteral("Contact"),
             .value = QStringLiteral("None linked"),
             .muted = true,
             .trailing = new crm::CrmSmallButton(QStringLiteral("Add"), [] {}),
             .isLast = true}));
        // One tag has a colour and one has none. The save callback finishes at once, so a tag
        // change does not reach the record's `calls`.
        tags = new crm::CrmTagsEditor(
            {{1, QStringLiteral("VIP"), QStringLiteral("#D92D20")}, {2, QStringLiteral("Renewal"), std::nullopt}},
            false, [] { return loadNoTags(); },
            [](QList<crm_domain::CrmOpportunityTagRef>) -> QCoro::Task<> { co_return; });
        column->addWidget(tags);
        // Passed both to the row and to the save it starts, so the two refer to one field.
        const crm::CrmFieldKey notes = QStringLiteral("CrmOpportunityField.notes");
        QList<QWidget*> standard{
            editor->textRow(
                shared::AppIcons::documentText, notes, QStringLiteral("Notes"),
                [this, notes](QString text) { return editor->report(m_record.updateText(notes, text)); },
                QStringLiteral("Call back after the tender"), std::nullopt, true),
            editor->row(shared::AppIcons::person, QStringLiteral("Responsible"),
                        crm::CrmFieldEditor::person(QStringLiteral("Dana Pop"),
                                                    [](QString name) {
                                                        return new crm::CrmPhotoAvatar(name, QStringLiteral("7"),
                                                                                       std::nullopt, 24);
                                                    }),
                        true, [] {}),
        };
        column->addWidget(new crm::CrmFieldSection({.title = QStringLiteral("General"), .rows = standard}));
        QList<QWidget*> custom;
        // Indexed by field id so the rows follow the order of the definitions. A definition
        // without a value still gets a row, a value without a definition is dropped, and of two
        // values with one id the last wins.
        QHash<qint64, CrmCustomFieldDisplay> byId;
        for (const auto& value : values) byId.insert(value.fieldId, value);
        for (const auto& field : definitions) {
            // Copied for the callback below, since `field` refers into a constructor argument that
            // is gone when an edit happens.
            const qint64 id = field.id;
            custom << editor->customField(
                field, byId.contains(id) ? std::make_optional(byId.value(id)) : std::nullopt,
                [this, id](QList<crm_domain::CrmCustomFieldValueItem> values, crm::CrmPendingValue shown) {
                    return m_record.updateCustomField(id, std::move(values), std::move(shown));
                });
        }
        // The callbacks read the member when they run, so they may name the section that is still
        // being made here. Each flips its own state: the first toggle, starting from expanded,
        // folds the section.
        section = new crm::CrmFieldSection({.title = QString(),
                                            .rows = custom,
                                            .expanded = true,
                                            .onToggle = [this] { section->setExpanded(!section->isExpanded()); },
                                            .showAll = false,
                                            .onShowMore = [this] { section->setShowAll(!section->showsAll()); }});
        column->addWidget(section);
        column->addWidget(new crm::CrmDashedButton(QStringLiteral("Add task"), shared::AppIcons::plusIcon, [] {}));
        column->addStretch();
        setWidget(body);
        // The hook captures the page, so the page has to be alive when a save succeeds.
        record.onRecord = [this] { editor->setCustomValues(m_record.record.customFields); };
    }

    // Static, as the loader lambda that calls it captures nothing.
    static QCoro::Task<QList<crm_domain::CrmFilterOptionEntity>> loadNoTags() { co_return {}; }

    crm::CrmFieldEditor* editor = nullptr;
    crm::CrmFieldSection* section = nullptr;
    crm::CrmTagsEditor* tags = nullptr;

private:
    // Not owned; it must outlive the page, whose edit callbacks use it.
    FieldRecord& m_record;
};

}  // namespace crm_fields
