#pragma once

#include <optional>

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>

#include "mail_domain/entities/mail_folder_entity.h"
#include "mail_domain/entities/mail_message_entity.h"
#include "mail_domain/entities/mailbox_entity.h"

// The rows of the mail list: the rules each row follows, the model of the
// list's items (date or result headers, messages, the paging spinner) and the
// delegate that paints them. Nothing here is a widget per row.
namespace mail {

// Whether a row is written by the mailbox owner: always in Sent, Drafts and
// Scheduled, else when its sender is the own address exactly.
bool mailIsOutgoing(const mail_domain::MailMessageEntity& message, std::optional<mail_domain::MailFolderKind> folder,
                    const QString& ownEmail);
// "To: " and the recipients for outgoing rows; else the thread's senders
// other than the owner, with "me" last when the owner is one of them.
QString mailWriterText(const mail_domain::MailMessageEntity& message, bool outgoing, const QString& ownEmail);
// The address whose avatar the row shows.
mail_domain::MailAddressEntity mailAvatarAddress(const mail_domain::MailMessageEntity& message, bool outgoing,
                                                 const QString& ownEmail);
// The check-all box: checked when every shown message is checked, unchecked
// when none is checked, else partly checked (none).
std::optional<bool> mailCheckAllState(const QList<mail_domain::MailMessageEntity>& shown,
                                      const QList<QString>& checkedIds);

// One item of the list.
struct MailListItem {
    enum class Kind { header, message, spinner };
    Kind kind = Kind::message;
    int message = -1;  // into the model's messages
    QString text;      // a header's
    bool operator==(const MailListItem&) const = default;
};

// What every row of one list build shares.
struct MailRowContext {
    QString query;
    std::optional<mail_domain::MailFolderKind> folderKind;
    QString ownEmail;
    QString openId;
    QSet<QString> checked;
    QSet<QString> dragged;
    QList<mail_domain::MailTagEntity> tags;
    QDateTime now;
    bool draggable = true;
};

// The list's items over the controller's messages. A page more is one
// insertion of its own rows (and the day headers they start), a flag changed
// tells its row alone and messages taken out remove their rows; a new build
// that only adds at the end inserts those rows, one that only removes takes
// them out, one with the same rows tells which changed; anything else resets,
// so focus and scroll position stay through stars, read marks and pages.
class MailListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 28;
    static constexpr int kSpinnerHeight = 40;
    static constexpr int kRowHeight = 76;
    static constexpr int kFilesLine = 26;

    explicit MailListModel(QObject* parent = nullptr);

    struct Build {
        QList<mail_domain::MailMessageEntity> messages;  // the shown ones, in order
        bool searching = false;
        bool hasMore = false;
        QDateTime now;
    };
    void setBuild(Build build);
    // Messages shown after the held ones (a page more), as of `now`: false,
    // and nothing done, once the day has changed since the build (the day
    // headers are made again then).
    bool appendMessages(const QList<mail_domain::MailMessageEntity>& added, const QDateTime& now);
    // Messages taken out of the list (moved away, unstarred in Starred): their
    // rows go, with a day header left with none, and no other row is told
    // changed. False, and nothing done, before the first build.
    bool removeMessages(const QList<QString>& ids);
    // Messages whose flags changed, each as it is now; those not listed are passed over.
    void updateMessages(const QList<mail_domain::MailMessageEntity>& changed);
    // Whether more pages come: the spinner that ends the list, and a search's count.
    void setHasMore(bool hasMore);
    bool built() const { return m_built; }
    // The next build is made anew even for the same messages (the language changed).
    void forgetBuild() { m_built = false; }
    // The context changes how rows look, never their heights.
    void setContext(MailRowContext context);
    const MailRowContext& context() const { return m_context; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const MailListItem& item(int row) const { return m_items.at(row); }
    const mail_domain::MailMessageEntity* messageAt(int row) const;
    int rowOf(const QString& messageId) const;
    const QList<mail_domain::MailMessageEntity>& messages() const { return m_messages; }
    int itemHeight(int row) const;
    // How many resets the model made (a test's way to tell a reset from an update).
    int resets() const { return m_resets; }

private:
    // Where the day groups stand after the last message grouped.
    struct Grouping {
        bool started = false;
        qint64 dayStart = 0;
        qint64 dayEnd = 0;
        QString label;  // the day's group
        QString shown;  // the last header
    };
    QList<MailListItem> itemsFor(const Build& build, Grouping& grouping) const;
    // Items for messages [from, end) of `messages`, in the groups that follow `grouping`.
    static void groupInto(QList<MailListItem>& items, const QList<mail_domain::MailMessageEntity>& messages, int from,
                          const QDateTime& now, Grouping& grouping);
    static MailListItem resultsHeader(int count, bool hasMore);

    QList<mail_domain::MailMessageEntity> m_messages;
    QList<MailListItem> m_items;
    mutable QHash<QString, int> m_rowById;  // made on the first look-up
    MailRowContext m_context;
    bool m_built = false;
    bool m_searching = false;
    bool m_hasMore = false;
    QDate m_day;
    QDateTime m_now;
    Grouping m_grouping;
    int m_resets = 0;
};

// Paints one item: a header, a message row with its hover bar and check box,
// or the paging spinner. Heights come from the item kind alone, so a list of
// any length is laid out without measuring a text.
class MailRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The hover bar's buttons, left to right.
    enum class HoverAction { archive, star, read, remove };
    static constexpr int kAvatarLeft = 14;
    static constexpr int kAvatar = 32;
    static constexpr int kTextLeft = 56;

    explicit MailRowDelegate(QObject* parent = nullptr);
    void setHovered(int row) { m_hovered = row; }
    int hovered() const { return m_hovered; }
    // The spinner's turn, in degrees.
    void setSpin(int degrees) { m_spin = degrees; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where a row's parts are, in the row's rectangle.
    static QRectF avatarRect(const QRect& row);
    static QRectF hoverBarRect(const QRect& row);
    static QRectF hoverButtonRect(const QRect& row, HoverAction action);
    static std::optional<HoverAction> hoverActionAt(const QRect& row, const QPoint& at);
    // The tooltip of a hover button for this message and folder.
    static QString hoverTooltip(HoverAction action, const mail_domain::MailMessageEntity& message, bool inTrash);

    // One message row painted alone (the drag card's copy of the row).
    static QPixmap rowPicture(const MailListModel& model, int row, int width, qreal scale);

private:
    static void paintMessage(QPainter& p, const QRect& rect, const MailListModel& model, int row, bool hovered,
                             bool copy = false);

    int m_hovered = -1;
    int m_spin = 0;
};

}  // namespace mail
