#pragma once

#include <QWidget>

#include "presentation/account/onboarding_controller.h"
#include "shared/framework/rx.h"
#include "shared/icons/vector_icon.h"
#include "shared/screens/base_state.h"
#include "shared/widgets/controls/checkbox/check_box_widget.h"

class QLabel;
class QStackedWidget;

namespace shared {
class ButtonWidget;
class SelectLanguageButtonWidget;
}  // namespace shared

namespace presentation {

class DesktopWelcomeView;

// The first screen without a signed-in user: the application's pitch, the
// interface language, the one-time acceptance of the terms, and the way on
// to the sign-in page. Each layout is built the first time it is shown; a
// language, the stored acceptance or the breakpoint change them in place.
class OnboardingPage : public QWidget, public shared::BaseState<OnboardingController> {
    Q_OBJECT
public:
    explicit OnboardingPage(QWidget* parent = nullptr);
    ~OnboardingPage() override;

    // True when the terms were accepted on this device before, or are ticked now.
    bool canStart() const { return controller()->termsAccepted() || m_terms.items.first().isChecked; }
    bool isDesktop() const { return m_desktop; }
    // The parts as shown now: null where the layout shows none.
    QWidget* termsCheckBox() const;
    QWidget* startButton() const;
    QWidget* languageButton() const;
    QWidget* logo() const;
    QWidget* pitch() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPhone();
    void buildDesktop();
    void applyLayout();
    void syncTerms();
    void retranslate();
    void start();
    void refreshStart();

    shared::CheckBoxListViewItem m_terms;
    QStackedWidget* m_stack = nullptr;
    shared::CheckBoxWidget* m_checkBox = nullptr;
    // Where the one check box sits in each layout; null until it is built.
    QWidget* m_phoneTermsSlot = nullptr;
    QWidget* m_desktopTermsSlot = nullptr;
    QWidget* m_phone = nullptr;
    shared::SelectLanguageButtonWidget* m_language = nullptr;
    shared::VectorIconWidget* m_logo = nullptr;
    QLabel* m_pitch = nullptr;
    shared::ButtonWidget* m_next = nullptr;
    QWidget* m_desktopHolder = nullptr;
    DesktopWelcomeView* m_desktopView = nullptr;
    bool m_desktop = false;
};

}  // namespace presentation
