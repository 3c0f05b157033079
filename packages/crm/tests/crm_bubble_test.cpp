/*
 * Checks the message bubble in two ways: its plain results, such as text runs, size labels,
 * content kind and rectangles, are compared directly, and its look is sampled from an image that
 * painted() renders. textMessage() and attachment() build the input, which tests alter field by
 * field before they construct a bubble from it. The image starts out transparent, so alpha tells
 * painted pixels from untouched ones, and both colour helpers ask for a high alpha. Many expected
 * labels go through tr() and so follow the translations.
 */
#include <QImage>
#include <QPainter>

#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_message_bubble.h"
#include "crm_screen_fixture.h"
#include "shared/widgets/chat/chat_pictures.h"

namespace crm {
namespace {

using crm_domain::CrmMessageAttachmentEntity;
using crm_domain::CrmMessageEntity;
using shared::tr;

class CrmBubbleTest : public crm_screens::CrmScreenTest {};

// Incoming unless told otherwise. The fixed local time is what the detail row shows as 09:41; the
// tests on that row count on it and on the author's name.
CrmMessageEntity textMessage(const QString& text, bool outbound = false) {
    CrmMessageEntity m;
    m.id = 7;
    m.isOutbound = outbound;
    m.authorName = QStringLiteral("Ana Petrescu");
    m.text = text;
    m.createdAt = common::DateTime::local(2026, 3, 5, 9, 41);
    return m;
}

CrmMessageAttachmentEntity attachment(const QString& title, const QString& type, std::optional<QString> url) {
    return {.title = title, .type = type, .url = std::move(url)};
}

// The element painted on white, at one pixel per unit.
QImage painted(const CrmMessageBubble& bubble) {
    // The size may be fractional and toSize() rounds it, so one more pixel each way keeps the last
    // column and row inside the image.
    QImage image(bubble.size().toSize() + QSize(1, 1), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    shared::ChatPictures pictures;
    bubble.element({}).paintPictures(p, QRectF(QPointF(0, 0), bubble.size()), pictures);
    p.end();
    return image;
}

// An untouched pixel reads as black with alpha 0; without the alpha check it could pass for a dark
// colour.
bool close(const QColor& c, const QColor& target, int tolerance = 6) {
    return qAbs(c.red() - target.red()) <= tolerance && qAbs(c.green() - target.green()) <= tolerance &&
           qAbs(c.blue() - target.blue()) <= tolerance && c.alpha() > 240;
}

// Counts instead of sampling one point, for text and tags whose exact pixels depend on the font.
// The wide tolerance lets in part of the antialiased edges. The area is cut to the image, since
// pixelColor() is not valid outside it.
int pixelsNear(const QImage& image, const QRectF& area, QColor colour) {
    int n = 0;
    const QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40 &&
                qAbs(c.blue() - colour.blue()) < 40 && c.alpha() > 200)
                ++n;
        }
    return n;
}

// Markers that pair up vanish and the text between them is bold; spaces beside them stay in their
// runs. An opening marker followed by text but without a partner keeps its asterisks and starts a
// plain run of its own. Markers with no text at all leave no run.
TEST_F(CrmBubbleTest, BoldRunsStandOnlyBetweenPairedMarkers) {
    struct Case {
        QString text;
        QList<std::pair<QString, bool>> runs;
    };
    const QList<Case> cases{
        {"plain words", {{"plain words", false}}},
        {"**Thanks!** We will be in touch.", {{"Thanks!", true}, {" We will be in touch.", false}}},
        {"a **b** c **d** e", {{"a ", false}, {"b", true}, {" c ", false}, {"d", true}, {" e", false}}},
        {"price **unclosed", {{"price ", false}, {"**unclosed", false}}},
        {"****", {}},
        {"**", {}},
        {"end **bold**", {{"end ", false}, {"bold", true}}},
    };
    for (const Case& c : cases) {
        QList<std::pair<QString, bool>> got;
        for (const shared::TextRun& run : CrmMessageBubble::spans(c.text)) got.append({run.text, run.bold});
        EXPECT_EQ(got, c.runs) << c.text.toStdString();
    }
}

TEST_F(CrmBubbleTest, SizesReadInTheLargestUnitUpToGigabytes) {
    const qint64 kb = 1024, mb = kb * kb, gb = mb * kb;
    // The unit is picked before rounding: 1048575 bytes are one short of a megabyte and stay in
    // KB, where 1023.999 shows as 1024. One decimal is kept below ten and none from ten on, so
    // 99.9 MB shows as 100. Past gigabytes there is no larger unit, hence 2048 GB.
    const QList<std::pair<qint64, QString>> cases{
        {0, tr("crm_size_bytes", {"0"})},
        {1023, tr("crm_size_bytes", {"1023"})},
        {1024, tr("crm_size_kb", {"1.0"})},
        {1536, tr("crm_size_kb", {"1.5"})},
        {10240, tr("crm_size_kb", {"10"})},
        {1048575, tr("crm_size_kb", {"1024"})},
        {mb, tr("crm_size_mb", {"1.0"})},
        {7340032, tr("crm_size_mb", {"7.0"})},
        {5 * gb, tr("crm_size_gb", {"5.0"})},
        {2048 * gb, tr("crm_size_gb", {"2048"})},
        {mb * 999 / 10, tr("crm_size_mb", {"100"})},
    };
    for (const auto& [n, shown] : cases) EXPECT_EQ(CrmMessageBubble::bytes(n), shown) << n;
    // The cases above compare one translation with another; this one pins the wording itself.
    EXPECT_EQ(CrmMessageBubble::bytes(1536), QStringLiteral("1.5 KB"));
}

TEST_F(CrmBubbleTest, KindsThatCannotBeShownHaveTheirNote) {
    // Several kinds share a note, such as venue with location and image with photo. The last two
    // rows fall back to the general note, so a kind without its own still says something.
    const QList<std::pair<QString, QString>> cases{
        {"sticker", "crm_message_sticker"},
        {"location", "crm_message_location"},
        {"venue", "crm_message_location"},
        {"contact", "crm_message_contact"},
        {"poll", "crm_message_poll"},
        {"animation", "crm_message_gif"},
        {"gif", "crm_message_gif"},
        {"video_note", "crm_message_video_note"},
        {"voice", "crm_message_voice"},
        {"audio", "crm_message_audio"},
        {"video", "crm_message_video"},
        {"photo", "crm_message_photo"},
        {"image", "crm_message_photo"},
        {"document", "crm_message_file"},
        {"file", "crm_message_file"},
        {"text", "crm_message_unsupported"},
        {"carousel", "crm_message_unsupported"},
    };
    for (const auto& [kind, key] : cases) EXPECT_EQ(CrmMessageBubble::unsupported(kind), tr(key)) << kind.toStdString();
}

TEST_F(CrmBubbleTest, PicturesKeepTheirAspectWithinItsBoundsAndAtMost240Wide) {
    struct Case {
        std::optional<qint64> width, height;
        qreal aspect;
    };
    // Width over height, held between 0.6 and 2.4: 4000 x 1000 is 4 and becomes 2.4, 100 x 1000 is
    // 0.1 and becomes 0.6. When a side is missing or 0, the ratio is 4:3.
    const QList<Case> cases{{4000, 1000, 2.4},
                            {100, 1000, 0.6},
                            {640, 480, 4.0 / 3.0},
                            {1000, 1000, 1.0},
                            {std::nullopt, 480, 4.0 / 3.0},
                            {640, 0, 4.0 / 3.0},
                            {0, 480, 4.0 / 3.0},
                            {1200, 1000, 1.2}};
    for (const Case& c : cases) {
        CrmMessageAttachmentEntity a = attachment("p.jpg", "image", "https://files.quorvel.test/p.jpg");
        a.width = c.width;
        a.height = c.height;
        EXPECT_DOUBLE_EQ(CrmMessageBubble::aspectOf(a), c.aspect)
            << c.width.value_or(-1) << "x" << c.height.value_or(-1);
    }
    CrmMessageEntity m = textMessage(QString());
    m.attachment = attachment("wide.jpg", "image", "https://files.quorvel.test/wide.jpg");
    m.attachment->width = 4000;
    m.attachment->height = 1000;
    // A narrow bubble: the picture 6 narrower than it; a wide one: never past 240.
    const CrmMessageBubble narrow(m, 200);
    EXPECT_DOUBLE_EQ(narrow.imageRect().width(), 194);
    EXPECT_DOUBLE_EQ(narrow.imageRect().height(), 194 / 2.4);
    const CrmMessageBubble wide(m, 600);
    // 600 - 6 would allow 594, so the limit of 240 decides; the height is 240 / 2.4 = 100. Without
    // a stored width, the 4:3 fallback below makes it 180.
    EXPECT_DOUBLE_EQ(wide.imageRect().width(), 240);
    EXPECT_DOUBLE_EQ(wide.imageRect().height(), 100);
    m.attachment->width.reset();
    EXPECT_DOUBLE_EQ(CrmMessageBubble(m, 600).imageRect().height(), 180);
}

// The first rule that holds decides what the bubble shows.
TEST_F(CrmBubbleTest, TheContentIsTheFirstRuleThatHolds) {
    using Content = CrmMessageBubble::Content;
    // Meets several rules at once, with text, an edit time and a picture, so the result shows that
    // deletion is tested before them.
    CrmMessageEntity deleted = textMessage(QStringLiteral("gone"));
    deleted.isDeleted = true;
    deleted.editedAt = deleted.createdAt;
    deleted.attachment = attachment("p.jpg", "image", "https://files.quorvel.test/p.jpg");
    const CrmMessageBubble gone(deleted, 300);
    EXPECT_EQ(gone.content(), Content::deleted);
    EXPECT_EQ(gone.noteText(), tr("message_deleted"));
    EXPECT_FALSE(gone.details().contains(tr("crm_message_edited")));
    EXPECT_TRUE(gone.imageRect().isNull());

    CrmMessageEntity captioned = textMessage(QStringLiteral("  The shelf  "));
    captioned.attachment = attachment("p.jpg", "image", "https://files.quorvel.test/p.jpg");
    const CrmMessageBubble picture(captioned, 300);
    EXPECT_EQ(picture.content(), Content::image);
    // The caption stands under the picture, inside the bubble.
    EXPECT_GT(picture.bubbleRect().height(), picture.imageRect().bottom() + 3 + 18);

    CrmMessageEntity offer = textMessage(QStringLiteral("The offer"));
    // Two dots in the title: the type label comes from the part after the last one. The size of
    // 2048 bytes reads as 2.0 KB.
    offer.attachment = attachment("Report.final.pdf", "document", "https://files.quorvel.test/r.pdf");
    offer.attachment->size = 2048;
    const CrmMessageBubble file(offer, 300);
    EXPECT_EQ(file.content(), Content::file);
    EXPECT_EQ(file.fileTitle(), QStringLiteral("Report.final.pdf"));
    EXPECT_EQ(file.fileDetails(), QStringLiteral("PDF · 2.0 KB"));
    EXPECT_EQ(file.fileAddress(), QStringLiteral("https://files.quorvel.test/r.pdf"));
    EXPECT_GT(file.bubbleRect().height(), file.fileRect().bottom() + 6 + 18);

    // An image without an address, or with one the desktop may not open, is a file row.
    CrmMessageEntity noUrl = textMessage(QString());
    // With no title, address or size, the row still gets a general title, and its details stay
    // empty.
    noUrl.attachment = attachment(QString(), "image", std::nullopt);
    const CrmMessageBubble unnamed(noUrl, 300);
    EXPECT_EQ(unnamed.content(), Content::file);
    EXPECT_EQ(unnamed.fileTitle(), tr("attachment"));
    EXPECT_EQ(unnamed.fileDetails(), QString());
    EXPECT_EQ(unnamed.fileAddress(), std::nullopt);
    // The type is still image and an address is set, so it is the scheme alone that turns the
    // picture into a file row without a link.
    noUrl.attachment->url = QStringLiteral("file:///etc/passwd");
    noUrl.attachment->title = QStringLiteral("passwd");
    const CrmMessageBubble local(noUrl, 300);
    EXPECT_EQ(local.content(), Content::file);
    EXPECT_EQ(local.fileAddress(), std::nullopt);
    EXPECT_FALSE(CrmMessageBubble::showsPicture(noUrl));

    // Spaces alone count as no text, so with no attachment either, the message falls to the last
    // rule, whose note depends on its type.
    CrmMessageEntity empty = textMessage(QStringLiteral("   "));
    const CrmMessageBubble unsupported(empty, 300);
    EXPECT_EQ(unsupported.content(), Content::unsupported);
    EXPECT_EQ(unsupported.noteText(), tr("crm_message_unsupported"));
    empty.type = QStringLiteral("sticker");
    EXPECT_EQ(CrmMessageBubble(empty, 300).noteText(), tr("crm_message_sticker"));

    // A text never runs past the bubble's widest.
    const CrmMessageBubble longText(textMessage(QString(400, u'w').replace(u'w', QStringLiteral("word "))), 250);
    EXPECT_EQ(longText.content(), Content::text);
    EXPECT_LE(longText.bubbleRect().width(), 250);
    EXPECT_GT(longText.bubbleRect().height(), 100);
}

TEST_F(CrmBubbleTest, TheDetailRowNamesAuthorTimeEditedSeenAndMarks) {
    CrmMessageEntity mine = textMessage(QStringLiteral("Sent"), true);
    // Being set is what counts: an edit at the very time of creation is still shown as edited.
    mine.editedAt = mine.createdAt;
    mine.readAt = mine.createdAt;
    EXPECT_EQ(CrmMessageBubble(mine, 300).details(),
              QStringLiteral("Ana Petrescu · 09:41 · %1 · %2").arg(tr("crm_message_edited"), tr("crm_message_seen")));
    // The contact's messages name no author and are never "seen".
    CrmMessageEntity theirs = mine;
    // readAt is still set in the copy, so "seen" is left out because of the direction alone.
    theirs.isOutbound = false;
    EXPECT_EQ(CrmMessageBubble(theirs, 300).details(), QStringLiteral("09:41 · ") + tr("crm_message_edited"));
    // The agent's: its tag, no author name.
    CrmMessageEntity agent = textMessage(QStringLiteral("Automated"), true);
    agent.isByAutomation = true;
    // A name is given, yet the row leaves it out. The tag is painted and is not part of details(),
    // so it is looked for by its violet pixels.
    agent.authorName = QStringLiteral("Quorvel agent");
    const CrmMessageBubble automated(agent, 300);
    EXPECT_EQ(automated.details(), QStringLiteral("09:41"));
    const QImage agentPixels = painted(automated);
    EXPECT_GT(pixelsNear(agentPixels, automated.detailRect(), CrmColors::violet.background), 40);
    EXPECT_EQ(pixelsNear(agentPixels, automated.detailRect(), CrmColors::alert), 0);
    // A failed one: "not sent" in red beside the details.
    CrmMessageEntity failed = textMessage(QStringLiteral("Late"), true);
    failed.errorMessage = QStringLiteral("The 24-hour reply window has closed");
    const CrmMessageBubble notSent(failed, 300);
    EXPECT_GT(pixelsNear(painted(notSent), notSent.detailRect(), CrmColors::alert), 20);
    // The control: an ordinary sent message has no red in its row, so the red counted above comes
    // from the failure.
    EXPECT_EQ(
        pixelsNear(painted(CrmMessageBubble(mine, 300)), CrmMessageBubble(mine, 300).detailRect(), CrmColors::alert),
        0);
}

// Outgoing bubbles are pale green and end at the right, their sharp corner at
// the top right; incoming ones white in a grey line, sharp at the top left.
TEST_F(CrmBubbleTest, TheBubbleStandsOnTheSendersSide) {
    const CrmMessageBubble mine(textMessage(QStringLiteral("Our offer"), true), 300);
    const QImage out = painted(mine);
    const QRectF b = mine.bubbleRect();
    EXPECT_DOUBLE_EQ(b.right(), mine.size().width());
    EXPECT_TRUE(close(out.pixelColor(int(b.left()) + 4, int(b.center().y())), shared::argb(0xFFDCEFE7)));
    // Near the sharp top-right corner the fill is painted; just inside the rounded top left, the
    // image is still almost transparent.
    EXPECT_GT(out.pixelColor(int(b.right()) - 2, int(b.top()) + 1).alpha(), 200);
    EXPECT_LT(out.pixelColor(int(b.left()) + 2, int(b.top()) + 1).alpha(), 60);

    const CrmMessageBubble theirs(textMessage(QStringLiteral("A question")), 300);
    const QImage in = painted(theirs);
    const QRectF t = theirs.bubbleRect();
    EXPECT_DOUBLE_EQ(t.left(), 0);
    EXPECT_TRUE(close(in.pixelColor(int(t.left()) + 4, int(t.center().y())), QColor(Qt::white)));
    EXPECT_TRUE(close(in.pixelColor(int(t.left()), int(t.center().y())), shared::argb(0xFFE4E7EB)));
    EXPECT_GT(in.pixelColor(int(t.left()) + 2, int(t.top()) + 1).alpha(), 200);
    EXPECT_LT(in.pixelColor(int(t.right()) - 2, int(t.top()) + 1).alpha(), 60);
}

}  // namespace
}  // namespace crm
