#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "mail/pages/mail_controller.h"
#include "shared/framework/one_shot_timer.h"

class QLabel;
class QPlainTextEdit;

namespace mail {

class MailComposeSuggestions;
class MailFilledButton;
class MailIconButton;

// One recipients row's field: the chips of its list, then the input for
// the address being typed, bound to the draft's list and typing text.
class MailRecipientsField : public QWidget {
    Q_OBJECT
public:
    MailRecipientsField(QList<mail_domain::MailAddressEntity>* list, MailTextField* typing, QString hint,
                        QWidget* parent = nullptr);
    QLineEdit* input() const { return m_input; }
    const QList<mail_domain::MailAddressEntity>& addresses() const { return *m_list; }
    QList<QWidget*> chips() const { return m_chips; }
    // Takes the finished addresses out of the typed text; with `keepLast`
    // the last piece (the one being typed) stays. True when one was added.
    bool commit(bool keepLast = false);
    // Adds an address unless the list holds its e-mail in any letter case.
    void add(const mail_domain::MailAddressEntity& address);
    void removeEmail(const QString& email);
    void removeLast();
    // The text that is left over after a commit, trimmed.
    QString leftOver() const { return m_input->text().trimmed(); }
    void refresh();
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool apply) const;

    QList<mail_domain::MailAddressEntity>* m_list;
    QPointer<MailTextField> m_typing;
    QString m_hint;
    QLineEdit* m_input;
    QList<QWidget*> m_chips;
};

// The pane in which a message is written: a new message, a reply, a reply
// to all or a forward. It edits the controller's draft, so closing and
// opening it again loses nothing; Bcc addresses go out in the envelope only.
class MailCompose : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLookupPause{200};

    struct Args {
        MailController* controller = nullptr;
        MailDraftPtr draft;
        // Fills the reader pane or a page; false inline under a conversation.
        bool standalone = true;
        // After a send, a discard and a close.
        std::function<void()> onClose;
        // Makes the suggestion lookup's pause; a Qt timer without it.
        std::function<std::unique_ptr<shared::OneShotTimer>()> makeLookupTimer;
    };
    explicit MailCompose(Args args, QWidget* parent = nullptr);
    ~MailCompose() override;

    const MailDraftPtr& draft() const { return m_args.draft; }
    bool standalone() const { return m_args.standalone; }
    QString title() const;
    MailRecipientsField* toField() const { return m_to; }
    MailRecipientsField* ccField() const { return m_cc; }
    MailRecipientsField* bccField() const { return m_bcc; }
    QWidget* ccRow() const { return m_ccRow; }
    QWidget* bccRow() const { return m_bccRow; }
    QAbstractButton* ccButton() const;
    QAbstractButton* bccButton() const;
    QLineEdit* subjectEdit() const { return m_subject; }
    QPlainTextEdit* bodyEdit() const { return m_body; }
    MailFilledButton* sendButton() const { return m_send; }
    MailIconButton* discardButton() const { return m_discard; }
    MailIconButton* closeButton() const { return m_close; }
    QString errorText() const;
    bool sending() const { return m_sending; }
    MailComposeSuggestions* suggestions() const { return m_suggestions; }
    QString fromLine() const;

    // The text appended to the body when sending: nothing for a new message,
    // the forwarded message, or the answered one quoted with "> ".
    static QString quoteOf(const MailDraft& draft);
    // What a typed piece must look like to be an address.
    static bool isEmail(const QString& text);

    void send();
    void discard();
    void closeDraft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildRows();
    QWidget* row(const QString& label, QWidget* content, QWidget* trailing = nullptr);
    void watch(MailRecipientsField* field);
    void lookUp(MailRecipientsField* field);
    void hideSuggestions();
    void pick(MailRecipientsField* field, const mail_domain::MailAddressEntity& address);
    bool onKey(MailRecipientsField* field, QKeyEvent* event);
    void setError(const QString& text);
    void setSending(bool sending);
    void fitBody();
    void showCcRow();
    void showBccRow();

    Args m_args;
    std::unique_ptr<shared::OneShotTimer> m_lookupTimer;
    int m_lookupGeneration = 0;
    bool m_sending = false;
    MailRecipientsField* m_to = nullptr;
    MailRecipientsField* m_cc = nullptr;
    MailRecipientsField* m_bcc = nullptr;
    QWidget* m_ccRow = nullptr;
    QWidget* m_bccRow = nullptr;
    QAbstractButton* m_ccButton = nullptr;
    QAbstractButton* m_bccButton = nullptr;
    QLabel* m_error = nullptr;
    QLineEdit* m_subject = nullptr;
    QPlainTextEdit* m_body = nullptr;
    MailFilledButton* m_send = nullptr;
    MailIconButton* m_discard = nullptr;
    MailIconButton* m_close = nullptr;
    MailComposeSuggestions* m_suggestions = nullptr;
    bool m_focusedOnce = false;
};

// The floating card of suggested addresses under a recipients field.
class MailComposeSuggestions : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kRowHeight = 44;
    explicit MailComposeSuggestions(QWidget* parent);
    void setAddresses(QList<mail_domain::MailAddressEntity> addresses);
    const QList<mail_domain::MailAddressEntity>& addresses() const { return m_addresses; }
    void setHighlighted(int index);
    int highlighted() const { return m_highlighted; }
    MailRecipientsField* owner() const { return m_owner; }
    void setOwner(MailRecipientsField* owner) { m_owner = owner; }
    // Whether it is open for `field`: its own, showing, with an address.
    bool openFor(const MailRecipientsField* field) const;
    void placeUnder(QWidget* anchor);
    QRect rowRect(int index) const;

    std::function<void(const mail_domain::MailAddressEntity&)> onPick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<mail_domain::MailAddressEntity> m_addresses;
    int m_highlighted = 0;
    QPointer<MailRecipientsField> m_owner;
};

}  // namespace mail
