#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QObject>
#include <QString>

#include "common/session/application_type.h"
#include "shared/framework/rx.h"
#include "shared/icons/vector_icon.h"
#include "super_domain/entities/application_entity.h"

class QWidget;

namespace presentation {

// The launcher's kind of a tile.
enum class IncludedAppType { networking, crm, mail, chat, ai, unavailable, tasks };
// The group of a tile, in display order.
enum class AppSection { pinned, more, notSetUp };

// "pinned_key", "more_apps", "not_set_up".
QString appSectionKey(AppSection section);
// "openNetworking", "openCrm", "openMail"; none for the others.
std::optional<QString> appEventTag(IncludedAppType app);

// One launcher tile, built anew whenever the tiles are asked for.
struct AppViewItem {
    QString title;  // the application's name, or the key "mail"
    std::optional<QString> descriptionKey;
    IncludedAppType app = IncludedAppType::unavailable;
    shared::IconBuilder icon = nullptr;
    bool iconWhite = false;  // the icon is tinted white on its colour
    QColor color;
    AppSection section = AppSection::notSetUp;
    qint64 badgeCount = 0;

    // The icon at `width`, tinted as the tile wants it.
    shared::VectorIcon iconAt(qreal width) const;
    bool operator==(const AppViewItem&) const = default;
};

// The name a tile shows: the application's own name as it is, the mail
// tile's key translated.
QString appTitle(const AppViewItem& item);

// The tile of an organisation's application.
AppViewItem appViewItemOf(const super_domain::ApplicationEntity& application);
// The mail tile every user gets.
AppViewItem mailAppItem();

// A one-shot timer that can be cancelled; the launcher's marks run on it.
class LauncherTimer {
public:
    virtual ~LauncherTimer() = default;
    virtual void cancel() = 0;
};
// Where the launcher's timers come from: Qt timers in the program, a hand-
// driven source in tests.
using LauncherTimerSource =
    std::function<std::unique_ptr<LauncherTimer>(std::chrono::milliseconds, std::function<void()>)>;

// The launcher a page mixes in: turns the signed-in user's applications into
// tiles and opens an application when its tile is tapped. Modules open
// through app-wide events that the root screen answers; while one is being
// opened (from here or anywhere else) every tap is ignored.
class AppLauncher : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kMarkTimeout{10000};
    static constexpr std::chrono::milliseconds kHandOff{50};

    struct Host {
        QWidget* context = nullptr;        // where the snack bar shows
        std::function<void()> openChat;    // none: the chat tile does nothing
        std::function<void()> openAgents;  // none: the agents list page
        std::function<void()> openTasks;   // none: the tasks tile does nothing
    };

    explicit AppLauncher(Host host, QObject* parent = nullptr);
    ~AppLauncher() override;
    void setHost(Host host) { m_host = std::move(host); }

    // The kind whose tile was tapped and not yet handed off.
    shared::Rx<std::optional<IncludedAppType>> openingApp;

    QList<AppViewItem> userAppItems() const;
    bool isOpeningApp(const AppViewItem& item) const;
    bool isAnyAppOpening() const;
    void openApp(const AppViewItem& item);
    void dispose();

    // Whether a module answers an event tag; the program's entry sets it from
    // its module registry, in the service locator's wiring as the timer
    // source below. None: every tag is answered.
    static void setModuleHandles(std::function<bool(const QString& tag)> handles);
    static bool moduleHandles(const QString& tag);
    // None: Qt timers again.
    static void setTimerSource(LauncherTimerSource source);

private:
    void markTapped(IncludedAppType app);
    void enterApp(const AppViewItem& item);
    void handOff();
    void showComingSoon() const;

    Host m_host;
    std::unique_ptr<LauncherTimer> m_openingTimer;
    std::unique_ptr<LauncherTimer> m_handOffTimer;
};

}  // namespace presentation
