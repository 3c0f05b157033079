// The member list and shared items of a conversation's details at scale: a
// 5,000-member channel sorted (≤ 10 ms), filtered for one keystroke (≤ 2 ms)
// and one list frame painted (≤ 8 ms); 2,000 shared items grouped by month
// (≤ 5 ms).
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "conversation_screens/pages/chat_info/chat_info_items.h"
#include "conversation_screens/pages/chat_info/chat_info_views.h"
#include "testing/benchmark_main.h"

namespace {

using conversation::ChatAttachmentViewItem;
using conversation::MemberViewItem;
using conversation_domain::ConversationMemberEntity;

constexpr int kMembers = 5000;
constexpr int kItems = 2000;

QList<ConversationMemberEntity> channelMembers() {
    static const char* const firsts[] = {"Ana", "bogdan", "Clara", "dan", "Elena", "Farid", "greta", "Hugo", "Ines"};
    static const char* const lasts[] = {"Popa", "Ionescu", "Weber", "Silva", "Okafor", "Tanaka", "Novak"};
    QList<ConversationMemberEntity> members;
    members.reserve(kMembers);
    for (int i = 0; i < kMembers; ++i) {
        ConversationMemberEntity m;
        m.ssoId = QStringLiteral("sso-%1").arg(i);
        m.firstName = QString::fromLatin1(firsts[i % 9]);
        m.lastName = QString::fromLatin1(lasts[(i / 9) % 7]) + QString::number(i);
        m.email = m.firstName.toLower() + QString::number(i) + QStringLiteral("@studio.test");
        m.role = i == 7 ? QStringLiteral("owner") : i % 97 == 0 ? QStringLiteral("admin") : QStringLiteral("member");
        members << m;
    }
    return members;
}

const conversation::MemberIdentity kMe{QStringLiteral("dan3@studio.test"), QStringLiteral("sso-3")};

void BM_SortFiveThousandMembers(benchmark::State& state) {
    const auto members = channelMembers();
    for (auto _ : state) benchmark::DoNotOptimize(conversation::sortedMembers(members, kMe));
}
BENCHMARK(BM_SortFiveThousandMembers)->Unit(benchmark::kMillisecond);

void BM_FilterOneKeystroke(benchmark::State& state) {
    const auto rows = conversation::sortedMembers(channelMembers(), kMe);
    const QString queries[] = {QStringLiteral("e"), QStringLiteral("el"), QStringLiteral("ele"), QStringLiteral("elen"),
                               QStringLiteral("elena")};
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(conversation::filterMembers(rows, queries[i++ % 5]));
}
BENCHMARK(BM_FilterOneKeystroke)->Unit(benchmark::kMicrosecond);

void BM_MemberListFrame(benchmark::State& state) {
    conversation::ChatMembersListWidget list({});
    list.setMembers(conversation::sortedMembers(channelMembers(), kMe));
    list.resize(520, list.height());
    QImage target(520, 800, QImage::Format_ARGB32_Premultiplied);
    int top = 0;
    for (auto _ : state) {
        top = (top + 997) % (list.height() - 800);
        list.render(&target, QPoint(), QRegion(0, top, 520, 800));
    }
    state.counters["rows"] = list.lastPaintedRows();
}
BENCHMARK(BM_MemberListFrame)->Unit(benchmark::kMillisecond);

void BM_GroupTwoThousandItems(benchmark::State& state) {
    QList<ChatAttachmentViewItem> items;
    const common::DateTime now = common::DateTime::now();
    for (int i = 0; i < kItems; ++i) {
        ChatAttachmentViewItem item;
        item.id = QString::number(i);
        item.title = QStringLiteral("Document %1.pdf").arg(i);
        item.subtitle = QStringLiteral("1.2 MB · 3 Mar");
        item.sentAt = now.addSeconds(-qint64(i) * 3600 * 7);
        items << item;
    }
    for (auto _ : state) benchmark::DoNotOptimize(conversation::groupAttachments(items, QString()));
}
BENCHMARK(BM_GroupTwoThousandItems)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
