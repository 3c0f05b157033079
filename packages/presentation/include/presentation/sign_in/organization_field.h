#pragma once

#include <functional>

#include <QWidget>

#include "presentation/sign_in/sign_in_controller.h"

class QLabel;

namespace presentation {

class OrganizationDropdown;
class SelectableVerticalListWidget;

// The desktop organisation field of the sign-in page: a heading with the
// number of organisations of the e-mail, and a drop-down field that shows
// the chosen organisation and lists the others.
class DesktopOrganizationField : public QWidget {
    Q_OBJECT
public:
    DesktopOrganizationField(SignInController* controller, QString email, std::function<void()> onSelected,
                             QWidget* parent = nullptr);

    QWidget* field() const { return m_field; }
    OrganizationDropdown* dropdown() const { return m_dropdown; }
    bool isOpen() const { return m_open; }
    // Picks the entry at `index`: nothing when it is already chosen.
    void pick(qsizetype index);
    // Opens the list of organisations.
    void toggle();

private:
    QWidget* buildField(QWidget* context, bool isOpen, std::function<void()> toggle);
    void renderField();

    SignInController* m_controller;
    QString m_email;
    std::function<void()> m_onSelected;
    QWidget* m_field = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_domain = nullptr;
    OrganizationDropdown* m_dropdown = nullptr;
    bool m_open = false;
};

// The phone sheet that lists the organisations of the e-mail; a tap selects
// one (also the chosen one), closes the sheet and reports it.
class OrganizationPickerSheet : public QWidget {
    Q_OBJECT
public:
    OrganizationPickerSheet(SignInController* controller, std::function<void()> onSelected, bool asDialog,
                            QWidget* parent = nullptr);
    SelectableVerticalListWidget* list() const { return m_list; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SelectableVerticalListWidget* m_list = nullptr;
};

// Shows the organisation picker sheet (a dialog on desktop layouts).
void openOrganizationPickerSheet(SignInController* controller, std::function<void()> onSelected);

}  // namespace presentation
