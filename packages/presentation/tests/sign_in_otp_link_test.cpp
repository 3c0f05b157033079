// The e-mail code request's access token also authorises the check of the
// link in the same e-mail.
#include "presentation/sign_in/desktop_qr_sign_in.h"
#include "presentation/sign_in/otp_sign_in_page.h"
#include "presentation/sign_in/sign_in_page.h"
#include "presentation/sign_in/social_auth_section_widget.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/controller.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "sign_in_fixture.h"

namespace {

using namespace presentation;
using sign_in_test::kDemo;
using SignInOtpLinkTest = sign_in_test::SignInFixture;

TEST_F(SignInOtpLinkTest, TheCodeRequestsAccessTokenAuthorisesTheEmailedLink) {
    // Put in place before the page is built, so that currentUserController() has an instance from
    // the start. The test removes it again at the end.
    shared::Controllers::put(std::make_unique<CurrentUserController>(), {}, true);
    auto* page = show(new SignInPage({.domainName = QStringLiteral("harbor"), .email = kDemo}), 1280);
    ASSERT_TRUE(waitFor([&] { return page->methodsSection() && page->methodsSection()->primaryButton(); }));
    // Empty before the press, so a token found later must come from the code request.
    EXPECT_FALSE(currentUserController().otpLinkToken.value());
    tap(page->methodsSection()->primaryButton()->bouncing());
    OtpSignInPage* otp = nullptr;
    // The condition stores the page it finds, so the pointer is set once the wait succeeds.
    ASSERT_TRUE(waitFor([&] { return (otp = window->findChild<OtpSignInPage*>()) != nullptr; }));
    const auto token = otp->controller()->otpAccessToken.value();
    ASSERT_TRUE(token);
    EXPECT_FALSE(token->isEmpty());
    // The code page and the current-user controller must hold the same token, since the link is
    // checked through the latter.
    EXPECT_EQ(currentUserController().otpLinkToken.value(), token);
    shared::Controllers::remove<CurrentUserController>({}, true);
}

}  // namespace
