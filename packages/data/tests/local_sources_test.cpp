/*
 * Exercises the local sources for the user, settings, templates, notifications and tags as a table
 * of named cases run by one test. Each case gets its own fixture, and counts such as "one stored
 * state" rely on starting from an empty store. A case writes through a source and then checks the
 * outcome through the source, directly in the box with rows(), or through a Recorder that collects
 * what a stream sends. Where a write may still be running after the awaited call, the case waits
 * for the stream or calls settle() before it looks.
 */
#include <gtest/gtest.h>

#include "data/modules/app_user/local/app_user_local_source.h"
#include "data/modules/notifications/local/notification_local_source.h"
#include "data/modules/tags/local/tag_local_source.h"
#include "data/modules/templates/local/templates_local_source.h"
#include "data/modules/user_settings/local/settings_locale_source.h"
#include "store/box.h"
#include "store_fixture.h"

using namespace data;
using common::DateTime;
using testing_support::await;

namespace {

// The sources share the one store of the base class. Bases are constructed before members, so the
// store exists when these initializers use it.
struct SourcesFixture : RelationshipStoreFixture {
    template <class T>
    QList<T> rows(const store::EntitySchema<T>& schema) {
        // Reads the box directly, past the sources, and so also finds rows that a source's lookup
        // does not return. The name before "::" is looked up as a namespace or type, so it means
        // the namespace although a member is called store too.
        return await(store::Box<T>(store, schema).getAll());
    }

    AppUserLocalSourceImpl users{store};
    SettingsLocaleSourceImpl settings{store};
    TemplatesLocalSourceImpl templates{store};
    NotificationLocalSourceImpl notifications{store};
    TagLocalSourceImpl tags{store};
};

// The user id is the same for every name and dbId is not set, so it is up to the save to find the
// row it must replace.
AppUserBox userNamed(const char* first) {
    AppUserBox user;
    user.userId = QStringLiteral("42");
    user.firstName = QString::fromUtf8(first);
    return user;
}

// The date is fixed, so two calls with the same arguments give equal rows; the stream checks
// compare whole rows that way.
NotificationBox notificationOf(qint64 id, const char* user) {
    return {id,    QString::fromUtf8(user),     QStringLiteral("t"), QStringLiteral("b"),
            false, DateTime::local(2024, 5, 1), std::nullopt,        std::nullopt};
}

// The function returns void, as the ASSERT macros require. A fatal failure leaves just that
// function, and the loop goes on with the next case.
struct Case {
    const char* name;
    std::function<void(SourcesFixture&)> run;
};

}  // namespace

TEST(RelationshipLocalSources, EdgeCases) {
    const QList<Case> cases = {
        {"the user's row is one row, replaced by every save, also by two saves at once",
         [](SourcesFixture& f) {
             Recorder<std::optional<AppUserBox>> stream(f.users.streamAppUser());
             // Waiting for the first value guards the index below and makes sure the stream has
             // reported the empty store before the first save.
             ASSERT_TRUE(stream.waitFor(1));
             EXPECT_FALSE(stream.values[0]);
             await(f.users.saveAppUser(userNamed("Ana")));
             ASSERT_TRUE(stream.waitFor(2));
             EXPECT_EQ(stream.values[1]->firstName, "Ana");
             // Both saves are started before either is awaited. The one started last must win, and
             // no second row may appear.
             auto first = f.users.saveAppUser(userNamed("Bea"));
             auto second = f.users.saveAppUser(userNamed("Cleo"));
             await(std::move(first));
             await(std::move(second));
             f.settle();
             const QList<AppUserBox> stored = f.rows(appUserBoxSchema());
             ASSERT_EQ(stored.size(), 1);
             EXPECT_EQ(stored[0].firstName, "Cleo");
             EXPECT_EQ(stream.values.last()->firstName, "Cleo");
             // The row keeps its dbId from "Ana" to "Cleo", so a save writes over the row instead
             // of adding a new one. Using last() leaves open how many values the two saves sent.
             EXPECT_EQ(stream.values.last()->dbId, stream.values[1]->dbId);
         }},
        {"no settings row: the first-run content is shown; a row's flag decides",
         [](SourcesFixture& f) {
             // True here means that the first-run content is shown, which is also the answer for a
             // user without a row. The false flag stored next applies to user "42" alone; "7"
             // still gets true.
             EXPECT_TRUE(await(f.settings.getOnboarding(QStringLiteral("42"))));
             await(store::Box<SettingsBox>(f.store, settingsBoxSchema())
                       .put(SettingsBox{0, false, std::nullopt, QStringLiteral("42")}));
             EXPECT_FALSE(await(f.settings.getOnboarding(QStringLiteral("42"))));
             EXPECT_TRUE(await(f.settings.getOnboarding(QStringLiteral("7"))));
         }},
        {"the tutorial state saved for \"42\" is found for 42, once, with the later flags",
         [](SourcesFixture& f) {
             EXPECT_FALSE(await(f.settings.getTutorialPassed(42)));
             // The state is saved under a text id but looked up by number, so both forms must lead
             // to the same row.
             await(f.settings.setTutorialPassed({QStringLiteral("42"), true, false, false, false}));
             const auto found = await(f.settings.getTutorialPassed(42));
             ASSERT_TRUE(found);
             EXPECT_NE(found->id, 0);
             EXPECT_TRUE(found->homePagePassed);
             auto first = f.settings.setTutorialPassed({QStringLiteral("42"), true, true, false, false});
             auto second = f.settings.setTutorialPassed({QStringLiteral("42"), true, true, true, false});
             await(std::move(first));
             await(std::move(second));
             const QList<OnboardingStateBox> stored = f.rows(onboardingStateBoxSchema());
             ASSERT_EQ(stored.size(), 1);
             // The id equals the one found after the first save, so later saves update that row.
             // The third flag is true only in the save started last, which shows that its values
             // are the ones kept.
             EXPECT_EQ(stored[0], (OnboardingStateBox{found->id, QStringLiteral("42"), true, true, true, false}));
             EXPECT_FALSE(await(f.settings.getTutorialPassed(7)));
         }},
        {"a state saved without a user id is stored and never found again",
         [](SourcesFixture& f) {
             await(f.settings.setTutorialPassed({QString(), true, true, true, true}));
             // Counted in the box because the lookup can't show this row: asking for user 0 does
             // not match a missing id.
             EXPECT_EQ(f.rows(onboardingStateBoxSchema()).size(), 1);
             EXPECT_FALSE(await(f.settings.getTutorialPassed(0)));
         }},
        {"a template that is not stored is not updated; an added one is, and logs its id",
         [](SourcesFixture& f) {
             testing_support::LogCapture log;
             const TemplateBox row{5, QStringLiteral("Hello"), std::nullopt, QStringLiteral("Body"), std::nullopt};
             // An update never inserts: with no row 5 it writes nothing and leaves a log line with
             // the id.
             await(f.templates.updateTemplate(row));
             EXPECT_TRUE(f.rows(templateBoxSchema()).isEmpty());
             EXPECT_TRUE(log.contains("get item to update 5"));
             await(f.templates.addTemplate(row));
             TemplateBox changed = row;
             changed.subject = QStringLiteral("Now with a subject");
             await(f.templates.updateTemplate(changed));
             EXPECT_EQ(await(f.templates.getLocalTemplates()), QList<TemplateBox>{changed});
             // A default template has id 0, which is not stored either, so it takes the same path
             // as the missing row 5.
             await(f.templates.updateTemplate(TemplateBox{}));
             EXPECT_TRUE(log.contains("get item to update 0"));
             await(f.templates.deleteTemplate(5));
             EXPECT_TRUE(await(f.templates.getLocalTemplates()).isEmpty());
         }},
        {"the built-in templates are stored in one write over the stored ones",
         [](SourcesFixture& f) {
             await(f.templates.addTemplate({2, QStringLiteral("Edited"), std::nullopt, std::nullopt, std::nullopt}));
             await(f.templates.addTemplate({9, QStringLiteral("Mine"), std::nullopt, std::nullopt, std::nullopt}));
             // Rows are matched by id: 2 is overwritten, so "Edited" becomes "Two", 1 is added,
             // and 9 is left alone.
             await(f.templates.setDefaultTemplates(
                 {{1, QStringLiteral("One"), QStringLiteral("grateful"), QStringLiteral("S"), QStringLiteral("B")},
                  {2, QStringLiteral("Two"), std::nullopt, std::nullopt, std::nullopt}}));
             QStringList titles;
             // Dereferencing the title needs every stored row to have one, as all rows of this
             // case do.
             for (const TemplateBox& row : await(f.templates.getLocalTemplates())) titles << *row.title;
             EXPECT_EQ(titles, (QStringList{"One", "Two", "Mine"}));
             EXPECT_EQ(await(f.templates.getLocalTemplates()).first().templateType, "grateful");
         }},
        {"a user's notifications stream alone and again after an insert",
         [](SourcesFixture& f) {
             await(f.notifications.insertNotifications({notificationOf(1, "42"), notificationOf(2, "7")}));
             Recorder<QList<NotificationBox>> mine(f.notifications.streamNotifications(QStringLiteral("42")));
             Recorder<QList<NotificationBox>> nobody(f.notifications.streamNotifications(QString()));
             ASSERT_TRUE(mine.waitFor(1));
             ASSERT_TRUE(nobody.waitFor(1));
             EXPECT_EQ(mine.values[0], QList<NotificationBox>{notificationOf(1, "42")});
             EXPECT_TRUE(nobody.values[0].isEmpty());
             // Row 3 belongs to "42" and row 4 to the empty user. The stream opened with a null
             // text gets row 4 alone, so null and empty text count as the same user here.
             await(f.notifications.insertNotifications({notificationOf(3, "42"), notificationOf(4, "")}));
             ASSERT_TRUE(mine.waitFor(2));
             EXPECT_EQ(mine.values[1].size(), 2);
             ASSERT_TRUE(nobody.waitFor(2));
             EXPECT_EQ(nobody.values[1], QList<NotificationBox>{notificationOf(4, "")});
         }},
        {"tags are inserted and removed without waiting, and the stream sees it",
         [](SourcesFixture& f) {
             Recorder<QList<TagBox>> stream(f.tags.streamTags());
             ASSERT_TRUE(stream.waitFor(1));
             await(f.tags.insertTags({{1, QStringLiteral("Family")}, {2, QStringLiteral("Work")}}));
             // The insert's own result does not promise that the tags are stored, so the stream's
             // second value is what to wait for.
             ASSERT_TRUE(stream.waitFor(2));
             EXPECT_EQ(stream.values[1].size(), 2);
             await(f.tags.updateTag({2, QStringLiteral("Office")}));
             EXPECT_EQ(f.rows(tagBoxSchema()).last().title, "Office");
             await(f.tags.deleteTag(1));
             // The removal may still be running when its call is done; without this the next read
             // could find tag 1.
             f.settle();
             EXPECT_EQ(f.rows(tagBoxSchema()), (QList<TagBox>{{2, QStringLiteral("Office")}}));
         }},
        {"a write that is not waited for fails as a whole, noticed only in the log",
         [](SourcesFixture& f) {
             testing_support::LogCapture log;
             // The tag with id 0 makes the write fail and takes the valid tag 1 with it. The
             // awaited call does not report this.
             await(f.tags.insertTags({{1, QStringLiteral("Kept")}, {0, QStringLiteral("No id")}}));
             // Lets the write finish first, since an empty box seen too early would prove nothing.
             f.settle();
             EXPECT_TRUE(f.rows(tagBoxSchema()).isEmpty());  // one write: none is stored
             EXPECT_TRUE(log.contains("store the tags failed"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so it is destroyed with its store members before the next case
        // starts.
        SourcesFixture f;
        c.run(f);
    }
}
