#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "conversation/clipboard/copied_media.h"
#include "conversation/list/conversation_view_item.h"
#include "shared/widgets/chat/chat_row.h"
#include "shared/widgets/chat/chat_widget.h"

namespace conversation {

class MessagesController;

// What a user can do with one message of the open conversation: react, copy
// its text or media, reply, forward, pin, see its readers, edit and delete.
// One component over the page's thread controller offers them in the phone
// menu (long press), the desktop menu (secondary click, or "more" on the
// hover toolbar) and the hover toolbar, each item guarded by the
// controller's rules, and reports on the page with snack bars. Every
// continuation after a menu or a sheet first checks that the page is still
// shown.
class MessageActions : public QObject {
    Q_OBJECT
public:
    // What the component needs of the messages page.
    struct Page {
        // The page: menus and sheets open over its window; reports need it alive.
        QPointer<QWidget> widget;
        // The composer's input takes the focus (after reply and edit).
        std::function<void()> focusComposer;
        // The conversation list's loaded rows, in list order (none: no list yet).
        std::function<QList<ConversationViewItem>()> conversations;
    };

    // One entry of a message menu, as it is shown.
    struct MenuEntry {
        enum class Kind { item, divider, reactionPicker };
        Kind kind = Kind::item;
        QString value;
        QString labelKey;
        QString icon;
        std::optional<QString> shortcut;
        bool danger = false;

        bool operator==(const MenuEntry&) const = default;
    };

    MessageActions(MessagesController* controller, Page page, QObject* parent = nullptr);

    // Hands the menus and the hover toolbar to the chat list's options.
    void attachTo(shared::ChatWidget::Options& options);

    // The entries the menus would show for `row`, in order (empty: no menu).
    QList<MenuEntry> phoneMenu(const shared::ChatRow& row) const;
    QList<MenuEntry> desktopMenu(const shared::ChatRow& row, bool alignEnd) const;

    // A long press or a secondary click at a global position: the phone
    // menu, or the desktop menu there (not aligned to its end) from 900 wide.
    QCoro::Task<> showMessageMenu(shared::ChatRow row, QPoint globalPosition);
    QCoro::Task<> showPhoneMessageMenu(shared::ChatRow row, QPoint globalPosition);
    // `anchor` in the page window's coordinates.
    QCoro::Task<> showDesktopMessageMenu(shared::ChatRow row, QRectF anchor, bool alignEnd = true);
    QCoro::Task<> onMessageMenuAction(shared::ChatRow row, QString value, std::optional<QString> copyText,
                                      QList<CopiedMediaItem> media);

    std::optional<QString> copyTextOf(const shared::ChatRow& row) const;
    QCoro::Task<> copyMedia(QList<CopiedMediaItem> media);
    QCoro::Task<> forward(shared::ChatRow row);
    void reply(const shared::ChatRow& row);
    void edit(const shared::ChatRow& row);
    // The desktop hover toolbar of the row, or none when it offers nothing.
    QWidget* hoverToolbar(const shared::ChatRow& row);

    // The forward targets: the list's rows that are not agent or support conversations.
    QList<ConversationViewItem> forwardTargets() const;

private:
    bool pageShown() const;
    QWidget* pageWidget() const { return m_page.widget; }
    QRectF toNavigator(const QRectF& windowRect) const;

    QPointer<MessagesController> m_controller;
    Page m_page;
};

}  // namespace conversation
