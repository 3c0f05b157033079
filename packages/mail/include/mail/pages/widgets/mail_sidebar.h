#pragma once

#include <functional>

#include <QHash>
#include <QSet>
#include <QWidget>

#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_drag.h"
#include "mail_domain/entities/mailbox_entity.h"

class QBoxLayout;
class QLabel;
class QTimer;
class QVariantAnimation;
class QScrollArea;
class QVBoxLayout;

namespace mail {

class MailController;
class MailFilledButton;
class MailIconButton;
class MailSidebarGroup;

// One row of the sidebar: a folder or a tag, painted; in rail mode its icon
// alone with the name as a tooltip after 300 ms. Folder rows are the drop
// targets of dragged messages.
class MailSidebarRow : public MailTapArea, public MailDropTarget {
    Q_OBJECT
public:
    static constexpr int kTooltipDelayMs = 300;
    struct Look {
        QString name;
        QStringList icon;
        std::optional<QColor> tint;  // a tag's colour
        int pill = 0;
        int count = 0;
        bool selected = false;
        bool rail = false;
        // During a drag: whether this row would take it, and whether the pointer is over it.
        bool dragging = false;
        bool accepting = false;
        bool over = false;
        bool operator==(const Look&) const = default;
    };

    MailSidebarRow(std::function<void()> onTap, QWidget* parent);
    void setLook(Look look);
    const Look& look() const { return m_look; }
    void setDropHandlers(std::function<bool(const MailDragData&)> accepts, std::function<void(bool over)> onOver,
                         std::function<void(const MailDragData&)> onDrop);
    QSize sizeHint() const override;

    void dragEntered(const MailDragData& data) override;
    void dragLeft() override;
    bool accepts(const MailDragData& data) const override;
    void dropped(const MailDragData& data) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::function<bool(const MailDragData&)> m_accepts;
    std::function<void(bool)> m_onOver;
    std::function<void(const MailDragData&)> m_onDrop;
    Look m_look;
    QTimer* m_tooltip;
};

// The left pane of the mail client: the mailbox card, the compose button,
// the folders, the user's own folders and the tags, and a foot with the
// settings and the collapse toggle. It keeps only the folded groups; the
// rest it reads from the controller and updates in place.
class MailSidebar : public QWidget {
    Q_OBJECT
public:
    struct Args {
        MailController* controller = nullptr;
        std::function<void()> onCompose;
        std::function<void()> onPicked;
        bool wide = true;
    };
    MailSidebar(Args args, QWidget* parent = nullptr);
    ~MailSidebar() override;

    bool isRail() const;
    // The drop texts: "Star" for Starred, else "Move to " and the name.
    static QString actionOf(const mail_domain::MailFolderEntity& folder);
    static bool folderAccepts(const mail_domain::MailFolderEntity& folder, const MailDragData& data);

    MailSidebarRow* folderRow(const QString& id) const { return m_folderRows.value(id); }
    MailSidebarRow* tagRow(const QString& id) const { return m_tagRows.value(id); }
    MailSidebarGroup* group(const QString& key) const;
    MailFilledButton* composeButton() const { return m_compose; }
    MailIconButton* settingsButton() const { return m_settings; }
    MailIconButton* collapseButton() const { return m_collapse; }
    QLabel* addressLabel() const { return m_address; }
    QLabel* mailboxLabel() const { return m_mailboxLabel; }
    bool hasStatusDot() const;
    const QSet<QString>& folded() const { return m_folded; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildRows();
    void refresh();
    void drop(const mail_domain::MailFolderEntity& folder, const MailDragData& data);
    void toggleFold(const QString& key);

    Args m_args;
    QSet<QString> m_folded;
    QWidget* m_card = nullptr;
    class MailCardLogo* m_logo = nullptr;
    QLabel* m_address = nullptr;
    QLabel* m_mailboxLabel = nullptr;
    QWidget* m_cardTexts = nullptr;
    QWidget* m_chevron = nullptr;
    MailFilledButton* m_compose = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_groups = nullptr;
    QList<MailSidebarGroup*> m_groupList;
    QHash<QString, MailSidebarRow*> m_folderRows;
    QHash<QString, MailSidebarRow*> m_tagRows;
    QStringList m_rowKeys;
    QWidget* m_foot = nullptr;
    QBoxLayout* m_footLayout = nullptr;
    MailIconButton* m_settings = nullptr;
    MailIconButton* m_collapse = nullptr;
};

// A group of the sidebar: a header to fold it (a chevron, the title and an
// optional "New" button) over its rows; in rail mode a divider and the rows.
class MailSidebarGroup : public QWidget {
    Q_OBJECT
public:
    MailSidebarGroup(QString key, std::function<void()> onToggle, std::function<void()> onAdd, bool divider,
                     QWidget* parent);
    const QString& key() const { return m_key; }
    void setRail(bool rail, bool folded);
    bool isFolded() const { return m_folded; }
    QVBoxLayout* rows() const { return m_rows; }
    QWidget* header() const { return m_header; }
    MailIconButton* addButton() const { return m_add; }
    qreal chevronAngle() const { return m_angle; }

private:
    QString m_key;
    QWidget* m_header;
    QWidget* m_chevron;
    QLabel* m_title;
    MailIconButton* m_add = nullptr;
    QWidget* m_divider;
    QWidget* m_body;
    QVBoxLayout* m_rows;
    bool m_folded = false;
    bool m_rail = false;
    qreal m_angle = 0;
    QVariantAnimation* m_turn;
};

}  // namespace mail
