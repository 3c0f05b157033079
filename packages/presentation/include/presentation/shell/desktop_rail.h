#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QWidget>

namespace presentation {

// The desktop shell's sections; each shows the stack slot of its number.
enum class DesktopSection { office = 0, chat = 1, activity = 2, tasks = 3, calendar = 4, mail = 5, crm = 6, apps = 7 };

// One section tile of the rail: a 36 x 36 rounded box with the section's
// icon, tinted when selected, with an optional count badge at its corner.
class RailTile : public QWidget {
    Q_OBJECT
public:
    RailTile(DesktopSection section, QWidget* parent = nullptr);

    DesktopSection section() const { return m_section; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setBadge(qint64 count);
    // The badge's text: the count, "99+" from 100 on; empty at 0.
    QString badgeText() const;
    static QString labelKey(DesktopSection section);

    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    DesktopSection m_section;
    bool m_selected = false;
    qint64 m_badge = 0;
};

// The user's avatar in the rail: initials on a violet disc (the photo over
// it when there is one) and a presence dot, red during a call.
class AccountButton : public QWidget {
    Q_OBJECT
public:
    explicit AccountButton(QWidget* parent = nullptr);

    // The first letters of the first and the last name, upper-cased, each
    // only when present.
    static QString initials(const std::optional<QString>& firstName, const std::optional<QString>& lastName);
    QString initials() const { return m_initials; }
    bool inCall() const { return m_inCall; }
    void setUser(const QString& initials, const QString& photo, bool inCall);
    void setWorkspace(const QString& workspaceName);

    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_initials;
    QString m_workspace;
    bool m_inCall = false;
    QWidget* m_photo = nullptr;
};

struct DesktopRailArgs {
    std::function<void(DesktopSection)> onSelect;
    std::function<void()> onNotifications;
    std::function<void()> onHelp;
    std::function<void()> onAccount;
};

// The narrow column of sections at the left of the desktop shell, with the
// applications tile after them and the notifications, help and account
// buttons at its foot. It shows what the shell tells it.
class DesktopRail : public QWidget {
    Q_OBJECT
public:
    explicit DesktopRail(DesktopRailArgs args, QWidget* parent = nullptr);

    void update(DesktopSection effective, bool chat, qint64 chatBadge, bool tasks, bool crm);
    // The shown tiles, top to bottom.
    QList<RailTile*> shownTiles() const;
    RailTile* tile(DesktopSection section) const;
    QWidget* helpButton() const { return m_help; }
    QWidget* notificationsButton() const { return m_notifications; }
    AccountButton* accountButton() const { return m_account; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DesktopRailArgs m_args;
    QList<RailTile*> m_tiles;
    QWidget* m_divider = nullptr;
    QWidget* m_notifications = nullptr;
    QWidget* m_help = nullptr;
    AccountButton* m_account = nullptr;
};

}  // namespace presentation
