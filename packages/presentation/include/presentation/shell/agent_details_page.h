#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QWidget>

#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"
#include "shared/screens/base_state.h"
#include "squad_domain/entities/agent_entity.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace presentation {

// One agent's details, loaded from the agent service; one load at a time.
class AgentDetailsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    shared::Rx<std::optional<squad_domain::AgentEntity>> agent;
    shared::Rx<bool> isLoading{false};
    shared::Rx<bool> hasError{false};

    // Stores the id (once; a second call throws) and starts the first load.
    void init(const QString& agentId);
    QCoro::Task<> loadAgent();
    const QString& agentId() const { return m_agentId; }

private:
    QString m_agentId;
    bool m_hasId = false;
};

struct AgentDetailsArgs {
    QString agentId;
    // Set: the page is the 360-wide panel with a close button.
    std::function<void()> onClose;
    std::function<void()> onStartChat;
};

class AgentHero;

// The details of one AI agent: a hero card in the agent's colours with its
// picture, title, description and feature pills, and its actions (a voice
// call for voice agents, a new chat). A full page, or a side panel.
class AgentDetailsPage : public QWidget, public shared::BaseState<AgentDetailsController> {
    Q_OBJECT
public:
    explicit AgentDetailsPage(AgentDetailsArgs args, QWidget* parent = nullptr);
    ~AgentDetailsPage() override;

    bool isPanel() const { return bool(m_args.onClose); }
    // What the hero shows, for the tests: the title, the pill texts, whether
    // the call button and the retry button show.
    QString shownTitle() const;
    QString shownDescription() const;
    QStringList shownPills() const;
    QPushButton* callButton() const;
    QPushButton* chatButton() const;
    QPushButton* retryButton() const;
    QPushButton* closeButton() const { return m_close; }

private:
    void startChat();

    AgentDetailsArgs m_args;
    AgentHero* m_hero = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace presentation
