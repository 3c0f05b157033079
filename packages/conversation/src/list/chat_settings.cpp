/*
 * Holds two settings of the user as observable values, the own status and the auto notes mode, and
 * loads and saves them through registered use cases. A new value shows at once, before the save is
 * awaited, and is taken back with an error snack bar when the save returns a failure. The status
 * also has a timer that clears it when it expires. Auto notes counts picks and running saves, so
 * that a slow load cannot overwrite a newer choice.
 */
#include "conversation/list/chat_settings.h"

#include <algorithm>
#include <limits>

#include <QCoreApplication>

#include "common/logger.h"
#include "conversation/services/registered.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "shared/framework/app_router.h"

namespace conversation {

using conversation_domain::AutoNotesMode;
using conversation_domain::MemberStatusEntity;

namespace {

void showSettingError(const char* key) {
    if (QWidget* context = shared::AppRouter::currentContext())
        shared::AppRouter::showSnackBar(context, QString::fromLatin1(key), true);
}

}  // namespace

// The application object owns the timer as its parent and may delete it first, which is why
// apply() and reset() check the pointer.
MyStatusSetting::MyStatusSetting() : m_expiry(new QTimer(QCoreApplication::instance())) {
    m_expiry->setSingleShot(true);
}

MyStatusSetting::~MyStatusSetting() { delete m_expiry.data(); }

std::shared_ptr<MyStatusSetting> MyStatusSetting::held() { return common::wiringState<MyStatusSetting>(); }

shared::Rx<std::optional<MemberStatusEntity>>& MyStatusSetting::status() { return held()->m_status; }

void MyStatusSetting::apply(std::optional<MemberStatusEntity> value) {
    const auto self = held();
    QTimer* timer = self->m_expiry;
    if (timer) {
        timer->stop();
        // Stopping is not enough: the old connection would stay and run along with the new one at
        // the next timeout.
        QObject::disconnect(timer, &QTimer::timeout, nullptr, nullptr);
    }
    // A status that is no longer active is stored as none and starts no timer.
    if (value && !value->isActive()) value.reset();
    self->m_status.set(value);
    if (!timer || !value || !value->expiresAt) return;
    const qint64 left = value->expiresAt->microsecondsSinceEpoch() - common::DateTime::now().microsecondsSinceEpoch();
    // The weak pointer keeps the connection from holding the setting alive. The comparison spares
    // a status that was set directly through status() in the meantime.
    QObject::connect(timer, &QTimer::timeout, timer, [setting = std::weak_ptr(self), held = *value] {
        const auto alive = setting.lock();
        if (alive && alive->m_status.value() == held) alive->m_status.set(std::nullopt);
    });
    // Microseconds become milliseconds, plus one so that the timer does not fire early: 1500 left
    // gives 2 ms. A negative rest becomes 0, and the upper bound keeps the value within int.
    timer->start(static_cast<int>(std::clamp<qint64>(left / 1000 + 1, 0, std::numeric_limits<int>::max())));
}

QCoro::Task<> MyStatusSetting::load() {
    auto useCase = registered<conversation_domain::GetMyStatusUseCase>();
    if (!useCase) co_return;
    const auto result = co_await useCase->call();
    if (result.isLeft()) {
        common::consoleLog(QStringLiteral("My status: loading failed ") + result.left()->toString());
        co_return;
    }
    apply(result.right());
}

QCoro::Task<bool> MyStatusSetting::save(std::optional<MemberStatusEntity> value) {
    // Taken before apply() replaces it, since it is what a failed save goes back to.
    const std::optional<MemberStatusEntity> previous = status().value();
    apply(value);
    auto useCase = registered<conversation_domain::SetMyStatusUseCase>();
    if (!useCase) co_return false;
    const auto result = co_await useCase->call(value);
    if (result.isRight()) co_return true;
    common::consoleLog(QStringLiteral("My status: saving failed ") + result.left()->toString());
    // Going through apply() again restarts the timer of the former status, or drops that status if
    // it ran out during the save.
    apply(previous);
    showSettingError("status_save_failed");
    co_return false;
}

void MyStatusSetting::reset() {
    const auto self = held();
    if (self->m_expiry) self->m_expiry->stop();
    self->m_status.set(std::nullopt);
}

std::shared_ptr<AutoNotesSetting> AutoNotesSetting::held() { return common::wiringState<AutoNotesSetting>(); }

shared::Rx<std::optional<AutoNotesMode>>& AutoNotesSetting::mode() { return held()->m_mode; }

QCoro::Task<> AutoNotesSetting::load() {
    auto useCase = registered<conversation_domain::GetAutoNotesUseCase>();
    if (!useCase) co_return;
    // The setting of this locator, even should it be reset meanwhile.
    const auto self = held();
    // Remembered before the wait, to notice a pick made while the load runs.
    const int picks = self->m_picks;
    const auto result = co_await useCase->call();
    if (result.isLeft()) {
        common::consoleLog(QStringLiteral("Auto notes: loading failed ") + result.left()->toString());
        co_return;
    }
    // A count that went from 2 to 3 means that the user chose during the load. A save still
    // running means that the loaded value may predate it. In both cases the shown value stays.
    if (picks != self->m_picks || self->m_saving > 0) co_return;
    self->m_mode.set(result.right());
}

QCoro::Task<> AutoNotesSetting::pick(AutoNotesMode value) {
    const auto self = held();
    const std::optional<AutoNotesMode> previous = self->m_mode.value();
    if (previous == value) co_return;
    self->m_mode.set(value);
    ++self->m_picks;
    auto useCase = registered<conversation_domain::SetAutoNotesUseCase>();
    if (!useCase) co_return;
    ++self->m_saving;
    const auto result = co_await useCase->call(value);
    --self->m_saving;
    if (result.isRight()) co_return;
    // Only the value this call set is taken back; a later pick stays.
    if (self->m_mode.value() == value) self->m_mode.set(previous);
    showSettingError("auto_notes_save_failed");
}

}  // namespace conversation
