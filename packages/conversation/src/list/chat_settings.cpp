#include "conversation/list/chat_settings.h"

#include <algorithm>
#include <limits>

#include <QCoreApplication>

#include "common/logger.h"
#include "common/service_locator.h"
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

// The automatic notes picked here: a load's answer asked for before a pick,
// or while one is being saved, is older than the mode shown and is dropped.
int g_autoNotesPicks = 0;
int g_autoNotesSaving = 0;

}  // namespace

QTimer& MyStatusSetting::expiryTimer() {
    static QTimer* timer = [] {
        auto* made = new QTimer(QCoreApplication::instance());
        made->setSingleShot(true);
        return made;
    }();
    return *timer;
}

void MyStatusSetting::apply(std::optional<MemberStatusEntity> value) {
    QTimer& timer = expiryTimer();
    timer.stop();
    QObject::disconnect(&timer, &QTimer::timeout, nullptr, nullptr);
    if (value && !value->isActive()) value.reset();
    status.set(value);
    if (!value || !value->expiresAt) return;
    const qint64 left = value->expiresAt->microsecondsSinceEpoch() - common::DateTime::now().microsecondsSinceEpoch();
    QObject::connect(&timer, &QTimer::timeout, &timer, [held = *value] {
        if (status.value() == held) status.set(std::nullopt);
    });
    timer.start(static_cast<int>(std::clamp<qint64>(left / 1000 + 1, 0, std::numeric_limits<int>::max())));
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
    const std::optional<MemberStatusEntity> previous = status.value();
    apply(value);
    auto useCase = registered<conversation_domain::SetMyStatusUseCase>();
    if (!useCase) co_return false;
    const auto result = co_await useCase->call(value);
    if (result.isRight()) co_return true;
    common::consoleLog(QStringLiteral("My status: saving failed ") + result.left()->toString());
    apply(previous);
    showSettingError("status_save_failed");
    co_return false;
}

void MyStatusSetting::reset() {
    expiryTimer().stop();
    status.set(std::nullopt);
}

QCoro::Task<> AutoNotesSetting::load() {
    auto useCase = registered<conversation_domain::GetAutoNotesUseCase>();
    if (!useCase) co_return;
    const int picks = g_autoNotesPicks;
    const auto result = co_await useCase->call();
    if (result.isLeft()) {
        common::consoleLog(QStringLiteral("Auto notes: loading failed ") + result.left()->toString());
        co_return;
    }
    if (picks != g_autoNotesPicks || g_autoNotesSaving > 0) co_return;
    mode.set(result.right());
}

QCoro::Task<> AutoNotesSetting::pick(AutoNotesMode value) {
    const std::optional<AutoNotesMode> previous = mode.value();
    if (previous == value) co_return;
    mode.set(value);
    ++g_autoNotesPicks;
    auto useCase = registered<conversation_domain::SetAutoNotesUseCase>();
    if (!useCase) co_return;
    ++g_autoNotesSaving;
    const auto result = co_await useCase->call(value);
    --g_autoNotesSaving;
    if (result.isRight()) co_return;
    if (mode.value() == value) mode.set(previous);
    showSettingError("auto_notes_save_failed");
}

}  // namespace conversation
