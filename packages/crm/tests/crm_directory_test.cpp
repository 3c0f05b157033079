/*
 * Checks the CRM directory from the inside out. The plain tests build entries from domain records
 * and feed them straight to the list model, comparing its rows as lines of text. The fixture tests
 * then open the whole page over a fake server and drive it with clicks, typing and scrolling.
 * Replies arrive asynchronously there, so a test registers its replies, opens the page, and waits
 * for a visible result before it asserts. The requests the server has recorded show which tabs
 * were loaded, and how often.
 */
#include <algorithm>

#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>

#include "common/detach.h"
#include "crm/pages/contacts/crm_contacts_controller.h"
#include "crm/pages/contacts/crm_contacts_page.h"
#include "crm/pages/contacts/crm_directory_rows.h"
#include "crm/pages/records/crm_contact_page.h"
#include "crm/theme/crm_theme.h"
#include "crm_screen_fixture.h"
#include "shared/fakes/recording_launcher.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace crm_screens {
namespace {

using namespace std::chrono_literals;
using crm::CrmDirectoryRows;
using crm::CrmQuickAction;
using crm::CrmQuickActionKind;
using crm::CrmRecordType;
using crm_domain::CrmCompanyListItemEntity;
using crm_domain::CrmContactListItemEntity;
using crm_domain::CrmLeadListItemEntity;
using testing_support::FakeReply;

// The rows' texts and buttons.

TEST(CrmDirectoryRows, LettersAreTheFirstCharacterUpperCased) {
    // Leading blanks are skipped, and a name with nothing else falls back to "#". A letter is a
    // whole visible character, not one UTF-16 unit: the decomposed accent spans two code points,
    // and the emoji is a surrogate pair that would be cut in half by taking the first QChar.
    const struct {
        const char* name;
        const char* letter;
    } cases[] = {
        {"", "#"},
        {"   ", "#"},
        {"  mara Pop", "M"},
        {"\u00E9lodie", "\u00C9"},    // a lower-case accented letter
        {"e\u0301lodie", "E\u0301"},  // an accent that follows its letter: one character
        {"7 Seas Trading", "7"},
        {"\u0219tefan", "\u0218"},
        {"(unnamed)", "("},
        {"\U0001F600 smile", "\U0001F600"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CrmDirectoryRows::letterOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.letter)) << c.name;
}

// Title and group name are the same here, so one string sets both the text shown and the letter it
// is filed under. An empty name gives an empty title, listed under "#".
crm::CrmDirectoryEntry named(qint64 id, const char* name) {
    crm::CrmDirectoryEntry e;
    e.id = id;
    e.title = e.groupName = QString::fromUtf8(name);
    return e;
}

// Groups follow the arrival of their first row, not the alphabet: M comes before #, and 7 before
// E. An accented É is a group of its own, apart from E, while "mihai" joins M whatever its case.
TEST(CrmDirectoryRows, GroupsKeepTheOrderOfTheirFirstRowAndPagesJoinThemInPlace) {
    // The flag turns the letter headers on; the leads model at the end of this test passes false
    // and gets none.
    crm::CrmDirectoryModel model(true);
    {
        // A first page is laid out in one go: one reset, no row-by-row inserts.
        QSignalSpy firstResets(&model, &QAbstractItemModel::modelReset);
        // A spy counts from its construction on, so both are attached before the entries are set.
        QSignalSpy firstInserts(&model, &QAbstractItemModel::rowsInserted);
        model.setEntries({named(1, "Mara"), named(2, ""), named(3, "mihai"), named(4, "\u00E9lodie"),
                          named(5, "7 Seas"), named(6, "Elena")});
        EXPECT_EQ(firstResets.size(), 1);
        EXPECT_EQ(firstInserts.size(), 0);
    }
    // In this text form a header is the bare letter and a record is indented by two spaces, so the
    // unnamed record shows as two spaces alone.
    EXPECT_EQ(model.lines(), (QStringList{"M", "  Mara", "  mihai", "#", "  ", "\u00C9", "  \u00E9lodie", "7",
                                          "  7 Seas", "E", "  Elena"}));
    // A later page: rows of known letters join their groups, new letters follow.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // Id 10 comes before id 9 on purpose: rows inside a group keep the order in which they arrive
    // and are not sorted by id.
    model.append({named(7, "Eva"), named(8, "Matei"), named(10, "Mona"), named(9, "Zoe")});
    EXPECT_EQ(model.lines(), (QStringList{"M", "  Mara", "  mihai", "  Matei", "  Mona", "#", "  ", "\u00C9",
                                          "  \u00E9lodie", "7", "  7 Seas", "E", "  Elena", "  Eva", "Z", "  Zoe"}));
    // A reset would make an attached view drop its selection and current row, so later pages must
    // come in as inserts.
    EXPECT_EQ(resets.size(), 0);
    // Four records and one new header make five rows, but neighbouring rows go in as one insert,
    // which leaves three signals.
    EXPECT_EQ(inserted.size(), 3);  // Eva at the end, Matei and Mona in place, then Z and Zoe at the end
    // The same rows again change nothing; other rows start again.
    const QList<crm::CrmDirectoryEntry> same{
        named(1, "Mara"),  named(2, ""),    named(3, "mihai"), named(4, "\u00E9lodie"), named(5, "7 Seas"),
        named(6, "Elena"), named(7, "Eva"), named(8, "Matei"), named(10, "Mona"),       named(9, "Zoe")};
    // The comparison is with the records in arrival order, as listed here, and not with the
    // grouped order that lines() shows, where Matei stands right after mihai.
    model.setEntries(same);
    EXPECT_EQ(resets.size(), 0);
    model.setEntries({named(9, "Zoe")});
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(model.lines(), (QStringList{"Z", "  Zoe"}));

    // Without headers the records are not regrouped either: Mara stays before Ana, as given.
    crm::CrmDirectoryModel leads(false);
    leads.setEntries({named(1, "Mara"), named(2, "Ana")});
    EXPECT_EQ(leads.lines(), (QStringList{"  Mara", "  Ana"}));
}

TEST(CrmDirectoryRows, PersonRowsSayWhoAndHowToReachThem) {
    // The name and id are fixed, so the cases below differ only in the four optional fields that
    // decide the subtitle and the buttons.
    const auto person = [](std::optional<QString> job, std::optional<QString> company, std::optional<QString> email,
                           std::optional<QString> phone) {
        CrmContactListItemEntity c;
        c.id = 42;
        c.firstName = QStringLiteral("Mara");
        c.lastName = QStringLiteral("Pop");
        c.jobTitle = std::move(job);
        c.companyName = std::move(company);
        c.email = std::move(email);
        c.phone = std::move(phone);
        return CrmDirectoryRows::person(c);
    };
    // Job and company come first, joined by a middle dot when both are there. Failing both, the
    // email is used, then the phone. A job of blanks counts as missing, so the third case falls
    // through to the email although a phone is set too.
    const struct {
        crm::CrmDirectoryEntry row;
        const char* subtitle;
    } cases[] = {
        {person(QStringLiteral("Buyer"), QStringLiteral("Northwind"), QStringLiteral("m@x.test"), std::nullopt),
         "Buyer \u00B7 Northwind"},
        {person(std::nullopt, QStringLiteral("Northwind"), std::nullopt, std::nullopt), "Northwind"},
        {person(QStringLiteral("  "), std::nullopt, QStringLiteral("m@x.test"), QStringLiteral("+4072")), "m@x.test"},
        {person(std::nullopt, std::nullopt, std::nullopt, QStringLiteral("+40721")), "+40721"},
        {person(std::nullopt, std::nullopt, std::nullopt, std::nullopt), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.row.subtitle, QString::fromUtf8(c.subtitle));

    const crm::CrmDirectoryEntry withPhone = person({}, {}, {}, QStringLiteral("+40721555014"));
    EXPECT_EQ(withPhone.title, "Mara Pop");
    EXPECT_EQ(withPhone.avatarSeed, "42");
    EXPECT_FALSE(withPhone.squareAvatar);
    // Both buttons come from the one phone number: the call keeps the leading plus, the WhatsApp
    // target drops it.
    EXPECT_EQ(withPhone.actions,
              (QList<CrmQuickAction>{{CrmQuickActionKind::call, QStringLiteral("+40721555014")},
                                     {CrmQuickActionKind::whatsApp, QStringLiteral("40721555014")}}));
    // An email does not help a person row: the two buttons stay in the list, in the same places,
    // but disabled. Code that finds a button by its index relies on those places.
    const crm::CrmDirectoryEntry without = person({}, {}, QStringLiteral("m@x.test"), {});
    EXPECT_FALSE(without.actions[0].enabled());
    EXPECT_FALSE(without.actions[1].enabled());
    EXPECT_EQ(without.chip, std::nullopt);

    // With no name at all the title falls back to the id, but the group name stays empty instead
    // of copying that title.
    CrmContactListItemEntity nameless;
    nameless.id = 7;
    nameless.isClient = true;
    const crm::CrmDirectoryEntry row = CrmDirectoryRows::person(nameless);
    EXPECT_EQ(row.title, "#7");
    EXPECT_EQ(row.groupName, "");
    EXPECT_EQ(row.chip, "Client");
    EXPECT_EQ(row.chipTint, crm::CrmColors::green);
}

TEST(CrmDirectoryRows, CompanyAndLeadRowsLeaveOutWhatIsMissing) {
    // The phone is left unset for every company built here, so the call button has no target in
    // any of them.
    const auto company = [](std::optional<QString> industry, std::optional<QString> city,
                            std::optional<QString> country) {
        CrmCompanyListItemEntity c;
        c.id = 9;
        c.name = QStringLiteral("Northwind");
        c.industry = std::move(industry);
        c.city = std::move(city);
        c.country = std::move(country);
        c.email = QStringLiteral("office@northwind.test");
        return CrmDirectoryRows::company(c);
    };
    // City and country are joined by a comma first, and that place is then joined to the industry
    // by the dot. A missing part takes its separator with it, as the next cases show.
    EXPECT_EQ(company(QStringLiteral("Retail"), QStringLiteral("Iasi"), QStringLiteral("Romania")).subtitle,
              "Retail \u00B7 Iasi, Romania");
    EXPECT_EQ(company(std::nullopt, QStringLiteral("Iasi"), std::nullopt).subtitle, "Iasi");
    EXPECT_EQ(company(QStringLiteral("Retail"), std::nullopt, std::nullopt).subtitle, "Retail");
    EXPECT_EQ(company(std::nullopt, std::nullopt, std::nullopt).subtitle, "");
    const crm::CrmDirectoryEntry row = company({}, {}, {});
    EXPECT_TRUE(row.squareAvatar);
    // The seed carries the record type, so a company and a lead with the same id get different
    // seeds; a person's seed is the bare id.
    EXPECT_EQ(row.avatarSeed, "company:9");
    // A company's second button is email where a person's is WhatsApp. The missing phone leaves an
    // empty target in the first place and does not shift the email forward.
    EXPECT_EQ(row.actions,
              (QList<CrmQuickAction>{{CrmQuickActionKind::call, std::nullopt},
                                     {CrmQuickActionKind::email, QStringLiteral("office@northwind.test")}}));

    // The contact has the same name as the lead, and the subtitle below does not repeat it.
    CrmLeadListItemEntity lead;
    lead.id = 3;
    lead.name = QStringLiteral("Mara Pop");
    lead.contactName = QStringLiteral("Mara Pop");
    lead.companyName = QStringLiteral("Northwind");
    lead.sourceName = QStringLiteral("Website");
    lead.statusName = QStringLiteral("Contacted");
    lead.statusColor = QStringLiteral("#3366FF");
    lead.phone = QStringLiteral("+40720000004");
    const crm::CrmDirectoryEntry l = CrmDirectoryRows::lead(lead);
    EXPECT_EQ(l.subtitle, "Northwind \u00B7 Website");
    EXPECT_EQ(l.avatarSeed, "lead:3");
    EXPECT_EQ(l.chip, "Contacted");
    EXPECT_EQ(l.chipTint.foreground, QColor(0x33, 0x66, 0xFF));
    // QColor keeps alpha as an integer, so the value read back can be slightly off and is compared
    // with a tolerance.
    EXPECT_NEAR(l.chipTint.background.alphaF(), 0.14, 0.01);
    EXPECT_EQ(l.actions[1], (CrmQuickAction{CrmQuickActionKind::whatsApp, QStringLiteral("40720000004")}));
    // A status colour given as a word is not looked up, even one that Qt knows as a colour name;
    // the row gets a fixed pair of tints instead.
    EXPECT_EQ(CrmDirectoryRows::statusTint(QStringLiteral("teal")),
              (shared::MiniAppTint{shared::argb(0xFFF1F3F5), shared::argb(0xFF3D4550)}));
}

// The page, against the CRM client on the fake server.

common::Json contactJson(qint64 id, const char* first, const char* last, const char* phone = nullptr) {
    // Whether a contact is a client follows from the id: even ids such as 12 and 14 are clients,
    // odd ones such as 11 and 13 are not.
    common::Json c = {{"id", id},
                      {"first_name", first},
                      {"last_name", last},
                      {"job_title", "Buyer"},
                      {"company", {{"name", "Northwind"}}},
                      {"is_client", id % 2 == 0}};
    // With no phone the key is left out altogether, not sent as null or as an empty list.
    if (phone) c["phone_numbers"] = common::Json::array({{{"number", phone}, {"is_primary", true}}});
    return c;
}

// Puts the contacts repository and a recording link launcher in place for each test, and holds the
// helpers that fill the fake server, open the page and click into its lists.
class CrmDirectoryPageTest : public CrmScreenTest {
protected:
    void SetUp() override {
        CrmScreenTest::SetUp();
        // The repository, API service and HTTP client are the real ones; just the transport parts
        // come from the fixture. This has to be registered before a page is opened.
        common::ServiceLocator::instance().registerSingleton<crm_domain::CrmContactsRepository>(
            std::make_shared<crm_data::CrmContactsRepositoryImpl>(std::make_shared<crm_data::CrmContactsApiService>(
                crm_data::CrmDataModule::getCrmDio(pipelines.parts))));
        shared::UrlLauncherUtils::setLauncher(launcher);
        // The expected counts are written the US way, as "1,234". The C locale that TearDown puts
        // back writes no group separator.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // The launcher and the default locale are process-wide, so without this they would carry over
    // into whichever test runs next.
    void TearDown() override {
        CrmScreenTest::TearDown();
        shared::UrlLauncherUtils::setLauncher(std::make_shared<shared::DesktopUrlLauncher>());
        QLocale::setDefault(QLocale::c());
    }

    void serveSample() {
        // The handler runs for each request, so one registration answers both the full list and a
        // search.
        pipelines.server.on("GET", QStringLiteral("/crm/contacts"), [](const testing_support::RecordedRequest& r) {
            const QString search = r.query.queryItemValue(QStringLiteral("search"));
            common::Json rows = common::Json::array();
            if (search.isEmpty() || search == QLatin1String("ana"))
                rows.push_back(contactJson(11, "Ana", "Marin", "+40721555014"));
            // These rows cover the grouping cases: a lower-case name that joins Ana under A, an
            // accented first letter, and a contact with no name, which is shown as "#14".
            if (search.isEmpty()) {
                rows.push_back(contactJson(12, "andrei", "Pop"));
                rows.push_back(contactJson(13, "\u00C9lise", "Dobre", "+37369123456"));
                rows.push_back(contactJson(14, "", ""));
            }
            // The total is far above the four rows sent, so a count of "1,234" on the tab can only
            // come from the server's total and not from counting rows.
            return FakeReply::json(200, CrmPipelineServer::page(rows, search.isEmpty() ? 1234 : 1));
        });
        // Companies and leads get the same single record whatever the query holds.
        pipelines.server.on(
            "GET", QStringLiteral("/crm/companies"),
            FakeReply::json(200, CrmPipelineServer::page(common::Json::array({{{"id", 601},
                                                                               {"name", "Northwind"},
                                                                               {"city", "Iasi"},
                                                                               {"email", "office@northwind.test"},
                                                                               {"is_client", true}}}),
                                                         1)));
        pipelines.server.on(
            "GET", QStringLiteral("/crm/leads"),
            FakeReply::json(
                200, CrmPipelineServer::page(common::Json::array({{{"id", 801},
                                                                   {"name", "Fair visitor"},
                                                                   {"status", {{"name", "New"}, {"color", "#22AA66"}}},
                                                                   {"source", {{"name", "Website"}}}}}),
                                             1)));
    }
    // Returns the requests made so far, so a caller that waits has to ask again each time round.
    QList<testing_support::RecordedRequest> asked(const char* path) const {
        return pipelines.server.requestsTo(QString::fromUtf8(path));
    }
    // Returns once the page is on screen, which can be before its first reply has been applied;
    // callers still wait for rows or counts. The page belongs to the navigation, so the pointer is
    // good only while the page stays open.
    crm::CrmContactsPage* openPage(CrmRecordType type = CrmRecordType::people, Layout layout = kNarrow) {
        openWindow(layout);
        common::detach(crm::CrmAppRouter::openContactsPage(type), QStringLiteral("test"));
        crm::CrmContactsPage* page = nullptr;
        waitUntil([&] { return (page = findShown<crm::CrmContactsPage>()) != nullptr; });
        settle();
        return page;
    }
    // Points are in viewport coordinates, like visualRect. The row is not scrolled into view
    // first, so it has to be visible already.
    void clickRow(crm::CrmDirectoryList* list, int row, std::optional<QPoint> at = std::nullopt) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.value_or(rect.center()));
    }

    // Shared with the launcher utility in SetUp, so links opened by the page can be read back
    // here.
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
};

TEST_F(CrmDirectoryPageTest, TheFirstTabLoadsAloneAndShowsItsLettersAndCount) {
    serveSample();
    crm::CrmContactsPage* page = openPage();
    crm::CrmDirectoryList* people = page->list(CrmRecordType::people);
    // Headers count as rows, so the four people make seven rows here.
    waitUntil([&] { return people->directory()->rowCount() > 0; });
    EXPECT_EQ(people->directory()->lines(),
              (QStringList{"A", "  Ana Marin", "  andrei Pop", "\u00C9", "  \u00C9lise Dobre", "#", "  #14"}));
    EXPECT_EQ(page->countOf(CrmRecordType::people), "1,234");
    // A tab that has not been loaded has no count at all, rather than a zero.
    EXPECT_EQ(page->countOf(CrmRecordType::companies), std::nullopt);
    EXPECT_TRUE(asked("/crm/companies").isEmpty());
    EXPECT_TRUE(asked("/crm/leads").isEmpty());
    look(QStringLiteral("directory_people_narrow"));

    // Companies load when their tab is first chosen.
    click(page->tabBar()->tabAt(1));
    // One company makes two rows, its letter N and itself. The single lead further down makes just
    // one, since leads have no letters.
    waitUntil([&] { return page->list(CrmRecordType::companies)->directory()->rowCount() == 2; });
    EXPECT_EQ(page->type(), CrmRecordType::companies);
    EXPECT_EQ(page->searchField()->input()->placeholderText(), crm::crmRecordTypeHint(CrmRecordType::companies));
    EXPECT_EQ(page->countOf(CrmRecordType::companies), "1");
    look(QStringLiteral("directory_companies_narrow"));
    click(page->tabBar()->tabAt(2));
    waitUntil([&] { return page->list(CrmRecordType::leads)->directory()->rowCount() == 1; });
    EXPECT_EQ(page->list(CrmRecordType::leads)->directory()->lines(), (QStringList{"  Fair visitor"}));
    look(QStringLiteral("directory_leads_narrow"));
    // Back on people: nothing asked again.
    click(page->tabBar()->tabAt(0));
    // Lets a request set off by the tab change go out, so that the count after it would show it.
    testing_support::flushEvents();
    EXPECT_EQ(asked("/crm/contacts").size(), 1);

    // The back button closes the directory.
    QPointer<crm::CrmContactsPage> shown(page);
    QWidget* back = page->findChild<QWidget*>(QStringLiteral("miniAppBack"));
    ASSERT_NE(back, nullptr);
    // The named widget may be a wrapper, so the click goes to its first child if it has one, and
    // then to that child's focus proxy if one is set.
    QWidget* button = back->findChildren<QWidget*>().value(0, back);
    click(button->focusProxy() ? button->focusProxy() : button);
    settle();
    EXPECT_EQ(m_navigator->depth(), 0);
    // The page is deleted some time after it leaves the navigator, so this waits for the guarded
    // pointer to clear. The raw page pointer must not be used after this.
    waitUntil([&] { return shown.isNull(); });
}

TEST_F(CrmDirectoryPageTest, TypingSearchesTheTabShownAndAnotherTabStartsWithAnEmptyField) {
    serveSample();
    crm::CrmContactsPage* page = openPage();
    waitUntil([&] { return page->list(CrmRecordType::people)->directory()->rowCount() > 0; });
    QLineEdit* input = page->searchField()->input();
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("ana"));
    // One request is the first load and one is the search. Three keys make a single search with
    // the whole word; a request for each key would have sent "a" first.
    waitUntil([&] { return asked("/crm/contacts").size() == 2; });
    EXPECT_EQ(asked("/crm/contacts").last().query.queryItemValue(QStringLiteral("search")), "ana");
    // A request is recorded before its reply reaches the page, so the rows are checked only after
    // the count has changed.
    waitUntil([&] { return page->countOf(CrmRecordType::people) == QStringLiteral("1"); });
    EXPECT_EQ(page->list(CrmRecordType::people)->directory()->lines(), (QStringList{"A", "  Ana Marin"}));

    click(page->tabBar()->tabAt(1));
    EXPECT_EQ(input->text(), "");
    waitUntil([&] { return page->list(CrmRecordType::companies)->directory()->rowCount() == 2; });
    // People keep their search while another tab is shown, and clear it when shown again.
    EXPECT_EQ(page->controller()->people().query.value(), "ana");
    click(page->tabBar()->tabAt(0));
    // Showing people again costs a third request because a search had to be cleared. With no
    // search to clear, going back to a tab asks for nothing.
    waitUntil([&] { return asked("/crm/contacts").size() == 3; });
    // An empty search leaves the parameter out of the query instead of sending it blank.
    EXPECT_FALSE(asked("/crm/contacts").last().query.hasQueryItem(QStringLiteral("search")));
    waitUntil([&] { return page->countOf(CrmRecordType::people) == QStringLiteral("1,234"); });
}

TEST_F(CrmDirectoryPageTest, QuickActionsReachOutsideAndTheRowOpensTheRecord) {
    serveSample();
    crm::CrmContactsPage* page = openPage();
    crm::CrmDirectoryList* people = page->list(CrmRecordType::people);
    waitUntil([&] { return people->directory()->rowCount() > 0; });
    // rowOf takes a record id and gives a model row with the headers counted: Ana is row 1, below
    // the letter A.
    const int ana = people->rowOf(11);
    const QRect rect = people->visualRect(people->model()->index(ana, 0));
    // The buttons are painted by the delegate and are not widgets, so their places are worked out
    // from the row's rectangle and the number of buttons, and the click goes to the list's
    // viewport.
    const QList<QRectF> actions = crm::CrmDirectoryDelegate::actionRects(rect, 2);
    clickRow(people, ana, actions[0].center().toPoint());
    clickRow(people, ana, actions[1].center().toPoint());
    waitUntil([&] { return launcher->opened.size() == 2; });
    EXPECT_EQ(launcher->opened[0], "tel:+40721555014");
    // Just the number inside the link is checked: its digits must be there, but not with the plus
    // in front.
    EXPECT_TRUE(launcher->opened[1].contains(QStringLiteral("40721555014")));
    EXPECT_FALSE(launcher->opened[1].contains(QStringLiteral("+40721555014")));
    EXPECT_EQ(findShown<crm::CrmContactsPage>(), page);  // an action opens nothing

    // Without a phone both are greyed and do nothing; the row still opens.
    const int andrei = people->rowOf(12);
    const QRect other = people->visualRect(people->model()->index(andrei, 0));
    clickRow(people, andrei, crm::CrmDirectoryDelegate::actionRects(other, 2)[0].center().toPoint());
    // Gives a launch that should not happen the chance to show up before the count is read.
    testing_support::flushEvents();
    EXPECT_EQ(launcher->opened.size(), 2);
    clickRow(people, andrei);
    // The record id is checked as well as the page type, so opening some other contact would not
    // pass.
    waitUntil([] {
        auto* contact = findShown<crm::CrmContactPage>();
        return contact && contact->controller()->recordId == 12;
    });
}

// From the desktop's width each tab lists its records under their letters.
TEST_F(CrmDirectoryPageTest, TheTabsListTheirRecordsFromNineHundredPixelsWide) {
    serveSample();
    crm::CrmContactsPage* page = openPage(CrmRecordType::people, kWide);
    // Seven rows are the four people and the three letters A, É and #, the same as in the narrow
    // window.
    waitUntil([&] { return page->list(CrmRecordType::people)->directory()->rowCount() == 7; });
    EXPECT_EQ(page->countOf(CrmRecordType::people), "1,234");
    look(QStringLiteral("directory_people_wide"));
    click(page->tabBar()->tabAt(2));
    waitUntil([&] { return page->list(CrmRecordType::leads)->directory()->rowCount() == 1; });
    EXPECT_EQ(page->type(), CrmRecordType::leads);
    look(QStringLiteral("directory_leads_wide"));
}

TEST_F(CrmDirectoryPageTest, ScanAndAddSayTheyAreComing) {
    serveSample();
    // Opens straight on the companies tab, so the companies are loaded without a click.
    crm::CrmContactsPage* page = openPage(CrmRecordType::companies, kWide);
    waitUntil([&] { return page->list(CrmRecordType::companies)->directory()->rowCount() > 0; });
    look(QStringLiteral("directory_companies_wide"));
    for (QWidget* button : {page->scanButton(), page->addButton()}) {
        click(button);
        waitUntil([] { return snackText() == shared::tr(QStringLiteral("coming_soon")); });
        // Both buttons show the same text, so the first message has to be gone before the second
        // click, or the second wait would be met by the old one.
        shared::TopSnackBar::current()->removeNow();
    }
}

TEST_F(CrmDirectoryPageTest, AnEmptyOrFailedTabSaysSoAndTryAgainLoadsIt) {
    // The replies are handed out in order: the first load fails, and the one after "try again"
    // succeeds with no rows.
    pipelines.server.onSequence("GET", QStringLiteral("/crm/contacts"),
                                {FakeReply::json(503, common::Json{{"detail", "down"}}),
                                 FakeReply::json(200, CrmPipelineServer::page(common::Json::array(), 0))});
    crm::CrmContactsPage* page = openPage();
    // The loaded flag is set after a failed attempt too. It means that a try has ended, not that
    // there are rows.
    waitUntil([&] { return !page->controller()->people().isLoading.value() && page->controller()->people().loaded; });
    EXPECT_EQ(page->emptyState(CrmRecordType::people), "Couldn't load the people\nCheck the connection and try again.");
    look(QStringLiteral("directory_failed_narrow"));
    click(page->retryButton(CrmRecordType::people));
    waitUntil([&] { return page->emptyState(CrmRecordType::people) == QStringLiteral("No people yet."); });
    // The failed load is not repeated by itself: the second request is the one from the button.
    EXPECT_EQ(asked("/crm/contacts").size(), 2);
}

TEST_F(CrmDirectoryPageTest, ScrollingToTheEndAsksForTheNextPage) {
    pipelines.server.on("GET", QStringLiteral("/crm/contacts"), [](const testing_support::RecordedRequest& r) {
        // A request without a page parameter reads as 0 and is raised to 1, so it gets the first
        // page.
        const int number = std::max(1, r.query.queryItemValue(QStringLiteral("page")).toInt());
        common::Json rows = common::Json::array();
        for (int i = 0; i < 50; ++i)
            rows.push_back(contactJson(number * 100 + i, number == 1 ? "Ana" : "Bogdan", "Pop"));
        // Page 1 names page 2 as the next and page 2 names none, which ends the paging at 100
        // records.
        return FakeReply::json(
            200, CrmPipelineServer::page(rows, 100, number == 1 ? std::optional<qint64>(2) : std::nullopt));
    });
    crm::CrmContactsPage* page = openPage();
    crm::CrmDirectoryList* people = page->list(CrmRecordType::people);
    // entryCount leaves the headers out; with the letter A the model has 51 rows at this point.
    waitUntil([&] { return people->directory()->entryCount() == 50; });
    people->scrollToBottom();
    waitUntil([&] { return people->directory()->entryCount() == 100; });
    EXPECT_EQ(asked("/crm/contacts").last().query.queryItemValue(QStringLiteral("page")), "2");
    // A is row 0 and the fifty Anas are rows 1 to 50, so the second page's header lands on row 51.
    EXPECT_EQ(people->directory()->headerAt(51), "B");
}

// Pages of 50 whose names go through the alphabet: each page joins the
// groups in place, the rows above stay where they were, and the list ends as
// a list made of every row at once would show it.
TEST_F(CrmDirectoryPageTest, PagesJoinTheirGroupsInPlaceAndKeepTheRowsAboveWhereTheyWere) {
    // Pages 3 and 5 go back to names already seen, so their rows have to be inserted in the middle
    // of the list, above groups that came later.
    const char* const first[] = {"Ana", "Bogdan", "Ana", "Carmen", "Bogdan"};
    pipelines.server.on("GET", QStringLiteral("/crm/contacts"), [first](const testing_support::RecordedRequest& r) {
        const int number = std::max(1, r.query.queryItemValue(QStringLiteral("page")).toInt());
        common::Json rows = common::Json::array();
        // The id doubles as the last name, which makes each title unique, such as "Ana 110". Every
        // other row has a phone.
        for (int i = 0; i < 50; ++i)
            rows.push_back(contactJson(number * 100 + i, first[number - 1], std::to_string(number * 100 + i).c_str(),
                                       i % 2 ? "+40721555014" : nullptr));
        // Each page after the first repeats the last row of the one before.
        if (number > 1)
            rows[0] = contactJson((number - 1) * 100 + 49, first[number - 2],
                                  std::to_string((number - 1) * 100 + 49).c_str());
        // The total counts the repeated rows too: 250 are sent, but just 246 are different
        // records.
        return FakeReply::json(
            200, CrmPipelineServer::page(rows, 250, number < 5 ? std::optional<qint64>(number + 1) : std::nullopt));
    });
    crm::CrmContactsPage* page = openPage();
    crm::CrmDirectoryList* people = page->list(CrmRecordType::people);
    waitUntil([&] { return people->directory()->entryCount() == 50; });
    // Taken while the list is still at the top, as the place to compare with once all pages are
    // in.
    const QRect ana10 = people->visualRect(people->model()->index(people->rowOf(110), 0));
    // Attached after the first page, which is allowed to reset the model; the pages that follow
    // are not.
    QSignalSpy resets(people->model(), &QAbstractItemModel::modelReset);
    for (int pages = 2; pages <= 5; ++pages) {
        people->scrollToBottom();
        // Each later page adds 49 records, since its first one is already listed: 99 after page 2,
        // then 148, 197 and 246.
        waitUntil([&] { return people->directory()->entryCount() == qsizetype(pages) * 49 + 1; });
    }
    EXPECT_EQ(resets.size(), 0);
    // Scrolled back to the top: the rows of the first page are where they were
    // (their width follows whether the list has a scroll bar yet).
    people->verticalScrollBar()->setValue(0);
    const QRect again = people->visualRect(people->model()->index(people->rowOf(110), 0));
    EXPECT_EQ(again.top(), ana10.top());
    EXPECT_EQ(again.height(), ana10.height());

    QList<crm::CrmDirectoryEntry> all;
    // Collects the records in the order shown, which is by group: pages 1 and 3, then 2 and 5,
    // then 4.
    for (int row = 0; row < people->directory()->rowCount(); ++row)
        if (!people->directory()->isHeader(row)) all << people->directory()->entryAt(row);
    crm::CrmDirectoryModel atOnce(true);
    QList<crm::CrmDirectoryEntry> inOrder = all;
    // Ids rise from page to page, so sorting by id brings back the order in which the records
    // arrived. The model needs that order to form its groups in the same way.
    std::sort(inOrder.begin(), inOrder.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    atOnce.setEntries(inOrder);
    EXPECT_EQ(people->directory()->lines(), atOnce.lines());
    // Records start with two spaces, so the pattern picks out the headers alone. Three of them
    // from five pages means that no letter was opened twice.
    EXPECT_EQ(people->directory()->lines().filter(QRegularExpression("^[A-Z]$")), (QStringList{"A", "B", "C"}));
    // Where the last page's rows, joined to B, meet the C of the fourth page.
    const int letterC = int(people->directory()->lines().indexOf(QStringLiteral("C")));
    // A line's position is also its model row. A takes 1 + 50 + 49 rows and B takes 1 + 49 + 49,
    // so the letter C is row 199.
    people->scrollTo(people->model()->index(letterC, 0), QAbstractItemView::PositionAtCenter);
    settle();
    look(QStringLiteral("directory_paged"));
}

}  // namespace
}  // namespace crm_screens
