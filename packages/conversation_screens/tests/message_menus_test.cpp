/*
 * Drives the message menus from row to effect: which entries a row gets, what the phone menu
 * paints, and what a choice does. The expectations are mostly tables, and a case that opens a menu
 * builds its own MenusFixture, so that a reply target, a pin or a recorded request cannot leak
 * into the next case. Widths of 600 and 1000 pick the phone and the desktop menu. m57 serves as
 * the user's own message and m58 as another member's.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>

#include "conversation_screens/actions/emoji_pickers.h"
#include "menus_fixture.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"

#include <QBuffer>
#include <QImage>

using conversation::MessageActions;
using conversation_domain::AttachmentEntity;
using conversation_domain::MessageEntity;
using shared::ChatRow;

namespace {

// The filename ends in .bin for pictures too, so it is the content type that tells a picture from
// a file.
AttachmentEntity attachment(const char* id, const char* type, const QString& url) {
    AttachmentEntity a;
    a.id = QString::fromLatin1(id);
    a.filename = a.id + QStringLiteral(".bin");
    a.contentType = QString::fromLatin1(type);
    a.url = url;
    return a;
}

// Setting this part on m57 is what takes "edit" away from the message's own row.
conversation_domain::ForwardedMessageEntity forwardedPart() {
    conversation_domain::ForwardedMessageEntity part;
    part.messageId = QStringLiteral("elsewhere-1");
    part.senderName = QStringLiteral("Dan");
    part.text = QStringLiteral("the forwarded words");
    return part;
}

}  // namespace

TEST(MessageMenus, ThePhoneMenuListsWhatTheRulesAllowInOrder) {
    const auto time = common::DateTime::now();
    const struct {
        const char* what;
        const char* kind;
        // A function rather than a row, since the row comes from a fixture that is created inside
        // the loop.
        std::function<ChatRow(MenusFixture&)> row;
        QStringList shown;
    } cases[] = {
        {"a system row",
         "group",
         [](MenusFixture& f) {
             // Changing the kind of the copy leaves the stored row as it is; the menu decides by
             // the row handed to it.
             ChatRow row = f.row("m57");
             row.kind = shared::ChatRowKind::system;
             return row;
         },
         {}},
        {"another member's row in a channel",
         "channel",
         [](MenusFixture& f) { return f.row("m58"); },
         {"react", "|", "copy", "forward", "pin"}},
        {"the user's own row in a group",
         "group",
         [](MenusFixture& f) { return f.row("m57"); },
         {"react", "|", "copy", "reply", "forward", "pin", "readers", "edit", "delete"}},
        {"a forwarded message's own row",
         "group",
         [](MenusFixture& f) {
             // The message is changed before the row is read, as f.row() returns a copy of the
             // state at that moment.
             f.change("m57", [](MessageEntity& m) { m.forwarded = forwardedPart(); });
             return f.row("m57");
         },
         {"react", "|", "copy", "reply", "forward", "pin", "readers", "delete"}},
        {"a forwarded message's comment row",
         "group",
         [](MenusFixture& f) {
             f.change("m57", [](MessageEntity& m) { m.forwarded = forwardedPart(); });
             ChatRow row = f.row("m57");
             // The ":comment" row stands for the user's own words next to the forwarded part, so
             // "edit" is back here while the message's plain row lacks it.
             row.id = QStringLiteral("m57:comment");
             return row;
         },
         {"react", "|", "copy", "reply", "forward", "pin", "readers", "edit", "delete"}},
        {"a picture row",
         "group",
         [time](MenusFixture& f) {
             f.change("m58", [&](MessageEntity& m) {
                 m.attachments = {attachment("i1", "image/png", f.http.baseUrl() + "files/i1.png")};
             });
             // The row id joins message and attachment, "m58:i1". The menu finds the message from
             // it and offers copy_media where a text row has copy.
             return ChatRow::imageRow("m58:i1", "bo", time, "x", std::nullopt);
         },
         {"react", "|", "copy_media", "reply", "forward", "pin"}},
        {"an agent chat's text row", "agent", [](MenusFixture& f) { return f.row("m57"); }, {"copy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenusFixture f(600);
        f.kind(c.kind);
        const ChatRow row = c.row(f);
        f.openMenu(row);
        if (c.shown.isEmpty()) {
            // openMenu() returns before a menu would be up, so the pending events run first;
            // otherwise a depth of 0 would prove nothing.
            testing_support::flushEvents();
            EXPECT_EQ(f.nav->depth(), 0) << "no menu for a row that allows nothing";
            EXPECT_TRUE(f.actions->phoneMenu(row).isEmpty());
            continue;
        }
        ASSERT_TRUE(f.waitForRoute("popupMenu"));
        EXPECT_EQ(f.shownPhoneMenu(), c.shown);
        // The painted items and the computed entries must agree, so neither a skipped widget nor a
        // changed order goes unnoticed.
        EXPECT_EQ(MenusFixture::values(f.actions->phoneMenu(row)), c.shown);
        if (QString(c.what) == "the user's own row in a group") f.screenshot("message_menu_phone");
        // Escape goes to the widget with the focus, as a real key press would, and the menu must
        // close without a request.
        QTest::keyClick(f.nav->focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(f.waitForNoRoute());
        EXPECT_TRUE(f.requests.isEmpty()) << "dismissing the menu does nothing";
    }
}

TEST(MessageMenus, MediaItemsAreNamedByTheirFirstItemAndReportTheirCopy) {
    const struct {
        const char* what;
        QList<AttachmentEntity> attachments;
        bool fileRow;
        const char* label;
        const char* copied;
    } cases[] = {
        {"one picture", {attachment("i1", "image/png", "files/a.png")}, false, "copy_image", "image_copied"},
        {"two pictures",
         {attachment("i1", "image/png", "files/a.png"), attachment("i2", "image/png", "files/a.png")},
         false,
         "copy_images",
         "images_copied"},
        {"a file", {attachment("f1", "application/pdf", "files/doc")}, true, "copy_file", "file_copied"},
        {"a file that cannot be had",
         {attachment("f1", "application/pdf", "files/missing")},
         true,
         "copy_file",
         "copy_failed"},
    };
    // Real PNG bytes, so the picture served to the copy can be decoded. The inner scope closes the
    // buffer before the bytes are used.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(4, 4, QImage::Format_ARGB32).save(&buffer, "PNG");
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenusFixture f(600);
        f.http.on("GET", "/files/a.png", FakeReply::text(200, png));
        f.http.on("GET", "/files/doc", FakeReply::text(200, "document"));
        f.http.on("GET", "/files/missing", FakeReply::json(404, {{"detail", "gone"}}));
        QList<AttachmentEntity> attachments = c.attachments;
        // The table holds relative paths because the server's address is known only once the
        // fixture exists.
        for (AttachmentEntity& a : attachments) a.url = f.http.baseUrl() + *a.url;
        f.change("m58", [&](MessageEntity& m) { m.attachments = attachments; });
        const auto time = common::DateTime::now();
        // The row names the first attachment alone. With two pictures in m58 the label still has
        // to be copy_images, so the count comes from the message.
        const QString rowId = QStringLiteral("m58:") + attachments.first().id;
        const ChatRow row = c.fileRow ? ChatRow::fileRow(rowId, "bo", time, "x", attachments.first().id, 1, "")
                                      : ChatRow::imageRow(rowId, "bo", time, "x", std::nullopt);
        const auto entries = f.actions->phoneMenu(row);
        const auto media = std::find_if(entries.begin(), entries.end(),
                                        [](const MessageActions::MenuEntry& e) { return e.value == "copy_media"; });
        ASSERT_NE(media, entries.end());
        EXPECT_EQ(media->labelKey, c.label);
        f.openMenu(row);
        ASSERT_TRUE(f.waitForRoute("popupMenu"));
        QWidget* item = f.shown<QWidget>("menu:copy_media");
        ASSERT_TRUE(item);
        QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
        // The file is fetched first, so the snack bar appears some time after the click; for the
        // 404 it is copy_failed in red.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.snack() == shared::tr(c.copied); }));
        EXPECT_EQ(f.snackColour(),
                  QString(c.copied) == "copy_failed" ? shared::AppColors::red.s1 : shared::AppColors::primary.s1);
    }
}

TEST(MessageMenus, TheDesktopMenusAndTheirShortcuts) {
    MenusFixture f(1000);
    // The secondary click offers reply and forward; "more" does not.
    EXPECT_EQ(MenusFixture::values(f.actions->desktopMenu(f.row("m57"), false)),
              QStringList({"reply(R)", "forward(F)", "copy", "pin(P)", "readers", "|", "edit(E)", "delete"}));
    EXPECT_EQ(MenusFixture::values(f.actions->desktopMenu(f.row("m57"), true)),
              QStringList({"copy", "pin(P)", "readers", "|", "edit(E)", "delete"}));
    // Another member's message has neither readers nor edit and delete, and with that last group
    // empty its divider goes too.
    EXPECT_EQ(MenusFixture::values(f.actions->desktopMenu(f.row("m58"), true)), QStringList({"copy", "pin(P)"}));

    const struct {
        Qt::Key key;
        // R and E also need focused to be 1: choosing them runs the page's focus callback exactly
        // once.
        std::function<bool(MenusFixture&)> done;
    } shortcuts[] = {
        {Qt::Key_R, [](MenusFixture& f) { return f.controller->replyTarget.value() && f.focused == 1; }},
        {Qt::Key_E, [](MenusFixture& f) { return f.controller->editTarget.value() && f.focused == 1; }},
        {Qt::Key_P, [](MenusFixture& f) { return f.controller->isPinned(f.row("m57")); }},
        {Qt::Key_F, [](MenusFixture& f) { return f.topRoute() == "forwardMessageSheet"; }},
    };
    for (const auto& s : shortcuts) {
        SCOPED_TRACE(QKeySequence(s.key).toString().toStdString());
        // A new fixture per key, because a pick leaves a target, a pin or an open sheet behind.
        MenusFixture g(1000);
        g.openMenu(g.row("m57"));
        ASSERT_TRUE(g.waitForRoute("desktopActionMenu"));
        if (s.key == Qt::Key_R) g.screenshot("message_menu_desktop");
        QTest::keyClick(g.nav->focusWidget(), s.key);
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return s.done(g); }));
    }
}

TEST(MessageMenus, AChoiceAfterThePageHasGoneDoesNothing) {
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop);
        MenusFixture f(desktop ? 1000 : 600);
        f.openMenu(f.row("m57"));
        ASSERT_TRUE(f.waitForRoute(desktop ? "desktopActionMenu" : "popupMenu"));
        // The item belongs to the navigator's menu, not to the page, so the pointer stays usable
        // after the page is deleted. The desktop menu is driven by its shortcut and needs no item.
        QWidget* pin = desktop ? nullptr : f.shown<QWidget>("menu:pin");
        delete f.page;
        if (desktop)
            QTest::keyClick(f.nav->focusWidget(), Qt::Key_P);
        else
            QTest::mouseClick(pin, Qt::LeftButton, {}, pin->rect().center());
        ASSERT_TRUE(f.waitForNoRoute());
        // Gives a delayed action the chance to run before the checks that there was none.
        testing_support::flushEvents();
        EXPECT_FALSE(f.controller->isPinned(f.row("m57")));
        EXPECT_TRUE(f.requests.isEmpty());
    }
}

TEST(MessageMenus, CopyPutsTheTrimmedTextOnTheClipboardAndDeleteNeedsNoConfirmation) {
    MenusFixture f(600);
    f.change("m57", [](MessageEntity& m) { m.text = QStringLiteral("  hello there \n"); });
    QGuiApplication::clipboard()->clear();
    f.openMenu(f.row("m57"));
    ASSERT_TRUE(f.waitForRoute("popupMenu"));
    QWidget* copy = f.shown<QWidget>("menu:copy");
    QTest::mouseClick(copy, Qt::LeftButton, {}, copy->rect().center());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.snack() == shared::tr("agent_chat_copied"); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello there");
    // Not null here, as the wait above has just seen this snack bar. It goes at once so that the
    // second half starts without it.
    shared::TopSnackBar::current()->removeNow();

    f.openMenu(f.row("m57"));
    ASSERT_TRUE(f.waitForRoute("popupMenu"));
    QWidget* remove = f.shown<QWidget>("menu:delete");
    QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !f.requests.isEmpty(); }));
    EXPECT_EQ(f.requests.first(), "DELETE /chat/api/messages/m57/");
    EXPECT_EQ(f.nav->depth(), 0) << "no confirmation step";
}

TEST(MessageMenus, TheQuickReactionRowTogglesTheTappedReaction) {
    MenusFixture f(600);
    // The user's set is thumb and laugh, which are circles 0 and 2 of the picker; hence the
    // pattern true, false, true below.
    f.change("m58", [](MessageEntity& m) {
        m.reactions = {{QString::fromUtf16(u"\U0001F44D"), 1, true, conversation_domain::TextMap({{"me", ""}})},
                       {QString::fromUtf16(u"\U0001F602"), 1, true, conversation_domain::TextMap({{"me", ""}})}};
    });
    f.openMenu(f.row("m58"));
    ASSERT_TRUE(f.waitForRoute("popupMenu"));
    auto* quick = f.shown<conversation::ReactionPickerRow>();
    ASSERT_TRUE(quick);
    QList<bool> highlighted;
    for (int i = 0; i < 6; ++i) highlighted << quick->highlighted(i);
    EXPECT_EQ(highlighted, QList<bool>({true, false, true, false, false, false}));
    // The heart: not in the user's set, so it is added.
    QTest::mouseClick(quick, Qt::LeftButton, {}, quick->circleRect(1).center());
    ASSERT_TRUE(f.waitForNoRoute());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !f.requests.isEmpty(); }));
    // Just the start of the path is compared, without the emoji that follows; the controller's set
    // below shows which one was added.
    EXPECT_TRUE(f.requests.first().startsWith("PUT /chat/api/messages/m58/reactions/"));
    EXPECT_TRUE(f.controller->myReactions(f.row("m58")).contains(QString::fromUtf16(u"\u2764\uFE0F")));
}

TEST(MessageMenus, ReactionValuesCarryTheirEmoji) {
    using conversation::ReactionPickerMenuEntry;
    const QString thumb = QString::fromUtf16(u"\U0001F44D");
    EXPECT_EQ(ReactionPickerMenuEntry::valueFor(thumb), "react:" + thumb);
    EXPECT_EQ(ReactionPickerMenuEntry::emojiOf("react:" + thumb), thumb);
    // A value without the "react:" prefix, or no value at all, is no reaction, so other menu
    // entries come back as nullopt.
    EXPECT_EQ(ReactionPickerMenuEntry::emojiOf(QStringLiteral("reply")), std::nullopt);
    EXPECT_EQ(ReactionPickerMenuEntry::emojiOf(std::nullopt), std::nullopt);
    EXPECT_FALSE(ReactionPickerMenuEntry::represents("react:" + thumb));
}
