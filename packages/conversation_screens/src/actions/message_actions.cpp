/*
 * Decides which actions a chat row offers, shows them as a phone popup, a desktop menu or a hover
 * toolbar, and carries out the chosen one. The controller answers what is allowed for the row; the
 * menu builders turn those answers into entries whose string value comes back when the user picks
 * one, and onMessageMenuAction dispatches on that string. Menus and sheets are coroutines that may
 * outlast the page, so after waiting they check that this object, the page and the controller
 * still exist before going on. Callbacks handed to other widgets hold QPointers for the same
 * reason.
 */
#include "conversation_screens/actions/message_actions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include "common/detach.h"
#include "common/guard.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation_screens/actions/emoji_pickers.h"
#include "conversation_screens/actions/message_hover_toolbar.h"
#include "conversation_screens/actions/popup_menu.h"
#include "conversation_screens/routing/message_sheets.h"
#include "conversation_screens/widgets/chat_row_builders.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/widgets/menus/desktop_action_menu.h"
#include "widgets/painted_card.h"

namespace conversation {

using shared::ChatRow;
using Entry = MessageActions::MenuEntry;

namespace {

constexpr QColor kMenuDanger = shared::argb(0xFFEF4444);
constexpr QColor kMenuIcon = shared::argb(0xFF3F4A5A);

// The guards of one row, computed when a menu or the toolbar is built.
struct RowGuards {
    bool react = false;
    bool reply = false;
    bool edit = false;
    bool remove = false;
    bool forward = false;
    bool pin = false;
    bool pinned = false;
    bool readers = false;
    std::optional<QString> copyText;
    QList<CopiedMediaItem> media;

    // Text made only of whitespace counts as nothing to copy, so " \n" produces no menu item.
    bool copy() const { return copyText && !copyText->trimmed().isEmpty(); }
};

// The value is the key that onMessageMenuAction compares against, so a new item needs a matching
// branch there. The labelKey stays untranslated until the menu widgets or items are built.
Entry menuItem(const char* value, const QString& labelKey, const char* icon,
               std::optional<QString> shortcut = std::nullopt, bool danger = false) {
    return Entry{Entry::Kind::item,         QString::fromLatin1(value), labelKey,
                 QString::fromLatin1(icon), std::move(shortcut),        danger};
}

// The list must not be empty, because first() is read unconditionally. The first item decides the
// type for the whole list: one image gives copy_image, three give copy_images, and files give
// copy_file whatever their number.
Entry mediaItem(const QList<CopiedMediaItem>& media) {
    const bool image = media.first().isImage;
    const QString key = !image              ? QStringLiteral("copy_file")
                        : media.size() == 1 ? QStringLiteral("copy_image")
                                            : QStringLiteral("copy_images");
    return menuItem("copy_media", key, image ? "message_copy_image.svg" : "message_copy_file.svg");
}

Entry markerEntry(Entry::Kind kind) {
    Entry entry;
    entry.kind = kind;
    return entry;
}

QString pinLabel(bool pinned) { return pinned ? QStringLiteral("unpin_message") : QStringLiteral("pin_message"); }

// One item of the phone menu: 44 high, the icon, 12 of space and the label.
class PhoneMenuRow : public QWidget {
public:
    PhoneMenuRow(Entry entry, std::function<void(QString)> close, QWidget* parent)
        : QWidget(parent), m_entry(std::move(entry)), m_close(std::move(close)) {
        setObjectName(QStringLiteral("menu:") + m_entry.value);
        // Makes Qt repaint the row when the pointer enters or leaves, which keeps the underMouse()
        // background in paintEvent current.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(44);
        m_label = shared::tr(m_entry.labelKey);
    }
    QSize sizeHint() const override {
        // Left inset, icon, gap, label and right inset: a label 100 wide gives 172. paintEvent
        // then has 172 - 60 = 112 for the text starting at 48, so the label fits.
        return {16 + 20 + 12 + QFontMetrics(cards::font(500, 16)).horizontalAdvance(m_label) + 24, 44};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) p.fillRect(rect(), shared::argb(0xFFF1F5F9));
        const QColor colour = m_entry.danger ? kMenuDanger : cards::kDark;
        cards::paintIcon(p, m_entry.icon, QRectF(16, 12, 20, 20), m_entry.danger ? kMenuDanger : kMenuIcon);
        p.setFont(cards::font(500, 16));
        p.setPen(colour);
        p.drawText(QRectF(48, 0, width() - 60, height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Qt delivers the release to the widget that was pressed even if the pointer has left it.
        // The rect check lets the user cancel by dragging off the row.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_close(m_entry.value);
    }

private:
    Entry m_entry;
    QString m_label;
    std::function<void(QString)> m_close;
};

class PhoneMenuDivider : public QWidget {
public:
    explicit PhoneMenuDivider(QWidget* parent) : QWidget(parent) { setFixedHeight(16); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(0, 8, width(), 1), cards::kBorder);
    }
};

// A free coroutine with by-value parameters keeps the message and ids in its own frame, so it does
// not depend on the lambda that started it. A controller that is already gone gives false.
QCoro::Task<bool> forwardThrough(QPointer<MessagesController> controller, conversation_domain::MessageEntity message,
                                 QStringList ids) {
    if (!controller) co_return false;
    co_return co_await controller->forward(std::move(message), std::move(ids));
}

// Passes alignEnd as true, which leaves reply and forward out of the menu; the toolbar gets its
// own callbacks for those.
QCoro::Task<> moreMenu(QPointer<MessageActions> actions, ChatRow row, QRect rect) {
    if (!actions) co_return;
    co_await actions->showDesktopMessageMenu(std::move(row), QRectF(rect), true);
}

// Takes a snapshot that does not follow later changes to the row. The text comes from
// MessageActions rather than straight from the controller, because agent chats pick their text
// differently.
RowGuards guardsOf(const MessagesController& c, const ChatRow& row, const MessageActions& actions) {
    RowGuards g;
    g.react = c.canReact(row);
    g.reply = c.canReply(row);
    g.edit = c.canEdit(row);
    g.remove = c.canDelete(row);
    g.forward = c.canForward(row);
    g.pin = c.canPin(row);
    g.pinned = c.isPinned(row);
    g.readers = c.canShowReaders(row);
    g.copyText = actions.copyTextOf(row);
    g.media = c.copyableMediaOf(row);
    return g;
}

}  // namespace

MessageActions::MessageActions(MessagesController* controller, Page page, QObject* parent)
    : QObject(parent), m_controller(controller), m_page(std::move(page)) {}

void MessageActions::attachTo(shared::ChatWidget::Options& options) {
    // The options can outlive this object, so each callback tests the QPointer before using it.
    QPointer<MessageActions> self(this);
    options.onMessageMenu = [self](const ChatRow& row, QPoint globalPosition) {
        if (self) common::detach(self->showMessageMenu(row, globalPosition), QStringLiteral("message menu"));
    };
    options.hoverToolbarBuilder = [self](const ChatRow& row) -> QWidget* {
        return self ? self->hoverToolbar(row) : nullptr;
    };
    options.swipeReplyOf = [self](const ChatRow& row) -> std::function<void()> {
        // Asked per row: an empty function means the row cannot be replied to. The returned
        // function tests self again because it runs later, at the swipe itself.
        if (!self || !self->m_controller || !self->m_controller->canReply(row)) return {};
        return [self, row] {
            if (self) self->reply(row);
        };
    };
}

// Both halves can disappear while a menu or sheet is open, so the coroutines ask again after
// waiting and before showing a snack bar or acting.
bool MessageActions::pageShown() const { return m_page.widget && m_controller; }

// Ordinary chats leave the choice to the controller. In an agent chat, text rows give their own
// text, answer and reasoning rows give their agent_text metadata, and other kinds give nullopt, so
// they get no copy item.
std::optional<QString> MessageActions::copyTextOf(const ChatRow& row) const {
    if (!m_controller) return std::nullopt;
    if (!m_controller->isAgentChat()) return m_controller->copyTextOf(row);
    if (row.kind == shared::ChatRowKind::text) return row.text;
    const std::optional<AgentRowKind> kind = AgentChatRow::kindOf(row);
    if (kind == AgentRowKind::answer || kind == AgentRowKind::reasoning)
        return row.meta(QStringLiteral("agent_text")).toString();
    return std::nullopt;
}

QList<Entry> MessageActions::phoneMenu(const ChatRow& row) const {
    if (!m_controller) return {};
    const RowGuards g = guardsOf(*m_controller, row, *this);
    // Collected separately so that the divider appears only when something follows the reactions.
    // A row that allows just reacting gives the picker alone; adding copy gives picker, divider,
    // copy.
    QList<Entry> below;
    if (g.copy()) below << menuItem("copy", QStringLiteral("copy"), "copy.svg");
    if (!g.media.isEmpty()) below << mediaItem(g.media);
    if (g.reply) below << menuItem("reply", QStringLiteral("reply"), "message_reply.svg");
    if (g.forward) below << menuItem("forward", QStringLiteral("forward"), "message_forward.svg");
    if (g.pin) below << menuItem("pin", pinLabel(g.pinned), g.pinned ? "message_pin.svg" : "message_pin_filled.svg");
    if (g.readers) below << menuItem("readers", QStringLiteral("read_by"), "message_readers.svg");
    if (g.edit) below << menuItem("edit", QStringLiteral("edit"), "message_edit.svg");
    if (g.remove) below << menuItem("delete", QStringLiteral("delete"), "bin.svg", std::nullopt, true);
    QList<Entry> entries;
    if (g.react) {
        entries << markerEntry(Entry::Kind::reactionPicker);
        if (!below.isEmpty()) entries << markerEntry(Entry::Kind::divider);
    }
    return entries + below;
}

// With alignEnd set, reply and forward are left out. The divider separates edit and delete from
// what precedes them and is skipped when nothing does: pin, edit and delete give pin, divider,
// edit, delete, while delete alone stands without a divider. Reactions are not listed here.
QList<Entry> MessageActions::desktopMenu(const ChatRow& row, bool alignEnd) const {
    if (!m_controller) return {};
    const RowGuards g = guardsOf(*m_controller, row, *this);
    QList<Entry> entries;
    if (!alignEnd && g.reply) entries << menuItem("reply", QStringLiteral("reply"), "message_reply.svg", "R");
    if (!alignEnd && g.forward) entries << menuItem("forward", QStringLiteral("forward"), "message_forward.svg", "F");
    if (g.copy()) entries << menuItem("copy", QStringLiteral("copy_text"), "copy.svg");
    if (!g.media.isEmpty()) entries << mediaItem(g.media);
    if (g.pin) entries << menuItem("pin", pinLabel(g.pinned), "message_pin.svg", "P");
    if (g.readers) entries << menuItem("readers", QStringLiteral("read_by"), "message_readers.svg");
    if ((g.edit || g.remove) && !entries.isEmpty()) entries << markerEntry(Entry::Kind::divider);
    if (g.edit) entries << menuItem("edit", QStringLiteral("edit"), "message_edit.svg", "E");
    if (g.remove) entries << menuItem("delete", QStringLiteral("delete"), "bin.svg", std::nullopt, true);
    return entries;
}

QCoro::Task<> MessageActions::showMessageMenu(ChatRow row, QPoint globalPosition) {
    QWidget* page = pageWidget();
    if (!page) co_return;
    if (shared::isDesktopLayout(page)) {
        // The desktop menu takes its anchor in window coordinates, and a click is an anchor of
        // zero size. The phone menu converts the global point itself.
        const QPoint inWindow = page->window()->mapFromGlobal(globalPosition);
        co_await showDesktopMessageMenu(std::move(row), QRectF(inWindow, QSizeF(0, 0)), false);
    } else {
        co_await showPhoneMessageMenu(std::move(row), globalPosition);
    }
}

QRectF MessageActions::toNavigator(const QRectF& windowRect) const {
    QWidget* page = pageWidget();
    shared::Navigator* nav = page ? shared::Navigator::rootOf(page) : nullptr;
    if (!nav) return windowRect;
    // Maps the window's origin into the navigator and shifts the rect by it. If the navigator sits
    // at (0, 30) in its window, the offset is (0, -30) and a point at (200, 130) becomes (200,
    // 100).
    return windowRect.translated(nav->mapFrom(nav->window(), QPoint(0, 0)));
}

QCoro::Task<> MessageActions::showPhoneMessageMenu(ChatRow row, QPoint globalPosition) {
    QWidget* page = pageWidget();
    const QList<Entry> entries = phoneMenu(row);
    // phoneMenu returns an empty list when there is no controller, so this check also covers the
    // m_controller dereferences below.
    if (!page || entries.isEmpty()) co_return;
    // The object may be destroyed while the popup is open. After the wait, alive has to be tested
    // first, since pageShown() reads members.
    auto alive = common::guard(this);
    shared::hideKeyboard(page);
    QList<PopupMenuEntry> popup;
    for (const Entry& entry : entries) {
        switch (entry.kind) {
            case Entry::Kind::reactionPicker:
                popup << ReactionPickerMenuEntry::entry(m_controller->myReactions(row));
                break;
            case Entry::Kind::divider:
                popup << PopupMenuEntry{[](QWidget* parent, auto) -> QWidget* { return new PhoneMenuDivider(parent); }};
                break;
            case Entry::Kind::item:
                popup << PopupMenuEntry{[entry](QWidget* parent, std::function<void(QString)> close) -> QWidget* {
                    return new PhoneMenuRow(entry, std::move(close), parent);
                }};
                break;
        }
    }
    // Taken before the popup opens, so the text and media that get copied are those the row had
    // when the menu was built, even if the message changes meanwhile.
    const RowGuards g = guardsOf(*m_controller, row, *this);
    shared::Navigator* nav = shared::Navigator::rootOf(page);
    const QPoint at = nav ? nav->mapFromGlobal(globalPosition) : globalPosition;
    const std::optional<QString> value = co_await showPopupMenu(page, QRect(at, QSize(1, 1)), popup);
    if (!alive || !value || !pageShown()) co_return;
    // Reactions are handled here because onMessageMenuAction has no branch for the "react:"
    // prefix. The toggle is detached, so this coroutine ends without waiting for it.
    if (const std::optional<QString> emoji = ReactionPickerMenuEntry::emojiOf(value)) {
        common::detach(m_controller->toggleReaction(row, *emoji), QStringLiteral("react"));
        co_return;
    }
    co_await onMessageMenuAction(row, *value, g.copyText, g.media);
}

QCoro::Task<> MessageActions::showDesktopMessageMenu(ChatRow row, QRectF anchor, bool alignEnd) {
    QWidget* page = pageWidget();
    const QList<Entry> entries = desktopMenu(row, alignEnd);
    // Nothing opens for an empty list, which also covers a missing controller. A row that allows
    // only reply, opened with alignEnd, ends here.
    if (!page || entries.isEmpty()) co_return;
    auto alive = common::guard(this);
    const RowGuards g = guardsOf(*m_controller, row, *this);
    QList<shared::DesktopMenuEntry<QString>> items;
    for (const Entry& entry : entries) {
        if (entry.kind == Entry::Kind::divider) {
            items << shared::DesktopMenuDivider{};
            continue;
        }
        items << shared::DesktopMenuItem<QString>{
            entry.value, shared::VectorIcon(QStringLiteral("icons/") + entry.icon, kMenuIcon, 16),
            shared::tr(entry.labelKey), entry.shortcut, entry.danger};
    }
    const std::optional<QString> value =
        co_await shared::showDesktopActionMenu<QString>(page, toNavigator(anchor), items, alignEnd);
    if (!alive || !value || !pageShown()) co_return;
    co_await onMessageMenuAction(row, *value, g.copyText, g.media);
}

// The copy data is passed in from the snapshot instead of being read again from the row. A value
// that matches no branch does nothing.
QCoro::Task<> MessageActions::onMessageMenuAction(ChatRow row, QString value, std::optional<QString> copyText,
                                                  QList<CopiedMediaItem> media) {
    MessagesController* c = m_controller;
    if (!c) co_return;
    if (value == QLatin1String("copy")) {
        if (!copyText) co_return;
        QGuiApplication::clipboard()->setText(copyText->trimmed());
        // The clipboard is filled either way; only the message on screen needs the page.
        if (pageShown()) shared::AppRouter::showSnackBar(pageWidget(), QStringLiteral("agent_chat_copied"));
    } else if (value == QLatin1String("copy_media")) {
        co_await copyMedia(std::move(media));
    } else if (value == QLatin1String("delete")) {
        c->deleteMessage(row);
    } else if (value == QLatin1String("reply")) {
        reply(row);
    } else if (value == QLatin1String("edit")) {
        edit(row);
    } else if (value == QLatin1String("forward")) {
        co_await forward(std::move(row));
    } else if (value == QLatin1String("pin")) {
        c->togglePin(row);
    } else if (value == QLatin1String("readers")) {
        // The sheet fetches readers through this callback whenever it asks, so it can see newer
        // data than the menu did. Once the controller is gone the callback returns an empty
        // MessageReaders. The sheet is detached, so the menu's coroutine does not stay open with
        // it.
        QPointer<MessagesController> controller(c);
        common::detach(ConversationAppRouter::openMessageReadersSheet(
                           [controller, row] { return controller ? controller->readersOf(row) : MessageReaders{}; },
                           &c->reads.membersVersion),
                       QStringLiteral("readers sheet"));
    }
}

QCoro::Task<> MessageActions::copyMedia(QList<CopiedMediaItem> media) {
    if (media.isEmpty()) co_return;
    auto alive = common::guard(this);
    // Type and count are read now because the list is moved into the copy call, and the message
    // afterwards still needs them.
    const bool image = media.first().isImage;
    const qsizetype count = media.size();
    const bool copied = co_await CopiedMedia::copy(std::move(media));
    if (!alive || !pageShown()) co_return;
    if (!copied) {
        shared::AppRouter::showSnackBar(pageWidget(), QStringLiteral("copy_failed"), true);
        co_return;
    }
    const QString key = !image       ? QStringLiteral("file_copied")
                        : count == 1 ? QStringLiteral("image_copied")
                                     : QStringLiteral("images_copied");
    shared::AppRouter::showSnackBar(pageWidget(), key);
}

// Agent conversations, those carrying an agentId and support chats are not offered as targets.
// Without a conversations callback the list is empty.
QList<ConversationViewItem> MessageActions::forwardTargets() const {
    QList<ConversationViewItem> targets;
    if (!m_page.conversations) return targets;
    for (const ConversationViewItem& item : m_page.conversations()) {
        if (item.kind == conversation_domain::ConversationKind::agent || item.agentId || item.isSupport) continue;
        targets << item;
    }
    return targets;
}

// The sheet has three outcomes: true and false show a success or failure message, while no value
// ends silently. A row without a forwardable entity opens no sheet at all.
QCoro::Task<> MessageActions::forward(ChatRow row) {
    if (!m_controller) co_return;
    const std::optional<conversation_domain::MessageEntity> message = m_controller->forwardableEntity(row);
    if (!message) co_return;
    auto alive = common::guard(this);
    QPointer<MessagesController> controller(m_controller);
    const std::optional<bool> result = co_await ConversationAppRouter::openForwardMessageSheet(
        forwardTargets(), [controller, message = *message](QStringList ids) {
            return forwardThrough(controller, message, std::move(ids));
        });
    if (!alive || !result || !pageShown()) co_return;
    if (*result)
        shared::AppRouter::showSnackBar(pageWidget(), QStringLiteral("message_forwarded"));
    else
        shared::AppRouter::showSnackBar(pageWidget(), QStringLiteral("forward_failed"), true);
}

void MessageActions::reply(const ChatRow& row) {
    if (!m_controller) return;
    // The reply is set up before focus moves to the composer. The focus callback is optional, so a
    // page may leave it unset.
    m_controller->startReply(row);
    if (m_page.focusComposer) m_page.focusComposer();
}

void MessageActions::edit(const ChatRow& row) {
    if (!m_controller) return;
    m_controller->startEdit(row);
    if (m_page.focusComposer) m_page.focusComposer();
}

QWidget* MessageActions::hoverToolbar(const ChatRow& row) {
    MessagesController* c = m_controller;
    if (!c) return nullptr;
    const bool react = c->canReact(row);
    const bool reply = c->canReply(row);
    const bool forward = c->canForward(row);
    const std::optional<QString> text = c->copyTextOf(row);
    // The toolbar is dropped only when the row offers no action at all. A row that can just be
    // pinned still gets one, since pin is reached through its menu callback. An action added to
    // desktopMenu needs its guard here too, or rows offering nothing else would show no toolbar.
    if (!react && !reply && !forward && !c->canPin(row) && !c->canEdit(row) && !c->canDelete(row) &&
        (!text || text->trimmed().isEmpty()) && c->copyableMediaOf(row).isEmpty() && !c->canShowReaders(row))
        return nullptr;
    QPointer<MessageActions> self(this);
    QPointer<MessagesController> controller(c);
    // Stays empty when reacting is not allowed, as do onReply and onForward below for their
    // actions. The guards are evaluated once, when the toolbar is built.
    std::function<void(QString)> onReact;
    if (react)
        onReact = [controller, row](QString emoji) {
            if (controller) common::detach(controller->toggleReaction(row, std::move(emoji)), QStringLiteral("react"));
        };
    std::function<void()> onReply;
    if (reply)
        onReply = [self, row] {
            if (self) self->reply(row);
        };
    std::function<void()> onForward;
    if (forward)
        onForward = [self, row] {
            if (self) common::detach(self->forward(row), QStringLiteral("forward"));
        };
    // The last callback opens the desktop menu at the rect it is given. It returns the moreMenu
    // task, which checks self when it starts.
    return new MessageHoverToolbar(c->myReactions(row), std::move(onReact), std::move(onReply), std::move(onForward),
                                   [self, row](QRect rect) { return moreMenu(self, row, rect); });
}

}  // namespace conversation
