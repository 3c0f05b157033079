#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>
#include <QPointer>
#include <QStringList>

#include "common/failure.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "common/result.h"
#include "common/service_locator.h"
#include "common/use_case.h"
#include "shared/framework/controller.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/rx.h"

namespace shared {

// The base of every screen controller: launches use cases under pending ids,
// shows their failures as an error snack bar, posts and receives app-wide
// events, and hears the application's lifecycle changes between onInit and
// onClose.
//
// Launch order: the ids are added, the use case is called, and when its result
// arrives a failure removes the ids and is shown (unless shouldHandleError is
// false) before the callback runs; a success runs the callback first and then
// removes the ids. A use case that throws (at once or from its future) never
// reaches the callback: its ids are removed and the error is shown like a
// failure. The NoEither launches show nothing and only log such an error.
// The result is always handled after the launch call has returned.
class BaseGetXController : public Controller {
    Q_OBJECT
public:
    explicit BaseGetXController(QObject* parent = nullptr) : Controller(parent) {}

    RxList<QString> pendingIds;

    template <class X>
    std::shared_ptr<X> getUseCase() const {
        return common::ServiceLocator::instance().get<X>();
    }

    template <class T, class P>
    void launchUseCase(std::shared_ptr<common::UseCase<T, P>> useCase, P params, QStringList ids,
                       std::function<void(const common::Result<T>&)> onResult, bool shouldHandleError = true) {
        launchResult<T>([useCase, params = std::move(params)]() mutable { return useCase->call(std::move(params)); },
                        useCase, std::move(ids), std::move(onResult), shouldHandleError);
    }

    template <class T>
    void launchUseCaseNoParams(std::shared_ptr<common::UseCaseNoParams<T>> useCase, QStringList ids,
                               std::function<void(const common::Result<T>&)> onResult, bool shouldHandleError = true) {
        launchResult<T>([useCase] { return useCase->call(); }, useCase, std::move(ids), std::move(onResult),
                        shouldHandleError);
    }

    template <class T, class P>
    void launchUseCaseNoEither(std::shared_ptr<common::UseCaseNoEither<T, P>> useCase, P params, QStringList ids,
                               std::function<void(const T&)> onValue) {
        launchPlain<T>([useCase, params = std::move(params)]() mutable { return useCase->call(std::move(params)); },
                       useCase, std::move(ids), std::move(onValue));
    }

    template <class T>
    void launchUseCaseNoEitherNoParams(std::shared_ptr<common::UseCaseNoEitherNoParams<T>> useCase, QStringList ids,
                                       std::function<void(const T&)> onValue) {
        launchPlain<T>([useCase] { return useCase->call(); }, useCase, std::move(ids), std::move(onValue));
    }

    template <class P>
    void launchUseCaseNoEitherNoReturn(std::shared_ptr<common::UseCaseNoEitherNoReturn<P>> useCase, P params,
                                       QStringList ids, std::function<void()> onDone) {
        launchPlain<void>([useCase, params = std::move(params)]() mutable { return useCase->call(std::move(params)); },
                          useCase, std::move(ids), std::move(onDone));
    }

    // Shows the failure's parsed text as an error snack bar in the window of
    // the app-wide navigator; nothing when told not to, when the text is none
    // or empty, or when no window has a navigator.
    void handleResponse(const common::FailurePtr& failure, bool shouldHandleError);

    void addPendingIds(const QStringList& ids);
    // Removes every occurrence of each id, here at once and app-wide one tick later.
    void removePendingIds(const QStringList& ids);
    bool containPendingKey(const QString& id) const { return pendingIds.contains(id); }
    bool containPendingKeys(const QStringList& ids) const;

    void emitEvent(EventViewModel event);
    virtual void onNewEvent(const EventViewModel& event) { Q_UNUSED(event); }

    void onInit() override;
    void onClose() override;

    // Application lifecycle changes; the base does nothing.
    virtual void onResumed() {}
    virtual void onInactive() {}
    virtual void onPaused() {}
    virtual void onHidden() {}
    virtual void onDetached() {}

    bool hasEventSubscription() const { return m_eventSubscription.isActive(); }

private:
    static void releaseIds(QPointer<BaseGetXController> self, const QStringList& ids);

    template <class T, class Start>
    void launchResult(Start start, std::shared_ptr<void> keepAlive, QStringList ids,
                      std::function<void(const common::Result<T>&)> onResult, bool shouldHandleError) {
        addPendingIds(ids);
        std::optional<QCoro::Task<common::Result<T>>> task;
        try {
            task.emplace(start());
        } catch (...) {
            removePendingIds(ids);
            handleResponse(common::makeFailure<common::OtherFailure>(common::exceptionText(std::current_exception())),
                           shouldHandleError);
            return;
        }
        const bool ready = task->isReady();
        awaitResult<T>(QPointer<BaseGetXController>(this), std::move(*task), ready, std::move(keepAlive),
                       std::move(ids), std::move(onResult), shouldHandleError);
    }

    template <class T>
    static QCoro::Task<> awaitResult(QPointer<BaseGetXController> self, QCoro::Task<common::Result<T>> task, bool ready,
                                     std::shared_ptr<void> keepAlive, QStringList ids,
                                     std::function<void(const common::Result<T>&)> onResult, bool shouldHandleError) {
        // An answer that is there at once is still handled after the launch returned.
        if (ready) co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        std::optional<common::Result<T>> result;
        std::exception_ptr error;
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        keepAlive.reset();
        if (!self) {
            // The controller is gone: only the app-wide list still holds its ids.
            releaseIds(self, ids);
            co_return;
        }
        if (error) {
            self->removePendingIds(ids);
            self->handleResponse(common::makeFailure<common::OtherFailure>(common::exceptionText(error)),
                                 shouldHandleError);
            co_return;
        }
        if (result->isLeft()) {
            self->removePendingIds(ids);
            self->handleResponse(result->left(), shouldHandleError);
        }
        if (self && onResult) onResult(*result);
        releaseIds(self, ids);
    }

    template <class T, class Start, class Callback>
    void launchPlain(Start start, std::shared_ptr<void> keepAlive, QStringList ids, Callback onValue) {
        addPendingIds(ids);
        using TaskType = std::conditional_t<std::is_void_v<T>, QCoro::Task<>, QCoro::Task<T>>;
        std::optional<TaskType> task;
        try {
            task.emplace(start());
        } catch (...) {
            removePendingIds(ids);
            common::consoleLog(QStringLiteral("launchUseCase error ") +
                               common::exceptionText(std::current_exception()));
            return;
        }
        const bool ready = task->isReady();
        awaitPlain<T>(QPointer<BaseGetXController>(this), std::move(*task), ready, std::move(keepAlive), std::move(ids),
                      std::move(onValue));
    }

    template <class T, class TaskType, class Callback>
    static QCoro::Task<> awaitPlain(QPointer<BaseGetXController> self, TaskType task, bool ready,
                                    std::shared_ptr<void> keepAlive, QStringList ids, Callback onValue) {
        if (ready) co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                keepAlive.reset();
                if (self && onValue) onValue();
            } else {
                T value = co_await std::move(task);
                keepAlive.reset();
                if (self && onValue) onValue(value);
            }
        } catch (...) {
            common::consoleLog(QStringLiteral("launchUseCase error ") +
                               common::exceptionText(std::current_exception()));
        }
        releaseIds(self, ids);
    }

    common::Subscription m_eventSubscription;
    QMetaObject::Connection m_lifecycleConnection;
};

}  // namespace shared
