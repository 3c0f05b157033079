#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QEasingCurve>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "common/completer.h"

namespace shared {

class Navigator;

struct RouteSettings {
    QString name;
    QVariant arguments;
};

// One entry of a navigator's stack. The route owns the widget it shows; its
// result completes when it is popped (with none when it is dismissed).
class Route : public QObject {
    Q_OBJECT
public:
    explicit Route(RouteSettings settings) : m_settings(std::move(settings)) {}
    ~Route() override;

    const RouteSettings& settings() const { return m_settings; }
    // Whether the route covers the routes below it completely.
    virtual bool isOpaque() const { return true; }
    // Whether Escape closes the route when it is on top (a page only closes
    // over another one).
    virtual bool closesOnEscape() const { return true; }
    // The widget the navigator lays over its whole area.
    QWidget* widget() const { return m_widget; }
    Navigator* navigator() const { return m_navigator; }

    QCoro::Task<std::any> result() const { return m_result.future(); }
    bool isCompleted() const { return m_result.isCompleted(); }

protected:
    friend class Navigator;
    // Builds the route's widget as a child of `host`.
    virtual QWidget* build(QWidget* host) = 0;
    virtual void animateIn() {}
    // Runs the exit animation, then `done`.
    virtual void animateOut(std::function<void()> done) { done(); }

    void complete(std::any value) { m_result.complete(std::move(value)); }

private:
    RouteSettings m_settings;
    QPointer<QWidget> m_widget;
    QPointer<Navigator> m_navigator;
    // What had the keyboard focus when the route came: it gets it back when the route goes.
    QPointer<QWidget> m_focusBefore;
    common::Completer<std::any> m_result;
};

// A page that fades in over 150 ms and out over 120 ms on an ease-out curve.
class PageRoute : public Route {
    Q_OBJECT
public:
    static constexpr int kForwardMs = 150;
    static constexpr int kReverseMs = 120;

    PageRoute(QWidget* page, RouteSettings settings);
    ~PageRoute() override;

protected:
    QWidget* build(QWidget* host) override;
    void animateIn() override;
    void animateOut(std::function<void()> done) override;

private:
    QPointer<QWidget> m_page;
};

// A modal route over a barrier: a centred dialog or a bottom sheet.
class ModalRoute : public Route {
    Q_OBJECT
public:
    enum class Kind { Dialog, BottomSheet };
    struct Options {
        Kind kind = Kind::Dialog;
        QColor barrierColor = QColor::fromRgba(0x66000000);
        bool barrierDismissible = true;
        int maxWidth = 0;  // 0: no limit (dialogs keep 24 px from the edges)
        QSize fixedSize;   // valid: a dialog of this size, centred, smaller only where the room is
        bool enableDrag = true;
        bool isScrollControlled = true;
    };

    ModalRoute(QWidget* content, Options options, RouteSettings settings);
    ~ModalRoute() override;

    bool isOpaque() const override { return false; }
    bool closesOnEscape() const override { return m_options.barrierDismissible; }
    const Options& options() const { return m_options; }
    QWidget* content() const { return m_content; }

protected:
    QWidget* build(QWidget* host) override;
    void animateIn() override;
    void animateOut(std::function<void()> done) override;

private:
    QPointer<QWidget> m_content;
    Options m_options;
};

// Hosts a stack of routes over its whole area, plus an overlay of floating
// entries (snack bars) that stay above every route. One navigator per view.
// The top route takes the keyboard focus when it comes and gives it back
// when it goes; Escape from anywhere inside closes the top route when it
// allows it (a dismissible dialog or sheet, a page pushed over another).
class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    // Shows the route on top and completes with its result.
    QCoro::Task<std::any> push(std::unique_ptr<Route> route);
    // push() without the route's entrance transition: the page a view opens
    // on is there with its first frame.
    QCoro::Task<std::any> pushInitial(std::unique_ptr<Route> route);
    // Pushes the route and removes the routes below it until `keep` accepts one.
    QCoro::Task<std::any> pushAndRemoveUntil(std::unique_ptr<Route> route, std::function<bool(const Route&)> keep);
    // Closes the top route with `result`. Returns false when nothing can be popped.
    bool pop(std::any result = {});
    bool canPop() const { return !m_routes.empty(); }

    int depth() const { return int(m_routes.size()); }
    const Route* topRoute() const { return m_routes.empty() ? nullptr : m_routes.back().get(); }
    QStringList routeNames() const;

    // Floating entries: children of the navigator kept above every route.
    void insertOverlay(QWidget* entry);

    // The nearest navigator holding `widget`, and the outermost one.
    static Navigator* of(const QWidget* widget);
    static Navigator* rootOf(const QWidget* widget);

signals:
    // A route was popped: another one is on top now, or none.
    void popped();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<std::any> pushRoute(std::unique_ptr<Route> route, bool animate);
    void place(Route& route, bool animate = true);
    void raiseOverlay();
    void updateVisibility();
    void restoreFocus(const Route& gone);

    std::vector<std::unique_ptr<Route>> m_routes;
    QList<QPointer<QWidget>> m_overlay;
};

// The ease-out curve (0, 0, 0.58, 1) of the framework's transitions.
QEasingCurve easeOutCurve();

// True when the view holding `context` is at least 900 logical pixels wide.
bool isDesktopLayout(const QWidget* context);

// Makes `button` (a control that Return presses while it or its focus proxy
// has the focus) the default of the dialog or sheet holding it: Enter or Return that no other
// control takes presses it.
void setDefaultButton(QWidget* button);

// Takes the keyboard focus away from the application's focused field.
void hideKeyboard(QWidget* context);

}  // namespace shared
