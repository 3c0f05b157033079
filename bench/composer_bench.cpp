// The composers on a long message: encoding 4,000 characters that mention 50
// picked members (aim: at most 1 ms), and the mention and emoticon work of
// one keystroke at the end of that text (aim: at most 0.1 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "conversation/composers/emoticon_composer.h"
#include "conversation/composers/mention_composer.h"
#include "testing/benchmark_main.h"

namespace {

constexpr int kNames = 50;
constexpr int kLength = 4'000;

struct LongMessage {
    LongMessage() {
        QList<conversation_domain::ConversationMemberEntity> members;
        for (int i = 0; i < kNames; ++i) {
            conversation_domain::ConversationMemberEntity m;
            m.ssoId = QStringLiteral("u%1").arg(i);
            m.displayName = QStringLiteral("Member Number %1").arg(i);
            members << m;
            composer.picked.insert(m.displayName, m.ssoId);
        }
        composer.setMembers(members, true, QStringLiteral("me"));
        for (int i = 0; text.size() < kLength; i = (i + 1) % kNames)
            text += QStringLiteral("@Member Number %1 some words between names ").arg(i);
        text.truncate(kLength);
    }
    conversation::MentionComposer composer;
    QString text;
};

void BM_Encode4000CharactersWith50Names(benchmark::State& state) {
    LongMessage message;
    for (auto _ : state) benchmark::DoNotOptimize(message.composer.encode(message.text));
}
BENCHMARK(BM_Encode4000CharactersWith50Names)->Unit(benchmark::kMicrosecond);

// One character typed at the end, then taken back: the emoticon composer and
// the mention composer see both changes, as the chat controller hands them on.
void BM_KeystrokeOn4000Characters(benchmark::State& state) {
    LongMessage message;
    shared::ComposerTextController field;
    conversation::EmoticonComposer emoticons;
    const QString base = message.text + QStringLiteral(" @mem");
    const QString typed = base + u'b';
    field.setText(base);
    emoticons.onChanged(field);
    for (auto _ : state) {
        for (const QString* text : {&typed, &base}) {
            field.setText(*text);
            if (!emoticons.onChanged(field)) message.composer.onChanged(field.value());
        }
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeystrokeOn4000Characters)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
