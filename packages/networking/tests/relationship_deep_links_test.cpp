#include <gtest/gtest.h>

#include <QLabel>
#include <QVariant>

#include "networking/controllers/app_current_user_controller.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/crm_controller.h"
#include "networking/deeplinking/networking_deep_link_routing.h"
#include "networking/pages/contacts/add_contact/add_contact_page.h"
#include "networking/pages/contacts/add_contact/add_edit_contact_page.h"
#include "networking/pages/relationships/relationship_page.h"
#include "sample_user.h"
#include "shared/framework/translations.h"
#include "sheet_helpers.h"
#include "testing/await.h"

using namespace networking;
using networking_tests::Frame;
using networking_tests::nav;
using networking_tests::shown;
using networking_tests::snackBarText;
using Kind = shared::NotificationType;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

const QString kJonasPhone = QStringLiteral("+49 151 2345 6789");
const QString kOwnPhone = QStringLiteral("+40 721 555 000");

QVariantMap card(QVariantMap extra = {}) {
    QVariantMap map{{"first_name", "Lena"}, {"last_name", "Vogel"}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) map.insert(it.key(), it.value());
    return map;
}

// The router as the shell makes it, with the contact form's opener recorded:
// the form itself answers "coming_soon" until it is built.
class DeepLinks : public ::testing::Test {
protected:
    void SetUp() override {
        networking_tests::startForTheSampleUser();
        ContactsController& contacts = contactsController();
        contacts.getGroups({}, true);
        ASSERT_TRUE(processEventsUntil([&] { return contacts.allContacts.size() >= 60; }));
        savedAll = contacts.allContacts.value();
        savedUser = appUserController().user.value();
        router.openAddEditContact = [this](AddEditContactOptions options) { forms.append(std::move(options)); };
        networking_tests::popAll();
        networking_tests::dropSnackBar();
    }
    void TearDown() override {
        networking_tests::popAll();
        networking_tests::dropSnackBar();
        contactsController().allContacts.assignAll(savedAll);
        appUserController().user.set(savedUser);
        crmController().reset();
    }

    void route(Kind type, QVariant payload) {
        await(router.route(NetworkingDeepLinkItem(QStringLiteral("1"), type, std::move(payload))));
    }
    static std::optional<ContactViewItem> known(const QString& firstName) {
        for (const ContactViewItem& c : contactsController().allContacts.value())
            if (c.firstName == firstName && c.id) return c;
        return std::nullopt;
    }
    // The relationship page that opened, loaded.
    static RelationshipPage* openedPage() {
        auto* page = shown<RelationshipPage>();
        if (page) processEventsUntil([&] { return page->tabBar() != nullptr; });
        return page;
    }
    void setOwnPhone(const QString& phone) {
        AppUserViewModel user = *savedUser;
        user.coreUser->phone = phone;
        appUserController().user.set(user);
    }

    NetworkingDeepLinkRouting router;
    QList<AddEditContactOptions> forms;
    QList<ContactViewItem> savedAll;
    std::optional<AppUserViewModel> savedUser;
};

}  // namespace

// Import links name their contacts by id: empty entries are dropped, and a
// payload of another form sends nothing.
TEST_F(DeepLinks, ImportLinksLoadTheNamedContactsAndIgnoreOtherForms) {
    const qint64 jonas = known("Jonas")->id.value();
    const qint64 sofia = known("Sofia")->id.value();
    auto& server = Frame::get().services.server();
    server.setRecording(true);
    // The contact lists asked for by id (other lists load meanwhile).
    const auto byIds = [&server] {
        QList<testing_support::RecordedRequest> asked;
        for (const auto& request : server.requestsTo(QStringLiteral("/relationship/contacts/")))
            if (request.query.hasQueryItem(QStringLiteral("ids"))) asked.append(request);
        return asked;
    };
    struct Case {
        const char* name;
        Kind type;
        QVariant payload;
        std::optional<QString> sentIds;  // none: nothing is asked
        int imported;
    };
    const Case cases[] = {
        {"two ids around an empty entry", Kind::addContact, QVariantList{jonas, QVariant(), sofia},
         QString::number(jonas) + u',' + QString::number(sofia), 2},
        {"a sync of one", Kind::syncContact, QVariantList{double(sofia)}, QString::number(sofia), 1},
        {"only empty entries", Kind::addContact, QVariantList{QVariant(), QVariant()}, QString(), 0},
        {"an empty list", Kind::addContact, QVariantList{}, std::nullopt, 0},
        {"not a list", Kind::syncContact, QVariant(QString::number(jonas)), std::nullopt, 0},
        {"a text among the ids", Kind::addContact, QVariantList{jonas, "seven"}, std::nullopt, 0},
        {"a fraction", Kind::addContact, QVariantList{1.5}, std::nullopt, 0},
        {"a map", Kind::syncContact, QVariant(card()), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        crmController().reset();
        const qsizetype asked = byIds().size();
        route(c.type, c.payload);
        EXPECT_EQ(crmController().containPendingKey(QStringLiteral("getContacts")), c.sentIds.has_value());
        ASSERT_TRUE(
            processEventsUntil([] { return !crmController().containPendingKey(QStringLiteral("getContacts")); }));
        const QList<testing_support::RecordedRequest> requests = byIds();
        ASSERT_EQ(requests.size(), asked + (c.sentIds ? 1 : 0));
        if (c.sentIds)
            EXPECT_EQ(requests.last().query.queryItemValue(QStringLiteral("ids"), QUrl::FullyDecoded), *c.sentIds);
        if (c.imported) EXPECT_EQ(crmController().importedContacts.size(), c.imported);
        EXPECT_TRUE(forms.isEmpty());
    }
    // The imported ones are the named contacts.
    route(Kind::addContact, QVariantList{jonas});
    ASSERT_TRUE(processEventsUntil([] { return crmController().importedContacts.size() == 1; }));
    EXPECT_EQ(crmController().importedContacts.at(0).firstName, "Jonas");
}

// A reminder link opens its first contact's page; an empty first entry
// opens nothing, whatever follows.
TEST_F(DeepLinks, AReminderLinkOpensOnlyItsFirstContact) {
    const qint64 sofia = known("Sofia")->id.value();
    route(Kind::remindContact, QVariantList{QVariant(), sofia});
    route(Kind::remindContact, QVariantList{});
    route(Kind::remindContact, QVariant(card()));
    networking_tests::wait(200);
    EXPECT_EQ(nav()->depth(), 0);

    route(Kind::remindContact, QVariantList{sofia, QVariant()});
    RelationshipPage* page = openedPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(processEventsUntil([&] { return page->nameLabel()->text() == "Sofia Rossi"; }));
    // Without a CRM id: no "crm" tab.
    EXPECT_FALSE(page->tabLabels().contains("crm"));
}

// A scanned card: the user's own is refused, a known phone opens that
// contact with the card's company and title, an unknown one prefills the
// form with the card and its first address.
TEST_F(DeepLinks, AScannedCardOpensItsContactOrPrefillsTheForm) {
    // The user's own phone: "add_yourself", nothing opened.
    setOwnPhone(kOwnPhone);
    route(Kind::contactPayload, card({{"phone", kOwnPhone}}));
    EXPECT_EQ(snackBarText(), shared::tr("add_yourself"));
    EXPECT_EQ(nav()->depth(), 0);
    EXPECT_TRUE(forms.isEmpty());
    networking_tests::dropSnackBar();

    // A known phone with company and title: that contact's page, and the
    // lists show the card's values from now on.
    route(Kind::contactPayload,
          card({{"phone", kJonasPhone}, {"organization", "Kestrel Labs"}, {"job_title", "Buyer"}}));
    // Written into the list at once (the page's load stores the service's
    // record again later).
    EXPECT_EQ(known("Jonas")->companyName, "Kestrel Labs");
    EXPECT_EQ(known("Jonas")->jobTitle, "Buyer");
    RelationshipPage* page = openedPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(processEventsUntil([&] { return page->nameLabel()->text() == "Jonas Weber"; }));
    EXPECT_TRUE(forms.isEmpty());
    networking_tests::popAll();
    // Only one of the two: the contact keeps what it had.
    const std::optional<QString> company = known("Jonas")->companyName;
    route(Kind::contactPayload, card({{"phone", kJonasPhone}, {"organization", "Other"}}));
    EXPECT_EQ(known("Jonas")->companyName, company);
    ASSERT_TRUE(openedPage());
    networking_tests::popAll();

    // An unknown phone: the form, prefilled, not in edit mode.
    route(
        Kind::contactPayload,
        card({{"id", 41.6},
              {"phone", "+33 6 12 34 56 78"},
              {"email", "lena@example.test"},
              {"organization", "Atelier Nord"},
              {"job_title", "Designer"},
              {"addresses",
               QVariantList{
                   QVariantMap{{"country", "France"}, {"city", "Lyon"}, {"street", "1 Rue Neuve"}, {"state", "Rhone"}},
                   QVariantMap{{"city", "Paris"}}}}}));
    ASSERT_EQ(forms.size(), 1);
    EXPECT_FALSE(forms[0].editMode);
    EXPECT_FALSE(forms[0].contactId);
    ASSERT_TRUE(forms[0].contactModel);
    const ContactViewItem& model = *forms[0].contactModel;
    EXPECT_EQ(model.firstName, "Lena");
    EXPECT_EQ(model.lastName, "Vogel");
    EXPECT_EQ(model.id, 42);
    EXPECT_EQ(model.phone, "+33 6 12 34 56 78");
    EXPECT_EQ(model.email, "lena@example.test");
    EXPECT_EQ(model.companyName, "Atelier Nord");
    EXPECT_EQ(model.jobTitle, "Designer");
    EXPECT_FALSE(model.actionType);
    ASSERT_TRUE(model.address);
    EXPECT_EQ(model.address->addressType, AddressType::work);
    EXPECT_EQ(model.address->country, "France");
    EXPECT_EQ(model.address->city, "Lyon");
    EXPECT_EQ(model.address->street, "1 Rue Neuve");
    EXPECT_EQ(model.address->state, "Rhone");
    EXPECT_EQ(nav()->depth(), 0);

    // An address part that is not a text: an empty address.
    route(Kind::contactPayload,
          card({{"phone", "+33 6 00 00 00 01"}, {"addresses", QVariantList{QVariantMap{{"city", 75}}}}}));
    ASSERT_EQ(forms.size(), 2);
    ASSERT_TRUE(forms[1].contactModel && forms[1].contactModel->address);
    EXPECT_FALSE(forms[1].contactModel->address->addressType);
    EXPECT_EQ(forms[1].contactModel->address->city, "");
}

// A card without a phone is never the user's own, not even while the
// user's phone is unknown, and matches no known contact; a known contact
// without id opens the form in edit mode; a card without both names, or
// with no relationship user, opens nothing.
TEST_F(DeepLinks, PhonelessNamelessAndSignedOutCards) {
    setOwnPhone(QString());
    route(Kind::contactPayload, card());
    ASSERT_EQ(forms.size(), 1);
    EXPECT_TRUE(snackBarText().isEmpty());
    ASSERT_TRUE(forms[0].contactModel);
    EXPECT_EQ(forms[0].contactModel->phone, "");
    EXPECT_FALSE(forms[0].contactModel->id);

    // A device contact of that phone, without id.
    ContactViewItem device;
    device.firstName = "Lena";
    device.phone = "+44 7700 900123";
    contactsController().allContacts.add(device);
    route(Kind::contactPayload, card({{"phone", device.phone}}));
    ASSERT_EQ(forms.size(), 2);
    EXPECT_TRUE(forms[1].editMode);
    EXPECT_FALSE(forms[1].contactModel);
    EXPECT_FALSE(forms[1].contactId);

    route(Kind::contactPayload, QVariantMap{{"first_name", "Lena"}});
    route(Kind::contactPayload, QVariantMap{{"first_name", "Lena"}, {"last_name", 7}});
    route(Kind::contactPayload, QVariantList{"Lena", "Vogel"});
    EXPECT_EQ(forms.size(), 2);

    appUserController().user.set(std::nullopt);
    route(Kind::contactPayload, card({{"phone", kJonasPhone}}));
    route(Kind::contactPayload, card());
    networking_tests::wait(200);
    EXPECT_EQ(forms.size(), 2);
    EXPECT_EQ(nav()->depth(), 0);
}

// Without the recorder an unknown card opens the contact sheet itself, as a
// new contact: neither an edit nor the user's profile.
TEST_F(DeepLinks, AnUnknownCardOpensTheContactSheetForANewContact) {
    NetworkingDeepLinkRouting shell;
    await(shell.route(
        NetworkingDeepLinkItem(QStringLiteral("2"), Kind::contactPayload, card({{"phone", "+33 6 99 99 99 99"}}))));
    AddContactPage* sheet = shown<AddContactPage>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->contactForm(), nullptr);
    EXPECT_FALSE(sheet->contactForm()->controller().editMode);
    EXPECT_FALSE(sheet->contactForm()->controller().updateProfile);
    EXPECT_FALSE(sheet->contactForm()->contactId());
    networking_tests::popAll();
}
