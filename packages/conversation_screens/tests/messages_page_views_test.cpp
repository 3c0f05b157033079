// The views the program installs in the messages page, reached through the
// real page over its controller and the fake chat and agent services: agent
// rows, meeting cards, voice notes, the composer's attachment and emoji
// choices and the channel's new-post controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "agent_fixture.h"
#include "conversation/list/conversations_controller.h"
#include "conversation_data/api/meeting_api_service.h"
#include "conversation_data/di/conversation_data_module.h"
#include "conversation_data/repositories/meeting_repository_impl.h"
#include "conversation_domain/usecases/meeting_use_cases.h"
#include "conversation_screens/accessories/composer_accessories.h"
#include "conversation_screens/actions/emoji_pickers.h"
#include "conversation_screens/actions/message_actions.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "conversation_screens/pages/messages/messages_page_views.h"
#include "conversation_screens/post_editor/new_post_sheet.h"
#include "conversation_screens/widgets/chat_row_builders.h"
#include "conversation_screens/widgets/create_poll_sheet.h"
#include "conversation_screens/widgets/system_event_widget.h"
#include "conversation_screens/widgets/voice_note_views.h"
#include "file_compression_plus/file_compressor.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/desktop_composer_widget.h"
#include "shared/widgets/chat/voice_text_input_builder.h"
#include "standin/chat_service.h"
#include "super_data/data_module.h"
#include "testing/animations.h"
#include "testing/sound_server_environment.h"
#include "widgets/painted_card.h"

using conversation::AgentChatRow;
using conversation::AgentRowKind;
using conversation::MessagesPage;
using conversation::MessagesPageParams;
using conversation::MessagesPageSlots;
using testing_support::processEventsUntil;

namespace {

// A null widget fails the assertion and returns from this helper, not from the calling test, which
// goes on with its next line.
void click(QWidget* widget) {
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// "c1" (an agent chat unless a test changes `conversationJson`) shown by a
// messages page with the program's views installed, in a navigator of the
// layout's width, so that sheets, menus and snack bars show over it.
struct PageViews : AgentFixture {
    PageViews() {
        // Has to come before the slot is wrapped: the wrapper below copies the agentRow builder
        // that this call installs.
        conversation::installMessagesPageViews();
        // Each agent row the page builds, with the width it was given and the element it got.
        auto installed = MessagesPageSlots::of()->agentRow;
        // The builder is captured as a copy. Reading it from the slot at call time would find this
        // wrapper again and recurse without end.
        MessagesPageSlots::of()->agentRow = [this, installed](QWidget* page, conversation::MessagesController& c,
                                                              conversation::ChatCardStates& states,
                                                              const shared::ChatRow& row, qreal width) {
            auto element = installed(page, c, states, row, width);
            // A later build of the same row replaces the earlier entry. When no element came back
            // the size is a default QSizeF, which is -1 by -1, so a check for a minimum height
            // fails on it.
            built.insert_or_assign(row.id, std::pair{width, element ? element->size : QSizeF()});
            return element;
        };
    }
    // Runs before the base fixture is torn down, so the navigator is still there. Sheets are
    // popped and pending events handled before the page they belong to goes; deleting through the
    // QPointer does nothing if the page has already been deleted.
    ~PageViews() {
        while (navigator->canPop()) navigator->pop();
        testing_support::flushEvents();
        delete shown.data();
    }

    MessagesPage& show(bool embedded) {
        const int width = embedded ? 1000 : 420;
        window->resize(width, 760);
        navigator->setGeometry(0, 0, width, 760);
        // A second call replaces the page. The recorded sizes are cleared with it, or rows of the
        // old layout would pass for rows of the new one.
        delete shown.data();
        built.clear();
        shown = new MessagesPage(MessagesPageParams{QStringLiteral("c1"), {}, {}, {}, embedded}, navigator);
        shown->setGeometry(navigator->rect());
        shown->show();
        // Waits for the history, the conversation, the end of running queries and the realtime
        // subscription. Without the last, a frame published right after show() could go out before
        // the page listens. EXPECT is used because ASSERT cannot appear in a function that returns
        // a value.
        EXPECT_TRUE(processEventsUntil([&] {
            auto* c = shown->controller();
            return !c->isLoading.value() && c->conversation.value() && queries->inFlight == 0 &&
                   realtimeServer.subscribedChannels().contains(QStringLiteral("chat:c1"));
        }));
        controller = shown->controller();
        // repaint() paints at once instead of on a later event pass, so callers can ask for row
        // positions straight away.
        shown->chat()->repaint();
        return *shown;
    }

    // Clicks the middle of a named place of a card row as the page shows it.
    void clickPlace(const QString& rowId, const conversation::cards::PaintedCard& card, const QString& place) {
        // The place is measured inside the card and the element inside the chat view, so the two
        // are added. With the element's corner at (60, 200) and the place centred at (40, 90), the
        // click lands at (100, 290) of the chat.
        const auto area = card.areaRect(place);
        const auto element = shown->chat()->elementRect(rowId);
        ASSERT_TRUE(area) << place.toStdString();
        ASSERT_TRUE(element) << rowId.toStdString();
        QTest::mouseClick(shown->chat(), Qt::LeftButton, {}, (element->topLeft() + area->center()).toPoint());
    }

    // Does nothing unless the environment variable names a directory, so ordinary runs neither
    // write files nor wait for animations here.
    void screenshot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        testing_support::settleAnimations();
        shown->chat()->repaint();
        // Grabs the window rather than the page, so sheets and menus over the page are in the
        // picture too.
        window->grab().save(QDir(dir).filePath(name + ".png"));
    }

    // Becomes null by itself when the page is deleted, for instance by its parent navigator.
    QPointer<MessagesPage> shown;
    // Row id to the width the page offered and the size of the element it got back.
    std::map<QString, std::pair<qreal, QSizeF>> built;
};

}  // namespace

// Answers, typing, reasoning and action rows of an agent chat are drawn by
// the agent views, and the action card's buttons answer the paused run.
TEST(MessagesPageViews, AnAgentChatShowsTheAgentsRowsAndItsCardsAnswer) {
    // A new fixture per layout, so requests recorded in the desktop pass cannot satisfy a wait in
    // the phone pass.
    for (const bool embedded : {true, false}) {
        SCOPED_TRACE(embedded ? "desktop" : "phone");
        PageViews f;
        // Set before show(), which loads the page's history.
        f.page = {wireMessage("m1", 1, "me", "Send the offer to the client"),
                  agentMessage("m2", 2, "I prepared **the offer** for you.", "run-0", "done"),
                  approvalMessage("m3", 3, "ap-1", "run-0", true)};
        MessagesPage& p = f.show(embedded);
        // Checks how the rows are classified before looking at their drawing, so a wrong kind is
        // not mistaken for a drawing failure.
        ASSERT_EQ(AgentChatRow::kindOf(*f.row("m2")), AgentRowKind::answer);
        ASSERT_EQ(AgentChatRow::kindOf(*f.row("m3")), AgentRowKind::action);
        // The assertions in here leave the lambda, not the test, so a failure for one row does not
        // stop the checks of the others.
        const auto drawn = [&](const QString& id) {
            SCOPED_TRACE(id.toStdString());
            p.chat()->repaint();
            ASSERT_TRUE(f.built.count(id)) << "the page asked the agent views for the row";
            const QSizeF size = f.built.at(id).second;
            EXPECT_GT(size.height(), 30) << "a drawn view, not the kit's empty fallback";
            p.chat()->jumpToEnd();
            p.chat()->repaint();
            const auto row = p.chat()->rowRect(id);
            ASSERT_TRUE(row);
            // The row must have room for the whole element; half a unit is allowed for rounding.
            EXPECT_GE(row->height() + 0.5, size.height());
        };
        drawn(QStringLiteral("m2"));
        drawn(QStringLiteral("m3"));
        f.screenshot(embedded ? QStringLiteral("messages_page_agent_desktop")
                              : QStringLiteral("messages_page_agent_phone"));

        // The action card as the page drew it: its approve button resumes the run.
        conversation::ChatCardStates states({}, [](const QString&) {});
        conversation::AgentRowContext context;
        context.embedded = embedded;
        context.face = f.controller->agentFace();
        context.states = &states;
        const auto& rows = f.controller->rowStore.rows();
        const qsizetype at = f.controller->rowStore.indexOf(QStringLiteral("m3"));
        // Gives the card the same neighbour it has on the page, here "m2"; the first row has none.
        // The pointers into the store are used before the click, which may change the rows.
        context.previous = at > 0 ? &rows[at - 1] : nullptr;
        // Uses the width recorded when the page built the row. Another width could wrap the text
        // differently and move the buttons away from the computed place.
        const auto card = conversation::agentRowCard(rows[at], context, f.built.at(QStringLiteral("m3")).first);
        ASSERT_TRUE(card);
        f.clickPlace(QStringLiteral("m3"), *card, QStringLiteral("answer:accept"));
        const QString resume = QStringLiteral("/squad/api/chat/resume/");
        ASSERT_TRUE(processEventsUntil([&] { return !f.bodiesTo(resume).isEmpty(); }));
        const std::string sent = f.bodiesTo(resume).first().dump();
        // Looks for the approval's id and the answer as plain substrings, so the test does not
        // depend on the rest of the body's shape.
        EXPECT_NE(sent.find("ap-1"), std::string::npos) << sent;
        EXPECT_NE(sent.find("accept"), std::string::npos) << sent;

        // The resumed run: its typing row and its reasoning are the agent views' too.
        ASSERT_TRUE(processEventsUntil([&] { return f.row(QStringLiteral("agent_typing")).has_value(); }));
        f.publishAndSettle(
            deltaFrame(QStringLiteral("run-2"), 1, Json::array({event("reasoning", "Checking the price list.")})));
        // The row's id is "reasoning_" plus the run's id, so a frame for "run-2" gives
        // "reasoning_run-2".
        ASSERT_TRUE(f.row(QStringLiteral("reasoning_run-2")));
        drawn(QStringLiteral("agent_typing"));
        drawn(QStringLiteral("reasoning_run-2"));
    }
}

namespace {

// "c1" as a group of the user "me" with a meeting for tomorrow ("m2", its
// invitation card) and the announcement of another ("m3", its "see" link).
struct MeetingPage : PageViews {
    MeetingPage() {
        const auto parts = super_data::clientParts(locator);
        // Real repository and API service over the fixture's client parts, so an answer on a card
        // ends as an HTTP request that the fake server records.
        auto meetings = std::make_shared<conversation_data::MeetingRepositoryImpl>(
            std::make_shared<conversation_data::MeetingApiService>(
                conversation_data::ConversationDataModule::getSquadDio(parts)));
        locator.registerSingleton(std::make_shared<conversation_domain::RsvpMeetingUseCase>(meetings));
        locator.registerSingleton(std::make_shared<conversation_domain::GetMeetingUseCase>(meetings));
        conversationJson = Json{{"id", "c1"},
                                {"kind", "group"},
                                {"name", "Launch crew"},
                                {"my_last_read_seq", 0},
                                {"members_preview", Json::array({member("me", 0), member("bo", 0)})}};
        // Carries the whole meeting inside the message, so the card can be drawn without asking
        // the service.
        const Json card = wireMessage(
            "m2", 2, "bo", "",
            {{"kind", "system"},
             {"system_event", {{"type", "meeting_scheduled"}, {"meeting_id", "mt1"}, {"title", "Launch review"}}},
             {"meeting", meeting("mt1", "Launch review")}});
        // Has the event with the meeting's id but no meeting object, unlike "m2"; the GET route
        // below can supply the rest.
        const Json announced = wireMessage(
            "m3", 3, "bo", "",
            {{"kind", "system"},
             {"system_event", {{"type", "meeting_scheduled"}, {"meeting_id", "mt2"}, {"title", "Press day"}}}});
        page = {wireMessage("m1", 1, "bo", "Shall we review the launch?"), card, announced};
        http.on("GET", "/chat/api/meetings/mt2/", FakeReply::json(200, meeting("mt2", "Press day")));
        // Fails on purpose: the test needs the path where an answer is refused.
        http.on("POST", "/chat/api/meetings/mt1/rsvp/", FakeReply::json(500, {{"detail", "down"}}));
    }

    static Json meeting(const char* id, const char* title) {
        // Relative to today, so the meeting stays in the future whenever the test runs. The local
        // 10:00 is converted to UTC for the wire.
        const QDateTime starts(QDate::currentDate().addDays(1), QTime(10, 0));
        const auto user = [](const char* ssoId) {
            return Json{{"sso_id", ssoId}, {"display_name", std::string(ssoId) + " Name"}};
        };
        // Both people are invited, but "me" has the response "none", so the user's answer is still
        // open.
        return Json{{"id", id},
                    {"conversation_id", "c1"},
                    {"code", "abc-def"},
                    {"title", title},
                    {"starts_at", starts.toUTC().toString(Qt::ISODate).toStdString()},
                    {"duration_minutes", 45},
                    {"timezone", "UTC"},
                    {"repeat", "none"},
                    {"created_by", user("bo")},
                    {"created_at", "2025-03-01T10:00:00Z"},
                    {"invitations", Json::array({Json{{"id", "i1"}, {"user", user("bo")}, {"response", "accepted"}},
                                                 Json{{"id", "i2"}, {"user", user("me")}, {"response", "none"}}})}};
    }

    // The system row's card as the page draws it, over the same services.
    conversation::cards::PaintedCard card(const QString& id) {
        const auto message = controller->_entityFor(id);
        EXPECT_TRUE(message);
        const auto element = shown->chat()->elementRect(id);
        EXPECT_TRUE(element);
        // Laid out at the width of the row on screen, so that places on this copy match the drawn
        // card. Without an element the failure above is recorded and the width falls back to 0.
        return conversation::SystemEventWidget::card(*message, {}, states, element ? element->width() : 0);
    }

    // Member initialisers run before the constructor's body, so standard() is called before the
    // body registers the two use cases.
    conversation::ChatCardStates states{conversation::MeetingCardServices::standard(), [](const QString&) {}};
};

}  // namespace

// The invitation card knows the user (it offers the answers), says so when
// an answer fails, and opens the meeting's sheet.
TEST(MessagesPageViews, MeetingCardsAnswerReportFailuresAndOpenTheirSheets) {
    MeetingPage f;
    MessagesPage& p = f.show(true);
    // The card's place on the screen is needed both to measure the copy and to click, so the row
    // has to be laid out first.
    ASSERT_TRUE(processEventsUntil([&] { return p.chat()->elementRect(QStringLiteral("m2")).has_value(); }));
    const auto card = f.card(QStringLiteral("m2"));
    f.clickPlace(QStringLiteral("m2"), card, QStringLiteral("rsvp:accepted"));
    ASSERT_TRUE(processEventsUntil([&] { return !f.http.requestsTo("/chat/api/meetings/mt1/rsvp/").isEmpty(); }));
    // Compares the whole body, so a field added to the request would fail here as well.
    EXPECT_EQ(f.http.requestsTo("/chat/api/meetings/mt1/rsvp/").first().json().dump(), R"({"response":"accepted"})");
    // The 500 reply arrives after the request was recorded, so the message is polled for.
    // Comparing with the translated key keeps the check independent of the wording.
    EXPECT_TRUE(processEventsUntil([&] { return f.snackText() == shared::tr("calendar_rsvp_failed"); }));
    f.screenshot(QStringLiteral("messages_page_meeting_card_desktop"));

    const auto sheetTitle = [&]() -> QString {
        // A sheet may exist while hidden, so visibility decides. With none shown the title is
        // empty and the wait below goes on polling.
        for (auto* sheet : f.navigator->findChildren<shared::MobileEventSheet*>())
            if (sheet->isVisible()) return sheet->entry().title;
        return {};
    };  // the sheet shown now, if any
    // The card copy from before the answer is used again, but clickPlace() asks for the row's
    // position anew, so a scroll in between does no harm.
    f.clickPlace(QStringLiteral("m2"), card, QStringLiteral("card"));
    ASSERT_TRUE(processEventsUntil([&] { return sheetTitle() == QStringLiteral("Launch review"); }));
}

namespace {

// "c1" as a group with one voice note ("m2") and the chat service's routes
// for sending a recorded note.
struct PeoplePage : PageViews {
    PeoplePage() {
        conversationJson = Json{{"id", "c1"},
                                {"kind", "group"},
                                {"name", "Launch crew"},
                                {"my_last_read_seq", 0},
                                {"members_preview", Json::array({member("me", 0), member("bo", 0)})}};
        // The size is taken from the sample that the route below serves, so the announced length
        // and the downloaded bytes agree. The path is joined to the base address without a leading
        // slash, so that address has to end in one.
        const Json voice{{"id", "att-v"},
                         {"filename", "voice.wav"},
                         {"content_type", "audio/wav"},
                         {"size", standin::sampleVoiceNote().size()},
                         {"kind", "voice"},
                         {"url", (http.baseUrl() + "files/voice.wav").toStdString()}};
        page = {wireMessage("m1", 1, "bo", "Listen to this"),
                wireMessage("m2", 2, "bo", "", {{"kind", "file"}, {"attachments", Json::array({voice})}})};
        FakeReply note = FakeReply::text(200, standin::sampleVoiceNote());
        // The reply is built as text, so its type is changed to match the attachment's.
        note.contentType = "audio/wav";
        http.on("GET", "/files/voice.wav", note);
        // First step of sending a note: the service hands out an id and an upload address, which
        // points back at the same fake server.
        http.on("POST", "/chat/api/attachments/", [this](const testing_support::RecordedRequest&) {
            const QString url = http.baseUrl() + QStringLiteral("chat/uploads/att-1");
            return FakeReply::json(201, Json{{"attachment_id", "att-1"},
                                             {"upload_url", url.toStdString()},
                                             {"object_key", "k/att-1"},
                                             {"expires_in", 900}});
        });
        // Echoes the client_msg_id of the request, so the reply can be matched to the message that
        // was sent. A request without that field makes at() throw.
        http.on("POST", "/chat/api/conversations/c1/messages/", [](const testing_support::RecordedRequest& r) {
            return FakeReply::json(201,
                                   wireMessage("s1", 60, "me", "", {{"client_msg_id", r.json().at("client_msg_id")}}));
        });
    }
};

// Chooses `path` in the file dialog the page opened, once it shows, as a
// person does: its path typed into the name field, then Enter. False when
// no dialog opened.
bool chooseInDialog(const QString& path) {
    QFileDialog* dialog = nullptr;
    // The result of the wait is ignored because the null check below covers the timeout.
    processEventsUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
        return dialog != nullptr;
    });
    // "fileNameEdit" is the object name of the line edit in Qt's own file dialog. A native system
    // dialog has no such child and would not be found.
    auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!name) return false;
    // Keys are added to whatever the field already holds, so a suggested name must go first.
    name->clear();
    QTest::keyClicks(name, path);
    QTest::keyClick(name, Qt::Key_Return);
    return true;
}

// The shown one of the navigator's widgets of a type, once it shows.
template <class T>
T* shownIn(QWidget* navigator, const QString& name = {}) {
    // Skips hidden widgets, such as a closed sheet waiting to be deleted. With several visible the
    // last one found is returned, and null after a timeout, so callers assert on the result.
    T* found = nullptr;
    processEventsUntil([&] {
        for (T* w : navigator->findChildren<T*>(name))
            if (w->isVisible()) found = w;
        return found != nullptr;
    });
    return found;
}

}  // namespace

// A voice row is the voice bubble, and both composers record with the
// microphone: the bar shows the time, discarding stops, the send button
// uploads the note.
TEST(MessagesPageViews, VoiceNotesShowAsPlayersAndTheComposersRecord) {
    for (const bool embedded : {true, false}) {
        SCOPED_TRACE(embedded ? "desktop" : "phone");
        PeoplePage f;
        MessagesPage& p = f.show(embedded);
        // An attachment may have its own row, named message id, colon, attachment id: "m2:att-v".
        // When there is no such row the last one in the store is taken, and the audio type check
        // below confirms the choice.
        const auto row = f.row(QStringLiteral("m2:att-v"));
        const QString id = row ? row->id : f.controller->rowStore.rows().last().id;
        const auto voice = f.controller->rowStore.row(id);
        ASSERT_TRUE(voice);
        ASSERT_TRUE(voice->mimeType.startsWith(QLatin1String("audio/")));
        p.chat()->repaint();
        const auto element = p.chat()->elementRect(id);
        ASSERT_TRUE(element) << "the voice bubble takes taps";
        // The expected size comes from building the bubble separately for the same row; a
        // difference of up to 1 is allowed for rounding.
        const QSizeF bubble = conversation::VoiceMessageBubbleWidget::element(*voice, false, {}, {}).size;
        EXPECT_NEAR(element->width(), bubble.width(), 1);
        EXPECT_NEAR(element->height(), bubble.height(), 1);
        // A tap on the bars loads the note at that place.
        const QRectF bars = conversation::VoiceMessageBubbleWidget::barsRect();
        // The bars' rectangle is relative to the bubble, so the element's corner is added. With
        // bars from 40 to 200 the click is at 120 inside the bubble.
        QTest::mouseClick(p.chat(), Qt::LeftButton, {},
                          (element->topLeft() + QPointF(bars.left() + bars.width() / 2, bars.center().y())).toPoint());
        EXPECT_TRUE(
            processEventsUntil([&] { return f.controller->voice.player.currentId() == std::optional<QString>(id); }));
        f.screenshot(embedded ? QStringLiteral("messages_page_voice_desktop")
                              : QStringLiteral("messages_page_voice_phone"));

        ASSERT_TRUE(p.micButton());
        ASSERT_TRUE(p.micButton()->isVisible()) << "nothing typed: the microphone is the action";
        click(p.micButton());
        ASSERT_TRUE(processEventsUntil([&] { return f.controller->voice.recorder.isRecording.value(); }));
        ASSERT_TRUE(
            processEventsUntil([&] { return p.recordingBar()->isVisible() && p.recordingSendButton()->isVisible(); }));
        // The clock runs in real time and has to leave "0:00", hence a limit of several seconds.
        ASSERT_TRUE(processEventsUntil([&] { return p.recordingBar()->timeText() != QStringLiteral("0:00"); },
                                       std::chrono::seconds(5)));
        EXPECT_FALSE(p.recordingBar()->waveform().heights().isEmpty());
        // The discard control is a rectangle of the bar, not a widget of its own, so the bar
        // itself is clicked at that spot.
        QTest::mouseClick(p.recordingBar(), Qt::LeftButton, {}, p.recordingBar()->discardRect().center().toPoint());
        ASSERT_TRUE(processEventsUntil([&] { return !f.controller->voice.recorder.isRecording.value(); }));
        // Either outcome counts, since the bar may be deleted or just hidden.
        EXPECT_TRUE(processEventsUntil([&] { return !p.recordingBar() || !p.recordingBar()->isVisible(); }));
        // Must be checked before the second recording, whose upload goes to the same address.
        EXPECT_TRUE(f.http.requestsTo("/chat/api/attachments/").isEmpty()) << "a discarded note is not sent";

        // The time of the discarded note stays until the next one starts: wait for the new one.
        click(p.micButton());
        const auto& recorder = f.controller->voice.recorder;
        // The upper limit tells the new recording from the old one. If the discarded note stopped
        // at 1200 ms, waiting for 1000 ms alone would succeed at once on that leftover value.
        ASSERT_TRUE(processEventsUntil(
            [&] { return recorder.isRecording.value() && recorder.elapsed.value() < std::chrono::milliseconds(800); }));
        ASSERT_TRUE(processEventsUntil([&] { return recorder.elapsed.value() >= std::chrono::milliseconds(1000); },
                                       std::chrono::seconds(10)));
        f.screenshot(embedded ? QStringLiteral("messages_page_recording_desktop")
                              : QStringLiteral("messages_page_recording_phone"));
        click(p.recordingSendButton());
        // Follows the note as far as the request for an upload address; the later steps are not
        // asserted here.
        EXPECT_TRUE(processEventsUntil([&] { return !f.http.requestsTo("/chat/api/attachments/").isEmpty(); },
                                       std::chrono::seconds(10)));
    }
}

// The desktop composer's attach entry opens the attachment menu, whose
// document and poll entries open the file dialog and the poll sheet; its
// emoji entry writes the picked emoji at the caret.
TEST(MessagesPageViews, TheDesktopComposerAttachesAndPicksEmoji) {
    PeoplePage f;
    MessagesPage& p = f.show(true);
    QTemporaryDir files;
    // The file has to exist on disk, because its path is chosen through a real file dialog.
    QFile notes(files.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("notes");
    notes.close();
    auto* composer = p.desktopComposer();
    ASSERT_TRUE(composer->attachButton()->isVisible());
    // The menu is opened afresh for each choice. Entries are found by object name, so the test
    // does not depend on their labels or order.
    const auto chooseFromMenu = [&](const char* option) {
        click(composer->attachButton());
        QWidget* card = shownIn<QWidget>(f.navigator, QStringLiteral("popupMenuCard"));
        ASSERT_TRUE(card);
        click(card->findChild<QWidget*>(QString::fromLatin1(option)));
    };
    chooseFromMenu("option:send_document");
    ASSERT_TRUE(chooseInDialog(files.filePath(QStringLiteral("notes.txt"))));
    ASSERT_TRUE(processEventsUntil([&] { return f.controller->attachments.pendingDocuments.size() == 1; }));
    // The path must come through unchanged: the document is still the chosen file, not a copy
    // elsewhere.
    EXPECT_EQ(f.controller->attachments.pendingDocuments.value().first().path,
              files.filePath(QStringLiteral("notes.txt")));
    EXPECT_TRUE(composer->options().attachments) << "the documents strip shows";

    chooseFromMenu("option:create_poll");
    EXPECT_TRUE(shownIn<conversation::CreatePollSheet>(f.navigator));
    f.navigator->pop();
    // Depth 0 means nothing lies over the page any more. Going on earlier could let the poll sheet
    // get in the way of the emoji grid.
    ASSERT_TRUE(processEventsUntil([&] { return f.navigator->depth() == 0; }));

    // "Ship it " has 8 characters, so the caret at 8 stands at the very end, where the emoji is
    // expected.
    f.controller->composerText.setValue(shared::ComposerValue::collapsed(QStringLiteral("Ship it "), 8));
    click(composer->emojiButton());
    auto* grid = shownIn<conversation::EmojiGridWidget>(f.navigator);
    ASSERT_TRUE(grid);
    f.screenshot(QStringLiteral("messages_page_emoji_desktop"));
    // Cell 0 corresponds to the first entry of emoji(), which the expected text uses.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(0).center().toPoint());
    EXPECT_TRUE(processEventsUntil([&] {
        return f.controller->composerText.text() ==
               QStringLiteral("Ship it ") + conversation::EmojiGridWidget::emoji().first();
    }));
}

// The phone composer's "+" opens the attachment sheet; the camera, which
// this platform cannot use, says so.
TEST(MessagesPageViews, ThePhoneComposersAddButtonOpensTheAttachmentSheet) {
    PeoplePage f;
    QTemporaryDir files, output;
    // The output directory is a static setting, so it is pointed at a temporary one first and then
    // prepared; in the other order the preparation would apply to the previous directory.
    file_compression_plus::FileCompressor::setOutputDirectory(output.path());
    file_compression_plus::FileCompressor::prepareOutputDirectory();
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(files.filePath(QStringLiteral("board.png"))));
    MessagesPage& p = f.show(false);
    ASSERT_TRUE(p.attachButton());
    ASSERT_TRUE(p.attachButton()->isVisible());
    // The click returns before the sheet is necessarily visible, so shownIn() polls for it and
    // gives null if it does not come.
    const auto openSheet = [&] {
        click(p.attachButton());
        return shownIn<conversation::AttachmentSheet>(f.navigator);
    };
    auto* sheet = openSheet();
    ASSERT_TRUE(sheet);
    f.screenshot(QStringLiteral("messages_page_attachment_sheet_phone"));
    sheet = openSheet();
    ASSERT_TRUE(sheet);
    // Choosing the camera ends in a snack bar, which is what shows that the choice was handled and
    // not silently dropped.
    click(sheet->optionRow(conversation::AttachmentOption::camera));
    EXPECT_TRUE(processEventsUntil([&] { return f.snackText() == shared::tr("camera_photo_unavailable"); }));
}

// A channel's top level publishes posts: on the desktop the new-post bar
// opens the inline box, whose post goes to the chat service; on the phone
// the floating button opens the post sheet.
TEST(MessagesPageViews, AChannelShowsTheNewPostBoxAndButton) {
    for (const bool embedded : {true, false}) {
        SCOPED_TRACE(embedded ? "desktop" : "phone");
        PeoplePage f;
        // Changed before show(), because the page asks for the conversation when it opens.
        f.conversationJson["kind"] = "channel";
        f.conversationJson["name"] = "Announcements";
        MessagesPage& p = f.show(embedded);
        ASSERT_TRUE(p.isChannelTopLevel());
        // Both layouts return their control through composer(), but of different classes, so the
        // casts below also check that the right one was chosen.
        QWidget* control = p.composer();
        ASSERT_TRUE(control);
        if (embedded) {
            auto* box = qobject_cast<conversation::DesktopNewPostWidget*>(control);
            ASSERT_TRUE(box);
            // The bar is clicked once the chat has reserved space for it, so its place is settled.
            ASSERT_TRUE(processEventsUntil([&] { return p.chat()->composerHeight() > 0; }));
            QTest::mouseClick(box->bar(), Qt::LeftButton, {}, QPoint(20, 10));
            ASSERT_TRUE(box->isOpen());
            ASSERT_TRUE(processEventsUntil(
                [&] {
                    // Waits for the opening to finish. The chat's reserved height must match the
                    // box to within 1, which a closed bar could also satisfy, so the box must also
                    // be over 28 taller than the bar: with a bar of 48, more than 76.
                    return box->box() && qAbs(p.chat()->composerHeight() - box->sizeHint().height()) < 1 &&
                           box->sizeHint().height() > box->bar()->height() + 28;
                },
                std::chrono::seconds(3)));
            QTest::keyClicks(box->box()->subjectField(), QStringLiteral("Release day"));
            QTest::keyClicks(box->box()->bodyField(), QStringLiteral("We ship on Thursday."));
            f.screenshot(QStringLiteral("messages_page_channel_post_desktop"));
            // Ctrl with Return, pressed in the body field, publishes the post.
            QTest::keyClick(box->box()->bodyField(), Qt::Key_Return, Qt::ControlModifier);
            // Filters by method, so a request that reads the history from the same address is not
            // taken for the post.
            const auto posted = [&] {
                QList<testing_support::RecordedRequest> out;
                for (const auto& r : f.http.requestsTo("/chat/api/conversations/c1/messages/"))
                    if (r.method == "POST") out << r;
                return out;
            };
            ASSERT_TRUE(processEventsUntil([&] { return !posted().isEmpty(); }));
            const Json sent = posted().first().json();
            // value() with a default turns a missing field into a plain mismatch instead of an
            // exception.
            EXPECT_EQ(sent.value("body", ""), "We ship on Thursday.");
            EXPECT_EQ(sent.value("subject", ""), "Release day");
            // The box closes some time after the request was recorded, so its state is polled.
            EXPECT_TRUE(processEventsUntil([&] { return !box->isOpen(); }));
        } else {
            auto* button = qobject_cast<conversation::NewPostButtonWidget*>(control);
            ASSERT_TRUE(button);
            // The button floats over the chat, yet the list still reserves a strip of 92 for it,
            // and the check waits until that height is reached.
            EXPECT_TRUE(processEventsUntil([&] { return qAbs(p.chat()->composerHeight() - 92) < 1; }));
            f.screenshot(QStringLiteral("messages_page_channel_phone"));
            // Clicks the button's own press area, since the centre of the surrounding widget need
            // not lie on it.
            click(button->pressArea());
            EXPECT_TRUE(shownIn<conversation::NewPostSheet>(f.navigator));
        }
    }
}

// Forwarding offers the conversations of the program's list, without agent
// and support chats.
TEST(MessagesPageViews, ForwardCandidatesComeFromTheConversationList) {
    PeoplePage f;
    MessagesPage& p = f.show(true);
    // Support is a flag beside the kind, so a support chat can be a group like any other.
    const auto item = [](const char* id, conversation_domain::ConversationKind kind, bool support = false) {
        conversation::ConversationViewItem i;
        i.id = QString::fromLatin1(id);
        i.title = i.id;
        i.kind = kind;
        i.isSupport = support;
        return i;
    };
    using Kind = conversation_domain::ConversationKind;
    // Registered under the list's own tag, which is how the actions can find it. The registry
    // takes ownership, and the raw pointer is kept to fill the list.
    auto* list = shared::Controllers::put(std::make_unique<conversation::ConversationsController>(),
                                          conversation::ConversationsController::kTag);
    // One conversation of each relevant sort: "a1" should drop out by its kind, and "s1" by its
    // support flag although its kind is group.
    list->conversations.assign(
        {item("g1", Kind::group), item("a1", Kind::agent), item("d1", Kind::dm), item("s1", Kind::group, true)});
    // The page's actions component, made by the installed hover toolbar.
    const std::unique_ptr<QWidget> toolbar(
        MessagesPageSlots::of()->hoverToolbar(&p, *f.controller, f.controller->rowStore.rows().first()));
    // Searched for under the page, not under the toolbar.
    auto* actions = p.findChild<conversation::MessageActions*>(QStringLiteral("messageActions"));
    ASSERT_TRUE(actions);
    QStringList ids;
    for (const auto& target : actions->forwardTargets()) ids << target.id;
    // The lists are compared in order, so the candidates must also keep the order of the
    // conversation list.
    EXPECT_EQ(ids, QStringList({"g1", "d1"}));
}
