#pragma once

#include <optional>

#include <QList>
#include <QWidget>

#include "crm/widgets/crm_composer.h"
#include "crm/widgets/crm_responsible_sheet.h"
#include "crm_domain/modules/conversations/entities/crm_conversation_entities.h"

class QLabel;

namespace shared {
class ChatWidget;
}

namespace crm {

class CrmConversationController;
class CrmClampedLabel;

// One conversation of the inbox: its header (title, channel and state, the AI
// agent's switch, the responsible person, the opportunity), the messages and,
// at the foot, the composer or, while the AI agent answers, the view-only bar
// with the take-over. Choosing a responsible, taking over and the AI switch
// change only this open page: the CRM sends none of them yet.
class CrmConversationPage : public QWidget {
    Q_OBJECT
public:
    explicit CrmConversationPage(crm_domain::CrmConversationEntity conversation, QWidget* parent = nullptr);
    ~CrmConversationPage() override;

    CrmConversationController* controller() const { return m_controller; }
    QString tag() const { return m_tag; }
    // Whether the AI agent answers, as the page shows it.
    bool aiAnswering() const;
    bool hasAgent() const;
    // The owner pill's text.
    QString ownerLabel() const;
    QWidget* ownerPill() const { return m_owner; }
    QWidget* aiSwitch() const { return m_ai; }
    QWidget* takeOverButton() const { return m_take; }
    QWidget* viewOnlyBar() const { return m_viewOnly; }
    CrmComposer* composer() const { return m_composer; }
    QWidget* opportunityBanner() const { return m_opportunity; }
    shared::ChatWidget* chat() const { return m_chat; }
    QWidget* backButton() const { return m_back; }
    // The widest a message's bubble may be: 0.8 of the window's width.
    qreal bubbleWidth() const;
    // "", "loading", or the empty or failure text over the messages.
    QString messagesState() const;
    // The composer's five modes; the chat's hint names the channel.
    static QList<CrmComposerMode> composerModes(const QString& channelLabel);

    void takeOver();
    QCoro::Task<> changeResponsible();

private:
    void refresh();

    crm_domain::CrmConversationEntity m_conversation;
    QString m_tag;
    CrmConversationController* m_controller = nullptr;
    bool m_takenOver = false;
    bool m_atNewest = false;
    std::optional<CrmResponsiblePick> m_pick;
    std::optional<bool> m_aiOverride;
    QWidget* m_back = nullptr;
    QWidget* m_ai = nullptr;
    QLabel* m_aiText = nullptr;
    QWidget* m_owner = nullptr;
    CrmClampedLabel* m_ownerText = nullptr;
    QWidget* m_ownerInitials = nullptr;
    QWidget* m_opportunity = nullptr;
    shared::ChatWidget* m_chat = nullptr;
    QWidget* m_state = nullptr;
    QLabel* m_stateText = nullptr;
    QWidget* m_spinner = nullptr;
    QWidget* m_retry = nullptr;
    QWidget* m_viewOnly = nullptr;
    QWidget* m_take = nullptr;
    CrmComposer* m_composer = nullptr;
};

}  // namespace crm
