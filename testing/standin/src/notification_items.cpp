/*
 * Builds one page of a fixed notification list as JSON. The samples live in a constant array and
 * carry ages instead of dates, so the caller's clock decides the timestamps and nothing is stored
 * between calls. The page number picks a slice of the array, and the reply adds the total and the
 * number of the next page.
 */
#include "standin/notification_items.h"

#include "wire_values.h"

namespace standin {

using common::Json;

namespace {

// The 13 samples fill one page of 8 and a second of 5, so paging can be exercised.
constexpr int kPageSize = 8;

// One notification as it goes on the wire. Subject and body are sent unchanged, with their tags,
// entities, bullets and differing arrows, and an empty subject stays an empty string.
struct Sample {
    const char* category;
    const char* subject;
    const char* body;
    const char* redirect;  // nullptr: none
    qint64 minutesAgo;
    bool read;
};

// Newest first, as the service sends them.
const Sample kSamples[] = {
    {"chat_mention", "Lee mentioned you in Launch crew",
     "<p>@Ana can you check the <b>pricing</b> slide &amp; the FAQ?</p>", "/chat/conversations/c-launch/", 12, false},
    {"crm_opportunity_won", "Northwind renewal was won",
     "<p>Deal updated with changes:</p><ul><li>• Stage: Negotiation → Won</li></ul>",
     "https://app.quorvel.test/crm/opportunities/20417/", 55, false},
    {"task_status_changed", "",
     "<div>Export invoices to CSV moved forward.</div><div>- Status: In progress -&gt; In review</div>",
     "/tms/tasks/214/", 160, false},
    {"hrm_leave_request", "Leave request from Paul",
     "Paul asked for 3 days off&nbsp;(12&ndash;14 June).<br/>&quot;Family trip&quot;", "/hrm/leave/88", 60 * 26, true},
    {"crm_lead_status_changed", "Lead moved to Qualified",
     "<p>Lead updated with changes:</p><p>* Status: New =&gt; Qualified</p><p>* Owner: Ana ⮕ Lee</p>",
     "/crm/leads/731/", 60 * 30, false},
    {"conversation_call_missed", "Missed call from Mira", "<p>Mira called you at 16:05.</p>", nullptr, 60 * 28, true},
    {"system", "", "<p>Scheduled maintenance tonight at 23:00 &lt;UTC&gt;.</p>", nullptr, 60 * 24 * 3, false},
    {"tasks_comment_added", "New comment on T-198", "Teo: &#39;Looks good to me&#39;", "/tms/tasks/198/", 60 * 24 * 4,
     true},
    {"messages_reaction", "", "<p><br/></p>", nullptr, 60 * 24 * 5, true},
    {"crm_deal_stage_changed", "", "Stage changed.\n• Stage: Lead → Proposal", "/crm/opportunities/20388/",
     60 * 24 * 12, true},
    {"hrm_recall_scheduled", "Recall interview with Lena", "<p>Tomorrow at 10:00 with the design team.</p>",
     "/hrm/candidates/51", 60 * 24 * 20, false},
    {"billing_invoice_ready", "Your invoice is ready", "<p>Invoice #2024-118 is ready to download.</p>",
     "https://billing.quorvel.test/invoices/118", 60 * 24 * 400, true},
    {"task_assigned", "", "<p>You were assigned <i>Prepare the board deck</i>.</p>", "/tms/tasks/240/", 60 * 24 * 430,
     true},
};

}  // namespace

Json notificationItemsPage(int page, const QDateTime& now) {
    const int total = int(std::size(kSamples));
    // Page 1 covers indexes 0 to 7 and page 2 covers 8 to 12. Page 3 starts at 16, past the end,
    // and gives an empty list. For page 0 the start is -8, and the i >= 0 test ends the loop at
    // once.
    const int first = (page - 1) * kPageSize;
    Json results = Json::array();
    for (int i = first; i >= 0 && i < std::min(total, first + kPageSize); ++i) {
        const Sample& s = kSamples[i];
        // Ages are in minutes, so a sample of 12 is always dated 720 s before now, whenever the
        // page is requested.
        const QDateTime sent = now.addSecs(-s.minutesAgo * 60);
        // The id follows the array position, 5000 to 5012, and stays the same from call to call;
        // inserting a sample in the middle shifts the ids after it. Both dates share one time, and
        // is_seen follows is_read. A null redirect must become JSON null, since a string cannot be
        // built from a null pointer.
        results.push_back(Json{{"id", 5000 + i},
                               {"created_at", wire::isoTime(sent)},
                               {"distribution_date", wire::isoTime(sent)},
                               {"is_read", s.read},
                               {"is_seen", s.read},
                               {"message_category", s.category},
                               {"message_subject", s.subject},
                               {"message_body", s.body},
                               {"redirect_url", s.redirect ? Json(s.redirect) : Json(nullptr)}});
    }
    // Page 1 ends at 8, below 13, so next is 2; page 2 ends at 16, so next is null.
    const bool more = first + kPageSize < total;
    return Json{{"count", total}, {"next", more ? Json(page + 1) : Json(nullptr)}, {"results", results}};
}

}  // namespace standin
