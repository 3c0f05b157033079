// The biometric gate: the setting, the required flag, the secure token and
// every answer of the device's authentication; the switch and the stored
// setting agree; Linux takes the "no biometrics" path.
#include <gtest/gtest.h>

#include "presentation/startup/biometric_gate.h"
#include "startup_fakes.h"

namespace presentation_tests {
namespace {

using presentation::BiometricGate;
using presentation::LocalAuthentication;
using Kind = LocalAuthentication::BiometricKind;
using Code = LocalAuthentication::ErrorCode;

// Puts a BiometricGate between a fake device and the fake stored settings, with user 7 signed in.
// A test sets up m_world, entry and device, then calls pass() and reads both its result and
// m_prompted.
class BiometricGateTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        device = std::make_shared<FakeDevice>();
        LocalAuthentication::setInstance(device);
        // Messages become journal entries of the form "message title text", which is the form the
        // expected strings in the device table use.
        presentation::startupNavigation().showMessage = [this](const QString& title, const QString& text, bool) {
            m_world.journal.add("message " + title + " " + text);
        };
        users->currentUser.set(user(7, QStringLiteral("sso-7")));
        gate = new BiometricGate(BiometricGate::SupportQuestion::canCheckBiometrics, users);
    }
    void TearDown() override {
        // Takes the fake out of the static slot, so that it does not stay installed after this
        // test.
        LocalAuthentication::setInstance(nullptr);
        StartupFixture::TearDown();
    }
    // Runs the gate; true when the action ran.
    bool pass() {
        // A gate that refuses gives no signal through this callback, so refusal can only be seen
        // as the action not running within 150 ms. Each refused pass therefore costs the full
        // wait.
        bool ran = false;
        const int promptsBefore = device->prompts;
        gate->checkBiometrics([&ran] { ran = true; });
        testing_support::processEventsUntil([&ran] { return ran; }, std::chrono::milliseconds(150));
        // The device counts prompts over its whole life; comparing with the count before the call
        // tells whether this pass asked.
        m_prompted = device->prompts > promptsBefore;
        return ran;
    }

    std::shared_ptr<FakeDevice> device;
    BiometricGate* gate = nullptr;
    bool m_prompted = false;
};

TEST_F(BiometricGateTest, SettingOffRunsTheActionWithoutAPrompt) {
    // The required flag must make no difference while the setting is off, so both of its values
    // are tried.
    for (bool required : {true, false}) {
        entry->biometricRequired.set(required);
        EXPECT_TRUE(pass());
        EXPECT_FALSE(m_prompted);
    }
}

TEST_F(BiometricGateTest, TheFirstGatePromptsAndLaterOnesPassWhileTheTokenIsTheUsers) {
    m_world.biometricEnabled = true;
    EXPECT_TRUE(pass());
    EXPECT_TRUE(m_prompted);
    EXPECT_FALSE(entry->biometricRequired.value());
    EXPECT_EQ(m_world.userTokenId, QStringLiteral("7"));  // nothing was stored: now this user's

    // The flag is now cleared and the stored token "7" matches user 7, so the second pass needs no
    // prompt.
    EXPECT_TRUE(pass());
    EXPECT_FALSE(m_prompted);

    // Another user's token: a prompt, and even a successful one does not let through.
    m_world.userTokenId = QStringLiteral("8");
    EXPECT_FALSE(pass());
    EXPECT_TRUE(m_prompted);

    // After sign-out the flag is set again and the next gate prompts.
    m_world.userTokenId = QStringLiteral("7");
    entry->biometricRequired.set(true);
    EXPECT_TRUE(pass());
    EXPECT_TRUE(m_prompted);
}

// One row of the device table: what the fake device reports, then what the gate must do. An empty
// error means the device answered normally, and a null message means that no message at all may be
// shown.
struct DeviceCase {
    const char* name;
    bool supports;
    QList<Kind> kinds;
    std::optional<Code> error;
    bool answer;
    bool runs;
    const char* message;
};

TEST_F(BiometricGateTest, EveryAnswerOfTheDevice) {
    m_world.biometricEnabled = true;
    // Rows with an error keep answer at true, so they also show that an error outweighs a positive
    // answer. A strong or face kind lets the user through, while weak alone is refused with a
    // message. Answering no and cancelling are refused silently.
    const QList<DeviceCase> cases = {
        {"authenticated", true, {Kind::strong}, std::nullopt, true, true, nullptr},
        {"face only", true, {Kind::face}, std::nullopt, true, true, nullptr},
        {"answered no", true, {Kind::strong}, std::nullopt, false, false, nullptr},
        {"cancelled", true, {Kind::strong}, Code::userCanceled, true, false, nullptr},
        {"locked out",
         true,
         {Kind::strong},
         Code::temporaryLockout,
         true,
         false,
         "message temporary_lockout temporary_lockout_description"},
        {"no hardware",
         true,
         {Kind::strong},
         Code::noBiometricHardware,
         true,
         false,
         "message biometrics_login undefined_biometrics"},
        {"weak only", true, {Kind::weak}, std::nullopt, true, false, "message biometrics_login not_found_biometrics"},
        {"unsupported", false, {}, std::nullopt, true, false, nullptr},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_world.journal.calls.clear();
        // The rows share one fixture, and a passed gate clears the flag. Without setting it again,
        // the "answered no" row would follow two successes and pass without a prompt.
        entry->biometricRequired.set(true);
        device->supports = c.supports;
        device->kinds = c.kinds;
        device->error = c.error;
        device->answer = c.answer;
        EXPECT_EQ(pass(), c.runs);
        // Only a success clears the flag; after a refusal it stays set, so the next gate asks
        // again.
        EXPECT_EQ(entry->biometricRequired.value(), !c.runs);
        // The list's contains() compares whole entries, so the expected text must match exactly.
        // The joined string is searched for a part, so there any message would fail the row.
        if (c.message)
            EXPECT_TRUE(m_world.journal.calls.contains(c.message)) << m_world.journal.calls.join(", ").toStdString();
        else
            EXPECT_FALSE(m_world.journal.calls.join(',').contains("message"));
    }
}

TEST_F(BiometricGateTest, TheCallbackTellsCancelledApartAndIsSilentWithoutBiometrics) {
    // Three outcomes are told apart: the first flag is success, the second is cancelled, and an
    // empty optional means the callback never ran.
    std::optional<std::pair<bool, bool>> result;
    auto check = [&] {
        // Clears the previous answer; otherwise the last check, which expects silence, would still
        // see the pair from the one before.
        result.reset();
        gate->checkDeviceBiometrics([&result](bool a, bool c) { result = {a, c}; });
        // Bounded, since a device without support never calls back and the wait must then simply
        // run out.
        testing_support::processEventsUntil([&result] { return result.has_value(); }, std::chrono::milliseconds(150));
    };
    device->error = Code::userCanceled;
    check();
    EXPECT_EQ(result, std::make_pair(false, true));
    device->error.reset();
    device->answer = false;
    check();
    EXPECT_EQ(result, std::make_pair(false, false));
    device->supports = false;
    check();
    EXPECT_FALSE(result);
}

TEST_F(BiometricGateTest, TheSwitchAndTheStoredSettingAgreeWhateverThePromptSays) {
    presentation::BiometricsToggleController toggles(gate);
    toggles.initSettings();
    settle();
    ASSERT_EQ(toggles.rows.size(), 2);
    EXPECT_EQ(toggles.rows.at(0),
              (presentation::BiometricsToggleController::Row{shared::SectionFilterType::jwtLogin, true, false}));
    // Reads the row afresh at each call, so it shows the controller's present state and not a copy
    // from before a change.
    auto biometricRow = [&toggles] { return toggles.rows.at(1).value; };
    EXPECT_FALSE(biometricRow());

    // A cancelled prompt must leave both sides off: the row shown and the value stored.
    device->error = Code::userCanceled;
    testing_support::await(toggles.changeBiometricLogin(true));
    settle();
    EXPECT_FALSE(biometricRow());
    EXPECT_FALSE(m_world.biometricEnabled);

    device->error.reset();
    testing_support::await(toggles.changeBiometricLogin(true));
    settle();
    EXPECT_TRUE(biometricRow());
    EXPECT_TRUE(m_world.biometricEnabled);
    // Switching on leaves the token naming user 7, the same match the gate looks for on later
    // passes.
    EXPECT_EQ(m_world.userTokenId, QStringLiteral("7"));

    // Turning it off and answering no keeps it on, stored and shown.
    device->answer = false;
    testing_support::await(toggles.changeBiometricLogin(false));
    settle();
    EXPECT_TRUE(biometricRow());
    EXPECT_TRUE(m_world.biometricEnabled);

    // The switches show the stored setting when they open.
    presentation::BiometricsToggleController reopened(gate);
    reopened.initSettings();
    settle();
    EXPECT_TRUE(reopened.rows.at(1).value);
}

TEST_F(BiometricGateTest, OnLinuxTheSettingCannotBeSwitchedOnAndTheGateStaysOpen) {
    LocalAuthentication::setInstance(nullptr);  // the platform's own: no biometrics
    presentation::BiometricsToggleController toggles(gate);
    toggles.initSettings();
    settle();
    testing_support::await(toggles.changeBiometricLogin(true));
    settle();
    EXPECT_FALSE(toggles.rows.at(1).value);
    EXPECT_FALSE(m_world.biometricEnabled);
    // Looks for the attempt and not only the result: without biometrics no write of the setting
    // may even be tried.
    EXPECT_FALSE(m_world.journal.calls.join(',').contains("setBiometrics"));
    EXPECT_TRUE(pass());  // the setting is off: nothing to ask
}

TEST_F(BiometricGateTest, AccessNeedsASignedInUser) {
    int signInPages = 0, ran = 0;
    presentation::startupNavigation().openSignInPage = [&signInPages] { ++signInPages; };
    // With user 7 signed in the action runs; after the user is cleared the second call opens the
    // sign-in page instead. Both counters ending at 1 shows that each call did just one of the
    // two.
    BiometricGate::validateAccess([&ran] { ++ran; });
    users->currentUser.set(std::nullopt);
    BiometricGate::validateAccess([&ran] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(signInPages, 1);
}

}  // namespace
}  // namespace presentation_tests
