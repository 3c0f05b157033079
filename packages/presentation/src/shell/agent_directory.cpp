/*
 * Keeps the known agents in memory, in the order they came, and fills the agent slots of the
 * conversation hooks with functions that read them. connectAgentDirectory fills the slots and
 * starts a read of the stored agents when the directory is empty. After that, listAgents replaces
 * the whole content following a sync, while rememberAgent and loadDirectoryAgent add or update one
 * entry. The state belongs to a wiring and is looked up at call time. The start-chat and panel
 * slots also record an owner, so that releaseAgentHooks undoes only what that owner installed.
 */
#include "presentation/shell/agent_directory.h"

#include <QMap>

#include "common/completer.h"
#include "common/detach.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "conversation/services/registered.h"
#include "presentation/account/main_app_router.h"
#include "shared/framework/app_router.h"
#include "shared/utils/color_utils.h"
#include "squad_domain/usecases/agent_use_cases.h"

namespace presentation {

using conversation::AgentOption;
using conversation::ConversationAgentHooks;
using squad_domain::AgentEntity;

namespace agent_directory_parts {

// Insertion-ordered: the ids in the order they came, and the entries.
struct DirectoryEntries {
    QStringList order;
    QMap<QString, AgentEntity> byId;

    bool contains(const QString& id) const { return byId.contains(id); }
    void put(const AgentEntity& agent) {
        // An id already known keeps its place and only its entry is replaced: putting A, B and
        // then a newer A leaves the order A, B. put and clear change both members together, so
        // each id in the order has an entry.
        if (!byId.contains(agent.agentId)) order << agent.agentId;
        byId.insert(agent.agentId, agent);
    }
    void clear() {
        order.clear();
        byId.clear();
    }
};

// The directory of one wiring and whose actions fill its chat slots.
struct AgentDirectoryState {
    DirectoryEntries entries;
    const void* startChatOwner = nullptr;
    const void* panelOwner = nullptr;
};

std::shared_ptr<AgentDirectoryState> state() { return common::wiringState<AgentDirectoryState>(); }

// The reference does not keep the state alive, so the coroutines hold the pointer from state()
// across their waits instead.
DirectoryEntries& directory() { return state()->entries; }

// Gives null for a type that is not registered, so callers test the result before they use it.
template <class T>
std::shared_ptr<T> useCase() {
    auto& locator = common::ServiceLocator::instance();
    return locator.isRegistered<T>() ? locator.get<T>() : nullptr;
}

// The first list the stored agents' watch delivers.
QCoro::Task<QList<AgentEntity>> storedAgents() {
    const auto stream = useCase<squad_domain::StreamAgentsUseCase>();
    if (!stream) throw std::runtime_error("the agent store is not available");
    common::Completer<QList<AgentEntity>> first;
    // The subscription is a local, so it stays in the coroutine's frame until the first list has
    // arrived. The test keeps a second list from completing the future again.
    auto subscription = stream->callStream().listen([first](const QList<AgentEntity>& list) mutable {
        if (!first.isCompleted()) first.complete(list);
    });
    co_return co_await first.future();
}

// Each of these fills the directory of the wiring it started in.
QCoro::Task<> readLocalAgents() {
    const auto held = state();
    try {
        const QList<AgentEntity> agents = co_await storedAgents();
        // An agent that was put while the store was being read keeps its entry; the stored copy
        // only fills gaps.
        for (const AgentEntity& agent : agents)
            if (!held->entries.contains(agent.agentId)) held->entries.put(agent);
    } catch (const std::exception& error) {
        common::consoleLog(QStringLiteral("[AgentMessages] local agents not read: ") + QString::fromUtf8(error.what()));
    }
}

// The id is taken by value because the log line still needs it after the wait, when a caller's
// string may be gone.
QCoro::Task<> loadDirectoryAgent(QString agentId) {
    const auto get = useCase<squad_domain::GetAgentUseCase>();
    if (!get) co_return;
    const auto held = state();
    const auto result = co_await get->call({agentId});
    if (result.isRight())
        held->entries.put(result.right());
    else
        common::consoleLog(QStringLiteral("[AgentMessages] agent ") + agentId + QStringLiteral(" not loaded: ") +
                           result.left()->toString());
}

}  // namespace agent_directory_parts

namespace agent_directory {
QList<AgentEntity> entries() {
    using namespace agent_directory_parts;
    QList<AgentEntity> out;
    for (const QString& id : directory().order) out << directory().byId.value(id);
    return out;
}
}  // namespace agent_directory

void connectAgentDirectory(std::function<void(const QString&)> startChat, const void* owner) {
    using namespace agent_directory_parts;
    ConversationAgentHooks& hooks = *ConversationAgentHooks::of();
    // Slots that are already filled stay as they are, so this can be called repeatedly. The small
    // lambdas capture nothing and look the directory up on each call; callAgent does nothing for
    // an unknown id.
    if (!hooks.listAgents) hooks.listAgents = listAgents;
    if (!hooks.agentOption) hooks.agentOption = agentOption;
    if (!hooks.isVoiceAgent)
        hooks.isVoiceAgent = [](const QString& id) {
            return directory().contains(id) && isVoice(directory().byId.value(id));
        };
    if (!hooks.callAgent)
        hooks.callAgent = [](const QString& id) {
            if (directory().contains(id)) MainAppRouter::openAgentCall(directory().byId.value(id));
        };
    if (!hooks.openAgentDetails)
        hooks.openAgentDetails = [](QString id) { return MainAppRouter::openAgentDetailsPage(id); };
    if (!hooks.loadAgent) hooks.loadAgent = loadDirectoryAgent;
    // A given action replaces whatever is in the slot, unlike the other hooks. A call without one
    // only fills an empty slot, so it does not displace an earlier owner's action.
    if (startChat) {
        hooks.startChat = std::move(startChat);
        state()->startChatOwner = owner;
    }
    if (!hooks.startChat) {
        hooks.startChat = openNewAgentChat;
        state()->startChatOwner = nullptr;
    }
    if (directory().byId.isEmpty()) common::detach(readLocalAgents(), QStringLiteral("read the stored agents"));
}

void installAgentPanel(std::function<QWidget*(const QString&, std::function<void()>)> builder, const void* owner) {
    using namespace agent_directory_parts;
    ConversationAgentHooks& hooks = *ConversationAgentHooks::of();
    hooks.agentPanel = std::move(builder);
    state()->panelOwner = owner;
}

void releaseAgentHooks(const void* owner) {
    using namespace agent_directory_parts;
    // An unowned slot also stores null, so a null owner would match it and wipe a panel or action
    // that nobody asked to release.
    if (!owner) return;
    ConversationAgentHooks& hooks = *ConversationAgentHooks::of();
    if (state()->startChatOwner == owner) {
        hooks.startChat = openNewAgentChat;
        state()->startChatOwner = nullptr;
    }
    if (state()->panelOwner == owner) {
        hooks.agentPanel = nullptr;
        state()->panelOwner = nullptr;
    }
}

QCoro::Task<QList<AgentOption>> listAgents() {
    using namespace agent_directory_parts;
    const auto held = state();
    if (const auto sync = useCase<squad_domain::SyncAgentsUseCase>()) {
        const auto result = co_await sync->call({});
        if (result.isLeft())
            common::consoleLog(QStringLiteral("[AgentMessages] agents sync failed; the local copy shows"));
    }
    const QList<AgentEntity> agents = co_await storedAgents();
    // Cleared only after both waits, with no wait before the refill, so the directory is not seen
    // empty in between. Agents no longer in the store drop out here.
    held->entries.clear();
    for (const AgentEntity& agent : agents) held->entries.put(agent);
    QList<AgentOption> options;
    for (const AgentEntity& agent : agents) options << optionOf(agent);
    co_return options;
}

AgentEntity rememberAgent(const AgentEntity& agent) {
    using namespace agent_directory_parts;
    directory().put(agent);
    return agent;
}

AgentOption optionOf(const AgentEntity& agent) {
    AgentOption option;
    option.id = agent.agentId;
    option.name = agent.title;
    option.description = agent.description;
    if (agent.avatarUrl && !agent.avatarUrl->isEmpty()) option.avatarUrl = agent.avatarUrl;
    return option;
}

std::optional<AgentOption> agentOption(const QString& agentId) {
    using namespace agent_directory_parts;
    if (!directory().contains(agentId)) return std::nullopt;
    return optionOf(directory().byId.value(agentId));
}

bool isVoice(const AgentEntity& agent) { return agent.kind == QStringLiteral("voice"); }

std::pair<QColor, QColor> agentGradient(const AgentEntity& agent) {
    const QColor base = shared::ColorUtils::colorForString(agent.title).toHsl();
    // For example, a saturation of 0.4 becomes 0.44 and is raised to 0.45, while 0.8 becomes 0.88
    // and is cut to 0.85.
    const qreal saturation = std::clamp(base.hslSaturationF() * 1.1, 0.45, 0.85);
    // Qt reports a hue of -1 for greys, which fromHslF does not accept; they are treated as hue 0.
    const qreal hue = std::max<qreal>(0, base.hslHueF());
    const QColor light = QColor::fromHslF(hue, saturation, 0.5);
    // Turns the hue by 40 degrees and wraps it: 0.95 is 342 degrees, so 382 wraps to 22, or about
    // 0.061.
    const qreal deepHue = std::fmod(hue * 360 + 40, 360) / 360;
    const QColor deep = QColor::fromHslF(deepHue, saturation, 0.32);
    return {light.toRgb(), deep.toRgb()};
}

void openNewAgentChat(const QString& agentId) {
    common::detach(MainAppRouter::openNewAgentChat(agentId), QStringLiteral("open a new agent chat"));
}

}  // namespace presentation
