#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

#include "mail/pages/mail_controller.h"

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace mail {

class MailBodyView;
class MailCompose;
class MailIconButton;
class MailMenu;
class MailOutlinedButton;
class MailSpinner;

// One expanded message of the open conversation: the head with its actions,
// the details box, the body and the attachments. Built once per message and
// told of changes in place: a star or a read mark keeps its laid-out body.
class MailMessageCard : public QWidget {
    Q_OBJECT
public:
    struct Args {
        MailController* controller = nullptr;
        bool collapsible = false;
        std::function<void(const mail_domain::MailMessageEntity&, MailReplyKind)> onReply;
    };
    MailMessageCard(mail_domain::MailMessageEntity message, Args args, QWidget* parent = nullptr);

    const mail_domain::MailMessageEntity& message() const { return m_message; }
    void setMessage(const mail_domain::MailMessageEntity& message);
    void setCollapsible(bool collapsible);
    // The body view; null while the body is loading.
    MailBodyView* body() const { return m_body; }
    QWidget* detailsBox() const { return m_details; }
    bool detailsShown() const { return m_details != nullptr && m_details->isVisible(); }
    void toggleDetails();
    QWidget* summary() const { return m_summary; }
    QString summaryText() const;
    MailIconButton* collapseButton() const { return m_collapse; }
    MailIconButton* moreButton() const { return m_more; }
    MailMenu* moreMenu();
    // "to me, Lee, cc Ana".
    static QString summaryOf(const mail_domain::MailMessageEntity& message, const QString& ownEmail);

private:
    void showBody();

    mail_domain::MailMessageEntity m_message;
    Args m_args;
    QVBoxLayout* m_column;
    QWidget* m_summary = nullptr;
    QLabel* m_summaryText = nullptr;
    QWidget* m_details = nullptr;
    MailBodyView* m_body = nullptr;
    MailSpinner* m_spinner = nullptr;
    QWidget* m_attachments = nullptr;
    MailIconButton* m_collapse = nullptr;
    MailIconButton* m_more = nullptr;
    MailMenu* m_menu = nullptr;
};

// The reading pane: the composer of a new message, else the open
// conversation with its toolbar, messages and reply area, else an empty
// state. It keeps no data: it reads the controller and calls it, and shows
// what changes in place.
class MailReader : public QWidget {
    Q_OBJECT
public:
    struct Args {
        MailController* controller = nullptr;
        std::function<void(const mail_domain::MailMessageEntity&, MailReplyKind)> onReply;
        // Only on a page of its own (narrow layout).
        std::function<void()> onBack;
    };
    explicit MailReader(Args args, QWidget* parent = nullptr);

    // What is shown: "compose", "conversation" or "nothing".
    QString shown() const;
    MailCompose* compose() const { return m_compose; }
    MailCompose* inlineCompose() const { return m_inlineCompose; }
    QWidget* nothingOpen() const { return m_nothing; }
    QWidget* toolbar() const { return m_toolbar; }
    QString subjectText() const;
    MailIconButton* starButton() const { return m_star; }
    QList<MailMessageCard*> cards() const;
    // The collapsed lines, in thread order.
    QList<QWidget*> lines() const;
    MailMessageCard* cardOf(const QString& id) const;
    QWidget* entryOf(const QString& id) const;
    QList<QWidget*> tagChips() const;
    QList<MailOutlinedButton*> replyButtons() const;
    MailIconButton* toolbarButton(const QString& objectName) const;
    MailMenu* moveMenu();
    MailMenu* moreMenu();
    QString emptyText() const;
    QScrollArea* scroll() const { return m_scroll; }

private:
    void refresh();
    void refreshConversation();
    void buildToolbar();
    void afterAction();
    QList<mail_domain::MailMessageEntity> conversation() const;
    QWidget* entryFor(const mail_domain::MailMessageEntity& message, bool expanded, bool collapsible);

    Args m_args;
    MailController* c;
    QStackedLayout* m_stack;
    QWidget* m_composeHolder;
    QPointer<MailCompose> m_compose;
    QWidget* m_conversation;
    QWidget* m_toolbar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_entries = nullptr;
    QLabel* m_subject = nullptr;
    MailIconButton* m_star = nullptr;
    QWidget* m_tags = nullptr;
    MailSpinner* m_threadSpinner = nullptr;
    QWidget* m_replyButtons = nullptr;
    QWidget* m_replyAll = nullptr;
    QPointer<MailCompose> m_inlineCompose;
    QWidget* m_nothing;
    QLabel* m_emptyText = nullptr;
    // The entries shown, by message id, with whether each is a card.
    struct Entry {
        QString id;
        QWidget* widget = nullptr;
        bool expanded = false;
    };
    QList<Entry> m_shownEntries;
    QMetaObject::Connection m_scheduled;
    bool m_pending = false;
    MailMenu* m_moveMenu = nullptr;
    MailMenu* m_moreMenu = nullptr;
};

}  // namespace mail
