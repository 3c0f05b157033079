#pragma once

#include <functional>
#include <optional>

#include <QAbstractListModel>
#include <QHash>
#include <QStyledItemDelegate>

#include "crm_domain/modules/contacts/entities/crm_directory_entities.h"
#include "shared/widgets/rows/measured_list_view.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace shared {
class ChatPictures;
}

namespace crm {

// A row's button that reaches the record outside the program.
enum class CrmQuickActionKind { call, whatsApp, email };
struct CrmQuickAction {
    CrmQuickActionKind kind = CrmQuickActionKind::call;
    std::optional<QString> value;  // none: shown greyed, taps do nothing
    bool enabled() const { return value.has_value(); }
    bool operator==(const CrmQuickAction&) const = default;
};

// What one directory row shows, made once when its page arrives.
struct CrmDirectoryEntry {
    qint64 id = 0;
    QString title;
    QString subtitle;   // empty: no second line
    QString groupName;  // the name its letter is taken from
    QString avatarName;
    QString avatarSeed;
    std::optional<QString> photoUrl;
    bool squareAvatar = false;
    std::optional<QString> chip;
    shared::MiniAppTint chipTint;
    QList<CrmQuickAction> actions;
};

// The rows of the people, companies and leads lists: their texts and their
// quick actions.
struct CrmDirectoryRows {
    // The first user-perceived character of the trimmed name, upper-cased;
    // "#" for a blank name.
    static QString letterOf(const QString& name);
    // Call, then WhatsApp (the number without its "+") when `whatsApp` is
    // set, else e-mail.
    static QList<CrmQuickAction> reach(const std::optional<QString>& phone, const std::optional<QString>& email = {},
                                       bool whatsApp = false);
    // Hands the action's address to the desktop; nothing for a greyed one.
    static void run(const CrmQuickAction& action);
    // The lead's status chip: the colour at 14 % behind it, else grey.
    static shared::MiniAppTint statusTint(const std::optional<QString>& color);

    static CrmDirectoryEntry person(const crm_domain::CrmContactListItemEntity& contact);
    static CrmDirectoryEntry company(const crm_domain::CrmCompanyListItemEntity& company);
    static CrmDirectoryEntry lead(const crm_domain::CrmLeadListItemEntity& lead);
};

// The rows of one directory tab as one list: with letter groups, a header
// row before each group's rows (groups in the order their letters first
// come, rows in list order), or the rows alone. Rows of a later page are
// put in place without touching the rows already shown.
class CrmDirectoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    CrmDirectoryModel(bool grouped, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Takes the list's rows: those after the ones shown are added in place,
    // any other change starts again.
    void setEntries(QList<CrmDirectoryEntry> entries);
    // Rows of a later page, after those shown.
    void append(QList<CrmDirectoryEntry> added);
    qsizetype entryCount() const { return m_entries.size(); }

    bool isHeader(int row) const { return m_rows[row].entry < 0; }
    QString headerAt(int row) const { return m_rows[row].header; }
    const CrmDirectoryEntry& entryAt(int row) const { return m_entries[m_rows[row].entry]; }
    // Each row as a line: a header's letter, or "  " and an entry's title.
    QStringList lines() const;

private:
    struct Row {
        int entry = -1;  // -1: a group header
        QString header;
    };

    bool m_grouped;
    QList<CrmDirectoryEntry> m_entries;
    QList<Row> m_rows;
    QHash<QString, int> m_groupOf;
    QList<int> m_groupEnd;  // one past each group's last row
};

// Paints a directory row (avatar, title, subtitle, chip, quick actions) or
// a group header, on the white card the rows make together.
class CrmDirectoryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CrmDirectoryDelegate(shared::ChatPictures* pictures, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static qreal rowHeight();
    static qreal headerHeight();
    // The card's side margin in the list.
    static qreal margin();
    // Where the row's quick actions stand, right to left from the card's edge.
    static QList<QRectF> actionRects(const QRect& row, qsizetype count);

private:
    shared::ChatPictures* m_pictures;
};

// A directory tab's list: a tap on a row opens its record, a tap on a quick
// action runs it (and opens nothing); Enter opens the current row. It keeps
// where each row starts, so that a page lays out only its own rows.
//
// The list has no window: it keeps every row paged in until the next first
// page. A row is a few texts (its photo is decoded only while it is shown),
// and the service pages by number over a directory that may change between
// pages, so rows let go could not be asked for again as they were.
class CrmDirectoryList : public shared::MeasuredListView {
    Q_OBJECT
public:
    CrmDirectoryList(bool grouped, std::function<void(const CrmDirectoryEntry&)> onOpen, QWidget* parent = nullptr);
    CrmDirectoryModel* directory() const { return m_model; }
    shared::ChatPictures* pictures() const { return m_pictures; }
    // The first row of the entry with `id`; -1 when it is not listed.
    int rowOf(qint64 id) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_pressedRow = -1;  // a tap opens the row it began on
    CrmDirectoryModel* m_model;
    shared::ChatPictures* m_pictures;
    std::function<void(const CrmDirectoryEntry&)> m_onOpen;
};

}  // namespace crm
