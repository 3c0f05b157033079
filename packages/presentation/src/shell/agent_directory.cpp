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

namespace agent_directory_parts {

// Insertion-ordered: the ids in the order they came, and the entries.
struct DirectoryEntries {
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

DirectoryEntries& directory() {
    static DirectoryEntries d;
    return d;
}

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
    auto subscription = stream->callStream().listen([first](const QList<AgentEntity>& list) mutable {
        if (!first.isCompleted()) first.complete(list);
    });
    co_return co_await first.future();
}

QCoro::Task<> readLocalAgents() {
    try {
        const QList<AgentEntity> agents = co_await storedAgents();
        for (const AgentEntity& agent : agents)
            if (!directory().contains(agent.agentId)) directory().put(agent);
    } catch (const std::exception& error) {
        common::consoleLog(QStringLiteral("[AgentMessages] local agents not read: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> loadDirectoryAgent(QString agentId) {
    const auto get = useCase<squad_domain::GetAgentUseCase>();
    if (!get) co_return;
    const auto result = co_await get->call({agentId});
    if (result.isRight())
        rememberAgent(result.right());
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
void resetForTests() {
    using namespace agent_directory_parts;
    directory().clear();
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
    using namespace agent_directory_parts;
    if (!ConversationAgentHooks::listAgents) ConversationAgentHooks::listAgents = listAgents;
    if (!ConversationAgentHooks::agentOption) ConversationAgentHooks::agentOption = agentOption;
    if (!ConversationAgentHooks::isVoiceAgent)
        ConversationAgentHooks::isVoiceAgent = [](const QString& id) {
            return directory().contains(id) && isVoice(directory().byId.value(id));
        };
    if (!ConversationAgentHooks::callAgent)
        ConversationAgentHooks::callAgent = [](const QString& id) {
            if (directory().contains(id)) MainAppRouter::openAgentCall(directory().byId.value(id));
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
    if (directory().byId.isEmpty()) common::detach(readLocalAgents(), QStringLiteral("read the stored agents"));
}

void installAgentPanel(std::function<QWidget*(const QString&, std::function<void()>)> builder, const void* owner) {
    using namespace agent_directory_parts;
    ConversationAgentHooks::agentPanel = std::move(builder);
    g_panelOwner = owner;
}

void releaseAgentHooks(const void* owner) {
    using namespace agent_directory_parts;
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
    using namespace agent_directory_parts;
    if (const auto sync = useCase<squad_domain::SyncAgentsUseCase>()) {
        const auto result = co_await sync->call({});
        if (result.isLeft())
            common::consoleLog(QStringLiteral("[AgentMessages] agents sync failed; the local copy shows"));
    }
    const QList<AgentEntity> agents = co_await storedAgents();
    directory().clear();
    for (const AgentEntity& agent : agents) directory().put(agent);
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
