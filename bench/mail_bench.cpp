// Reading a message turns its HTML into text (MailBodies::plain) on bodies of
// up to 1 MiB: a newsletter of 1 MiB, and 1 MiB of unclosed "<style>" tags
// (quadratic for the pattern the step stands for), must each take ≤ 50 ms.
// A page of 30 threads of a 50,000-message mailbox (the reply of its four
// invocations, decoded once, as the client hands it over) must map in ≤ 5 ms,
// whichever page it is: the first, or one 1,000 pages deep.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "mail_data/repositories/mail_bodies.h"
#include "mail_data/repositories/mail_messages.h"
#include "testing/benchmark_main.h"

namespace {

using common::Json;

constexpr qsizetype kMiB = 1024 * 1024;

QString newsletter() {
    const QString block = QStringLiteral(
        "<div class=\"story\"><h2>Spring &amp; summer news</h2><p>Our <b>new</b> collection is here.<br>"
        "Read <a href=\"https://example.com/a?b=c&amp;d=e\">more</a> &#8212; or <i>don't</i>.</p>"
        "<ul><li>Free delivery</li><li>30&nbsp;days to return</li></ul>"
        "<table><tr><td><img src=\"cid:logo\" alt=\"\"></td><td>&quot;Quoted&quot;</td></tr></table></div>\n");
    QString html = QStringLiteral("<html><head><title>News</title><style>p { color: red }</style></head><body>");
    while (html.size() < kMiB) html += block;
    return html + QStringLiteral("</body></html>");
}

void BM_PlainNewsletter(benchmark::State& state) {
    const QString html = newsletter();
    for (auto _ : state) benchmark::DoNotOptimize(mail_data::MailBodies::plain(html));
    state.SetBytesProcessed(state.iterations() * html.size() * 2);
}
BENCHMARK(BM_PlainNewsletter)->Unit(benchmark::kMillisecond);

void BM_PlainUnclosedStyle(benchmark::State& state) {
    QString html;
    while (html.size() < kMiB) html += QStringLiteral("<style>");
    for (auto _ : state) benchmark::DoNotOptimize(mail_data::MailBodies::plain(html));
}
BENCHMARK(BM_PlainUnclosedStyle)->Unit(benchmark::kMillisecond);

void BM_PlainUnclosedTags(benchmark::State& state) {
    QString html;
    while (html.size() < kMiB) html += QStringLiteral("<li <");
    for (auto _ : state) benchmark::DoNotOptimize(mail_data::MailBodies::plain(html));
}
BENCHMARK(BM_PlainUnclosedTags)->Unit(benchmark::kMillisecond);

// The four results of one page at `position` of a mailbox of `total`
// messages in threads of three.
struct PageReply {
    Json query, emails, threads, senders;
};

PageReply pageOf(int total, int position) {
    PageReply r;
    Json ids = Json::array(), list = Json::array(), threads = Json::array(), senders = Json::array();
    for (int i = position; i < position + 30 && i < total; ++i) {
        const std::string id = "M" + std::to_string(i), thread = "T" + std::to_string(i / 3);
        ids.push_back(id);
        list.push_back(
            {{"id", id},
             {"threadId", thread},
             {"mailboxIds", {{"inbox", true}, {"label-" + std::to_string(i % 40), true}}},
             {"keywords", {{"$seen", i % 2 == 0}, {"tag_t" + std::to_string(i % 3), true}}},
             {"from", Json::array({{{"name", "Sender " + std::to_string(i % 97)},
                                    {"email", "sender" + std::to_string(i % 97) + "@example.com"}}})},
             {"to", Json::array({{{"name", "Ana"}, {"email", "demo@quorvel.test"}}})},
             {"cc", Json::array()},
             {"subject", "Quarterly report " + std::to_string(i)},
             {"receivedAt", "2024-03-05T10:00:00Z"},
             {"sentAt", "2024-03-05T09:59:00Z"},
             {"preview", std::string(200, 'p')},
             {"hasAttachment", i % 5 == 0},
             {"attachments", Json::array({{{"name", "report.pdf"}, {"size", 120000}, {"type", "application/pdf"}}})}});
        Json emailIds = Json::array();
        for (int k = 0; k < 3; ++k) {
            const std::string member = "M" + std::to_string(i / 3 * 3 + k);
            emailIds.push_back(member);
            senders.push_back(
                {{"threadId", thread},
                 {"from", Json::array({{{"email", "sender" + std::to_string((i + k) % 97) + "@example.com"}}})},
                 {"receivedAt", "2024-03-0" + std::to_string(k + 1) + "T10:00:00Z"}});
        }
        threads.push_back({{"id", thread}, {"emailIds", emailIds}});
    }
    r.query = {{"ids", ids}, {"total", total}};
    r.emails = {{"list", list}};
    r.threads = {{"list", threads}};
    r.senders = {{"list", senders}};
    return r;
}

QHash<QString, mail_domain::MailFolderEntity> folderMap() {
    QHash<QString, mail_domain::MailFolderEntity> folders;
    folders.insert("inbox", {"inbox", "Inbox", mail_domain::MailFolderKind::inbox, 20000, 50000});
    for (int i = 0; i < 40; ++i) {
        const QString id = QStringLiteral("label-%1").arg(i);
        folders.insert(id, {id, id, mail_domain::MailFolderKind::custom, 0, 100});
    }
    return folders;
}

void BM_MapPage(benchmark::State& state) {
    const PageReply reply = pageOf(50000, int(state.range(0)) * 30);
    const auto folders = folderMap();
    for (auto _ : state)
        benchmark::DoNotOptimize(mail_data::MailMessages::page(reply.query, reply.emails, reply.threads, reply.senders,
                                                               QStringLiteral("inbox"), folders));
}
BENCHMARK(BM_MapPage)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
