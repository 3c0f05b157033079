/*
 * Checks how the box types are written to and read back from a real store in a temporary
 * directory, with attention to defaults, assigned ids and the application token that must stay out
 * of the row.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "store/box.h"
#include "store/store_error.h"
#include "super_data/data_module.h"
#include "super_data/local/boxes/account_session_box.h"
#include "super_data/local/boxes/application_box.h"
#include "super_data/local/boxes/current_user_box.h"
#include "super_data/local/boxes/settings_box.h"
#include "testing/await.h"

using namespace super_data;
using testing_support::await;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty store and ids that
// count from 1.
class SessionBoxesTest : public ::testing::Test {
protected:
    void SetUp() override { m_store = await(DataModule::asyncCreateStore(m_dir.filePath(kSuperAppStoreName))); }
    // Declared before the store so that it is destroyed after it: the fixture lets go of the store
    // before the directory is removed.
    QTemporaryDir m_dir;
    std::shared_ptr<store::Store> m_store;
};

TEST_F(SessionBoxesTest, AbsentFieldsReadBackAsTheirDefaults) {
    store::Box<CurrentUserBox> users(m_store, CurrentUserBox::schema());
    CurrentUserBox user;
    // The user row is stored under the id set by the caller, which is why it is read back with 12
    // below.
    user.currentUserId = 12;
    user.email = QStringLiteral("a@b.c");
    await(users.put(user));
    const auto back = await(users.get(12));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->photoId, std::nullopt);
    EXPECT_EQ(back->firstName, QString());
    // Comparing the whole box also covers the fields that aren't checked one by one.
    EXPECT_EQ(*back, user);

    store::Box<SettingsBox> settings(m_store, SettingsBox::schema());
    const qint64 id = await(settings.put(SettingsBox{}));
    EXPECT_EQ(id, 1);
    const auto row = await(settings.get(id));
    // passkeyDismissed keeps an unset state apart from true and false, while darkMode simply
    // starts as false.
    EXPECT_EQ(row->passkeyDismissed, std::nullopt);
    EXPECT_FALSE(row->darkMode);
}

TEST_F(SessionBoxesTest, SessionsGetNewIdsAndApplicationsNeedTheirOwn) {
    store::Box<AccountSessionBox> sessions(m_store, AccountSessionBox::schema());
    // Both boxes are put with their default id, and the store numbers them itself: 1, then 2.
    EXPECT_EQ(await(sessions.put(AccountSessionBox{})), 1);
    EXPECT_EQ(await(sessions.put(AccountSessionBox{})), 2);

    store::Box<ApplicationBox> apps(m_store, ApplicationBox::schema());
    ApplicationBox app;
    // For applications, id 0 means that none was assigned. The id comes from the server, so put
    // must refuse the row and not invent a number.
    app.appId = 0;
    // Caught by hand because the test compares the message too. FAIL covers the case where put
    // accepts the row.
    try {
        await(apps.put(app));
        FAIL();
    } catch (const store::StoreError& error) {
        EXPECT_EQ(
            error.message(),
            QStringLiteral("Field ApplicationBox.appId is read-only (final or getter-only) and it was declared to "
                           "be self-assigned. However, the currently inserted object (.appId=0) doesn't match "
                           "the inserted ID (ID 1). You must assign an ID before calling [box.put()]."));
    }
    // The same object is accepted once it has an id of its own, which shows that the id alone was
    // the reason for the refusal.
    app.appId = 40;
    app.token = QStringLiteral("secret");
    await(apps.put(app));
    // The token is not kept in the box.
    EXPECT_EQ(await(apps.get(40))->token, QString());
}

}  // namespace
