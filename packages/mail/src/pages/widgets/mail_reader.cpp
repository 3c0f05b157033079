/*
 * Shows the reading side of the mail screen as one of three stacked pages: a composer for a new
 * message, the open conversation, or a hint that nothing is open. The reader listens to the
 * controller's values and answers a change with one deferred refresh(), which picks the page from
 * the current draft and the open message. For a conversation, refreshConversation() matches the
 * messages against the widgets already on screen and keeps, builds or deletes them, as full cards
 * or one-line entries. Taps go the other way: they call the controller or the host's callbacks,
 * and a controller value that changes brings the next refresh. Controller tasks are started
 * without waiting for them, except for a move through the folder menu, which is awaited before the
 * pane goes back.
 */
#include "mail/pages/widgets/mail_reader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "mail/pages/widgets/mail_body_view.h"
#include "mail/pages/widgets/mail_compose.h"
#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_theme.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"

namespace mail {

using mail_domain::MailAddressEntity;
using mail_domain::MailFolderKind;
using mail_domain::MailMessageEntity;

namespace mail_reader_parts {

// Keys are plain ASCII literals, so the Latin-1 conversion loses nothing.
QString translated(const char* key, const QStringList& args = {}) { return shared::tr(QString::fromLatin1(key), args); }

bool sameEmail(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Empty until the mailbox has a value, so callers need no check of their own.
QString ownEmailOf(const MailController* c) {
    const auto box = c->mailbox.value();
    return box ? box->address.email : QString();
}

// Takes over the task, so the caller neither awaits it nor keeps it; the text names the action for
// detach(). QCoro tasks start running when they are created, so the work is already under way when
// it gets here.
void run(QCoro::Task<> task, const char* what) { common::detach(std::move(task), QString::fromLatin1(what)); }

// A collapsed message: avatar, sender, preview and date on one line.
class MessageLine : public MailTapArea {
public:
    // The suffix for the user's own messages depends on `mine`, and `now` is the moment the date
    // text is worked out against. Both are fixed at construction.
    MessageLine(const MailMessageEntity& message, bool mine, const QDateTime& now, std::function<void()> onTap,
                QWidget* parent)
        : MailTapArea(std::move(onTap), parent) {
        setObjectName(QStringLiteral("mailMessageLine"));
        // A plain QWidget subclass doesn't paint a style sheet background without
        // WA_StyledBackground, and WA_Hover makes it repaint on enter and leave so that the :hover
        // rule shows.
        setAttribute(Qt::WA_StyledBackground);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("#mailMessageLine{background:%1;border:1px solid %2;border-radius:8px;}"
                                     "#mailMessageLine:hover{background:%3;}")
                          .arg(MailColors::white.name(), MailColors::line.name(), MailColors::hoveredRow.name()));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(10);
        row->addWidget(new MailAvatar(message.from, 28, this));
        QString name = message.from.display();
        if (mine) name += translated("mail_you_suffix");
        QLabel* sender = mailLabel(name, mailText(13, MailColors::ink, 600), this);
        sender->setFixedWidth(150);
        // QLabel cuts long text off without a mark, so the name is shortened with an ellipsis to
        // the same 150 pixels as the fixed width. The suffix added above is part of the text being
        // measured.
        sender->setText(sender->fontMetrics().elidedText(name, Qt::ElideRight, 150));
        row->addWidget(sender);
        QLabel* preview = mailLabel(message.preview(), mailText(13, MailColors::secondary), this);
        // With the Ignored policy the label's own text width plays no part in the layout: a long
        // preview fills the space left over and can't push the date out of the line.
        preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(preview, 1);
        row->addWidget(mailLabel(mailReaderDate(message.date.toQDateTime().toLocalTime(), now),
                                 mailText(12, MailColors::secondary), this));
    }
};

}  // namespace mail_reader_parts

// ---------------------------------------------------------------- card

QString MailMessageCard::summaryOf(const MailMessageEntity& message, const QString& ownEmail) {
    using namespace mail_reader_parts;
    // Turns an address list into names joined by commas, with the user's own address replaced by
    // the word for "me".
    const auto names = [&](const QList<MailAddressEntity>& list) {
        QStringList out;
        for (const MailAddressEntity& a : list)
            out.append(sameEmail(a.email, ownEmail) ? translated("mail_me") : a.display());
        return out.join(QStringLiteral(", "));
    };
    // An empty list adds no part, so no stray comma appears. With the user and Bob in `to` and Ann
    // in `cc`, the first part is built from "me, Bob", the second from "Ann", and a comma joins
    // the two. With both lists empty the result is an empty string.
    QStringList parts;
    if (!message.to.isEmpty()) parts.append(translated("mail_to_summary", {names(message.to)}));
    if (!message.cc.isEmpty()) parts.append(translated("mail_cc_summary", {names(message.cc)}));
    return parts.join(QStringLiteral(", "));
}

// Builds the header once and leaves what is below it to showBody(), which can run again later. The
// header must be in the column first, since showBody() and toggleDetails() insert by position and
// count it as item 0.
MailMessageCard::MailMessageCard(MailMessageEntity message, Args args, QWidget* parent)
    : QWidget(parent), m_message(std::move(message)), m_args(std::move(args)) {
    using namespace mail_reader_parts;
    setObjectName(QStringLiteral("mailMessageCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#mailMessageCard{background:%1;border:1px solid %2;border-radius:8px;}")
                      .arg(MailColors::white.name(), MailColors::line.name()));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 14, 16, 16);
    m_column->setSpacing(12);
    MailController* c = m_args.controller;

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new MailAvatar(m_message.from, 36, this), 0, Qt::AlignTop);
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    nameRow->addWidget(mailLabel(m_message.from.display(), mailText(13, MailColors::ink, 600), this));
    // A sender without a name, or with one made of blanks, gets no separate address label.
    if (!m_message.from.name.trimmed().isEmpty()) {
        QLabel* email = mailLabel(m_message.from.email, mailText(12, MailColors::secondary), this);
        email->setObjectName(QStringLiteral("mailCardSenderEmail"));
        nameRow->addWidget(email);
    }
    nameRow->addStretch(1);
    who->addLayout(nameRow);
    // Without recipients there is nothing to unfold, so m_summary and m_summaryText are not
    // created; summaryText() tests for that.
    if (!m_message.to.isEmpty() || !m_message.cc.isEmpty()) {
        m_summary = new MailTapArea([this] { toggleDetails(); }, this);
        m_summary->setObjectName(QStringLiteral("mailCardSummary"));
        m_summary->setCursor(Qt::PointingHandCursor);
        auto* summary = new QHBoxLayout(m_summary);
        summary->setContentsMargins(0, 0, 0, 0);
        summary->setSpacing(4);
        m_summaryText = mailLabel(summaryOf(m_message, ownEmailOf(c)), mailText(12, MailColors::secondary), m_summary);
        // Maximum keeps the label from growing past its text, so the chevron stays right beside
        // it, and the minimum width of 1 lets a long recipient list shrink instead of widening the
        // card.
        m_summaryText->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        m_summaryText->setMinimumWidth(1);
        summary->addWidget(m_summaryText);
        summary->addWidget(new MailIcon(MailIcons::chevronDown, 12, MailColors::secondary, false, m_summary));
        summary->addStretch(1);
        who->addWidget(m_summary);
    }
    head->addLayout(who, 1);
    head->addWidget(mailLabel(mailReaderDate(m_message.date.toQDateTime().toLocalTime(), c->now()),
                              mailText(12, MailColors::secondary), this),
                    0, Qt::AlignTop);
    // The helper captures by reference because it is used only inside this constructor. The tap
    // handler outlives it, so it holds `kind` by value and reads m_message when tapped, which
    // gives the host the message as last set by setMessage().
    const auto replyButton = [&](const QStringList& icon, const char* key, MailReplyKind kind, const char* name) {
        auto* button = new MailIconButton({.icon = icon,
                                           .tooltip = translated(key),
                                           .onTap =
                                               [this, kind] {
                                                   if (m_args.onReply) m_args.onReply(m_message, kind);
                                               }},
                                          this);
        button->setObjectName(QString::fromLatin1(name));
        head->addWidget(button, 0, Qt::AlignTop);
    };
    replyButton(MailIcons::reply, "mail_reply", MailReplyKind::reply, "mailCardReply");
    replyButton(MailIcons::replyAll, "mail_reply_all", MailReplyKind::replyAll, "mailCardReplyAll");
    replyButton(MailIcons::forward, "mail_forward", MailReplyKind::forward, "mailCardForward");
    m_more = new MailIconButton({.icon = MailIcons::dots,
                                 .tooltip = translated("mail_more"),
                                 .onTap =
                                     [this] {
                                         // The menu is built at the tap, so its labels follow the
                                         // current star and read marks. The strings compared below
                                         // are the item ids given in moreMenu() and must stay
                                         // equal to them.
                                         moreMenu()->popupBelow(m_more, [this](const QString& value) {
                                             MailController* c = m_args.controller;
                                             if (value == u"star") run(c->toggleStar(m_message), "star a message");
                                             if (value == u"unread") run(c->toggleRead(m_message), "mark a message");
                                             if (value == u"original") showMailOriginal(m_message, this);
                                         });
                                     }},
                                this);
    m_more->setObjectName(QStringLiteral("mailCardMore"));
    head->addWidget(m_more, 0, Qt::AlignTop);
    // The card doesn't fold itself: it asks the controller, and the reader puts a line in its
    // place when the refreshed expanded ids no longer include this message.
    m_collapse = new MailIconButton({.icon = MailIcons::chevronUp,
                                     .tooltip = translated("mail_collapse"),
                                     .onTap = [this] { m_args.controller->toggleExpanded(m_message); }},
                                    this);
    m_collapse->setObjectName(QStringLiteral("mailCardCollapse"));
    m_collapse->setVisible(m_args.collapsible);
    head->addWidget(m_collapse, 0, Qt::AlignTop);
    m_column->addLayout(head);
    showBody();
}

// Makes a fresh menu and deletes the previous one, so a returned pointer is good only until the
// next call. The card is the parent and deletes the last menu with itself.
MailMenu* MailMessageCard::moreMenu() {
    using namespace mail_reader_parts;
    delete m_menu;
    m_menu = new MailMenu(this);
    m_menu->addItem(QStringLiteral("star"), translated(m_message.isStarred ? "mail_unstar" : "mail_star"),
                    MailIcons::star);
    m_menu->addItem(QStringLiteral("unread"), translated(m_message.isRead ? "mail_mark_unread" : "mail_mark_read"),
                    m_message.isRead ? MailIcons::envelope : MailIcons::envelopeOpen);
    m_menu->addItem(QStringLiteral("original"), translated("mail_show_original"), MailIcons::page);
    return m_menu;
}

// Empty when the message has no recipients, as no summary label exists then.
QString MailMessageCard::summaryText() const { return m_summaryText ? m_summaryText->text() : QString(); }

// The box is built at the first tap and afterwards only shown or hidden, so cards whose details
// are never opened don't pay for it.
void MailMessageCard::toggleDetails() {
    if (!m_details) {
        m_details = mailDetailsBox(m_message, this);
        // The indent of 46 is the avatar's 36 pixels plus the header's spacing of 10, which lines
        // the box up with the sender's name.
        m_details->setContentsMargins(46, 0, 0, 0);
        // Position 1 is directly under the header and pushes the body to position 2; showBody()
        // counts on this when it replaces the body.
        m_column->insertWidget(1, m_details);
        return;
    }
    m_details->setVisible(!m_details->isVisible());
}

// Called by the reader when a kept card's conversation grows from one message to several, or
// shrinks back.
void MailMessageCard::setCollapsible(bool collapsible) {
    m_args.collapsible = collapsible;
    m_collapse->setVisible(collapsible);
}

// Shows either a spinner or the content. m_spinner also serves as the record that the card is
// still waiting, which setMessage() reads. It can be called repeatedly: old widgets are deleted
// before new ones take their place, and deleting a widget also takes it out of the layout.
void MailMessageCard::showBody() {
    // An empty body alone doesn't mean loading: the message may simply have no text. It counts as
    // loading only while the thread is being fetched and there is no HTML part either.
    const bool loading = m_message.body.isEmpty() && !m_message.html && m_args.controller->threadLoading.value();
    if (loading) {
        if (!m_spinner) {
            m_spinner = new MailSpinner(16, MailColors::accent, this);
            m_column->addWidget(m_spinner, 0, Qt::AlignLeft);
        }
        return;
    }
    delete m_spinner;
    m_spinner = nullptr;
    delete m_body;
    m_body = new MailBodyView(m_message, this);
    // The body goes under the details box if there is one, otherwise straight under the header.
    // The attachment list is added after it and so ends up last.
    m_column->insertWidget(m_details ? 2 : 1, m_body);
    delete m_attachments;
    m_attachments = nullptr;
    if (!m_message.attachments.isEmpty()) {
        m_attachments = mailAttachmentList(m_message.attachments, this);
        m_column->addWidget(m_attachments);
    }
}

void MailMessageCard::setMessage(const MailMessageEntity& message) {
    // Both comparisons need the old message, so they come before m_message is overwritten.
    const bool bodyChanged = MailBodyView::sourceOf(message).text != MailBodyView::sourceOf(m_message).text ||
                             message.attachments != m_message.attachments;
    // A thread can finish loading with this message still empty. Nothing has changed then, but the
    // spinner must go: with wasLoading true and threadLoading false, showBody() runs and puts the
    // empty body in its place.
    const bool wasLoading = m_spinner != nullptr;
    m_message = message;
    // A star or a read mark keeps the laid-out body; new content lays it out again.
    if (bodyChanged || (wasLoading && !m_args.controller->threadLoading.value())) showBody();
}

// ---------------------------------------------------------------- reader

MailReader::MailReader(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)), c(m_args.controller) {
    using namespace mail_reader_parts;
    setObjectName(QStringLiteral("mailReader"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#mailReader{background:%1;}").arg(MailColors::ground.name()));
    // Just one of the three pages added below is visible at a time; refresh() chooses it and
    // shown() reports it.
    m_stack = new QStackedLayout(this);

    m_composeHolder = new QWidget(this);
    auto* holder = new QVBoxLayout(m_composeHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_composeHolder);

    m_conversation = new QWidget(this);
    auto* column = new QVBoxLayout(m_conversation);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Needs m_conversation, which becomes the toolbar's parent, so it can't be called earlier.
    buildToolbar();
    column->addWidget(m_toolbar);
    m_scroll = new QScrollArea(m_conversation);
    m_scroll->setObjectName(QStringLiteral("mailReaderScroll"));
    // The content takes the viewport's width, so with the horizontal bar switched off long
    // subjects wrap instead of running out of reach.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("mailReaderContent"));
    content->setStyleSheet(QStringLiteral("#mailReaderContent{background:%1;}").arg(MailColors::ground.name()));
    // The order of items matters here: the subject row is item 0 and the tags are item 1, then
    // come the message entries, the spinner, the reply buttons and a stretch.
    // refreshConversation() inserts entries from position 2, so anything new above them must
    // change that number too.
    m_entries = new QVBoxLayout(content);
    m_entries->setContentsMargins(24, 20, 24, 24);
    m_entries->setSpacing(8);
    auto* subjectRow = new QHBoxLayout;
    m_subject = mailLabel(QString(), mailText(18, MailColors::ink, 600), content);
    m_subject->setObjectName(QStringLiteral("mailReaderSubject"));
    m_subject->setWordWrap(true);
    m_subject->setTextInteractionFlags(Qt::TextSelectableByMouse);
    subjectRow->addWidget(m_subject, 1);
    m_star = new MailIconButton({.icon = MailIcons::star,
                                 .tooltip = translated("mail_star"),
                                 .onTap =
                                     [this] {
                                         if (const auto open = c->openMessage.value())
                                             run(c->toggleStar(*open), "star the open message");
                                     }},
                                content);
    m_star->setObjectName(QStringLiteral("mailReaderStar"));
    subjectRow->addWidget(m_star, 0, Qt::AlignTop);
    m_entries->addLayout(subjectRow);
    m_tags = new QWidget(content);
    m_tags->setObjectName(QStringLiteral("mailReaderTags"));
    // The layout installs itself on m_tags and belongs to it, hence no variable.
    new QHBoxLayout(m_tags);
    m_tags->layout()->setContentsMargins(0, 0, 0, 0);
    m_tags->layout()->setSpacing(6);
    m_tags->layout()->setAlignment(Qt::AlignLeft);
    m_entries->addWidget(m_tags);
    m_threadSpinner = new MailSpinner(18, MailColors::accent, content);
    m_entries->addWidget(m_threadSpinner, 0, Qt::AlignHCenter);
    m_replyButtons = new QWidget(content);
    m_replyButtons->setObjectName(QStringLiteral("mailReplyButtons"));
    auto* replies = new QHBoxLayout(m_replyButtons);
    replies->setContentsMargins(0, 8, 0, 0);
    replies->setSpacing(8);
    const auto replyButton = [&](const char* key, const QStringList& icon, MailReplyKind kind) {
        auto* button = new MailOutlinedButton(
            icon, translated(key),
            [this, kind] {
                // The conversation is read at the tap, so the answer goes to the last message of
                // the thread as it is then, not to the one that was last when the button was made.
                const QList<MailMessageEntity> all = conversation();
                if (!all.isEmpty() && m_args.onReply) m_args.onReply(all.last(), kind);
            },
            m_replyButtons);
        replies->addWidget(button);
        return button;
    };
    replyButton("mail_reply", MailIcons::reply, MailReplyKind::reply)->setObjectName(QStringLiteral("mailReplyButton"));
    // Kept in a member because refreshConversation() hides it when there are too few recipients.
    m_replyAll = replyButton("mail_reply_all", MailIcons::replyAll, MailReplyKind::replyAll);
    m_replyAll->setObjectName(QStringLiteral("mailReplyAllButton"));
    replyButton("mail_forward", MailIcons::forward, MailReplyKind::forward)
        ->setObjectName(QStringLiteral("mailForwardButton"));
    replies->addStretch(1);
    m_entries->addWidget(m_replyButtons);
    m_entries->addStretch(1);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);
    m_stack->addWidget(m_conversation);

    m_nothing = new QWidget(this);
    m_nothing->setObjectName(QStringLiteral("mailNothingOpen"));
    auto* empty = new QVBoxLayout(m_nothing);
    empty->addStretch(1);
    auto* badge = new QWidget(m_nothing);
    badge->setFixedSize(56, 56);
    badge->setAttribute(Qt::WA_StyledBackground);
    badge->setStyleSheet(
        QStringLiteral("background:%1;border-radius:14px;").arg(mailTintOverWhite(MailColors::accent, 0.1).name()));
    auto* badgeIcon = new QHBoxLayout(badge);
    badgeIcon->addWidget(new MailIcon(MailIcons::envelope, 26, MailColors::accent, false, badge), 0, Qt::AlignCenter);
    empty->addWidget(badge, 0, Qt::AlignHCenter);
    QLabel* title = mailLabel(translated("mail_no_message_selected"), mailText(15, MailColors::ink, 600), m_nothing);
    empty->addWidget(title, 0, Qt::AlignHCenter);
    m_emptyText = mailLabel(QString(), mailText(13, MailColors::secondary), m_nothing);
    m_emptyText->setObjectName(QStringLiteral("mailNothingOpenText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    // The whole width: a wrapped label kept to its one-line width is cut off.
    m_emptyText->setContentsMargins(24, 0, 24, 0);
    empty->addWidget(m_emptyText);
    empty->addStretch(1);
    m_stack->addWidget(m_nothing);

    // Every value the pane shows; several changes in one turn refresh once.
    auto* holderBindings = new shared::BindingHolder(this);
    // The first change sets m_pending and starts a zero timer; further changes before the event
    // loop runs it return at once. If one action changes openMessage, thread and threadLoading,
    // refresh() still runs once and sees all three. The delay matters for taps too: refreshing can
    // delete the very line that was tapped, which must not happen inside its own handler. With
    // `this` as context the timer is dropped if the reader is destroyed.
    const auto later = [this] {
        if (m_pending) return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            refresh();
        });
    };
    holderBindings->keep(c->draft.listen([later](const MailDraftPtr&) { later(); }, this));
    holderBindings->keep(c->openMessage.listen([later](const auto&) { later(); }, this));
    holderBindings->keep(c->thread.listen([later](const auto&) { later(); }, this));
    holderBindings->keep(c->expandedIds.listen([later](const auto&) { later(); }, this));
    holderBindings->keep(c->threadLoading.listen([later](const bool&) { later(); }, this));
    holderBindings->keep(c->mailbox.listen([later](const auto&) { later(); }, this));
    holderBindings->keep(c->folderId.listen([later](const QString&) { later(); }, this));
    // The first fill is done directly, so the pane has a page and texts before the event loop
    // runs.
    refresh();
}

// Whether the host gave an onBack callback decides the form: with it the bar is 60 high and starts
// with a back button, without it the bar is 40 high and closing is left to the more menu.
void MailReader::buildToolbar() {
    using namespace mail_reader_parts;
    m_toolbar = new QWidget(m_conversation);
    m_toolbar->setObjectName(QStringLiteral("mailReaderToolbar"));
    m_toolbar->setAttribute(Qt::WA_StyledBackground);
    m_toolbar->setStyleSheet(QStringLiteral("#mailReaderToolbar{background:%1;border-bottom:1px solid %2;}")
                                 .arg(MailColors::white.name(), MailColors::line.name()));
    m_toolbar->setFixedHeight(m_args.onBack ? 60 : 40);
    auto* row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(2);
    if (m_args.onBack) {
        auto* back = new shared::AppNavBarBackButton([this] { m_args.onBack(); }, Qt::white, m_toolbar);
        back->setObjectName(QStringLiteral("mailReaderBack"));
        row->addWidget(back);
    }
    row->addStretch(1);
    // Returns the button, so a caller whose handler needs the button itself can set that handler
    // afterwards.
    const auto button = [&](const char* name, const QStringList& icon, const char* key, std::function<void()> onTap) {
        auto* b = new MailIconButton({.icon = icon, .tooltip = translated(key), .onTap = std::move(onTap)}, m_toolbar);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        return b;
    };
    // Starts the move and goes back straight away, without waiting for the result. The handlers
    // below each hold a copy of this lambda, as it ends with buildToolbar().
    const auto moveTo = [this](MailFolderKind kind) {
        if (const auto open = c->openMessage.value()) run(c->moveTo(*open, kind), "move the open message");
        afterAction();
    };
    button("mailArchive", MailIcons::archive, "mail_archive", [moveTo] { moveTo(MailFolderKind::archive); });
    button("mailDelete", MailIcons::trash, "mail_delete", [moveTo] { moveTo(MailFolderKind::trash); });
    button("mailMoveToInbox", MailIcons::inbox, "mail_move_to_inbox", [moveTo] { moveTo(MailFolderKind::inbox); });
    button("mailMarkUnread", MailIcons::envelope, "mail_mark_unread", [this] {
        if (const auto open = c->openMessage.value()) run(c->toggleRead(*open), "mark the open message unread");
        c->closeMessage();
        afterAction();
    });
    MailIconButton* move = button("mailMoveTo", MailIcons::folderArrow, "mail_move_to", {});
    // Set after creation because the menu pops up below this button, and its pointer doesn't exist
    // until button() has returned.
    move->setOnTap([this, move] {
        moveMenu()->popupBelow(move, [this](const QString& id) {
            // Read again when an item is chosen, since the open message may have changed or closed
            // while the menu was up.
            const auto open = c->openMessage.value();
            if (!open) return;
            QPointer<MailReader> alive(this);
            // Here the pane goes back only after the move has finished. The coroutine gets its
            // values as parameters, not captures: parameters are copied into its frame, whereas
            // captures would die with the temporary lambda at the end of this statement. The
            // reader may be gone by the time the move ends, which the QPointer reveals.
            common::detach(
                [](QPointer<MailReader> alive, QCoro::Task<> moving) -> QCoro::Task<> {
                    co_await std::move(moving);
                    if (alive) alive->afterAction();
                }(alive, c->move(*open, id)),
                QStringLiteral("move the open message"));
        });
    });
    button("mailTags", MailIcons::tag, "mail_tags",
           [this] { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); });
    MailIconButton* more = button("mailReaderMore", MailIcons::dots, "mail_more", {});
    more->setOnTap([this, more] {
        moreMenu()->popupBelow(more, [this](const QString& value) {
            const auto open = c->openMessage.value();
            if (!open) return;
            if (value == u"star") run(c->toggleStar(*open), "star the open message");
            if (value == u"spam") {
                run(c->moveTo(*open, MailFolderKind::spam), "report spam");
                afterAction();
            }
            if (value == u"close") c->closeMessage();
        });
    });
}

// Lists the inbox and the custom folders, leaving out the one the open message is in. With an
// inbox, an archive and a custom "Work" folder, a message in the inbox is offered just "Work". The
// item id is the folder id, which the toolbar hands on to the controller's move(). Without a
// mailbox the menu is empty.
MailMenu* MailReader::moveMenu() {
    delete m_moveMenu;
    m_moveMenu = new MailMenu(this);
    const auto box = c->mailbox.value();
    const auto open = c->openMessage.value();
    if (box)
        for (const auto& f : box->folders) {
            if (f.kind != MailFolderKind::inbox && f.kind != MailFolderKind::custom) continue;
            if (open && f.id == open->folderId) continue;
            m_moveMenu->addItem(f.id, f.name, f.kind == MailFolderKind::inbox ? MailIcons::inbox : MailIcons::folder);
        }
    return m_moveMenu;
}

MailMenu* MailReader::moreMenu() {
    using namespace mail_reader_parts;
    delete m_moreMenu;
    m_moreMenu = new MailMenu(this);
    const auto open = c->openMessage.value();
    m_moreMenu->addItem(QStringLiteral("star"), translated(open && open->isStarred ? "mail_unstar" : "mail_star"),
                        MailIcons::star);
    const auto shownFolder = c->folder();
    // Reporting spam is left out only when the shown folder is known to be the spam folder; with
    // no folder known it is offered.
    if (!shownFolder || shownFolder->kind != MailFolderKind::spam)
        m_moreMenu->addItem(QStringLiteral("spam"), translated("mail_report_spam"), MailIcons::spam, true);
    // With onBack the back button already leaves the message, so the item appears only without it.
    if (!m_args.onBack) m_moreMenu->addItem(QStringLiteral("close"), translated("mail_close"), MailIcons::cross);
    return m_moreMenu;
}

// Leaves the conversation if the host can go back; otherwise the pane stays and follows the
// controller's values.
void MailReader::afterAction() {
    if (m_args.onBack) m_args.onBack();
}

// Falls back from the loaded thread to the open message alone, so a conversation can be shown
// before its thread has arrived. Empty only when neither exists.
QList<MailMessageEntity> MailReader::conversation() const {
    if (!c->thread.value().isEmpty()) return c->thread.value();
    if (const auto open = c->openMessage.value()) return {*open};
    return {};
}

QString MailReader::shown() const {
    if (m_stack->currentWidget() == m_composeHolder) return QStringLiteral("compose");
    if (m_stack->currentWidget() == m_conversation) return QStringLiteral("conversation");
    return QStringLiteral("nothing");
}

// Chooses the page in a fixed order: a draft that answers nothing comes first, then the open
// message, then the empty hint. A draft with a replyTo doesn't take the whole pane;
// refreshConversation() places it under the messages. A disposed draft is treated as none.
void MailReader::refresh() {
    using namespace mail_reader_parts;
    const MailDraftPtr draft = c->draft.value();
    if (draft && !draft->replyTo && !draft->isDisposed()) {
        // The composer is rebuilt only for a different draft. Refreshes for other reasons leave it
        // alone, along with its focus and cursor.
        if (!m_compose || m_compose->draft() != draft) {
            delete m_compose;
            m_compose = new MailCompose({.controller = c, .draft = draft, .standalone = true}, m_composeHolder);
            m_composeHolder->layout()->addWidget(m_compose);
        }
        m_stack->setCurrentWidget(m_composeHolder);
        return;
    }
    // The composer is deleted once control is back in the event loop, while the member is cleared
    // now, so the next new draft gets its own composer.
    if (m_compose) m_compose->deleteLater();
    m_compose = nullptr;
    // refreshConversation() reads the open message without testing it and relies on this check. It
    // runs before the page switch, so the page comes up already filled.
    if (c->openMessage.value()) {
        refreshConversation();
        m_stack->setCurrentWidget(m_conversation);
        return;
    }
    // Nothing open: the conversation's entries go.
    for (Entry& e : m_shownEntries) delete e.widget;
    // The widgets were just deleted; leaving the entries would give the accessors and the next
    // refresh dangling pointers.
    m_shownEntries.clear();
    if (m_inlineCompose) m_inlineCompose->deleteLater();
    m_inlineCompose = nullptr;
    QString text = translated("mail_choose_conversation");
    // The second sentence needs a shown folder with at least one unread message. With 3 unread in
    // "Work", the translation gets "3" and "Work".
    if (const auto f = c->folder(); f && f->unreadEmails >= 1)
        text += u' ' + translated("mail_unread_in", {QString::number(f->unreadEmails), f->name});
    m_emptyText->setText(text);
    m_stack->setCurrentWidget(m_nothing);
}

// Creates the widget for one message but doesn't place it; refreshConversation() puts it in the
// layout. The scroll area's content is the parent, so it is deleted with the pane at the latest.
QWidget* MailReader::entryFor(const MailMessageEntity& message, bool expanded, bool collapsible) {
    using namespace mail_reader_parts;
    QWidget* content = m_scroll->widget();
    if (expanded)
        return new MailMessageCard(message, {.controller = c, .collapsible = collapsible, .onReply = m_args.onReply},
                                   content);
    const bool mine = sameEmail(message.from.email, ownEmailOf(c));
    return new MessageLine(
        message, mine, c->now(), [this, message] { c->toggleExpanded(message); }, content);
}

// Brings the conversation page in line with the controller in several steps: subject and star,
// tags, entries, reply area, toolbar. Needs an open message.
void MailReader::refreshConversation() {
    using namespace mail_reader_parts;
    const MailMessageEntity open = *c->openMessage.value();
    const QList<MailMessageEntity> all = conversation();
    const QList<QString>& expandedIds = c->expandedIds.value();
    m_subject->setText(open.subject.isEmpty() ? translated("mail_no_subject") : open.subject);
    m_star->setIcon(MailIcons::star, open.isStarred ? MailColors::star : MailColors::secondary, open.isStarred);
    m_star->setHint(translated(open.isStarred ? "mail_unstar" : "mail_star"));

    // Tag chips.
    qDeleteAll(m_tags->findChildren<MailTagChip*>(Qt::FindDirectChildrenOnly));
    // Tags are looked up through the mailbox, so none are drawn before it is there, and an id that
    // tagOf() can't resolve is skipped.
    if (const auto box = c->mailbox.value())
        for (const QString& id : open.tags)
            if (const auto tag = c->tagOf(id)) m_tags->layout()->addWidget(new MailTagChip(*tag, m_tags));
    // Counts the chips really made, not the message's tag ids; a row without chips is hidden so
    // that it leaves no gap under the subject.
    m_tags->setVisible(!m_tags->findChildren<MailTagChip*>(Qt::FindDirectChildrenOnly).isEmpty());

    // The entries: kept where a message keeps its form, made where it changes.
    QList<Entry> next;
    // Each message either takes over a widget from m_shownEntries or gets a new one, and `next`
    // collects them in thread order. Entries taken over are removed from the old list, so what
    // remains there after the loop is no longer wanted and is deleted.
    for (qsizetype i = 0; i < all.size(); ++i) {
        const MailMessageEntity& m = all[i];
        // With no expanded ids the last message is opened by default. For messages A, B and C, an
        // empty list makes C a card and A and B lines; a list holding just A makes A the card and
        // C a line.
        const bool expanded = expandedIds.contains(m.id) || (i == all.size() - 1 && expandedIds.isEmpty());
        // A message on its own has nothing to fold away for, so its card gets no collapse button.
        const bool collapsible = all.size() >= 2;
        // The form must match as well as the id: when a line is expanded its old widget isn't
        // found here, so a card is made and the line is deleted below.
        auto found = std::find_if(m_shownEntries.begin(), m_shownEntries.end(),
                                  [&](const Entry& e) { return e.id == m.id && e.expanded == expanded; });
        if (found != m_shownEntries.end()) {
            // The cast gives null for a one-line entry, which is kept as it is.
            if (auto* card = qobject_cast<MailMessageCard*>(found->widget)) {
                card->setMessage(m);
                card->setCollapsible(collapsible);
            }
            // Copied before the erase, which makes `found` invalid.
            next.append(*found);
            m_shownEntries.erase(found);
            continue;
        }
        next.append({m.id, entryFor(m, expanded, collapsible), expanded});
    }
    for (Entry& gone : m_shownEntries) delete gone.widget;
    m_shownEntries = next;
    // In thread order after the subject and the tags.
    int at = 2;
    // Three entries go to positions 2, 3 and 4, and the spinner and reply area move down behind
    // them. Taking a kept widget out first keeps it from being counted twice when the order
    // changes; removeWidget() neither deletes nor hides it. A child created under a visible parent
    // starts hidden, hence show().
    for (const Entry& e : m_shownEntries) {
        m_entries->removeWidget(e.widget);
        m_entries->insertWidget(at++, e.widget);
        e.widget->show();
    }
    // Shown only while the open message is all there is and it has neither text nor HTML yet.
    m_threadSpinner->setVisible(c->threadLoading.value() && all.size() == 1 && open.body.isEmpty() && !open.html);

    // The reply area: the inline composer of a draft answering this conversation, else the buttons.
    const MailDraftPtr draft = c->draft.value();
    // A reply draft for some other conversation doesn't count, so opening a different message
    // brings the reply buttons back.
    const bool answering = draft && draft->replyTo && !draft->isDisposed() && draft->answers(open);
    if (answering) {
        if (!m_inlineCompose || m_inlineCompose->draft() != draft) {
            if (m_inlineCompose) m_inlineCompose->deleteLater();
            m_inlineCompose =
                new MailCompose({.controller = c, .draft = draft, .standalone = false}, m_scroll->widget());
            // The position is looked up instead of counted, because it depends on how many entries
            // stand above the buttons.
            m_entries->insertWidget(m_entries->indexOf(m_replyButtons), m_inlineCompose);
            QPointer<MailCompose> shown = m_inlineCompose;
            // Scrolling works from the composer's geometry, which isn't settled until the layout
            // has run, so it waits 200 ms. By then the composer may have been replaced or closed,
            // which the QPointer shows.
            QTimer::singleShot(200, this, [this, shown] {
                if (shown) m_scroll->ensureWidgetVisible(shown, 0, 0);
            });
        }
        m_replyButtons->hide();
    } else {
        if (m_inlineCompose) m_inlineCompose->deleteLater();
        m_inlineCompose = nullptr;
        const MailMessageEntity& last = all.isEmpty() ? open : all.last();
        // Replying to all is offered from two recipients on, counting `to` and `cc` together: one
        // in `to` and none in `cc` gives 1 and hides it, one in each gives 2 and shows it.
        m_replyAll->setVisible(last.to.size() + last.cc.size() >= 2);
        m_replyButtons->show();
    }

    // The toolbar follows the shown folder.
    const auto shownFolder = c->folder();
    // An unknown folder becomes nullopt, which differs from each kind. The comparisons below then
    // leave archive enabled, delete visible and move to inbox hidden.
    const auto kind = shownFolder ? std::optional<MailFolderKind>(shownFolder->kind) : std::nullopt;
    // The names must match those set in buildToolbar(), since toolbarButton() returns null for an
    // unknown one and the result is used directly. In the trash, delete gives way to move to
    // inbox.
    toolbarButton(QStringLiteral("mailArchive"))->setEnabled(kind != MailFolderKind::archive);
    toolbarButton(QStringLiteral("mailDelete"))->setVisible(kind != MailFolderKind::trash);
    toolbarButton(QStringLiteral("mailMoveToInbox"))->setVisible(kind == MailFolderKind::trash);
}

QString MailReader::subjectText() const { return m_subject->text(); }

// The expanded messages in thread order; one-line entries fail the cast and are left out.
QList<MailMessageCard*> MailReader::cards() const {
    QList<MailMessageCard*> out;
    for (const Entry& e : m_shownEntries)
        if (auto* card = qobject_cast<MailMessageCard*>(e.widget)) out.append(card);
    return out;
}

QList<QWidget*> MailReader::lines() const {
    QList<QWidget*> out;
    for (const Entry& e : m_shownEntries)
        if (!e.expanded) out.append(e.widget);
    return out;
}

// Null both for an unknown id and for a message that is collapsed to a line at the moment.
MailMessageCard* MailReader::cardOf(const QString& id) const { return qobject_cast<MailMessageCard*>(entryOf(id)); }

QWidget* MailReader::entryOf(const QString& id) const {
    for (const Entry& e : m_shownEntries)
        if (e.id == id) return e.widget;
    return nullptr;
}

// Looks at direct children, the same search refreshConversation() uses to clear the chips.
QList<QWidget*> MailReader::tagChips() const {
    QList<QWidget*> out;
    for (auto* chip : m_tags->findChildren<MailTagChip*>(Qt::FindDirectChildrenOnly)) out.append(chip);
    return out;
}

QList<MailOutlinedButton*> MailReader::replyButtons() const {
    QList<MailOutlinedButton*> out;
    // isHidden() tells whether the button itself was hidden, so the answer holds even when the
    // pane isn't on screen. Hiding the surrounding m_replyButtons doesn't take buttons off this
    // list.
    for (auto* b : m_replyButtons->findChildren<MailOutlinedButton*>())
        if (!b->isHidden()) out.append(b);
    return out;
}

// Searches by object name and gives null if no button has it.
MailIconButton* MailReader::toolbarButton(const QString& objectName) const {
    return m_toolbar->findChild<MailIconButton*>(objectName);
}

QString MailReader::emptyText() const { return m_emptyText->text(); }

}  // namespace mail
