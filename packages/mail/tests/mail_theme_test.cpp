/*
 * Checks the small functions and the one view that decide how mail looks: date texts, file sizes
 * and kinds, initials, highlights, icons, the error view and the font. Most tests run a table of
 * inputs and expected texts through one helper and name the row in the failure message. Language,
 * default locale and time zone are process-wide, so the tests change them through scope objects
 * that must be alive while the helper runs. The error view is a real widget, shown in a window and
 * clicked, so its test needs a running Qt application.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLocale>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_theme.h"
#include "mail_domain/entities/mail_address_entity.h"
#include "shared/framework/translations.h"
#include "testing/time_zone.h"

using namespace mail;

namespace {

// The interface language and the date locale for one test.
class LanguageScope {
public:
    // Both settings are needed: the translations supply words such as "Today", while the default
    // QLocale is separate state that Qt's own formatting reads.
    explicit LanguageScope(const QString& code) {
        shared::Translations::instance().setLocale(code, code);
        QLocale::setDefault(QLocale(code));
    }
    // Puts back fixed English settings, not those in force before. A scope nested in another
    // language's scope would therefore leave English behind when it ends.
    ~LanguageScope() {
        shared::Translations::instance().setLocale("en", "en");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
};

// The result is in local time, so it is read in whatever zone is in force. A test that depends on
// the zone must set it before it builds its dates.
QDateTime at(int y, int m, int d, int h = 10, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// The rows sit on the edges between the forms. Six days before Monday 1 April is 26 March, which
// still shows "Tue" and "This week". Seven days before is 25 March, again a Monday, where a
// weekday would be ambiguous, so the date appears and the group is the month. Another year adds
// the year, and a later day counts as "Upcoming" even when it is tomorrow.
TEST(MailThemeTest, DatesCountCalendarDaysAcrossAClockChangeInEveryLanguage) {
    // Bucharest moved its clocks forward at 03:00 on 31 March 2024: the
    // Sunday 00:30 is 23 hours before Monday 00:30, yet a calendar day.
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    const QDateTime monday = at(2024, 4, 1, 0, 30);
    // On 1 April no earlier day of the same month exists, so "This month" needs a later reference
    // day: 5 April is 15 days before 20 April, outside the week but inside the month.
    const QDateTime laterInApril = at(2024, 4, 20, 9, 0);
    struct Row {
        QDateTime now, date;
        const char *list, *reader, *group;
    };
    const struct {
        const char* language;
        QList<Row> rows;
    } cases[] = {
        {"en",
         {
             {monday, at(2024, 4, 1, 0, 0), "00:00", "Today, 00:00", "Today"},
             {monday, at(2024, 3, 31, 0, 30), "Sun", "Sun 00:30", "Yesterday"},
             {monday, at(2024, 3, 26, 8, 5), "Tue", "Tue 08:05", "This week"},
             {monday, at(2024, 3, 25, 10, 0), "25 Mar", "25 Mar, 10:00", "March"},
             {monday, at(2024, 4, 2, 9, 0), "2 Apr", "2 Apr, 09:00", "Upcoming"},
             {monday, at(2023, 12, 1, 18, 45), "1 Dec 2023", "1 Dec 2023, 18:45", "December 2023"},
             {laterInApril, at(2024, 4, 5, 12, 0), "5 Apr", "5 Apr, 12:00", "This month"},
         }},
        {"ro",
         {
             {monday, at(2024, 4, 1, 0, 0), "00:00", "Astăzi, 00:00", "Astăzi"},
             {monday, at(2024, 3, 31, 0, 30), "dum.", "dum. 00:30", "Ieri"},
             {monday, at(2024, 3, 25, 10, 0), "25 mar.", "25 mar., 10:00", "Martie"},
             {monday, at(2023, 12, 1, 18, 45), "1 dec. 2023", "1 dec. 2023, 18:45", "Decembrie 2023"},
             {laterInApril, at(2024, 4, 5, 12, 0), "5 apr.", "5 apr., 12:00", "Luna aceasta"},
         }},
        {"ru",
         {
             {monday, at(2024, 3, 31, 0, 30), "вс", "вс 00:30", "Вчера"},
             {monday, at(2024, 3, 26, 8, 5), "вт", "вт 08:05", "На этой неделе"},
             {monday, at(2024, 3, 25, 10, 0), "25 мар.", "25 мар., 10:00", "Март"},
             {monday, at(2024, 4, 2, 9, 0), "2 апр.", "2 апр., 09:00", "Предстоящие"},
         }},
        {"de",
         {
             {monday, at(2024, 4, 1, 0, 0), "00:00", "Heute, 00:00", "Heute"},
             {monday, at(2024, 3, 31, 0, 30), "So.", "So. 00:30", "Gestern"},
             {monday, at(2024, 3, 25, 10, 0), "25 März", "25 März, 10:00", "März"},
             {monday, at(2023, 12, 1, 18, 45), "1 Dez. 2023", "1 Dez. 2023, 18:45", "Dezember 2023"},
         }},
    };
    for (const auto& c : cases) {
        // Made anew on each turn, so one language is undone before the next is set and no row sees
        // a mix of two.
        LanguageScope language(c.language);
        for (const Row& row : c.rows) {
            // The same dates recur in several languages, so the language and the ISO date together
            // identify the failing row.
            const std::string where = std::string(c.language) + " " + row.date.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(mailListDate(row.date, row.now).toStdString(), row.list) << where;
            EXPECT_EQ(mailReaderDate(row.date, row.now).toStdString(), row.reader) << where;
            EXPECT_EQ(mailDateGroup(row.date, row.now).toStdString(), row.group) << where;
        }
    }
    LanguageScope english("en");
    EXPECT_EQ(mailFullDate(at(2024, 3, 5, 7, 9)), "Tue, 5 Mar 2024, 07:09");
    // The pattern is passed in by the caller: EEEE gives the full weekday where the fixed form
    // above has "Tue", and a single y gives the whole year, not its last digit.
    EXPECT_EQ(mailDatePattern(at(2024, 3, 5, 7, 9), "EEEE, d MMM y, HH:mm"), "Tuesday, 5 Mar 2024, 07:09");
}

TEST(MailThemeTest, FileSizesAreDecimalWithHalvesAwayFromZero) {
    // The unit is chosen from the byte count before rounding: 999500 bytes are 999.5 KB and become
    // "1000 KB", not "1.0 MB". Kilobytes have no decimals and megabytes have one, so 12340000
    // gives 12.3. Megabytes are the largest unit here, hence 1250.0 MB.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 B"},         {999, "999 B"},      {1000, "1 KB"},      {1499, "1 KB"},        {1500, "2 KB"},
        {999499, "999 KB"}, {999500, "1000 KB"}, {1000000, "1.0 MB"}, {12340000, "12.3 MB"}, {1250000000, "1250.0 MB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(mailFileSize(bytes).toStdString(), text) << bytes;
}

TEST(MailThemeTest, FileKindsFollowTheLastExtensionAndIgnoreHiddenCharacters) {
    // Case is ignored, and only the text after the last dot counts, so "backup.tar.gz" is judged
    // by "gz" alone. A missing, empty or unlisted extension gives other. In the last row the
    // control character behind "pdf" has to be dropped first, or the extension would not match.
    const std::pair<const char*, MailFileKind> cases[] = {
        {"report.PDF", MailFileKind::pdf},
        {"photo.JPEG", MailFileKind::image},
        {"logo.svg", MailFileKind::image},
        {"notes.md", MailFileKind::document},
        {"figures.ods", MailFileKind::spreadsheet},
        {"pitch.pptx", MailFileKind::slides},
        {"bundle.7z", MailFileKind::archive},
        {"backup.tar.gz", MailFileKind::other},
        {"README", MailFileKind::other},
        {"ends.", MailFileKind::other},
        {"../../x.pdf", MailFileKind::pdf},
        // A right-to-left override shows "invoice_fdp.exe" as "invoice_exe.pdf".
        {"invoice_\u202Efdp.exe", MailFileKind::other},
        {"tab\t.pdf\u0007", MailFileKind::pdf},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(mailFileKind(QString::fromUtf8(name)), kind) << name;

    EXPECT_EQ(mailSafeFileName(QString::fromUtf8("a\u202Eb\u2066c\u200Fd\ne\u001Ff")), "abcdef");
    EXPECT_EQ(mailSafeFileName("../../x.pdf"), "../../x.pdf");  // shown as sent, never a path
    EXPECT_EQ(mailFileLook("a.pdf").color, shared::AppColors::danger.s2);
    EXPECT_EQ(mailFileLook("a.xlsx").icon, MailIcons::fileGrid);
    // An extension without a kind of its own still gets a look, in the neutral secondary colour.
    EXPECT_EQ(mailFileLook("a.bin").color, MailColors::secondary);

    // The extension keeps its dot, so base and extension joined give the name back in each row. A
    // dot in first place does not start an extension, which leaves ".profile" whole, while a dot
    // at the end is an extension of just ".".
    const struct {
        const char* name;
        const char* base;
        const char* extension;
    } parts[] = {{".profile", ".profile", ""}, {"a.b.txt", "a.b", ".txt"}, {"plain", "plain", ""}, {"x.", "x", "."}};
    for (const auto& p : parts) {
        const auto [base, extension] = mailFileNameParts(p.name);
        EXPECT_EQ(base, p.base) << p.name;
        EXPECT_EQ(extension, p.extension) << p.name;
    }
}

TEST(MailThemeTest, InitialsAndAvatarColoursFollowTheAddress) {
    using mail_domain::MailAddressEntity;
    // The address comes first in each entity, then the name. The initials are those of the first
    // two words, so "ana maria pop" gives AM and not AP. A blank name falls back to the part
    // before the @, split at its dot, and with neither there is a question mark.
    const struct {
        MailAddressEntity address;
        const char* initials;
    } cases[] = {
        {{"x@y.test", "ana maria pop"}, "AM"},
        {{"ana.pop@quorvel.test", "  "}, "AP"},
        {{"", " "}, "?"},
        {{"solo@x.test", "Lee"}, "L"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.address.initials().toStdString(), c.initials);

    // The hash of "abc" is 756227931: entry 3 of eight.
    EXPECT_EQ(MailColors::avatarOf("ABC"), MailColors::palette()[3]);
    EXPECT_EQ(MailColors::avatarOf("Lee@Quorvel.TEST"), MailColors::avatarOf("lee@quorvel.test"));
    EXPECT_EQ(MailColors::palette().size(), 8);
    // Colours are picked by position, so reordering or resizing the palette would give addresses
    // other colours. The size and both ends are pinned here, as ARGB with full alpha in the top
    // byte.
    EXPECT_EQ(MailColors::palette()[0].rgba(), 0xFF1D4ED8u);
    EXPECT_EQ(MailColors::palette()[7].rgba(), 0xFF047857u);
}

TEST(MailThemeTest, HighlightsTakeTheQueryWordsLiterallyInAnyCase) {
    using Hits = QList<MailHit>;
    // A hit is a start and a length in the text. In "file.pdf filexpdf" the query "e.p" hits only
    // at 3, because its dot does not stand for the x in "exp". In "banana" the search goes on at 4
    // after the hit at 1 to 3, so the second "ana", which starts at 3, is not reported.
    const struct {
        const char* text;
        const char* query;
        Hits hits;
    } cases[] = {
        {"Invoice for March", "  invoice  ", {{0, 7}}},
        {"a b c", "a b c", {}},                               // one-letter words highlight nothing
        {"Re: the plan (v2)", "(v2) re", {{0, 2}, {13, 4}}},  // in text order, pattern characters literal
        {"file.pdf filexpdf", "e.p", {{3, 3}}},
        {"abcabc", "abc bc", {{0, 3}, {3, 3}}},  // the first listed word wins at one place
        {"banana", "ana", {{1, 3}}},             // never overlapping
        {"Budget BUDGET budget", "bUdGeT", {{0, 6}, {7, 6}, {14, 6}}},
        {"", "anything", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(mailHighlights(c.text, c.query), c.hits) << c.text << " / " << c.query;
    // The hit style is derived from the surrounding text's style: colour and weight are replaced,
    // but the size stays so that a highlighted word sits in its line.
    const shared::TextStyle hit = mailHitStyle(mailText(13, MailColors::secondary));
    EXPECT_EQ(hit.color, MailColors::ink);
    EXPECT_EQ(hit.fontWeight, 600);
    EXPECT_EQ(hit.fontSize, 13);
}

TEST(MailThemeTest, IconsAreStrokedSvgDocumentsOfTheirPaths) {
    // The half-transparent colour and the filled flag are chosen so that both opacities and the
    // fill can be checked in one document.
    const QByteArray svg = mailIconSvg(MailIcons::star, QColor(0x0F, 0x76, 0x6E, 128), true);
    QXmlStreamReader xml(svg);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), u"svg");
    EXPECT_EQ(xml.namespaceUri(), u"http://www.w3.org/2000/svg");
    // Taken before the loop below moves the reader on, since the reader's attributes belong to its
    // current element.
    const QXmlStreamAttributes root = xml.attributes();
    EXPECT_EQ(root.value("viewBox"), u"0 0 24 24");
    EXPECT_EQ(root.value("fill"), u"#0f766e");
    EXPECT_EQ(root.value("stroke"), u"#0f766e");
    // The colour is written as #rrggbb without alpha, so transparency travels in the opacity
    // attributes: 128 / 255 is about 0.502. The tolerance allows for rounding in the text.
    EXPECT_NEAR(root.value("stroke-opacity").toDouble(), 128 / 255.0, 1e-3);
    EXPECT_EQ(root.value("fill-opacity"), root.value("stroke-opacity"));
    EXPECT_EQ(root.value("stroke-width"), u"1.5");
    EXPECT_EQ(root.value("stroke-linecap"), u"round");
    EXPECT_EQ(root.value("stroke-linejoin"), u"round");
    QStringList paths;
    while (xml.readNextStartElement()) {
        EXPECT_EQ(xml.name(), u"path");
        paths << xml.attributes().value("d").toString();
        // Consumes the path's end tag. Without it the next readNextStartElement would meet that
        // end tag, return false and stop the loop after one path.
        xml.skipCurrentElement();
    }
    // The loop also ends on malformed XML, so this tells a complete document from a broken one.
    EXPECT_FALSE(xml.hasError());
    EXPECT_EQ(paths, MailIcons::star);
    // Without the third argument an icon is only stroked.
    EXPECT_TRUE(QString(mailIconSvg({"M0 0"}, Qt::black)).contains("fill=\"none\""));
    EXPECT_TRUE(QString(mailIconSvg({"M0 0"}, Qt::black)).contains("stroke-opacity=\"1\""));
    for (const QStringList& icon : {MailIcons::archive, MailIcons::inbox, MailIcons::settings, MailIcons::paperclip})
        EXPECT_TRUE(QSvgRenderer(mailIconSvg(icon, Qt::black)).isValid());
}

TEST(MailThemeTest, TheUnavailableViewSaysWhyPerErrorAndOffersARetryOnlyWhenItCanHelp) {
    using mail_domain::MailAccessError;
    // An absent error reads the same as MailAccessError::other, and these two are the cases that
    // offer a retry.
    const struct {
        std::optional<MailAccessError> error;
        const char *title, *text, *german;
        bool retry;
    } cases[] = {
        {MailAccessError::notAMember, "No access", "You are not a member of this workspace.", "Kein Zugriff", false},
        {MailAccessError::noMailbox, "No mailbox yet", "Your workspace admin hasn't created a mailbox for you.",
         "Noch kein Postfach", false},
        {MailAccessError::mailboxSuspended, "Mailbox suspended", "Your mailbox is suspended. Ask your workspace admin.",
         "Postfach gesperrt", false},
        {MailAccessError::mailSuspended, "Mail is off", "Mail is turned off for this workspace.", "E-Mail ist aus",
         false},
        {MailAccessError::other, "Mail couldn't be loaded", "Check your connection and try again.",
         "E-Mail konnte nicht geladen werden", true},
        {std::nullopt, "Mail couldn't be loaded", "Check your connection and try again.",
         "E-Mail konnte nicht geladen werden", true},
    };
    for (const auto& c : cases) {
        const QString name = c.error ? mail_domain::mailAccessErrorName(*c.error) : QStringLiteral("none");
        // Declared before the view because the view's callback holds a reference to it.
        int retries = 0;
        // Made for another error first: setError retexts the same view.
        MailUnavailableView view(c.retry ? MailAccessError::noMailbox : MailAccessError::other, [&] { ++retries; });
        view.resize(480, 360);
        view.show();
        // isVisible is true only when the parents are shown too, so the button checks below mean
        // nothing until the window is up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // The view began with the opposite retry state, so setError has to show or hide the button
        // as well as change the texts.
        view.setError(c.error);
        EXPECT_EQ(view.error(), c.error) << name.toStdString();
        EXPECT_EQ(view.title(), c.title) << name.toStdString();
        EXPECT_EQ(view.text(), c.text) << name.toStdString();
        EXPECT_EQ(view.retryButton()->isVisible(), c.retry) << name.toStdString();
        if (c.retry) {
            EXPECT_EQ(view.retryButton()->text(), "Try again");
            QTest::mouseClick(view.retryButton(), Qt::LeftButton);
            EXPECT_EQ(retries, 1) << name.toStdString();
        }
        {
            // The view stays alive while the language changes, so its texts must follow without
            // another setError, and return to English when this scope ends.
            LanguageScope german("de");
            EXPECT_EQ(view.title(), c.german) << name.toStdString();
            if (c.retry) EXPECT_EQ(view.retryButton()->text(), "Erneut versuchen");
        }
        EXPECT_EQ(view.title(), c.title) << name.toStdString();
        // The whole text fits once the layout took it in: nothing is cut off.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The posted layout requests were delivered just above, so the label has its final height
        // for the English text. Less than heightForWidth at its width would mean that wrapped
        // lines are cut.
        const QLabel* text = view.findChild<QLabel*>(QStringLiteral("mailUnavailableText"));
        ASSERT_NE(text, nullptr);
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << name.toStdString();
    }
}

TEST(MailThemeTest, TheMailFaceIsInterWithItsAlternatesAtTheExactSize) {
    const shared::TextStyle style = mailText(13, MailColors::secondary, 600);
    EXPECT_EQ(style.fontFamily, "Inter Mail");
    EXPECT_EQ(style.fontWeight, 600);
    EXPECT_EQ(style.fontSize, 13);
    EXPECT_EQ(style.color, MailColors::secondary);
    for (int weight : {400, 500, 600, 700}) EXPECT_TRUE(shared::AppFonts::ensureMailLoaded(weight)) << weight;
    EXPECT_TRUE(QFontDatabase::families().contains("Inter Mail"));
    // The style's family is only a request. QFontInfo reports the font that was really matched, so
    // a silent fallback fails here.
    EXPECT_EQ(QFontInfo(mailText(13).font()).family(), "Inter Mail");
    // The single-storey a is the ordinary glyph: it is narrower than Inter's own.
    const QFontMetricsF mail(mailText(40).font());
    const QFontMetricsF inter(shared::TextStyles::regular.builder(40, Qt::black).font());
    // The two comparisons work together: equal widths for x show the same design at the same size,
    // so the different width of a comes from the alternate glyph and not from another font or
    // scale.
    EXPECT_NE(mail.horizontalAdvance("aaaa"), inter.horizontalAdvance("aaaa"));
    EXPECT_EQ(mail.horizontalAdvance("xxxx"), inter.horizontalAdvance("xxxx"));
}

}  // namespace
