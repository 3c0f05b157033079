#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QWidget>

#include "presentation/tasks/create_list_controller.h"
#include "shared/screens/base_state.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace presentation {

namespace tasks_detail {
class TaskSheetSurface;
}

// Creates a project list in the task service: name, key, description,
// dates, hours budget and visibility. A created list closes the sheet and
// goes to `onCreated` (none when the service kept it without returning it);
// a refusal keeps the sheet open with the service's message.
class CreateListSheet : public QWidget, public shared::BaseState<CreateListController> {
    Q_OBJECT
public:
    explicit CreateListSheet(std::function<void(std::optional<tms_domain::ProjectEntity>)> onCreated,
                             QWidget* parent = nullptr);
    ~CreateListSheet() override;

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* keyField() const { return m_key; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    QLineEdit* hoursField() const { return m_hours; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* dueButton() const { return m_due; }
    QPushButton* publicButton() const { return m_public; }
    QPushButton* privateButton() const { return m_private; }
    QLabel* visibilityHint() const { return m_visibilityHint; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* cancelButton() const { return m_cancel; }
    QWidget* closeButton() const { return m_close; }
    QWidget* dragHandle() const;

    // What the date pickers offer: (initial, earliest, latest) for a side.
    struct PickerBounds {
        QDate initial;
        QDate first;
        QDate last;
    };
    PickerBounds boundsFor(bool start) const;

private:
    QCoro::Task<> createList();
    QCoro::Task<> pickDate(bool start);
    void showDates();
    void showVisibility();

    std::function<void(std::optional<tms_domain::ProjectEntity>)> m_onCreated;
    tasks_detail::TaskSheetSurface* m_surface = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_key = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLineEdit* m_hours = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_due = nullptr;
    QPushButton* m_public = nullptr;
    QPushButton* m_private = nullptr;
    QLabel* m_visibilityHint = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cancel = nullptr;
    QWidget* m_close = nullptr;
};

}  // namespace presentation
