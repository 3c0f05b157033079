// The profile card and its QR pop-up against the stand-in's sample user:
// the info rows and social tiles, sharing the card's link, and the visit card
// by e-mail through a recording composer.
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "networking/controllers/binding/root_binding.h"
#include "networking/pages/contacts/add_contact/add_contact_page.h"
#include "networking/pages/contacts/add_contact/add_edit_contact_page.h"
#include "networking/pages/profile/profile_card_page.h"
#include "networking/pages/profile/qr_code_popup_widget.h"
#include "networking/routing/networking_app_router.h"
#include "settings_gallery.h"
#include "shared/framework/email_composer.h"
#include "shared/framework/translations.h"
#include "shared/screens/base_page.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/tap_area.h"
#include "sheet_test.h"
#include "testing/animations.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using namespace networking_tests;
using testing_support::processEventsUntil;

namespace {

// What the program would hand the mail program; `fail` makes it refuse.
class RecordingComposer : public shared::EmailComposer {
public:
    // Reads the attachment while sending, so its bytes are kept even if the file is overwritten
    // later. Both lists are filled before the refusal, so a failed attempt is recorded too.
    // Without an attachment value(0) is an empty path, which does not open, and empty bytes are
    // noted.
    QCoro::Task<> send(shared::Email email) override {
        QFile file(email.attachmentPaths.value(0));
        attached << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        sent << email;
        if (fail) throw std::runtime_error("no mail program");
        // Makes this a coroutine even though nothing is awaited: the exception above is then held
        // in the task and reaches whoever awaits it, instead of being thrown at the call.
        co_return;
    }
    // Each send adds one entry here and one to `attached`, in the same order.
    QList<shared::Email> sent;
    QList<QByteArray> attached;
    bool fail = false;
};

// A valid PNG that is white all over: it loads as an image but holds no code to read a link from.
QByteArray plainPicture() {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Runs each test with a known user and a composer that only records. Both are set app-wide, so
// they have to be put back afterwards. `original` is the user as loaded, `sample` the same one
// with a phone number, and changes made by a test start from `sample`.
class ProfileCard : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        // The share link's picture arrives after the user.
        ASSERT_TRUE(processEventsUntil([] {
            // The link's picture has to be there and not empty: `original` is dereferenced right
            // after this, and tests compare the attachment with its bytes.
            const auto& user = appUserController().user.value();
            return user && user->shareLink && !user->shareLink->isEmpty();
        }));
        // Taken before the phone is added, so TearDown gives back exactly what was loaded.
        original = appUserController().user.value();
        // The workspace's user carries the phone, as the program's does.
        sample = *original;
        sample.coreUser->phone = QStringLiteral("+40 721 555 000");
        appUserController().user.set(sample);
        shared::EmailComposerUtils::setComposer(composer);
    }
    // gtest runs this after a failed test as well, so a changed user or the recording composer
    // does not reach the next one. Both are put back before the base fixture takes down its part.
    void TearDown() override {
        shared::EmailComposerUtils::setComposer(nullptr);
        appUserController().user.set(original);
        SheetTest::TearDown();
    }
    // The sample user with `change` made to it.
    void setUser(const std::function<void(AppUserViewModel&)>& change) {
        // Starts from `sample` and not from the current user, so changes do not add up: a second
        // call undoes what the first one did.
        AppUserViewModel user = sample;
        change(user);
        appUserController().user.set(user);
    }
    ProfileCardPage* openPage() {
        NetworkingAppRouter::openPersonalCard();
        return shown<ProfileCardPage>();
    }
    // Opens the pop-up as a person does, by a tap on the card's preview. The page is dereferenced
    // unchecked, so it has to be shown already.
    QrCodePopupWidget* openQr(ProfileCardPage* page) {
        click(page->findChild<shared::ButtonWidget*>(QStringLiteral("profileCardPreview")));
        return shown<QrCodePopupWidget>();
    }
    // A tap on the tab switch's segment, then the new rows and the relabelled
    // button laid out, as a person sees them before the next tap.
    static void switchTab(QrCodePopupWidget* popup, int index) {
        QTest::mouseClick(popup->toggle()->segment(index), Qt::LeftButton);
        // Two things must hold before the next tap: the button's inner part lies under the
        // button's middle, where a click lands, and the fields match the tab, two (e-mail and
        // notes) on tab 1 and none on tab 0.
        processEventsUntil([popup] {
            auto* confirm = popup->buttons()->confirmButton();
            auto* bouncing = confirm->bouncing();
            return bouncing && bouncing->geometry().contains(confirm->rect().center()) &&
                   popup->findChildren<shared::EditTextRoundedWidget*>().size() == (popup->tabIndex() == 1 ? 2 : 0);
        });
    }
    // Only the end of the link, so tests compare with endsWith or contains and do not depend on
    // the host in front.
    QString sampleLink() const {
        return QStringLiteral("cards/users/%1").arg(original->coreUser ? original->coreUser->userId : 0);
    }
    // Joins the rows as "key=value|key=value", so one comparison covers which rows exist, their
    // order and their values.
    static QString rowsOf(const ProfileCardController& controller) {
        QStringList out;
        for (const InfoCardViewItem& row : controller.items.value()) out << row.titleKey + u'=' + row.value;
        return out.join(u'|');
    }

    // Also the source of expected values: the user id in the link and the bytes of the attached
    // picture.
    std::optional<AppUserViewModel> original;
    AppUserViewModel sample;
    std::shared_ptr<RecordingComposer> composer = std::make_shared<RecordingComposer>();
};

}  // namespace

TEST_F(ProfileCard, InfoRowsFollowWhatTheUserHas) {
    // The address row is titled with a translated text that has "work" filled in, while the other
    // rows carry plain keys such as "email".
    const QString work = shared::tr(QStringLiteral("address_type_label"), {shared::tr(QStringLiteral("work"))});
    struct Case {
        const char* name;
        std::function<void(AppUserViewModel&)> change;
        QString rows;
    };
    const QList<Case> cases{
        {"a full profile",
         [](AppUserViewModel& u) {
             // Expected as three lines: the street, then city, state and country joined by commas,
             // then the postal code.
             u.address = shared::AddressViewModel{.street = QStringLiteral("Strada Academiei 7"),
                                                  .city = QStringLiteral("Bucharest"),
                                                  .state = QStringLiteral("Bucharest"),
                                                  .postalCode = QStringLiteral("010014"),
                                                  .country = QStringLiteral("Romania")};
         },
         QStringLiteral("email=demo@quorvel.test|mobile=+40 721 555 000|website=https://northwind.quorvel.test|"
                        "birthday=1990-06-21|") +
             work + QStringLiteral("=Strada Academiei 7\nBucharest, Bucharest, Romania\n010014")},
        {"no e-mail, phone or website",
         [](AppUserViewModel& u) {
             // Empty values are not treated alike: the e-mail row stays as "email=", while an
             // empty phone and an empty website lose their rows. The next case resets the website
             // instead of emptying it, with the same result.
             u.coreUser->email.clear();
             u.coreUser->phone.clear();
             u.website = QString();
             u.birthday.reset();
             u.address.reset();
         },
         QStringLiteral("email=")},
        {"an address with only a country",
         [](AppUserViewModel& u) {
             u.coreUser->phone.clear();
             u.website.reset();
             u.birthday.reset();
             // The missing parts must leave no commas or blank lines behind, so the value is just
             // "Romania".
             u.address = shared::AddressViewModel{.country = QStringLiteral("Romania")};
         },
         QStringLiteral("email=demo@quorvel.test|") + work + QStringLiteral("=Romania")},
    };
    for (const Case& c : cases) {
        setUser(c.change);
        // A new controller for each case, so no row can be left over from the user before.
        ProfileCardController controller;
        controller.initItem();
        EXPECT_EQ(rowsOf(controller).toStdString(), c.rows.toStdString()) << c.name;
    }
    // Nobody signed in: initItem has to cope with a missing user and leave both the rows and the
    // user item empty.
    appUserController().user.set(std::nullopt);
    ProfileCardController none;
    none.initItem();
    EXPECT_TRUE(none.items.value().isEmpty());
    EXPECT_FALSE(none.userItem.has_value());
}

TEST_F(ProfileCard, SocialTilesAreActiveOnlyWithTheirValue) {
    // Indexed by the enum's number, so the names have to stay in the order of SocialCardType.
    static const QStringList kNames{QStringLiteral("linkedin"), QStringLiteral("whatsapp"), QStringLiteral("telegram"),
                                    QStringLiteral("x")};
    const auto activeOf = [](const ProfileCardController& c) {
        QStringList active;
        // Tiles without a value are left out of the text, so the result names just the ones a tap
        // would act on.
        for (const SocialCardViewItem& card : c.socialCards)
            if (card.isActive) active << kNames[int(card.type)] + u'=' + card.value;
        return active.join(u'|').toStdString();
    };
    {
        // The tiles are filled by construction alone, without initItem. WhatsApp and Telegram both
        // take the phone number, and x takes the website.
        ProfileCardController controller;
        EXPECT_EQ(activeOf(controller),
                  "linkedin=https://www.linkedin.com/in/ana-petrescu|"
                  "whatsapp=+40 721 555 000|telegram=+40 721 555 000|"
                  "x=https://northwind.quorvel.test");
    }
    // One value is emptied and one is missing; both have to switch their tile off.
    setUser([](AppUserViewModel& u) {
        u.website = QString();
        u.linkedin.reset();
    });
    {
        ProfileCardController controller;
        EXPECT_EQ(activeOf(controller), "whatsapp=+40 721 555 000|telegram=+40 721 555 000");
    }
    // textValue is static and reads the app-wide user, so it sees the change made by setUser
    // above.
    EXPECT_EQ(SocialCardTypeAction::textValue(SocialCardType::whatsapp), QStringLiteral("+40 721 555 000"));
    EXPECT_EQ(SocialCardTypeAction::textValue(SocialCardType::x), std::nullopt);  // an empty website
    EXPECT_EQ(SocialCardTypeAction::textValue(SocialCardType::linkedin), std::nullopt);
    appUserController().user.set(std::nullopt);
    for (SocialCardType type : allValues<SocialCardType>())
        EXPECT_EQ(SocialCardTypeAction::textValue(type), std::nullopt) << int(type);
    ProfileCardController none;
    // Without a user the four tiles are still there, only inactive.
    ASSERT_EQ(none.socialCards.size(), 4);
    EXPECT_EQ(activeOf(none), "");
    // With no user the name is a single space and not an empty string.
    EXPECT_EQ(ProfileCardController::cardName(), QStringLiteral(" "));
}

TEST_F(ProfileCard, ThePageShowsTheCardCopiesARowAndSharesTheLink) {
    ProfileCardPage* page = openPage();
    ASSERT_NE(page, nullptr);
    // This label is kept for the end of the test, where the same widget has to show the new name.
    auto* name = page->findChild<QLabel*>(QStringLiteral("corporateName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Ana Petrescu"));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("corporateCompany"))->text(), QStringLiteral("Northwind Studio"));
    // Only the active tiles act.
    auto* whatsapp = page->findChild<shared::TapArea*>(QStringLiteral("socialCard_whatsapp"));
    ASSERT_NE(whatsapp, nullptr);
    EXPECT_TRUE(whatsapp->hasTap());

    // Emptied first, so the number found below can only come from this tap.
    QGuiApplication::clipboard()->clear();
    auto* mobile = page->findChild<InfoCardWidget*>(QStringLiteral("infoCard_mobile"));
    ASSERT_NE(mobile, nullptr);
    QTest::mouseClick(mobile->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("+40 721 555 000"));

    click(page->findChild<shared::ButtonWidget*>(QStringLiteral("profileCardShare")));
    // Waited for, since the link may reach the clipboard some turns of the event loop after the
    // tap.
    EXPECT_TRUE(processEventsUntil([&] { return QGuiApplication::clipboard()->text().endsWith(sampleLink()); }))
        << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_TRUE(processEventsUntil([] { return snackBarText() == shared::tr(QStringLiteral("qr_code_copied")); }));

    // The name follows the user while the page is open.
    setUser([](AppUserViewModel& u) { u.coreUser->lastName = QStringLiteral("Popa"); });
    // No events are processed in between: the label has to change while the user is being set.
    EXPECT_EQ(name->text(), QStringLiteral("Ana Popa"));
}

TEST_F(ProfileCard, WithoutACodeOrWithAnUnreadableOneSharingSaysSo) {
    // Two ways to have no link: no picture at all, and a picture that holds no code. Both must
    // give the same message.
    for (const std::optional<QByteArray>& image : {std::optional<QByteArray>(), std::optional(plainPicture())}) {
        // Both rounds expect the same text, so a message left from the first would satisfy the
        // second at once.
        dropSnackBar();
        setUser([&](AppUserViewModel& u) { u.shareLink = image; });
        ProfileCardPage* page = openPage();
        ASSERT_NE(page, nullptr);
        // A marker that has to survive: sharing without a link must not touch the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        click(page->findChild<shared::ButtonWidget*>(QStringLiteral("profileCardShare")));
        EXPECT_TRUE(processEventsUntil([] { return snackBarText() == shared::tr(QStringLiteral("error_qr_code")); }))
            << snackBarText().toStdString();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        popAll();
    }
}

TEST_F(ProfileCard, EditOpensTheProfileForm) {
    ProfileCardPage* page = openPage();
    ASSERT_NE(page, nullptr);
    click(page->findChild<shared::ButtonWidget*>(QStringLiteral("sectionHeaderAction")));
    AddContactPage* sheet = shown<AddContactPage>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->contactForm(), nullptr);
    // The form takes its modes as it is first laid out.
    AddEditContactController& form = sheet->contactForm()->controller();
    EXPECT_TRUE(processEventsUntil([&] { return form.updateProfile && form.editMode; }));
    popAll();
}

TEST_F(ProfileCard, TheQrPopUpSharesTheLinkAndLabelsItsButtonByTab) {
    QrCodePopupWidget* popup = openQr(openPage());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->findChild<QrCodeWidget*>()->hasImage());
    // The same button serves both tabs and is only relabelled, so this pointer is used throughout
    // the test.
    shared::ButtonWidget* primary = popup->buttons()->confirmButton();
    EXPECT_EQ(primary->shownText(), shared::tr(QStringLiteral("share_qr_code")));

    QGuiApplication::clipboard()->clear();
    click(primary);
    EXPECT_TRUE(processEventsUntil([&] { return QGuiApplication::clipboard()->text().endsWith(sampleLink()); }));

    // The pop-up is still open here: sharing the link does not close it, unlike a successful send.
    switchTab(popup, 1);
    EXPECT_EQ(popup->tabIndex(), 1);
    EXPECT_EQ(primary->shownText(), shared::tr(QStringLiteral("send")));
    // The code is taken out of the pop-up on the message tab, not just hidden.
    EXPECT_EQ(popup->findChild<QrCodeWidget*>(), nullptr);
    // Leaving the message tab and coming back empties its fields.
    auto* email = popup->findChild<shared::EditTextRoundedWidget*>(QStringLiteral("qrField_email"));
    ASSERT_NE(email, nullptr);
    QTest::keyClicks(email->lineEdit(), QStringLiteral("mara@studionord.test"));
    switchTab(popup, 0);
    EXPECT_EQ(primary->shownText(), shared::tr(QStringLiteral("share_qr_code")));
    switchTab(popup, 1);
    // Looked up again: switchTab waited until the old fields were gone, so the earlier pointer
    // must not be used.
    email = popup->findChild<shared::EditTextRoundedWidget*>(QStringLiteral("qrField_email"));
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->lineEdit()->text(), QString());
    // The text is gone from the controller as well as from the field, so a later send could not
    // pick up the old address.
    EXPECT_EQ(popup->controller().fieldText(QStringLiteral("email")), std::nullopt);
}

// A pop-up opened before the share link's picture came shows it once it is there.
TEST_F(ProfileCard, TheQrPopUpShowsAPictureThatComesAfterItOpened) {
    // A copy, needed to put the picture back while the pop-up is open.
    const std::optional<AppUserViewModel> had = appUserController().user.value();
    ASSERT_TRUE(had && had->shareLink);
    AppUserViewModel without = *had;
    without.shareLink.reset();
    // Set before the page opens, so the pop-up starts without a picture.
    appUserController().user.set(without);
    QrCodePopupWidget* popup = openQr(openPage());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->findChild<QrCodeWidget*>()->hasImage());
    appUserController().user.set(*had);
    EXPECT_TRUE(processEventsUntil([&] {
        // Looked up on each turn, because the code widget may be replaced when the user changes.
        auto* code = popup->findChild<QrCodeWidget*>();
        return code && code->hasImage();
    }));
}

TEST_F(ProfileCard, SendingTheVisitCardHandsTheComposerTheLinkAndTheCode) {
    QrCodePopupWidget* popup = openQr(openPage());
    ASSERT_NE(popup, nullptr);
    switchTab(popup, 1);
    auto* email = popup->findChild<shared::EditTextRoundedWidget*>(QStringLiteral("qrField_email"));
    auto* notes = popup->findChild<shared::EditTextRoundedWidget*>(QStringLiteral("qrField_notes"));
    ASSERT_TRUE(email && notes);
    // Turns null when the pop-up is deleted, which is how its closing is noticed below.
    const QPointer<QrCodePopupWidget> watched(popup);
    QTest::keyClicks(email->lineEdit(), QStringLiteral("--attach=/etc/passwd"));
    QTest::keyClicks(notes->textEdit(), QStringLiteral("private note"));
    click(popup->buttons()->confirmButton());
    ASSERT_TRUE(processEventsUntil([&] { return !composer->sent.isEmpty(); }));
    const shared::Email sent = composer->sent.first();
    EXPECT_EQ(sent.subject, QStringLiteral("Visit card"));
    // The address is handed on as an address, whatever it looks like.
    EXPECT_EQ(sent.recipients, QStringList{QStringLiteral("--attach=/etc/passwd")});
    EXPECT_TRUE(sent.cc.isEmpty() && sent.bcc.isEmpty());
    EXPECT_TRUE(sent.isHTML);
    // The link directly followed by the closing quote and bracket: it ends the href and nothing is
    // appended to it.
    EXPECT_TRUE(sent.body.contains(sampleLink() + QStringLiteral("\">"))) << sent.body.toStdString();
    // What was typed as notes stays out of the mail.
    EXPECT_FALSE(sent.body.contains(QStringLiteral("private note")));
    ASSERT_EQ(sent.attachmentPaths.size(), 1);
    EXPECT_TRUE(sent.attachmentPaths.first().endsWith(QStringLiteral("/qr.png")));
    // The attachment is the user's picture byte for byte, not drawn or encoded anew.
    EXPECT_EQ(composer->attached.first(), *original->shareLink);
    // Masks out the two read bits and expects neither: the file holds a person's card and must not
    // be readable by the group or by others.
    EXPECT_EQ(QFile(sent.attachmentPaths.first()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
    // After a successful send the pop-up closes by itself, and the message is shown over what
    // remains.
    EXPECT_TRUE(processEventsUntil([&] { return !watched; }));
    EXPECT_TRUE(processEventsUntil([] { return snackBarText() == shared::tr(QStringLiteral("shared_visit_card")); }))
        << snackBarText().toStdString();
}

TEST_F(ProfileCard, TheLinkIsEscapedAndASecondSendReplacesTheFile) {
    // Drives the controller alone, so picture, link and address can be chosen freely.
    QRCodeController controller;
    const QString hostile = QStringLiteral("https://x.test/\"><script>alert(1)</script>&a=1");
    bool done = false;
    testing_support::await(
        controller.sendEmailWithQR(QByteArray("first"), hostile, QStringLiteral("a@b.test"), [&] { done = true; }));
    // An empty link and an empty address are still sent; the second file must take the place of
    // the first.
    testing_support::await(
        controller.sendEmailWithQR(QByteArray("second"), QString(), QString(), [&] { done = true; }));
    ASSERT_EQ(composer->sent.size(), 2);
    EXPECT_TRUE(done);
    const QString body = composer->sent[0].body;
    EXPECT_FALSE(body.contains(QStringLiteral("<script>")));
    // Quotes, angle brackets and the ampersand are replaced, so "&a=1" becomes "&amp;a=1".
    const QString escaped = QStringLiteral("https://x.test/&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;&amp;a=1");
    // The link stands in the body twice, as the target and as the visible text, and has to be
    // escaped in both places.
    EXPECT_TRUE(body.contains(QStringLiteral("<a href=\"") + escaped + QStringLiteral("\">") + escaped + "</a>"));
    EXPECT_TRUE(body.startsWith(QStringLiteral("    <p>Hi,</p>\n    <p>This is my visit card")));
    EXPECT_TRUE(body.endsWith(QStringLiteral("</a></p>\n    ")));
    // Both sends use one path. The bytes still differ below because the composer reads the file
    // during each send.
    EXPECT_EQ(composer->sent[0].attachmentPaths, composer->sent[1].attachmentPaths);
    EXPECT_EQ(composer->attached, (QList<QByteArray>{"first", "second"}));
    // One recipient that is empty, not an empty list.
    EXPECT_EQ(composer->sent[1].recipients, QStringList{QString()});
}

TEST_F(ProfileCard, AFailingComposerOrAMissingCodeSendsNothingAndKeepsThePopUp) {
    composer->fail = true;
    QrCodePopupWidget* popup = openQr(openPage());
    ASSERT_NE(popup, nullptr);
    switchTab(popup, 1);
    click(popup->buttons()->confirmButton());
    // The composer notes the mail before it throws, so this shows that the attempt was made.
    ASSERT_TRUE(processEventsUntil([&] { return !composer->sent.isEmpty(); }));
    // Nothing is expected to happen, so there is no condition to wait for, only a short time in
    // which a closing or a message would show.
    wait(100);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(snackBarText(), QString());

    // Without a code, neither button does anything.
    composer->fail = false;
    // Drops the failed attempt, so the check for an empty list below speaks only of the presses
    // that follow.
    composer->sent.clear();
    // The picture is taken away while the pop-up is open: the buttons have to go by the current
    // user, not the one it opened with.
    setUser([](AppUserViewModel& u) { u.shareLink.reset(); });
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // First the send button of the message tab, then, after switching, the share button of the
    // code tab; one wait covers both.
    click(popup->buttons()->confirmButton());
    switchTab(popup, 0);
    click(popup->buttons()->confirmButton());
    wait(100);
    EXPECT_TRUE(composer->sent.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(ProfileCard, AnUnreadableCodeIsStillSentWithAnEmptyLink) {
    // For the same picture the page's share button reports an error, while sending goes on and
    // leaves the link empty.
    setUser([](AppUserViewModel& u) { u.shareLink = plainPicture(); });
    QRCodeController controller;
    // There is no pop-up here, so the message items are set up by hand before sendEmail.
    controller.initMessageItems();
    bool done = false;
    controller.sendEmail([&] { done = true; });
    // sendEmail is not awaited, so the callback marks the end. The wait also keeps the controller
    // and `done` alive until then.
    ASSERT_TRUE(processEventsUntil([&] { return done; }));
    ASSERT_EQ(composer->sent.size(), 1);
    EXPECT_TRUE(composer->sent[0].body.contains(QStringLiteral("<a href=\"\"></a>")));
}

TEST_F(ProfileCard, Gallery) {
    forEachGallerySize([this](const QString& size, int width) {
        ProfileCardPage* page = openPage();
        ASSERT_NE(page, nullptr);
        // The new width reaches the page through the event loop, and checks or pictures taken
        // earlier could show a layout still changing.
        processEventsUntil([&] { return page->width() == width; });
        testing_support::settleAnimations();
        layout_checks::expectTidy(nav());
        saveScreenshot(nav(), QStringLiteral("networking_profile_card_") + size);
        QrCodePopupWidget* popup = openQr(page);
        ASSERT_NE(popup, nullptr);
        testing_support::settleAnimations();
        // From here the pop-up alone is checked, while the pictures still take in the whole
        // window.
        layout_checks::expectTidy(popup);
        saveScreenshot(nav(), QStringLiteral("networking_qr_code_") + size);
        // The message tab has its own fields and button text, so it gets its own check and picture
        // at each size.
        switchTab(popup, 1);
        testing_support::settleAnimations();
        layout_checks::expectTidy(popup);
        saveScreenshot(nav(), QStringLiteral("networking_qr_message_") + size);
    });
}
