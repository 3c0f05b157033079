#pragma once

#include <QPointer>
#include <QWidget>

#include "presentation/account/password_controllers.h"
#include "shared/screens/base_state.h"

class QLabel;
class QStackedWidget;

namespace shared {
class BasePage;
class ButtonWidget;
class VectorIconWidget;
}  // namespace shared

namespace presentation {

// The three criteria of the password rule, each a circle (ticked when it
// holds) and its bold label.
class PasswordCriteriaWidget : public QWidget {
    Q_OBJECT
public:
    explicit PasswordCriteriaWidget(const PasswordCriteria& criteria, QWidget* parent = nullptr);

    // Whether row `index` (0..2) shows its criterion as holding.
    bool shownAsHolding(int index) const { return m_holding.value(index); }

private:
    void show(int index, bool holds);

    QList<shared::VectorIconWidget*> m_marks;
    QList<bool> m_holding{false, false, false};
};

// Chooses a new password with the token of a reset link.
class ResetPasswordPage : public QWidget, public shared::BaseState<ResetPasswordController> {
    Q_OBJECT
public:
    explicit ResetPasswordPage(QString token, QWidget* parent = nullptr);
    ~ResetPasswordPage() override;

    const QString& token() const { return m_token; }
    shared::ButtonWidget* button() const { return m_button; }
    QWidget* backButton() const;
    QWidget* form() const { return m_form; }

private:
    void showState(bool done);

    QString m_token;
    shared::BasePage* m_page = nullptr;
    QWidget* m_bar = nullptr;
    QStackedWidget* m_states = nullptr;
    QWidget* m_form = nullptr;
    shared::ButtonWidget* m_button = nullptr;
};

// Changes the signed-in user's password.
class CreateNewPasswordPage : public QWidget, public shared::BaseState<CreateNewPasswordController> {
    Q_OBJECT
public:
    explicit CreateNewPasswordPage(QWidget* parent = nullptr);
    ~CreateNewPasswordPage() override;

    shared::ButtonWidget* button() const { return m_button; }
    QWidget* resetLink() const { return m_resetLink; }

private:
    void updateButton();

    shared::ButtonWidget* m_button = nullptr;
    QWidget* m_resetLink = nullptr;
};

}  // namespace presentation
