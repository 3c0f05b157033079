/*
 * Opens record pages through the app's router, works them as a user would, and checks three sides
 * of the result: the widgets shown, the PATCH bodies sent, and the pages' own counts of refreshes
 * and layouts. A test first sets what the server returns, then opens a page, waits for its record
 * to show, and acts. Option lists, tasks and meetings are answered by the test itself, so it
 * decides when they arrive. Widgets are found by object name or visible text, so renaming either
 * breaks the lookups. The parameterised suite at the end runs one save on both kinds of page and
 * watches what gets laid out again.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "common/detach.h"
#include "crm/pages/contacts/crm_phones_card.h"
#include "crm/pages/records/crm_company_page.h"
#include "crm/pages/records/crm_contact_page.h"
#include "crm/pages/records/crm_record_fields.h"
#include "crm/routing/crm_router.h"
#include "crm/widgets/crm_field_sections.h"
#include "crm/widgets/crm_labels.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "crm/widgets/crm_record_picker_sheet.h"
#include "crm_domain/modules/contacts/entities/crm_phone_digits.h"
#include "crm_record_fixture.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"

// The contact and company pages shown in a window, driven by clicks and
// keys, against the CRM client on the fake server.
namespace crm_screens {
namespace {

using namespace std::chrono_literals;
using crm::CrmRecordTab;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

// Adds to the base contact what the header, notices and cards need. Four companies are one more
// than the card shows at first, and a single undocumented field gives the notice its singular
// wording.
Json fullContact() {
    Json c = contactJson();
    c["is_client"] = true;
    c["won_deals_count"] = 3;
    c["undocumented_fields"] = Json::array({"email"});
    c["gdpr_blocked"] = true;
    c["companies"] = Json::array({{{"id", 601}, {"name", "Northwind"}, {"is_client", true}},
                                  {{"id", 602}, {"name", "Contoso"}},
                                  {{"id", 603}, {"name", "Fabrikam"}},
                                  {{"id", 604}, {"name", "Tailspin"}}});
    c["opportunities"] = Json::array(
        {{{"id", 901}, {"name", "Renewal 2027"}}, {{"id", 902}, {"name", "Upsell"}}, {{"id", 903}, {"name", "Pilot"}}});
    c["created_at"] = "2026-03-02T09:30:00";
    c["created_by"] = {{"id", 7}, {"first_name", "Dana"}, {"last_name", "Pop"}};
    return c;
}

// A null `job`, `phone` or `email` leaves its key out of the row altogether. A phone becomes a
// list of one number marked as primary.
Json contactRow(qint64 id, const char* name, const char* job, const char* phone, const char* email, bool primary) {
    Json row = {{"id", id}, {"first_name", name}, {"is_primary", primary}};
    if (job) row["job_title"] = job;
    if (phone) row["phone_numbers"] = Json::array({{{"number", phone}, {"is_primary", true}}});
    if (email) row["email"] = email;
    return row;
}

Json fullCompany() {
    Json c = companyJson();
    // Without a country the line under the title is the city alone.
    c["country"] = nullptr;
    c["is_client"] = true;
    c["won_deals_count"] = 1;
    // With the main number these make the three rows the phones card starts with.
    c["additional_phones"] = Json::array({{{"number", "+40264333444"}}, {{"number", "+40264555666"}}});
    // The first three are the ones the card shows, and they cover its second line: a job with a
    // phone, a job with an email, and neither, where the line is missing.
    c["contacts"] = Json::array({contactRow(511, "Ana", "Buyer", "+40721555014", nullptr, true),
                                 contactRow(512, "Bob", "CFO", nullptr, "bob@x.test", false),
                                 contactRow(513, "Cleo", nullptr, nullptr, nullptr, false),
                                 contactRow(514, "Dan", "Clerk", nullptr, nullptr, false),
                                 contactRow(515, "Eve", nullptr, "+40721000111", nullptr, false)});
    return c;
}

class CrmRecordPageTest : public CrmRecordTest {
protected:
    // Opens the page by the router once the window shows.
    template <class Page>
    Page* open(const std::function<QCoro::Task<>()>& opening, Layout layout = kNarrow) {
        openWindow(layout);
        // The opening runs detached, and the waits below watch for what it brings about.
        common::detach(opening(), QStringLiteral("test"));
        Page* page = nullptr;
        // The condition also stores the page it finds, so `page` is set once the wait ends.
        waitUntil([&] { return (page = findShown<Page>()) != nullptr; });
        // An empty state means the record is on show; a load that failed has the state "failed"
        // instead.
        waitUntil([&] { return page->state().isEmpty(); });
        // The meetings are answered here, which is why their count is already in place when a test
        // gets the page.
        answerMeetings();
        settle();
        return page;
    }
    // A shown label with exactly this text under `root` (the whole text of
    // one that cuts it to its width).
    static QLabel* labelWith(QWidget* root, const QString& text) {
        // A row that was not found may be passed straight in: the null result then fails the
        // caller's check instead of crashing here.
        if (!root) return nullptr;
        for (QLabel* l : root->findChildren<QLabel*>()) {
            QString shown = l->text();
            // Comparing the full text keeps the match independent of the layout's width.
            if (auto* clamped = qobject_cast<crm::CrmClampedLabel*>(l)) shown = clamped->fullText();
            if (auto* value = qobject_cast<crm::CrmValueLabel*>(l)) shown = value->fullText();
            // isVisible is false under a hidden parent too, so a label on a tab that is not open
            // does not match.
            if (l->isVisible() && shown == text) return l;
        }
        return nullptr;
    }
    // The first shown widget of that type and name under `root`.
    template <class T>
    static T* shownIn(QWidget* root, const QString& name) {
        for (T* w : root->findChildren<T*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }
    // How many widgets of that name show under `root`.
    static int shownCount(QWidget* root, const QString& name) {
        int n = 0;
        // The bool adds 1 or 0: hidden widgets are found but not counted.
        for (QWidget* w : root->findChildren<QWidget*>(name)) n += w->isVisible();
        return n;
    }
    // Scrolls the page until `w` shows, then clicks it.
    static void reach(crm::CrmRecordPage* page, QWidget* w) {
        // A click needs its target inside the visible part of the scroll area, and settling lets
        // the scroll finish before the widget's position is used.
        page->scrollArea()->ensureWidgetVisible(w);
        settle();
        click(w);
    }
};

TEST_F(CrmRecordPageTest, TheContactShowsItsHeaderNoticesCountsAndCompanies) {
    serveContact(fullContact());
    auto* page = open<crm::CrmContactPage>([] { return crm::CrmAppRouter::openContactPage(511); });
    EXPECT_EQ(page->titleLabel()->text(), "Ana Pop");
    EXPECT_EQ(page->ownerLabel()->text(), "Owner: Dana Pop");
    EXPECT_NE(labelWith(page->chipRow(), QStringLiteral("Contact")), nullptr);
    EXPECT_NE(labelWith(page->chipRow(), QStringLiteral("Client")), nullptr);
    EXPECT_TRUE(page->originBanner()->isVisible());
    EXPECT_NE(labelWith(page->originBanner(), QStringLiteral("1 field has no data origin")), nullptr);
    EXPECT_TRUE(page->gdprBanner()->isVisible());
    EXPECT_EQ(page->countOf(CrmRecordTab::opportunities), "3");
    // No count is not the same as zero: the tasks have not been asked for yet, while the meetings
    // have been answered with none.
    EXPECT_EQ(page->countOf(CrmRecordTab::leads), std::nullopt);
    EXPECT_EQ(page->countOf(CrmRecordTab::tasks), std::nullopt);
    EXPECT_EQ(page->countOf(CrmRecordTab::meetings), "0");
    look(QStringLiteral("contact_narrow"));

    // Four companies: three rows and "Show all 4" until it is used.
    QWidget* card = page->companiesCard();
    // findChildren also returns hidden widgets, so a size of 3 means that the fourth row has not
    // been made yet.
    EXPECT_EQ(card->findChildren<QWidget*>(QStringLiteral("crmContactCompanyRow")).size(), 3);
    QWidget* all = shownIn<QWidget>(card, QStringLiteral("crmShowAllCompanies"));
    ASSERT_NE(all, nullptr);
    EXPECT_NE(labelWith(all, QStringLiteral("Show all 4")), nullptr);
    reach(page, all);
    waitUntil([&] { return shownCount(card, QStringLiteral("crmContactCompanyRow")) == 4; });
    // The button may still exist after its use; it only has to be out of sight.
    for (QWidget* w : card->findChildren<QWidget*>(QStringLiteral("crmShowAllCompanies"))) EXPECT_FALSE(w->isVisible());

    // "Review" says honestly that it comes later.
    reach(page, page->originBanner()->findChild<QPushButton*>(QStringLiteral("crmOriginReview")));
    waitUntil([] { return !snackText().isEmpty(); });
    EXPECT_EQ(snackText(), shared::tr(QStringLiteral("coming_soon")));

    // The opportunities tab lists them; the tasks tab loads once.
    click(page->tabBar()->tabAt(2));
    settle();
    EXPECT_EQ(page->tabPage(CrmRecordTab::opportunities)
                  ->findChildren<QWidget*>(QStringLiteral("crmLinkedOpportunityRow"))
                  .size(),
              3);
    click(page->tabBar()->tabAt(5));
    click(page->tabBar()->tabAt(0));
    click(page->tabBar()->tabAt(5));
    // Leaving the tab and coming back while the first call is unanswered sends no second one.
    ASSERT_EQ(tasks->calls.size(), 1);
    EXPECT_EQ(tasks->calls[0]->asked.record, 511);
    // An empty list is an answer as well: the count goes from none to "0" and the tab shows its
    // text for no tasks.
    tasks->calls[0]->succeed({});
    waitUntil([&] { return page->countOf(CrmRecordTab::tasks) == QStringLiteral("0"); });
    settle();
    EXPECT_NE(labelWith(page->tabPage(CrmRecordTab::tasks), QStringLiteral("No tasks linked to this contact")),
              nullptr);
}

// A tap on a linked company opens its page on top of the contact's; its
// back button brings the contact back as it was.
TEST_F(CrmRecordPageTest, AContactsCompanyRowOpensTheCompanyAndBackReturnsToTheContact) {
    serveContact(fullContact());
    serveCompany(fullCompany());
    auto* contact = open<crm::CrmContactPage>([] { return crm::CrmAppRouter::openContactPage(511); }, kWide);
    QWidget* row = shownIn<QWidget>(contact->companiesCard(), QStringLiteral("crmContactCompanyRow"));
    ASSERT_NE(row, nullptr);
    EXPECT_NE(labelWith(row, QStringLiteral("Northwind")), nullptr);
    reach(contact, row);
    crm::CrmCompanyPage* company = nullptr;
    waitUntil([&] { return (company = findShown<crm::CrmCompanyPage>()) != nullptr; });
    waitUntil([&] { return company->state().isEmpty(); });
    answerMeetings();
    settle();
    EXPECT_EQ(company->titleLabel()->text(), "Northwind");
    // A single request for the record, although the page was reached by way of another one.
    EXPECT_EQ(asked("GET", QStringLiteral("/crm/companies/601")).size(), 1);
    look(QStringLiteral("company_wide"));

    auto* back = company->findChild<shared::AppNavBarBackButton*>();
    ASSERT_NE(back, nullptr);
    // Taken with both pages on the stack, so one less means the company's page has gone. `contact`
    // is still the pointer from before: its page was kept, not opened again.
    const int depth = m_navigator->depth();
    // Clicks the first child widget of the back button, or the button itself if it has none.
    click(back->findChildren<QWidget*>().value(0, back));
    waitUntil([&] { return m_navigator->depth() == depth - 1 && contact->isVisible(); });
    settle();
    EXPECT_EQ(contact->titleLabel()->text(), "Ana Pop");

    // Its phone sheet, from the desktop's width.
    reach(contact, contact->phonesCard()->addButton());
    waitUntil([&] { return findShown<crm::CrmPhoneSheet>() != nullptr; });
    look(QStringLiteral("contact_phone_sheet_wide"));
}

// The custom fields' definitions arrive while the responsible's list is
// open: the sections are laid out anew under it, and the pick is saved all
// the same, its mark ending with the save.
TEST_F(CrmRecordPageTest, APickStillOpenWhenTheSectionsAreLaidOutAnewIsSaved) {
    serveContact(fullContact());
    // Held back for 800 ms so that the page can open and the sheet show before the definitions
    // arrive.
    server().on("GET", QStringLiteral("/crm/custom-fields/"),
                FakeReply::json(200, fieldsPage("Shoe size")).after(800ms));
    auto* page = open<crm::CrmContactPage>([] { return crm::CrmAppRouter::openContactPage(511); });
    crm::CrmRecordFields* fields = page->fields();
    // The row must still be missing here; otherwise the new layout would already be over and the
    // test would prove nothing.
    ASSERT_EQ(fields->row(QStringLiteral("Shoe size")), nullptr);
    const int layouts = fields->layouts();
    reach(page, fields->row(QStringLiteral("Responsible")));
    waitUntil([&] { return !options->calls.isEmpty(); });
    // The list's options come from a call the test answers, so the sheet has its two entries
    // before the definitions are in.
    options->calls[0]->succeed({{7, QStringLiteral("Dana Pop")}, {8, QStringLiteral("Ion Rus")}});
    crm::CrmMultiSelectSheet* sheet = nullptr;
    waitUntil([&] { return (sheet = findShown<crm::CrmMultiSelectSheet>()) != nullptr; });
    settle();
    waitUntil([&] { return fields->row(QStringLiteral("Shoe size")) != nullptr; });
    // The rows have been made again under the open sheet, so its pick cannot depend on the row
    // that opened it.
    EXPECT_GT(fields->layouts(), layouts);
    QListWidget* list = sheet->list();
    // visualItemRect is in the viewport's coordinates, so the click goes to the viewport and not
    // to the list.
    click(list->viewport(), list->visualItemRect(list->item(sheet->rowOf(QStringLiteral("Ion Rus")))).center());
    waitUntil([&] { return patches(QStringLiteral("/crm/contacts/511")).size() == 1; });
    // Only the changed field is sent, with the picked id as a string.
    EXPECT_EQ(patches(QStringLiteral("/crm/contacts/511"))[0].json(), (Json{{"responsible", "8"}}));
    // The key of the field being saved has to be released although its row was replaced in the
    // meantime.
    waitUntil([&] { return page->controller()->savingKeys().isEmpty(); });
}

TEST_F(CrmRecordPageTest, AddingACompanyRefusesOneAlreadyLinkedAndShowsANewOneWhileItSaves) {
    serveContact(contactJson());
    // The save takes 300 ms, which leaves time to see the pending row before the answer replaces
    // it.
    patchDelay = 300ms;
    // Row 0 is the company the contact already has, row 1 a new one; the two picks below rely on
    // this order.
    server().on("GET", QStringLiteral("/crm/companies"),
                FakeReply::json(200, Json{{"count", 2},
                                          {"next", nullptr},
                                          {"results", Json::array({{{"id", 601}, {"name", "Northwind"}},
                                                                   {{"id", 605}, {"name", "Globex"}}})}}));
    auto* page = open<crm::CrmContactPage>([] { return crm::CrmAppRouter::openContactPage(511); }, kWide);
    // Opens the picker afresh for each pick, since a pick ends with the sheet's work done.
    const auto pick = [&](int row) {
        reach(page, shownIn<QPushButton>(page->companiesCard(), QStringLiteral("crmAddCompany")));
        crm::CrmRecordPickerSheet* sheet = nullptr;
        waitUntil([&] { return (sheet = findShown<crm::CrmRecordPickerSheet>()) != nullptr; });
        // The rows come from the server after the sheet shows; before that there is no rectangle
        // to click.
        waitUntil([&] { return sheet->model()->rows().size() == 2; });
        settle();
        QListView* list = sheet->list();
        click(list->viewport(), list->visualRect(sheet->model()->index(row, 0)).center());
    };
    pick(0);
    waitUntil([] { return snackText() == QStringLiteral("Already linked to Northwind"); });
    // The refusal happens before any request, so the server's list of links is not touched.
    EXPECT_TRUE(patches(QStringLiteral("/crm/contacts/511")).isEmpty());

    pick(1);
    waitUntil([&] { return patches(QStringLiteral("/crm/contacts/511")).size() == 1; });
    // The patch carries the whole list of links, the existing 601 followed by the new 605, and not
    // just the addition.
    EXPECT_EQ(patches(QStringLiteral("/crm/contacts/511"))[0].json(), (Json{{"company_ids", {601, 605}}}));
    // Meanwhile the new company shows with a spinner and "+ Add" rests.
    waitUntil([&] { return shownCount(page->companiesCard(), QStringLiteral("crmPendingCompanyRow")) == 1; });
    EXPECT_FALSE(shownIn<QPushButton>(page->companiesCard(), QStringLiteral("crmAddCompany"))->isEnabled());
    // When the save ends, the pending row gives way to an ordinary one: 1 linked before plus 1
    // added makes 2.
    waitUntil([&] { return shownCount(page->companiesCard(), QStringLiteral("crmContactCompanyRow")) == 2; });
    EXPECT_EQ(shownCount(page->companiesCard(), QStringLiteral("crmPendingCompanyRow")), 0);
    EXPECT_TRUE(shownIn<QPushButton>(page->companiesCard(), QStringLiteral("crmAddCompany"))->isEnabled());
}

TEST_F(CrmRecordPageTest, TheContactsFieldsSaveOneAtATimeAndALandlineNeedsItsCountryCode) {
    serveContact(fullContact());
    auto* page = open<crm::CrmContactPage>([] { return crm::CrmAppRouter::openContactPage(511); }, kWide);
    crm::CrmRecordFields* fields = page->fields();
    // The definitions of the custom fields come by a request of their own, so their row can appear
    // later than the page.
    waitUntil([&] { return fields->row(QStringLiteral("Shoe size")) != nullptr; });
    settle();
    EXPECT_EQ(fields->row(QStringLiteral("Other emails")), nullptr);
    ASSERT_NE(fields->row(QStringLiteral("Client")), nullptr);
    EXPECT_NE(labelWith(fields->row(QStringLiteral("Client")), QStringLiteral("Yes · 3 won opportunities")), nullptr);
    ASSERT_NE(fields->row(QStringLiteral("Created")), nullptr);
    EXPECT_NE(labelWith(fields->row(QStringLiteral("Created")), QStringLiteral("2 Mar 2026, 09:30 · Dana Pop")),
              nullptr);
    EXPECT_EQ(fields->row(QStringLiteral("Modified")), nullptr);
    ASSERT_NE(fields->row(QStringLiteral("Shoe size")), nullptr);
    look(QStringLiteral("contact_wide"));

    // An ASSERT in here leaves only the lambda; the test itself goes on after a failed one.
    const auto type = [&](const QString& label, const QString& text) {
        crm::CrmFieldRow* row = fields->row(label);
        ASSERT_NE(row, nullptr) << label.toStdString();
        auto* edit = row->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        page->scrollArea()->ensureWidgetVisible(edit);
        click(edit);
        // Selecting the old text first makes the typed keys replace it instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Return is what commits the field, and with it the check or the save.
        QTest::keyClick(edit, Qt::Key_Return);
    };
    const int layouts = fields->layouts();
    // A national landline is refused before anything is sent.
    type(QStringLiteral("Landline"), QStringLiteral("0264 123 456"));
    waitUntil([] { return snackText() == crm_domain::CrmPhoneDigits::kMessage; });
    EXPECT_TRUE(patches(QStringLiteral("/crm/contacts/511")).isEmpty());
    type(QStringLiteral("Position"), QStringLiteral("Head buyer"));
    waitUntil([&] { return patches(QStringLiteral("/crm/contacts/511")).size() == 1; });
    // A single key in the body: the refused landline is not carried along with the next save.
    EXPECT_EQ(patches(QStringLiteral("/crm/contacts/511"))[0].json(), (Json{{"job_title", "Head buyer"}}));
    // The wait before this one ends when the request is out; this one ends when the saved value
    // has reached the record.
    waitUntil([&] { return page->controller()->record()->jobTitle == QStringLiteral("Head buyer"); });
    answerMeetings();
    // The sections took the saved contact in place.
    EXPECT_EQ(fields->layouts(), layouts);
}

TEST_F(CrmRecordPageTest, ManyCustomFieldsShowFifteenAndTheRestOnDemand) {
    // Eighteen fields in one group, three more than a section shows at first.
    Json defs = Json::array();
    for (int i = 1; i <= 18; ++i)
        defs.push_back({{"id", 100 + i},
                        {"label", "Extra " + std::to_string(i)},
                        {"field_type", "text"},
                        {"group", {{"id", 7}, {"name", "Extras"}}}});
    server().on("GET", QStringLiteral("/crm/custom-fields/"),
                FakeReply::json(200, Json{{"results", defs}, {"next", nullptr}}));
    serveCompany(fullCompany());
    auto* page = open<crm::CrmCompanyPage>([] { return crm::CrmAppRouter::openCompanyPage(601); });
    crm::CrmRecordFields* fields = page->fields();
    // A section for a group is keyed by "group:" and the group's id, here 7, while the built-in
    // one has a plain name.
    waitUntil([&] { return fields->section(QStringLiteral("group:7")) != nullptr; });
    settle();
    crm::CrmFieldSection* extras = fields->section(QStringLiteral("group:7"));
    EXPECT_EQ(extras->title(), "Extras");
    // The group starts folded and the general section open, so the header has to be clicked before
    // the footer is of use.
    EXPECT_FALSE(extras->isExpanded());
    EXPECT_TRUE(fields->section(QStringLiteral("general"))->isExpanded());
    reach(page, extras->header());
    waitUntil([&] { return extras->isExpanded(); });
    // 18 fields less the 15 shown leaves 3.
    EXPECT_EQ(extras->footerText(), "Show more (3)");
    reach(page, extras->footer());
    waitUntil([&] { return extras->showsAll(); });
    EXPECT_EQ(extras->footerText(), "Show less");
}

TEST_F(CrmRecordPageTest, TheCompanyShowsItsContactsAndSavesItsPhonesWithTheirCountryCode) {
    serveCompany(fullCompany());
    auto* page = open<crm::CrmCompanyPage>([] { return crm::CrmAppRouter::openCompanyPage(601); });
    EXPECT_EQ(page->titleLabel()->text(), "Northwind");
    EXPECT_EQ(page->lineLabel()->text(), "Cluj");
    EXPECT_NE(labelWith(page->chipRow(), QStringLiteral("Company")), nullptr);
    EXPECT_EQ(page->countOf(CrmRecordTab::contacts), "5");
    // One won deal takes the singular wording; the contact with three takes the plural.
    EXPECT_NE(labelWith(page->fields()->row(QStringLiteral("Client")), QStringLiteral("Yes · 1 won opportunity")),
              nullptr);
    look(QStringLiteral("company_narrow"));

    // Three contacts and "Show all 5", which opens the contacts tab.
    QWidget* card = page->contactsCard();
    const auto rows = card->findChildren<QWidget*>(QStringLiteral("crmCompanyContactRow"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_NE(labelWith(rows[0], QStringLiteral("Buyer · +40721555014")), nullptr);
    EXPECT_NE(labelWith(rows[0], QStringLiteral("Primary")), nullptr);
    EXPECT_NE(labelWith(rows[1], QStringLiteral("CFO · bob@x.test")), nullptr);
    // With no job, phone or email the label is not made at all, rather than left empty.
    EXPECT_EQ(rows[2]->findChild<QLabel*>(QStringLiteral("crmCompanyContactMeta")), nullptr);
    reach(page, card->findChild<QWidget*>(QStringLiteral("crmShowAllContacts")));
    // The button here switches tabs, unlike the one on a contact's companies card, which unfolds
    // the card itself.
    waitUntil([&] { return page->tab() == CrmRecordTab::contacts; });
    settle();
    // The tab lists all five contacts, while the card on the details tab shows three of them.
    EXPECT_EQ(
        page->tabPage(CrmRecordTab::contacts)->findChildren<QWidget*>(QStringLiteral("crmCompanyContactRow")).size(),
        5);
    click(page->tabBar()->tabAt(0));
    settle();

    // Three numbers, the first the main one; a national number is refused
    // in the sheet, a full one is added to the list sent.
    crm::CrmPhonesCard* phones = page->phonesCard();
    ASSERT_EQ(phones->rows().size(), 3);
    EXPECT_NE(labelWith(phones->rows()[0], QStringLiteral("Main")), nullptr);
    reach(page, phones->addButton());
    crm::CrmPhoneSheet* sheet = nullptr;
    waitUntil([&] { return (sheet = findShown<crm::CrmPhoneSheet>()) != nullptr; });
    settle();
    // A leading 0 and no country code: the form the sheet refuses.
    QTest::keyClicks(sheet->field(), QStringLiteral("0721 123 456"));
    click(sheet->saveButton());
    // The message shows inside the sheet, which stays open so that the number can be typed over.
    EXPECT_EQ(sheet->error()->text(), crm_domain::CrmPhoneDigits::kMessage);
    look(QStringLiteral("company_phone_sheet_narrow"));
    sheet->field()->selectAll();
    QTest::keyClicks(sheet->field(), QStringLiteral("+40 721 999 000"));
    click(sheet->saveButton());
    waitUntil([&] { return patches(QStringLiteral("/crm/companies/601")).size() == 1; });
    // Numbers go out as JSON integers without plus or blanks: "+40 721 999 000" becomes
    // 40721999000. The two older extra numbers are sent again before the new one, and the main
    // number stays under its own key.
    EXPECT_EQ(patches(QStringLiteral("/crm/companies/601"))[0].json(),
              (Json{{"phone", 40264111222},
                    {"additional_phones",
                     Json::array({{{"number", 40264333444}}, {{"number", 40264555666}}, {{"number", 40721999000}}})}}));
    // The request being out does not mean the save is over: the card must also stop being busy and
    // show its fourth row.
    waitUntil([&] { return !phones->args().busy && phones->rows().size() == 4; });
    answerMeetings();

    // Adding a contact to the company is not offered yet, and says so.
    page->select(CrmRecordTab::details);
    settle();
    reach(page, shownIn<QPushButton>(page->contactsCard(), QStringLiteral("crmAddContact")));
    waitUntil([] { return !snackText().isEmpty(); });
    EXPECT_EQ(snackText(), shared::tr(QStringLiteral("coming_soon")));
}

TEST_F(CrmRecordPageTest, AFailedFirstLoadOffersTryAgainAndAFailedRefreshKeepsThePage) {
    // The first request fails and the second, made by the retry button, brings the record.
    server().onSequence("GET", QStringLiteral("/crm/companies/601"),
                        {FakeReply::json(503, Json{{"detail", "down"}}), FakeReply::json(200, fullCompany())});
    // Opened by hand, because open() waits for an empty state and a failed first load does not
    // reach it.
    openWindow();
    common::detach(crm::CrmAppRouter::openCompanyPage(601), QStringLiteral("test"));
    crm::CrmCompanyPage* page = nullptr;
    waitUntil([&] { return (page = findShown<crm::CrmCompanyPage>()) != nullptr && page->state() == "failed"; });
    settle();
    EXPECT_NE(labelWith(page, QStringLiteral("Couldn't load the company")), nullptr);
    look(QStringLiteral("company_failed"));
    click(page->retryButton());
    waitUntil([&] { return page->state().isEmpty(); });
    EXPECT_EQ(page->titleLabel()->text(), "Northwind");
    answerMeetings();

    // From here on every request for the record fails, so the refresh below cannot bring new data.
    server().on("GET", QStringLiteral("/crm/companies/601"), FakeReply::json(503, Json{{"detail", "down"}}));
    testing_support::await(page->refresh());
    // With a record already on show, the failure does not put the page into its "failed" state,
    // and the title stays.
    EXPECT_EQ(page->state(), "");
    EXPECT_EQ(page->titleLabel()->text(), "Northwind");
}

// Counts the layout passes and resizes a widget gets.
class LayoutCounter : public QObject {
public:
    // The counter is a child of the widget it watches and is deleted with it, so `count` can be
    // read only while that widget lives.
    explicit LayoutCounter(QWidget* watched) : QObject(watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Adds 1 for either kind of event and 0 for the others.
        count += event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize;
        // False passes the event on, so the widget still lays itself out as it would without the
        // counter.
        return false;
    }
};

// A saved field refreshes its page once when the save starts (its mark and
// the value being saved) and once when it ends (the re-read record, the
// mark gone): no row, card or list is made again, and of the field rows
// only the saved one is laid out again.
struct SavedInPlaceCase {
    // Used as the end of the test's name, where gtest allows only letters, digits and underscores,
    // and wants each name once.
    const char* name;
    // Chooses the page to open, the late custom field to wait for and the stored record that is
    // checked at the end.
    bool company;
    const char* label;  // the row edited
    const char* typed;
    const char* cardRows;  // the rows of the card beside the fields
    const char* listRows;  // the rows of a linked list tab
};

// gtest finds this through the type's namespace and prints the case's name in place of its raw
// bytes.
void PrintTo(const SavedInPlaceCase& c, std::ostream* os) { *os << c.name; }

// Adds GetParam to the page fixture, so open() and the lookups serve the parameterised test
// unchanged.
class CrmRecordSaveTest : public CrmRecordPageTest, public ::testing::WithParamInterface<SavedInPlaceCase> {};

TEST_P(CrmRecordSaveTest, ASaveRefreshesThePageOnceAndRemakesNothingElse) {
    const SavedInPlaceCase& c = GetParam();
    // Sets the start and the end of the save 200 ms apart, so that the two refreshes can be
    // counted one at a time.
    patchDelay = 200ms;
    crm::CrmRecordPage* page = nullptr;
    crm::CrmRecordFields* fields = nullptr;
    QWidget* card = nullptr;
    if (c.company) {
        Json company = fullCompany();
        // One opportunity gives the linked list a row; with none, there would be nothing to
        // compare after the save.
        company["opportunities"] = Json::array({{{"id", 901}, {"name", "Renewal 2027"}}});
        serveCompany(company);
        auto* shown = open<crm::CrmCompanyPage>([] { return crm::CrmAppRouter::openCompanyPage(601); }, kWide);
        page = shown;
        fields = shown->fields();
        card = shown->contactsCard();
    } else {
        serveContact(fullContact());
        auto* shown = open<crm::CrmContactPage>([] { return crm::CrmAppRouter::openContactPage(511); }, kWide);
        page = shown;
        fields = shown->fields();
        card = shown->companiesCard();
    }
    // The rows are made again once the custom-field definitions come: the
    // look is taken after, with their row laid out.
    waitUntil([&] {
        return fields->row(QString::fromUtf8(c.label)) != nullptr && fields->layouts() > 0 &&
               !page->recordController()->fields().isEmpty() &&
               fields->row(c.company ? QStringLiteral("Founded") : QStringLiteral("Shoe size")) != nullptr;
    });
    settle();
    // Rows replaced by the last layout may still wait for their deferred deletion. Deleting them
    // now keeps them out of the lists taken below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    crm::CrmFieldRow* saved = fields->row(QString::fromUtf8(c.label));
    // Scrolled into view before the counters are attached, so that what the scroll causes is not
    // counted.
    page->scrollArea()->ensureWidgetVisible(saved);
    settle();

    // The lists hold pointers, so comparing them after the save asks for the same widgets in the
    // same order and not just for the same number.
    const QList<crm::CrmFieldRow*> rows = fields->findChildren<crm::CrmFieldRow*>();
    const QList<QWidget*> cardRows = card->findChildren<QWidget*>(QString::fromUtf8(c.cardRows));
    QWidget* list = page->tabPage(CrmRecordTab::opportunities);
    const QList<QWidget*> listRows = list->findChildren<QWidget*>(QString::fromUtf8(c.listRows));
    const QList<QWidget*> phoneRows = page->findChildren<QWidget*>(QStringLiteral("crmPhoneRow"));
    // These four checks guard the later ones: with an empty list, the comparisons would pass
    // without having checked a thing.
    ASSERT_GE(rows.size(), 8);
    ASSERT_FALSE(cardRows.isEmpty());
    ASSERT_FALSE(listRows.isEmpty());
    ASSERT_FALSE(phoneRows.isEmpty());
    QList<std::pair<QWidget*, LayoutCounter*>> others;
    for (crm::CrmFieldRow* row : rows)
        if (row != saved) others << std::pair<QWidget*, LayoutCounter*>{row, new LayoutCounter(row)};
    // The rows of the card and of the phones are watched for layout as well; those on the
    // opportunities tab are only compared by pointer.
    for (QWidget* w : cardRows + phoneRows) others << std::pair<QWidget*, LayoutCounter*>{w, new LayoutCounter(w)};
    const int layouts = fields->layouts();
    // Taken after settling, so the save's two refreshes are the only ones expected on top of it.
    const int before = page->refreshes();

    auto* edit = saved->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    click(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(c.typed));
    QTest::keyClick(edit, Qt::Key_Return);
    // A key in savingKeys marks the save as running. The count is read while the answer is still
    // held back, so only the first refresh can be in it.
    waitUntil([&] { return !page->recordController()->savingKeys().isEmpty(); });
    EXPECT_EQ(page->refreshes(), before + 1) << "the save's start";
    waitUntil([&] { return page->recordController()->savingKeys().isEmpty(); });
    settle();
    EXPECT_EQ(page->refreshes(), before + 2) << "the save's end";
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed));
    // The server's copy is checked too: the city for the company, the job title for the contact.
    EXPECT_EQ(c.company ? Json(storedCompany["city"]) : Json(stored["job_title"]), Json(c.typed));

    EXPECT_EQ(fields->layouts(), layouts);
    EXPECT_EQ(fields->findChildren<crm::CrmFieldRow*>(), rows);
    EXPECT_EQ(card->findChildren<QWidget*>(QString::fromUtf8(c.cardRows)), cardRows);
    EXPECT_EQ(list->findChildren<QWidget*>(QString::fromUtf8(c.listRows)), listRows);
    EXPECT_EQ(page->findChildren<QWidget*>(QStringLiteral("crmPhoneRow")), phoneRows);
    // A single layout request or resize on another row is enough to fail, and the message names
    // the widget.
    for (const auto& [w, counter] : others)
        EXPECT_EQ(counter->count, 0) << w->objectName().toStdString() << " was laid out again";
}

// Both cases run the same body with the card's rows swapped: a contact shows its companies, a
// company its contacts. The linked list is the opportunities tab in both.
INSTANTIATE_TEST_SUITE_P(Pages, CrmRecordSaveTest,
                         ::testing::Values(SavedInPlaceCase{"contact", false, "Position", "Head buyer",
                                                            "crmContactCompanyRow", "crmLinkedOpportunityRow"},
                                           SavedInPlaceCase{"company", true, "City", "Iasi", "crmCompanyContactRow",
                                                            "crmLinkedOpportunityRow"}),
                         [](const ::testing::TestParamInfo<SavedInPlaceCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace crm_screens
