#pragma once

#include <qcoro/qcorotask.h>

#include "shared/framework/base_getx_controller.h"

namespace presentation {

// The onboarding page's controller: whether the terms were accepted on this
// device before, and storing their acceptance.
class OnboardingController : public shared::BaseGetXController {
    Q_OBJECT
public:
    shared::Rx<bool> termsAccepted{false};

    // Reads the stored acceptance into `termsAccepted` (nothing without the settings).
    QCoro::Task<> loadTermsAccepted();
    // Stores the acceptance without waiting for it.
    void acceptTerms();
};

}  // namespace presentation
