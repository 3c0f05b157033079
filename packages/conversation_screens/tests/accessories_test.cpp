/*
 * Checks the pieces around the message composer: document cards, the attachment menu and sheet,
 * mention suggestions, the reply card and the typing dots. The menu and sheet tests run in a
 * MenusFixture, whose navigator shows which routes are open; the others build the widgets
 * directly. Clicks are real mouse events sent to the found child widgets, and callbacks write into
 * local lists or counters that the test reads afterwards. Routes open and close through the event
 * loop, so the tests wait for them before going on.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "conversation_screens/accessories/composer_accessories.h"
#include "conversation_screens/routing/message_sheets.h"
#include "menus_fixture.h"
#include "shared/framework/translations.h"

using conversation::AttachmentOption;
using conversation::ComposerDocumentsWidget;
using conversation::MentionSuggestionsWidget;
using conversation::PendingDocument;
using conversation::ReplyPreviewWidget;
using conversation::TypingIndicatorWidget;

namespace {
// A missing widget fails the test here instead of crashing. The assertion only leaves this helper,
// so the calling test goes on after it.
void click(QWidget* w) {
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}
}  // namespace

TEST(ComposerAccessories, DocumentCardsShowTheirSizesAndNoneWhenUnknown) {
    // The sizes sit on both sides of each change of format. Up to 1023 it is bytes; below 10 units
    // there is one decimal, so 10239 rounds to 10.0 KB while 10240 becomes 10 KB. The unit is
    // chosen before rounding, which is why 1048575 reads 1024 KB and not 1.0 MB.
    const std::pair<qint64, const char*> cases[] = {{0, nullptr},         {1023, "1023 B"},    {1024, "1.0 KB"},
                                                    {1536, "1.5 KB"},     {10239, "10.0 KB"},  {10240, "10 KB"},
                                                    {1048575, "1024 KB"}, {1048576, "1.0 MB"}, {5767168, "5.5 MB"}};
    // The byte count doubles as the document's id, so each card can be looked up by its case
    // below.
    QList<conversation::PendingDocument> documents;
    for (const auto& [bytes, text] : cases)
        documents << conversation::PendingDocument{QString::number(bytes), QStringLiteral("/tmp/f"),
                                                   QStringLiteral("f.pdf"), bytes};
    conversation::ComposerDocumentsWidget strip(documents, {});
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        QWidget* card = strip.card(QString::number(bytes));
        ASSERT_TRUE(card);
        auto* size = card->findChild<QLabel*>(QStringLiteral("size"));
        if (!text) {
            EXPECT_FALSE(size) << "an unknown size shows only the name";
            continue;
        }
        ASSERT_TRUE(size);
        EXPECT_EQ(size->text(), QString::fromLatin1(text));
    }
}

TEST(ComposerAccessories, TheAttachmentMenuOpensOnlyAtALaidOutButtonAndPicksOnlyWhatIsChosen) {
    MenusFixture f(1000);
    QList<AttachmentOption> picked;
    const auto onPick = [&](AttachmentOption o) { picked << o; };
    // A button that was never laid out: nothing.
    QWidget hidden;
    common::detach(conversation::showAttachmentMenu(&hidden, onPick), QStringLiteral("menu"));
    common::detach(conversation::showAttachmentMenu(nullptr, onPick), QStringLiteral("menu"));
    // Lets any opening that was put off to the event loop happen before the depth is checked;
    // without it the check could pass too early.
    testing_support::flushEvents();
    EXPECT_EQ(f.nav->depth(), 0);

    auto* add = new QWidget(f.page);
    add->setGeometry(20, 640, 36, 36);
    add->show();
    // The first round dismisses the menu through the barrier and the second picks a row. The list
    // is never cleared, so the single entry expected at the end also proves that dismissing
    // reported nothing.
    for (const bool choose : {false, true}) {
        common::detach(conversation::showAttachmentMenu(add, onPick), QStringLiteral("menu"));
        ASSERT_TRUE(f.waitForRoute("popupMenu"));
        QWidget* card = f.shown<QWidget>("popupMenuCard");
        // Reads the rows from the layout, which checks their order as well as their presence.
        QStringList rows;
        for (int i = 0; i < card->layout()->count(); ++i) rows << card->layout()->itemAt(i)->widget()->objectName();
        EXPECT_EQ(rows, QStringList({"option:send_media", "option:send_document", "option:create_poll"}));
        EXPECT_GE(card->width(), 300);
        EXPECT_TRUE(f.nav->rect().contains(card->geometry()));
        if (choose) {
            f.screenshot("attachment_menu");
            click(card->findChild<QWidget*>("option:send_document"));
        } else {
            QTest::mouseClick(f.shown<QWidget>("popupMenuBarrier"), Qt::LeftButton, {}, QPoint(900, 50));
        }
        ASSERT_TRUE(f.waitForNoRoute());
    }
    // The menu's route may be gone before the choice arrives, so this waits for the callback.
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !picked.isEmpty(); }));
    EXPECT_EQ(picked, QList<AttachmentOption>({AttachmentOption::document}));
}

TEST(ComposerAccessories, TheAttachmentSheetClosesBeforeItReportsTheChoice) {
    // One width on each side of 900: 600 shows the sheet with its handle, 1000 shows it as a
    // dialog without one.
    for (const int width : {600, 1000}) {
        SCOPED_TRACE(width);
        MenusFixture f(width);
        QList<std::pair<AttachmentOption, int>> picked;  // the option and the routes open then
        common::detach(conversation::ConversationAppRouter::openAttachmentSheet(
                           [&](AttachmentOption o) { picked << std::make_pair(o, f.nav->depth()); }),
                       QStringLiteral("sheet"));
        ASSERT_TRUE(f.waitForRoute("attachmentSheet"));
        auto* sheet = f.nav->findChild<conversation::AttachmentSheet*>();
        EXPECT_EQ(sheet->handle()->isVisible(), width < 900);
        f.screenshot(width < 900 ? "attachment_sheet_phone" : "attachment_sheet_dialog");
        click(sheet->closeButton());
        ASSERT_TRUE(f.waitForNoRoute());
        // Closing with the button counts as no choice.
        EXPECT_TRUE(picked.isEmpty());
        common::detach(conversation::ConversationAppRouter::openAttachmentSheet(
                           [&](AttachmentOption o) { picked << std::make_pair(o, f.nav->depth()); }),
                       QStringLiteral("sheet"));
        ASSERT_TRUE(f.waitForRoute("attachmentSheet"));
        // Looks the sheet up again, since the earlier pointer belongs to the sheet that was
        // closed.
        click(f.nav->findChild<conversation::AttachmentSheet*>()->optionRow(AttachmentOption::camera));
        // Checked without waiting: the choice has to be reported by the time the click returns.
        ASSERT_EQ(picked.size(), 1);
        EXPECT_EQ(picked[0].first, AttachmentOption::camera);
        EXPECT_TRUE(f.waitForNoRoute());
    }
}

TEST(ComposerAccessories, DocumentCardsMentionsReplyCardAndTypingDots) {
    QWidget window;
    window.resize(420, 700);
    auto* column = new QVBoxLayout(&window);
    QStringList removed;
    // The first document has a size, 20480 bytes or 20 KB; the second has 0, which stands for
    // unknown.
    auto* documents = new ComposerDocumentsWidget(
        {PendingDocument{"d1", "/tmp/a.pdf", "Quarterly report.pdf", 20480},
         PendingDocument{"d2", "/tmp/b", "notes", 0}},
        [&](QString id) { removed << id; }, &window);
    column->addWidget(documents);
    QList<conversation::MentionSuggestion> picked;
    // A suggestion without an id stands for everyone; the second one is a person.
    auto* mentions = new MentionSuggestionsWidget(
        {{std::nullopt, "all"}, {QStringLiteral("ana"), QStringLiteral("Ana Lee")}},
        [&](conversation::MentionSuggestion s) { picked << s; }, &window);
    column->addWidget(mentions);
    int cancelled = 0;
    auto* reply = new ReplyPreviewWidget(
        shared::tr("reply_to", {"Ana Lee"}), "The first line of the message", [&] { ++cancelled; }, &window);
    column->addWidget(reply);
    auto* typing = new TypingIndicatorWidget(shared::tr("user_typing", {"Ana"}), shared::argb(0xFF8A95A4), &window);
    column->addWidget(typing, 0, Qt::AlignLeft);
    column->addStretch();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Sizes only where known; the first card has nothing above it, the next 6.
    EXPECT_EQ(documents->card("d1")->findChild<QLabel*>("size")->text(), "20 KB");
    EXPECT_FALSE(documents->card("d2")->findChild<QLabel*>("size"));
    EXPECT_EQ(documents->card("d1")->y(), 10);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. A card at y 10 and
    // 50 high has its bottom at 59, and a gap of 6 puts the next card at 66.
    EXPECT_EQ(documents->card("d2")->y() - documents->card("d1")->geometry().bottom() - 1, 6);
    click(documents->removeButton("d2"));
    EXPECT_EQ(removed, QStringList({"d2"}));

    // Everyone: "@" and the translated "all_key"; a person's colour ignores case and blanks.
    EXPECT_EQ(mentions->row(0)->findChild<QLabel*>("avatar")->text(), "@");
    EXPECT_EQ(mentions->row(0)->findChild<QLabel*>("name")->text(), shared::tr("all_key"));
    EXPECT_EQ(MentionSuggestionsWidget::avatarColor({QStringLiteral("a"), QStringLiteral("Ana Lee")}),
              MentionSuggestionsWidget::avatarColor({QStringLiteral("b"), QStringLiteral("  ana lee ")}));
    click(mentions->row(1));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0].ssoId, std::optional<QString>("ana"));

    click(reply->cancelButton());
    EXPECT_EQ(cancelled, 1);

    // The dots: a third of a cycle apart, rising 0 to 2 and brightening 0.35 to 1.
    EXPECT_NEAR(TypingIndicatorWidget::dotRise(0, 0.25), 2.0, 1e-9);
    EXPECT_NEAR(TypingIndicatorWidget::dotOpacity(0, 0.25), 1.0, 1e-9);
    EXPECT_NEAR(TypingIndicatorWidget::dotRise(1, 0.25 + 1.0 / 3), 2.0, 1e-9);
    EXPECT_NEAR(TypingIndicatorWidget::dotRise(0, 0.75), 0.0, 1e-9);
    EXPECT_NEAR(TypingIndicatorWidget::dotOpacity(0, 0.75), 0.35, 1e-9);
    EXPECT_TRUE(typing->animating());
    const qreal before = typing->t();
    // Waits for the value to move, because an animation can report that it is running before its
    // first step.
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return typing->t() != before; }));
    // The picture is only saved when the variable names a directory, so an ordinary run writes no
    // file.
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (!dir.isEmpty()) window.grab().save(dir + "/composer_accessories.png");
}
