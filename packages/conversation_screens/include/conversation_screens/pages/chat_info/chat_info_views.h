#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "common/stream.h"
#include "conversation_screens/pages/chat_info/chat_info_items.h"

class QTimer;

namespace shared {
class ChatPictures;
}

// The painted views of a conversation's details, shared by the chat info
// page, the profile panel and the members page: the member rows, the shared
// items of one tab by month, the tab row and the contact card.
namespace conversation {

class VoicePlayer;

// The role chip's translation key of a row: "you_key", "owner", "admin_key"; empty for others.
QString roleChipKey(const MemberViewItem& row);
// The badge of a files row: its text and colour by the title's extension.
struct FileBadge {
    QString text;
    QRgb color;
};
FileBadge fileBadge(const ChatAttachmentViewItem& item);
// The address of a contact value: "mailto:<e-mail>", or "tel:" and the
// phone's digits and plus signs.
QUrl contactEmailAddress(const QString& email);
QUrl contactPhoneAddress(const QString& phone);

// Member rows 60 high in one white card, an optional add row first; only
// the rows in view are painted. Nothing shows for no rows and no add row.
class ChatMembersListWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 60;

    struct Options {
        std::function<void()> onAdd;  // none: no add row
        QString addKey = QStringLiteral("add_member");
        QString addIcon = QStringLiteral("add_icon.svg");
        bool addChevron = false;
        // The rows with a remove button, and what it does.
        std::function<bool(const MemberViewItem&)> canRemove;
        std::function<void(const MemberViewItem&)> onRemove;
        QString removeKey;  // the remove button's label
    };

    explicit ChatMembersListWidget(Options options, QWidget* parent = nullptr);

    void setMembers(QList<MemberViewItem> members);
    // The add row comes and goes with its action.
    void setOnAdd(std::function<void()> onAdd);
    const QList<MemberViewItem>& members() const { return m_members; }
    bool hasAddRow() const { return bool(m_options.onAdd); }
    // In the widget's coordinates.
    QRect rowRect(int index) const;
    QRect addRowRect() const;
    // The remove button of a row, when it has one.
    std::optional<QRect> removeRect(int index) const;
    const QString& removeLabel() const { return m_removeLabel; }
    // The rows painted by the last frame, for the tests of long lists.
    int lastPaintedRows() const { return m_lastPainted; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    int firstRowTop() const { return hasAddRow() ? kRowHeight : 0; }
    void paintRow(QPainter& p, int index, const QRect& box);

    Options m_options;
    QList<MemberViewItem> m_members;
    QString m_removeLabel;
    shared::ChatPictures* m_pictures;
    int m_lastPainted = 0;
};

// The shared items of one tab as month groups 18 apart: a label, then a grid
// of three square cells for media or a white card of rows for the others.
// Painted: only what is in view is drawn, and the layout is cached per width;
// a page that extends the groups places only its own items and the groups
// below them. It holds every item its controller holds (no window: see
// ChatInfoController).
class ChatSharedItemsList : public QWidget {
    Q_OBJECT
public:
    ChatSharedItemsList(VoicePlayer* player, std::function<void(const ChatAttachmentViewItem&)> onOpen,
                        QWidget* parent = nullptr);

    void setGroups(ChatInfoTab tab, QList<ChatAttachmentGroupViewItem> groups);
    // `groups` are the ones shown with items added at the ends of the groups
    // from `fromGroup` on, and maybe new groups after them: the list takes and
    // places only those items (all the groups again when they do not fit).
    void extendGroups(const QList<ChatAttachmentGroupViewItem>& groups, qsizetype fromGroup);
    ChatInfoTab tab() const { return m_tab; }
    const QList<ChatAttachmentGroupViewItem>& groups() const { return m_groups; }
    // Where an item stands, by its id; none when it is not listed.
    std::optional<QRect> itemRect(const QString& id) const;
    // The height the groups take at `width`.
    int heightAt(int width) const;
    // The texts of the painted rows (titles, subtitles, badges), for tests.
    QStringList rowTexts(const QString& id) const;
    // The items the last layout placed and the last frame painted, for the tests of long lists.
    int lastPlacedItems() const { return m_lastPlaced; }
    int lastPaintedItems() const { return m_lastPainted; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Placed {
        int group = 0;
        int index = 0;
        QRect rect;
    };
    void relayout() { placeFrom(0, 0); }
    // Places item `index` of group `group` and everything after it again.
    void placeFrom(qsizetype group, qsizetype index);
    // The places that meet `area` (places go down the list in order).
    std::pair<std::vector<Placed>::const_iterator, std::vector<Placed>::const_iterator> placedIn(
        const QRect& area) const;
    int rowHeight() const;

    VoicePlayer* m_player;
    std::function<void(const ChatAttachmentViewItem&)> m_onOpen;
    ChatInfoTab m_tab = ChatInfoTab::media;
    QList<ChatAttachmentGroupViewItem> m_groups;
    std::vector<Placed> m_placed;
    // Per group: its first place in m_placed, its label and its card.
    std::vector<size_t> m_groupStart;
    std::vector<QRect> m_labels;
    std::vector<QRect> m_cards;
    int m_height = 0;
    int m_lastPlaced = 0;
    int m_lastPainted = 0;
    shared::ChatPictures* m_pictures;
    std::vector<common::Subscription> m_subscriptions;
};

// The tab row: one label per tab, the selected one bold in the accent colour
// with a bar under it. The page spaces them 22 apart from the left; the
// panel gives each an equal cell where the labels fit, else each label its
// own width, in a smaller size where even that does not fit.
class ChatInfoTabsBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 45;

    ChatInfoTabsBar(bool equalCells, std::function<void(ChatInfoTab)> onSelect, QWidget* parent = nullptr);
    void setTabs(QList<ChatInfoTab> tabs, ChatInfoTab selected);
    const QList<ChatInfoTab>& tabs() const { return m_tabs; }
    ChatInfoTab selected() const { return m_selected; }
    QRect tabRect(ChatInfoTab tab) const;
    // The labels' pixel size: 15, or less in the panel's cells where the labels need it.
    qreal labelSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A panel cell's room beside its label: 4 on each side inside, 8 between cells.
    static constexpr int kCellPadding = 16;

    bool m_equal;
    std::function<void(ChatInfoTab)> m_onSelect;
    QList<ChatInfoTab> m_tabs;
    ChatInfoTab m_selected = ChatInfoTab::media;
};

// A direct chat partner's e-mail and phone under the caption
// "contact_details": a tap opens the address, a long press copies the value.
class ChatContactDetailsWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 56;
    static constexpr int kCaptionHeight = 28;
    static constexpr int kLongPressMs = 500;

    explicit ChatContactDetailsWidget(std::function<void(const QUrl&)> onOpen, QWidget* parent = nullptr);
    void setValues(std::optional<QString> email, std::optional<QString> phone);
    std::optional<QRect> emailRect() const;
    std::optional<QRect> phoneRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void longPressed();

    std::function<void(const QUrl&)> m_onOpen;
    std::optional<QString> m_email;
    std::optional<QString> m_phone;
    QTimer* m_press;
    std::optional<QPoint> m_pressAt;
    bool m_copied = false;
};

}  // namespace conversation
