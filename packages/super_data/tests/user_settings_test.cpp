/*
 * Checks how user settings are kept as rows in the store, one per user, and which row each setting
 * uses. Flags such as biometrics and passkeys belong to the row of their user, while the language
 * and the accepted terms are taken from the first row, whoever owns it. The tests fill the table
 * directly with put, act through use cases or the repository, and compare the raw rows afterwards.
 * They also check what the settings code writes to the log.
 */
#include "session_fixture.h"
#include "store/store.h"
#include "super_data/local/boxes/settings_box.h"
#include "super_domain/usecases/settings_use_cases.h"
#include "testing/log_capture.h"

using namespace super_domain;
using super_data::SettingsBox;
using testing_support::await;

namespace {

class UserSettingsTest : public SessionFixture {
protected:
    std::shared_ptr<UserSettingsRepository> repo() { return get<UserSettingsRepository>(); }
    std::shared_ptr<store::Store> db() { return get<store::Store>(super_data::kSuperAppStore); }

    // Reads past the repository, so that a test sees how many rows there are and in which order.
    QList<SettingsBox> rows() {
        return await(db()->read([](store::Transaction& tx) { return tx.getAll(SettingsBox::schema()); }));
    }
    SettingsBox put(SettingsBox row) {
        // The row is captured by reference, and the one returned is as the transaction left it, so
        // it can be compared with what rows() reads. The await keeps the reference valid until the
        // write is done.
        await(db()->write([&row](store::Transaction& tx) { tx.put(SettingsBox::schema(), row); }));
        return row;
    }
    // The one flag sets both the biometric and the passkey field, and the terms start as accepted.
    // A test that needs another mix changes the row afterwards.
    static SettingsBox row(std::optional<QString> user, const char* iso, bool biometric) {
        SettingsBox r;
        r.userId = std::move(user);
        r.isoCode = QString::fromLatin1(iso);
        r.termsAccepted = true;
        r.biometricEnabled = biometric;
        r.passkeyRegistered = biometric;
        return r;
    }
};

TEST_F(UserSettingsTest, AnEmptyStoreReadsTheDefaults) {
    EXPECT_EQ(await(get<GetLanguageUseCase>()->call({QStringLiteral("1")})), QStringLiteral("en"));
    EXPECT_FALSE(await(get<GetOnboardingUseCase>()->call()));
    EXPECT_FALSE(await(get<GetEnableBiometricsUseCase>()->call({QStringLiteral("1")})));
    EXPECT_FALSE(await(get<GetPasskeyRegisteredUseCase>()->call({QStringLiteral("1")})));
    EXPECT_FALSE(await(get<GetPasskeyDismissedUseCase>()->call({QStringLiteral("1")})));
    EXPECT_FALSE(await(get<GetTutorialsPassedUseCase>()->call(QStringLiteral("1"))));
    EXPECT_FALSE(await(get<GetTutorialsPassedUseCase>()->call(std::nullopt)));
    // Reading a default must not create a row. A row made by a mere read would become the first
    // one and so decide the language.
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(UserSettingsTest, TheLanguageChangesOnlyTheFirstRowAndKeepsEveryUsersFlags) {
    // Users 34 and 12 are stored in this order, so the user who changes the language below is not
    // the owner of the first row.
    const SettingsBox first = put(row(QStringLiteral("34"), "de", true));
    const SettingsBox second = put(row(QStringLiteral("12"), "fr", false));

    await(get<SetLanguageUseCase>()->call({QStringLiteral("ro"), QStringLiteral("12")}));

    SettingsBox changed = first;
    changed.isoCode = QStringLiteral("ro");
    // The call named user 12, but the language goes into the row of user 34. Only isoCode differs
    // there, and the row of user 12 keeps "fr".
    EXPECT_EQ(rows(), (QList<SettingsBox>{changed, second}));
    EXPECT_EQ(await(repo()->getLanguage()), QStringLiteral("ro"));
    EXPECT_TRUE(await(repo()->getBiometricEnabled(QStringLiteral("34"))));
    EXPECT_TRUE(await(repo()->getPasskeyRegistered(QStringLiteral("34"))));
}

TEST_F(UserSettingsTest, TheLanguageOnAnEmptyStoreMakesOneRowForTheUser) {
    await(repo()->setLanguage(QStringLiteral("ro"), QStringLiteral("12")));
    // User 34 has no row, yet none is added: the row made for user 12 is the first one and takes
    // the new language.
    await(repo()->setLanguage(QStringLiteral("it"), QStringLiteral("34")));
    const auto all = rows();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].userId, QStringLiteral("12"));
    EXPECT_EQ(all[0].isoCode, QStringLiteral("it"));
    // A row made by setting the language already counts the terms as accepted.
    EXPECT_TRUE(await(repo()->getAcceptedTerms()));
}

TEST_F(UserSettingsTest, AcceptingTheTermsAddsNoRowOnceTheyAreAccepted) {
    struct Case {
        const char* name;
        QList<SettingsBox> before;
        int rowsAfter;
    };
    SettingsBox notAccepted = row(QStringLiteral("12"), "de", true);
    notAccepted.termsAccepted = false;
    // Only an empty store gains a row, from 0 to 1. Two rows stay two when the first is accepted,
    // and a single row that is not accepted is changed in place.
    const QList<Case> cases = {
        {"empty store", {}, 1},
        {"first row accepted", {row(QStringLiteral("12"), "de", true), row(QStringLiteral("34"), "fr", false)}, 2},
        {"first row not accepted", {notAccepted}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so the rows of the previous case have to go first.
        await(db()->write([](store::Transaction& tx) { tx.removeAll(SettingsBox::schema().spec()); }));
        for (const SettingsBox& r : c.before) put(r);
        // Repeated to show that a second and third acceptance add nothing.
        for (int i = 0; i < 3; ++i) await(get<SetOnboardingUseCase>()->call());
        const auto all = rows();
        // Fatal, because all[0] is read below.
        ASSERT_EQ(all.size(), c.rowsAfter);
        EXPECT_TRUE(await(get<GetOnboardingUseCase>()->call()));
        // Only the terms flag may change: the first row keeps its language and user.
        const QString language = c.before.isEmpty() ? QStringLiteral("en") : c.before[0].isoCode;
        EXPECT_EQ(await(repo()->getLanguage()), language);
        EXPECT_EQ(all[0].userId, c.before.isEmpty() ? std::nullopt : c.before[0].userId);
        if (!c.before.isEmpty()) EXPECT_EQ(all[0].biometricEnabled, c.before[0].biometricEnabled);
    }
}

TEST_F(UserSettingsTest, PerUserFlagsStayWithTheirUser) {
    testing_support::LogCapture log;
    // This call makes the row of user 12, and the first dismissal for user 34 makes the second
    // row. The later calls have to find these rows and change one field each.
    await(get<SetEnableBiometricsUseCase>()->call({true, QStringLiteral("12")}));
    await(get<SetPasskeyRegisteredUseCase>()->call({QStringLiteral("12")}));
    await(get<SetPasskeyDismissedUseCase>()->call({QStringLiteral("34")}));
    await(get<SetPasskeyDismissedUseCase>()->call({QStringLiteral("12")}));
    await(get<SetEnableBiometricsUseCase>()->call({false, QStringLiteral("34")}));

    struct Expect {
        const char* user;
        bool biometric, registered, dismissed;
    };
    // User 56 was not used above and has no row, so all three flags read false.
    for (const Expect& e :
         {Expect{"12", true, true, true}, Expect{"34", false, false, true}, Expect{"56", false, false, false}}) {
        SCOPED_TRACE(e.user);
        const QString user = QString::fromLatin1(e.user);
        EXPECT_EQ(await(get<GetEnableBiometricsUseCase>()->call({user})), e.biometric);
        EXPECT_EQ(await(get<GetPasskeyRegisteredUseCase>()->call({user})), e.registered);
        EXPECT_EQ(await(get<GetPasskeyDismissedUseCase>()->call({user})), e.dismissed);
    }
    // One row per user, made with the defaults of a new row.
    const auto all = rows();
    // Five writes for two users leave two rows, in the order in which the users first appeared.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].userId, QStringLiteral("12"));
    EXPECT_EQ(all[0].isoCode, QStringLiteral("en"));
    EXPECT_TRUE(all[0].termsAccepted);
    EXPECT_EQ(all[1].userId, QStringLiteral("34"));
    EXPECT_EQ(await(repo()->getLanguage()), QStringLiteral("en"));

    // One message for each user. User 12 already had a row by then, but its dismissal had not been
    // set, so null means "not set yet" and is distinct from false.
    EXPECT_EQ(log.lines().count(QStringLiteral("passkey prompt dismissal saved, before: null")), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("updatedSettings false")));
    // Comes from reading user 56, for whom nothing is stored; the caller still gets false.
    EXPECT_TRUE(log.contains(QStringLiteral("biometric setting read: null")));
}

TEST_F(UserSettingsTest, TheLogSaysWhichSettingChangedButNotWhose) {
    // The digits are unusual enough that searching for them alone finds the id even if it were
    // logged without its prefix.
    const QString user = QStringLiteral("user-90417");
    testing_support::LogCapture log;
    await(get<SetEnableBiometricsUseCase>()->call({true, user}));
    await(get<SetPasskeyRegisteredUseCase>()->call({user}));
    await(get<SetPasskeyDismissedUseCase>()->call({user}));
    await(get<SetLanguageUseCase>()->call({QStringLiteral("ro"), user}));
    // Reads write to the log as well, so they belong to what is checked below.
    EXPECT_TRUE(await(get<GetEnableBiometricsUseCase>()->call({user})));
    EXPECT_TRUE(await(get<GetPasskeyDismissedUseCase>()->call({user})));
    EXPECT_TRUE(log.contains(QStringLiteral("passkey prompt dismissal saved")));
    EXPECT_TRUE(log.contains(QStringLiteral("biometric setting read: true")));
    EXPECT_FALSE(log.contains(QStringLiteral("90417"))) << log.all().toStdString();
}

TEST_F(UserSettingsTest, TheTutorialFlagIsTheUsersRowOrElseTheLastRow) {
    SettingsBox passed = row(QStringLiteral("12"), "en", false);
    passed.tutorialPassed = true;
    // Stored first, so the row of user 12, with the tutorial passed, is the last one. That is why
    // the call without a user gives true at first.
    put(row(QStringLiteral("34"), "en", false));
    put(passed);
    EXPECT_TRUE(await(repo()->getTutorialPassed(QStringLiteral("12"))));
    EXPECT_FALSE(await(repo()->getTutorialPassed(QStringLiteral("34"))));
    EXPECT_TRUE(await(repo()->getTutorialPassed(std::nullopt)));
    // Now this row is the last one and its flag is not set, so the same call turns to false
    // although user 12 is unchanged.
    put(row(std::nullopt, "en", false));
    EXPECT_FALSE(await(repo()->getTutorialPassed(std::nullopt)));
}

}  // namespace
