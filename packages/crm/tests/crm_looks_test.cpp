/*
 * Checks the small rules that turn CRM data into labels, colours, icons, initials and times,
 * mostly by running tables of inputs through static or free functions. A few widgets are built to
 * see that they apply the same rules. The locale is set to English before each test because the
 * expected texts are English; the time test also fixes its time zone.
 */
#include <gtest/gtest.h>

#include "crm/desktop/crm_desktop_widgets.h"
#include "crm/pages/overview/crm_overview_page.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_conversation_widgets.h"
#include "crm/widgets/crm_task_record.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "testing/time_zone.h"

namespace crm {
namespace {

using shared::argb;

// The translations are one shared instance, so the language is set again before each test instead
// of relying on what ran earlier.
class CrmLooksTest : public ::testing::Test {
protected:
    void SetUp() override { shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en")); }
};

// Known channels have a tint of their own. An unknown one gets the neutral tint and a label made
// from its code: "live_chat" becomes "Live chat". If nothing readable is left, as with " _ ", the
// general chat label is used.
TEST_F(CrmLooksTest, ChannelsHaveTheirLabelAndTint) {
    struct Case {
        const char* channel;
        QString label;
        QRgb background;
        QRgb foreground;
    };
    // The table is local to the test, so tr() runs after SetUp() has chosen the language; at
    // namespace scope it would run before that.
    const Case cases[] = {
        {"widget", shared::tr(QStringLiteral("crm_channel_web_chat")), 0xFFE6F4F1, 0xFF0B6E54},
        {"quorvel_chat", shared::tr(QStringLiteral("crm_channel_quorvel_chat")), 0xFFE7F4EF, 0xFF0B5E48},
        {"email", shared::tr(QStringLiteral("crm_channel_email")), 0xFFF4EFFE, 0xFF5B21B6},
        {"whatsapp", QStringLiteral("WhatsApp"), 0xFFE8F5E9, 0xFF1B6E2A},
        {"telegram", QStringLiteral("Telegram"), 0xFFEAF0FD, 0xFF1D4FB8},
        {"call", shared::tr(QStringLiteral("crm_channel_phone")), 0xFFFFF4E5, 0xFFB54708},
        {"viber", QStringLiteral("Viber"), 0xFFF1F3F5, 0xFF3D4550},
        {"live_chat", QStringLiteral("Live chat"), 0xFFF1F3F5, 0xFF3D4550},
        {" _ ", shared::tr(QStringLiteral("crm_channel_chat")), 0xFFF1F3F5, 0xFF3D4550},
        {"", shared::tr(QStringLiteral("crm_channel_chat")), 0xFFF1F3F5, 0xFF3D4550},
    };
    for (const Case& c : cases) {
        const CrmChannelStyle style = CrmChannelStyle::of(QString::fromUtf8(c.channel));
        EXPECT_EQ(style.label, c.label) << c.channel;
        EXPECT_EQ(style.tint.background, argb(c.background)) << c.channel;
        EXPECT_EQ(style.tint.foreground, argb(c.foreground)) << c.channel;
    }
    // The translated labels are texts, not keys.
    EXPECT_EQ(CrmChannelStyle::of(QStringLiteral("widget")).label, QStringLiteral("Web chat"));
    // A conversation without a title is named after its channel.
    EXPECT_EQ(crmDisplayTitle(QString(), QStringLiteral("widget")), QStringLiteral("Web chat"));
    // A given title wins over the channel's name.
    EXPECT_EQ(crmDisplayTitle(QStringLiteral("Ana"), QStringLiteral("widget")), QStringLiteral("Ana"));
}

// The channel's text and its code both take part. "Acme support" names no known channel, so its
// code decides, and "sip" is enough with no text at all. Words are found inside longer text and in
// any case, as in "Facebook page". With nothing to go by, the grey message mark is used.
TEST_F(CrmLooksTest, TheBadgeTakesTheFirstChannelWordOfItsOrder) {
    using Logo = CrmChannelMark::Logo;
    struct Case {
        const char* channel;
        const char* code;
        QRgb color;
        shared::IconBuilder icon;
        Logo logo;
    };
    // A mark has either a logo or an icon, so the rows with a logo expect a null icon.
    const Case cases[] = {
        {"Acme support", "whatsapp", 0xFF25D366, nullptr, Logo::whatsApp},
        {"telegram", "", 0xFF229ED9, nullptr, Logo::telegram},
        {"viber", "viber", 0xFF7360F2, shared::AppIcons::phoneIcon, Logo::none},
        {"Facebook page", "", 0xFF0084FF, shared::AppIcons::messageIcon, Logo::none},
        {"instagram", "", 0xFFE1306C, shared::AppIcons::attachCamera, Logo::none},
        {"webform", "", 0xFF0F7B5F, shared::AppIcons::globeIcon, Logo::none},
        {"quorvel_chat", "", 0xFF0B5E48, shared::AppIcons::smsIcon, Logo::none},
        {"email", "", 0xFF5B21B6, shared::AppIcons::mailIcon, Logo::none},
        // "web" comes before "mail" in the order.
        {"webmail", "", 0xFF0F7B5F, shared::AppIcons::globeIcon, Logo::none},
        {"", "sip", 0xFFB54708, shared::AppIcons::phoneIcon, Logo::none},
        {"", "", 0xFF5B6470, shared::AppIcons::messageIcon, Logo::none},
    };
    for (const Case& c : cases) {
        const CrmChannelMark mark = CrmChannelBadge::styleOf(QString::fromUtf8(c.channel), QString::fromUtf8(c.code));
        EXPECT_EQ(mark.color, argb(c.color)) << c.channel << '/' << c.code;
        // The icon builders are compared as values, which tells whether the same one was chosen
        // without drawing anything.
        EXPECT_EQ(mark.icon, c.icon) << c.channel << '/' << c.code;
        EXPECT_EQ(mark.logo, c.logo) << c.channel << '/' << c.code;
    }
    // The tooltip names the presented channel, the mark follows the code.
    CrmChannelBadge badge(QStringLiteral("Acme support"), QStringLiteral("whatsapp"), 18);
    EXPECT_EQ(badge.toolTip(), QStringLiteral("Acme support"));
    EXPECT_EQ(badge.mark().logo, Logo::whatsApp);
}

// Up to two words count, and each gives its first letter or digit in upper case. In "+40 721" the
// plus sign is skipped, which leaves "4" and "7". Text without a letter or digit gives "?".
TEST_F(CrmLooksTest, InitialsTakeTheFirstLettersOfTwoWords) {
    struct Case {
        const char* name;
        const char* initials;
    };
    const Case cases[] = {
        {"  ana   maria  pop  ionescu ", "AM"},
        {"+40 721", "47"},
        {"... !!", "?"},
        {"", "?"},
        {"zoë", "Z"},
        {"(Ioana) [Radu]", "IR"},
        {"émile zola", "ÉZ"},
        // A decomposed letter stays one character with its accent.
        {"e\u0301mile", "E\u0301"},
        // A word of symbols only (a flag) is dropped.
        {"\U0001F1F7\U0001F1F4 team", "T"},
        // A letter outside the basic plane is one character of two code units.
        {"\U0001D49C lice", "\U0001D49CL"},
    };
    for (const Case& c : cases) {
        const QString expected = QString::fromUtf8(c.initials);
        EXPECT_EQ(crmInitials(QString::fromUtf8(c.name)), expected) << c.name;
        // The desktop avatar has to agree with the free function for each name, or one person
        // would get different initials in different places.
        EXPECT_EQ(CrmDeskAvatar::initialsOf(QString::fromUtf8(c.name)), expected) << c.name;
    }
}

// The colour depends on the text alone, so the same seed gets the same colour wherever it is
// shown. Changing the hash or the order of the palette would recolour existing avatars and break
// these values.
TEST_F(CrmLooksTest, AvatarColoursComeFromTheTextHash) {
    EXPECT_EQ(crmAvatarColor(QStringLiteral("abc")), argb(0xFF5B21B6));  // index 4
    EXPECT_EQ(crmAvatarColor(QStringLiteral("42")), argb(0xFFB54708));   // index 3
    EXPECT_EQ(crmAvatarColor(QString()), argb(0xFF1D4FB8));              // the hash 1, index 1
    EXPECT_EQ(CrmDeskAvatar::colorOf(QStringLiteral("abc")), crmAvatarColor(QStringLiteral("abc")));
    // An empty photo address shows the initials; a given colour wins.
    CrmDeskAvatar avatar({.name = QStringLiteral("Lee Moran"), .seed = QStringLiteral("abc"), .photoUrl = QString()});
    EXPECT_FALSE(avatar.showsPhoto());
    EXPECT_EQ(avatar.initials(), QStringLiteral("LM"));
    // The seed "abc" decides the colour here, not the name: it is the same colour as for "abc"
    // above.
    EXPECT_EQ(avatar.color(), argb(0xFF5B21B6));
    CrmDeskAvatar tinted({.name = QStringLiteral("Lee"), .seed = QStringLiteral("abc"), .color = QColor(Qt::red)});
    EXPECT_EQ(tinted.color(), QColor(Qt::red));
}

// The order is deal, lead, contact, company, and the first one with a name that is not blank is
// used. Runs of spaces, tabs and line breaks become one space, so the label stays on one line.
TEST_F(CrmLooksTest, TheRecordLabelNamesTheFirstNamedRecord) {
    using crm_domain::TaskEntity;
    TaskEntity none;
    EXPECT_EQ(recordLabel(none), std::nullopt);
    TaskEntity all;
    all.opportunity = crm_domain::TaskOpportunityEntity{.id = 1, .name = QStringLiteral("  Roof \n  repair ")};
    all.lead = crm_domain::TaskLinkEntity{2, QStringLiteral("Lead one")};
    all.contact = crm_domain::TaskContactEntity{.id = 3, .name = QStringLiteral("Ana")};
    all.company = crm_domain::TaskLinkEntity{4, QStringLiteral("Acme")};
    EXPECT_EQ(recordLabel(all), QStringLiteral("Deal · Roof repair"));
    // A copy with a blank deal name: the deal is still linked but is passed over, and the lead
    // comes next.
    TaskEntity blankDeal = all;
    blankDeal.opportunity->name = QStringLiteral("   ");
    EXPECT_EQ(recordLabel(blankDeal), QStringLiteral("Lead · Lead one"));
    TaskEntity contact;
    // The contact is linked without a name, so the company is named. Once the contact gets its
    // name below, it comes first again.
    contact.contact = crm_domain::TaskContactEntity{.id = 3, .name = QString()};
    contact.company = crm_domain::TaskLinkEntity{4, QStringLiteral("Acme\tLtd")};
    EXPECT_EQ(recordLabel(contact), QStringLiteral("Company · Acme Ltd"));
    contact.contact->name = QStringLiteral("Ana Pop");
    EXPECT_EQ(recordLabel(contact), QStringLiteral("Contact · Ana Pop"));
}

TEST_F(CrmLooksTest, AMeetingsLengthReadsInMinutesAndHours) {
    // Adds 59 seconds to the wanted minutes, so each case also checks that a begun minute is
    // dropped and not rounded up: 45 becomes 2759 seconds and still reads "45 min".
    const auto lasting = [](int minutes) {
        crm_domain::CrmMeetingEntity m;
        m.startsAt = common::DateTime::local(2026, 3, 5, 10, 0);
        m.endsAt = m.startsAt.addSeconds(minutes * 60 + 59);
        return CrmOverviewPage::lengthOf(m);
    };
    EXPECT_EQ(lasting(0), QStringLiteral("0 min"));
    EXPECT_EQ(lasting(45), QStringLiteral("45 min"));
    EXPECT_EQ(lasting(60), QStringLiteral("1 h"));
    // From an hour on, the rest follows the hours without a unit: 90 is one hour and 30. A full
    // hour leaves the rest out.
    EXPECT_EQ(lasting(90), QStringLiteral("1 h 30"));
    EXPECT_EQ(lasting(135), QStringLiteral("2 h 15"));
}

// Days are calendar days: the night the clocks go forward, yesterday is
// still yesterday although fewer than 24 hours have passed.
TEST_F(CrmLooksTest, WhenCountsCalendarDaysAcrossAClockChange) {
    // Has to come before the local times below are made, since their distance from each other
    // depends on the zone.
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    // The month names are expected in English whatever the machine is set to.
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    // Clocks went from 03:00 to 04:00 on 29 March 2026.
    const common::DateTime now = common::DateTime::local(2026, 3, 30, 0, 30);
    struct Case {
        common::DateTime time;
        const char* shown;
    };
    // Today shows the time alone, the day before adds "Yesterday", and older entries show their
    // date, with the year once it differs from now's. 28 March 23:59 is only 23 hours and 31
    // minutes back because of the skipped hour, but two calendar days away, so it gets its date.
    const Case cases[] = {
        {common::DateTime::local(2026, 3, 30, 0, 10), "00:10"},
        {common::DateTime::local(2026, 3, 29, 23, 50), "Yesterday 23:50"},
        {common::DateTime::local(2026, 3, 29, 1, 0), "Yesterday 01:00"},
        {common::DateTime::local(2026, 3, 28, 23, 59), "28 Mar 23:59"},
        {common::DateTime::local(2025, 12, 31, 9, 12), "31 Dec 2025 09:12"},
        // An entry dated later than now reads as today's.
        {common::DateTime::local(2026, 3, 31, 8, 0), "08:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(CrmOverviewPage::whenOf(c.time, now), QString::fromUtf8(c.shown)) << c.shown;
    // Across the change, 46 hours back is still the day before.
    EXPECT_EQ(CrmOverviewPage::whenOf(common::DateTime::local(2026, 3, 28, 0, 30),
                                      common::DateTime::local(2026, 3, 29, 23, 30)),
              QStringLiteral("Yesterday 00:30"));
}

}  // namespace
}  // namespace crm
