#include "presentation/shell/agent_directory.h"

#include <QMap>

#include "common/completer.h"
#include "common/detach.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "presentation/account/main_app_router.h"
#include "shared/framework/app_router.h"
#include "shared/utils/color_utils.h"
#include "squad_domain/usecases/agent_use_cases.h"

namespace presentation {

using conversation::AgentOption;
using conversation::ConversationAgentHooks;
using squad_domain::AgentEntity;

namespace {

// Insertion-ordered: the ids in the order they came, and the entries.
struct AgentDirectoryEntries {
    QStringList order;
    QMap<QString, AgentEntity> byId;

    bool contains(const QString& id) const { return byId.contains(id); }
    void put(const AgentEntity& agent) {
        if (!byId.contains(agent.agentId)) order << agent.agentId;
        byId.insert(agent.agentId, agent);
    }
    void clear() {
        order.clear();
        byId.clear();
    }
};

const void* g_startChatOwner = nullptr;
const void* g_panelOwner = nullptr;

AgentDirectoryEntries& agentDirectory() {
    static AgentDirectoryEntries d;
    return d;
}

template <class T>
std::shared_ptr<T> agentUseCase() {
    auto& locator = common::ServiceLocator::instance();
    return locator.isRegistered<T>() ? locator.get<T>() : nullptr;
}

// The first list the stored agents' watch delivers.
QCoro::Task<QList<AgentEntity>> storedAgents() {
    const auto stream = agentUseCase<squad_domain::StreamAgentsUseCase>();
    if (!stream) throw std::runtime_error("the agent store is not available");
    common::Completer<QList<AgentEntity>> first;
    auto subscription = stream->callStream().listen([first](const QList<AgentEntity>& list) mutable {
        if (!first.isCompleted()) first.complete(list);
    });
    co_return co_await first.future();
}

QCoro::Task<> readLocalAgents() {
    try {
        const QList<AgentEntity> agents = co_await storedAgents();
        for (const AgentEntity& agent : agents)
            if (!agentDirectory().contains(agent.agentId)) agentDirectory().put(agent);
    } catch (const std::exception& error) {
        common::consoleLog(QStringLiteral("[AgentMessages] local agents not read: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> loadDirectoryAgent(QString agentId) {
    const auto get = agentUseCase<squad_domain::GetAgentUseCase>();
    if (!get) co_return;
    const auto result = co_await get->call({agentId});
    if (result.isRight())
        rememberAgent(result.right());
    else
        common::consoleLog(QStringLiteral("[AgentMessages] agent ") + agentId + QStringLiteral(" not loaded: ") +
                           result.left()->toString());
}

}  // namespace

namespace agent_directory {
QList<AgentEntity> entries() {
    QList<AgentEntity> out;
    for (const QString& id : agentDirectory().order) out << agentDirectory().byId.value(id);
    return out;
}
void resetForTests() {
    agentDirectory().clear();
    g_startChatOwner = nullptr;
    g_panelOwner = nullptr;
    ConversationAgentHooks::listAgents = nullptr;
    ConversationAgentHooks::startChat = nullptr;
    ConversationAgentHooks::agentOption = nullptr;
    ConversationAgentHooks::loadAgent = nullptr;
    ConversationAgentHooks::isVoiceAgent = nullptr;
    ConversationAgentHooks::callAgent = nullptr;
    ConversationAgentHooks::openAgentDetails = nullptr;
    ConversationAgentHooks::agentPanel = nullptr;
}
}  // namespace agent_directory

void connectAgentDirectory(std::function<void(const QString&)> startChat, const void* owner) {
    if (!ConversationAgentHooks::listAgents) ConversationAgentHooks::listAgents = listAgents;
    if (!ConversationAgentHooks::agentOption) ConversationAgentHooks::agentOption = agentOption;
    if (!ConversationAgentHooks::isVoiceAgent)
        ConversationAgentHooks::isVoiceAgent = [](const QString& id) {
            return agentDirectory().contains(id) && isVoice(agentDirectory().byId.value(id));
        };
    if (!ConversationAgentHooks::callAgent)
        ConversationAgentHooks::callAgent = [](const QString& id) {
            if (agentDirectory().contains(id)) MainAppRouter::openAgentCall(agentDirectory().byId.value(id));
        };
    if (!ConversationAgentHooks::openAgentDetails)
        ConversationAgentHooks::openAgentDetails = [](QString id) { return MainAppRouter::openAgentDetailsPage(id); };
    if (!ConversationAgentHooks::loadAgent) ConversationAgentHooks::loadAgent = loadDirectoryAgent;
    if (startChat) {
        ConversationAgentHooks::startChat = std::move(startChat);
        g_startChatOwner = owner;
    }
    if (!ConversationAgentHooks::startChat) {
        ConversationAgentHooks::startChat = openNewAgentChat;
        g_startChatOwner = nullptr;
    }
    if (agentDirectory().byId.isEmpty()) common::detach(readLocalAgents(), QStringLiteral("read the stored agents"));
}

void installAgentPanel(std::function<QWidget*(const QString&, std::function<void()>)> builder, const void* owner) {
    ConversationAgentHooks::agentPanel = std::move(builder);
    g_panelOwner = owner;
}

void releaseAgentHooks(const void* owner) {
    if (!owner) return;
    if (g_startChatOwner == owner) {
        ConversationAgentHooks::startChat = openNewAgentChat;
        g_startChatOwner = nullptr;
    }
    if (g_panelOwner == owner) {
        ConversationAgentHooks::agentPanel = nullptr;
        g_panelOwner = nullptr;
    }
}

QCoro::Task<QList<AgentOption>> listAgents() {
    if (const auto sync = agentUseCase<squad_domain::SyncAgentsUseCase>()) {
        const auto result = co_await sync->call({});
        if (result.isLeft())
            common::consoleLog(QStringLiteral("[AgentMessages] agents sync failed; the local copy shows"));
    }
    const QList<AgentEntity> agents = co_await storedAgents();
    agentDirectory().clear();
    for (const AgentEntity& agent : agents) agentDirectory().put(agent);
    QList<AgentOption> options;
    for (const AgentEntity& agent : agents) options << optionOf(agent);
    co_return options;
}

AgentEntity rememberAgent(const AgentEntity& agent) {
    agentDirectory().put(agent);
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
    if (!agentDirectory().contains(agentId)) return std::nullopt;
    return optionOf(agentDirectory().byId.value(agentId));
}

bool isVoice(const AgentEntity& agent) { return agent.kind == QStringLiteral("voice"); }

std::pair<QColor, QColor> agentGradient(const AgentEntity& agent) {
    const QColor base = shared::ColorUtils::colorForString(agent.title).toHsl();
    const qreal saturation = std::clamp(base.hslSaturationF() * 1.1, 0.45, 0.85);
    const qreal hue = std::max<qreal>(0, base.hslHueF());
    const QColor light = QColor::fromHslF(hue, saturation, 0.5);
    const qreal deepHue = std::fmod(hue * 360 + 40, 360) / 360;
    const QColor deep = QColor::fromHslF(deepHue, saturation, 0.32);
    return {light.toRgb(), deep.toRgb()};
}

void openNewAgentChat(const QString& agentId) {
    common::detach(MainAppRouter::openNewAgentChat(agentId), QStringLiteral("open a new agent chat"));
}

}  // namespace presentation
