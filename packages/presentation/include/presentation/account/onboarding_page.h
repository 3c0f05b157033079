#pragma once

#include <QPointer>
#include <QWidget>

#include "presentation/account/onboarding_controller.h"
#include "shared/framework/rx.h"
#include "shared/icons/vector_icon.h"
#include "shared/screens/base_state.h"
#include "shared/widgets/controls/checkbox/check_box_widget.h"

namespace presentation {

class DesktopWelcomeView;

// The first screen without a signed-in user: the application's pitch, the
// interface language, the one-time acceptance of the terms, and the way on
// to the sign-in page.
class OnboardingPage : public QWidget, public shared::BaseState<OnboardingController> {
    Q_OBJECT
public:
    explicit OnboardingPage(QWidget* parent = nullptr);
    ~OnboardingPage() override;

    // True when the terms were accepted on this device before, or are ticked now.
    bool canStart() const { return controller()->termsAccepted() || m_terms.items.first().isChecked; }
    QWidget* termsCheckBox() const { return m_checkBox; }
    QWidget* startButton() const { return m_start; }
    QWidget* languageButton() const { return m_language; }
    QWidget* logo() const { return m_logo; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void start();
    void refreshStart();

    shared::CheckBoxListViewItem m_terms;
    QPointer<QWidget> m_body;
    QPointer<shared::CheckBoxWidget> m_checkBox;
    QPointer<QWidget> m_start;
    QPointer<QWidget> m_language;
    QPointer<shared::VectorIconWidget> m_logo;  // phone layout only
    bool m_desktop = false;
    bool m_built = false;
};

}  // namespace presentation
