#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QFont>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "shared/desktop/multi_window.h"
#include "shared/framework/rx.h"

class QTranslator;

namespace tessival {

// The kinds of application object a window's content can be framed by.
enum class AppEntryKind { material, cupertino, widgets };
enum class ThemeMode { system };
enum class Brightness { light, dark };
QString brightnessName(Brightness brightness);

// The translation sources of an application object; compared by identity.
using LocalizationsDelegates = std::shared_ptr<const QList<const QTranslator*>>;

// The settings of an application object that screens inherit from it.
struct AppEntrySettings {
    QString title;
    std::optional<QColor> color;
    std::optional<QLocale> locale;
    LocalizationsDelegates localizationsDelegates;
    QList<QLocale> supportedLocales{QLocale(QLocale::English, QLocale::UnitedStates)};
    bool debugShowCheckedModeBanner = true;
    std::optional<QFont> textStyle;  // plain applications only
};

// An application object: the frame of a window's content, with its own
// navigator whose first page is the content (the home), and the locale,
// colour and text style that every screen below it inherits.
class AppEntry : public QWidget {
    Q_OBJECT
public:
    AppEntry(AppEntryKind kind, AppEntrySettings settings, shared::NavigatorKey navigatorKey, QWidget* home,
             QWidget* parent = nullptr);

    AppEntryKind kind() const { return m_kind; }
    const AppEntrySettings& settings() const { return m_settings; }
    shared::Navigator* navigator() const { return m_navigator; }
    const shared::NavigatorKey& navigatorKey() const { return m_key; }
    // Changes kind and settings in place; the navigator and its pages stay.
    void reconfigure(AppEntryKind kind, AppEntrySettings settings);

private:
    void apply();

    AppEntryKind m_kind;
    AppEntrySettings m_settings;
    shared::NavigatorKey m_key;
    shared::Navigator* m_navigator;
};

// The settings of the main window's application object that secondary
// windows copy.
class AppShellSnapshot {
public:
    static AppShellSnapshot fromMaterialApp(const AppEntry& app);
    static AppShellSnapshot fromCupertinoApp(const AppEntry& app);
    static AppShellSnapshot fromWidgetsApp(const AppEntry& app);
    static AppShellSnapshot fromApp(const AppEntry& app);
    // Used when a window has overrides but nothing was captured yet.
    static AppShellSnapshot defaults();

    AppEntryKind kind = AppEntryKind::material;
    ThemeMode themeMode = ThemeMode::system;
    int themeAnimationDurationMs = 200;
    std::optional<QColor> color;
    std::optional<QLocale> locale;
    LocalizationsDelegates localizationsDelegates;
    QList<QLocale> supportedLocales{QLocale(QLocale::English, QLocale::UnitedStates)};
    bool debugShowCheckedModeBanner = true;
    std::optional<QFont> textStyle;

    bool operator==(const AppShellSnapshot& other) const;
    size_t hash() const;
};

// The current snapshot of the main window's application object; tells its
// listeners only on a real change.
class AppShellRegistry : public QObject {
    Q_OBJECT
public:
    const std::optional<AppShellSnapshot>& current() const { return m_current; }
    void replace(std::optional<AppShellSnapshot> snapshot);

signals:
    void changed();

private:
    std::optional<AppShellSnapshot> m_current;
};

// Finds application objects around a widget.
class AppEntryPointFinder {
public:
    // The shallowest application object of each kind below `start`; material
    // before cupertino before plain, whatever the depths.
    static std::optional<AppShellSnapshot> findShallowestInSubtree(const QWidget* start);
    // The outermost application object of each kind above `start`, same order.
    static std::optional<AppShellSnapshot> findOutermostUpstream(const QWidget* start);
};

// The per-window shell overrides, observable.
using ShellOverridesNotifier = shared::Rx<std::optional<shared::ViewShellOverrides>>;
using ShellOverridesRef = std::shared_ptr<ShellOverridesNotifier>;

// Frames the main window's content and copies its application object's
// settings into the registry after every frame of the window.
class MainAppShellCapture : public QWidget {
    Q_OBJECT
public:
    MainAppShellCapture(AppShellRegistry* registry, QWidget* child, QWidget* parent = nullptr);
    ~MainAppShellCapture() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();
    void schedule();
    void capture();

    QPointer<AppShellRegistry> m_registry;
    QPointer<QWidget> m_window;
    bool m_pending = false;
};

// The shell of a secondary window: an application object of the main
// window's kind and settings with the window's own navigator, rebuilt when
// the registry or the window's overrides change.
class SharedEntryApp : public QWidget {
    Q_OBJECT
public:
    SharedEntryApp(AppShellRegistry* registry, ShellOverridesRef overrides, QWidget* content,
                   QWidget* parent = nullptr);

    // The application object, or null while the content is shown bare.
    AppEntry* app() const { return m_app; }

private:
    void rebuild();

    QPointer<AppShellRegistry> m_registry;
    ShellOverridesRef m_overrides;
    QPointer<QWidget> m_content;
    QPointer<AppEntry> m_app;
    common::Subscription m_overridesSub;
};

// The operating system's light or dark setting, observable; tests set it.
class PlatformBrightness : public QObject {
    Q_OBJECT
public:
    static PlatformBrightness& instance();  // process-wide: the OS has one light or dark setting
    Brightness current() const;
    void setOverride(std::optional<Brightness> brightness);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PlatformBrightness();
    std::optional<Brightness> m_override;
};

// None until a snapshot was captured, else the operating system's setting.
std::optional<Brightness> resolveViewShellBrightness(const AppShellRegistry& registry,
                                                     const std::optional<shared::ViewShellOverrides>& overrides);

// Keeps the light or dark frame of a secondary window in step with the
// system: after the first frame and after each change of the platform, the
// registry or the overrides it sends the resolved brightness when it differs
// from the last one sent.
class ViewShellBrightnessSync : public QWidget {
    Q_OBJECT
public:
    ViewShellBrightnessSync(AppShellRegistry* registry, ShellOverridesRef overrides,
                            std::function<void(Brightness)> onBrightness, QWidget* child, QWidget* parent = nullptr);
    ~ViewShellBrightnessSync() override;

protected:
    bool event(QEvent* event) override;

private:
    void schedule();
    void sync();

    QPointer<AppShellRegistry> m_registry;
    ShellOverridesRef m_overrides;
    std::function<void(Brightness)> m_onBrightness;
    std::optional<Brightness> m_last;
    common::Subscription m_overridesSub;
    bool m_pending = false;
    bool m_shown = false;
};

}  // namespace tessival
