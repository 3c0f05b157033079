/*
 * Loads the notification templates of the user's chat application together with the categories
 * switched off for it, and shows one switch per template. The controller merges both reads into
 * templates, and the sheet draws its rows from that observable and from isLoading. A tap on a
 * switch goes back through setEnabled(), which changes the observable first and saves afterwards,
 * so the rows follow the controller's list and do not wait for the save; a failed save puts the
 * old values back by the same path. The reads and the save all need appToken, which load() finds.
 */
#include "presentation/settings/notification_settings_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "notifications_domain/usecases/get_disabled_notifications_use_case.h"
#include "notifications_domain/usecases/get_notification_templates_use_case.h"
#include "notifications_domain/usecases/save_disabled_notifications_use_case.h"
#include "presentation/settings/sheet_frame.h"
#include "presentation/startup/current_user_controller.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/toggles/animated_switch.h"

namespace presentation {

using namespace shared;
using notifications_domain::DisabledCategories;
using notifications_domain::NotificationTemplateEntity;

// load() is a coroutine and onInit() cannot wait for it, so it is detached; the sheet learns that
// it has ended through isLoading.
void NotificationSettingsController::onInit() {
    BaseGetXController::onInit();
    common::detach(load(), QStringLiteral("read the notification settings"));
}

// As long as the controller lives, isLoading ends up false, be it after a missing token, a failed
// read or a thrown std::exception, so the spinner does not run on. templates is replaced only when
// both reads succeeded; otherwise it keeps what it held.
QCoro::Task<> NotificationSettingsController::load() {
    // Taken before the first co_await, because the controller can be destroyed while the reads are
    // in flight and this local can still be asked afterwards.
    auto alive = common::guard(this);
    if (Controllers::isRegistered<CurrentUserController>()) {
        // The first chat application in the list supplies the token; later ones are not looked at.
        for (const auto& app : Controllers::find<CurrentUserController>().applications.value())
            if (app.type == common::ApplicationType::chat) {
                appToken = app.token;
                break;
            }
    }
    if (!appToken) {
        isLoading.set(false);
        co_return;
    }
    // Empty means that no result was delivered, as when an await throws, which is a different case
    // from a result that holds a failure. Both have to be ruled out before right() is used.
    std::optional<common::Result<QList<NotificationTemplateEntity>>> read;
    std::optional<common::Result<DisabledCategories>> disabled;
    try {
        // Both reads at once.
        auto templatesRead = getUseCase<notifications_domain::GetNotificationTemplatesUseCase>()->call({appToken});
        // A task starts running when it is called, so this request is already under way while
        // templatesRead is awaited. Creating it after the first co_await would run the two one
        // after the other.
        auto disabledRead = getUseCase<notifications_domain::GetDisabledNotificationsUseCase>()->call({appToken});
        read = co_await std::move(templatesRead);
        disabled = co_await std::move(disabledRead);
    } catch (const std::exception& error) {
        common::consoleLog(QStringLiteral("notification settings not read: ") + QString::fromUtf8(error.what()));
    }
    // alive has to be tested first, since isClosed() is itself a call on the object that may be
    // gone.
    if (!alive || isClosed()) co_return;
    if (read && disabled && read->isRight() && disabled->isRight()) {
        QList<NotificationTemplateEntity> shown;
        // Works on a copy of each template, because enabled is overwritten with the state from the
        // disabled list. A category missing from that list counts as on, and so does one listed
        // without channels: ("news", {}) gives enabled true, ("news", {"push"}) gives false.
        for (NotificationTemplateEntity t : read->right()) {
            bool off = false;
            for (const auto& [category, channels] : disabled->right())
                if (category == t.category) off = !channels.isEmpty();
            t.enabled = !off;
            shown << t;
        }
        templates.assignAll(shown);
    }
    isLoading.set(false);
}

// Turns the list into the form that is saved: one entry per category, in order of first
// appearance, with the channels to silence. Two "news" templates with channels {push, email} and
// {push, sms} give ("news", {push, email, sms}) when both are off and ("news", {}) when both are
// on.
DisabledCategories NotificationSettingsController::disabledCategories(const QList<NotificationTemplateEntity>& list) {
    DisabledCategories map;
    for (const NotificationTemplateEntity& t : list) {
        // A template without a category has no key in the map and adds nothing to it.
        if (t.category.isEmpty()) continue;
        qsizetype at = -1;
        for (qsizetype i = 0; i < map.size(); ++i)
            if (map[i].first == t.category) at = i;
        if (at < 0) {
            // The entry is made before enabled is looked at, so a category that is fully on is
            // still sent, with an empty channel list, which load() reads as enabled.
            map.append({t.category, {}});
            at = map.size() - 1;
        }
        if (t.enabled) continue;
        for (const QString& channel : t.channelsAvailable)
            if (!map[at].second.contains(channel)) map[at].second << channel;
    }
    return map;
}

// Saves the complete set of disabled categories, not just the one that changed. An id that is not
// in the list, or a call made before a token was found, does nothing.
void NotificationSettingsController::setEnabled(qint64 id, bool enabled) {
    if (!appToken) return;
    QList<NotificationTemplateEntity> list = templates.value();
    QString category;
    bool found = false;
    for (const auto& t : list)
        if (t.id == id) {
            category = t.category;
            found = true;
        }
    if (!found) return;
    // The switch and the others of its category: the service keeps one setting for them all.
    QList<QPair<qint64, bool>> before;
    // An empty category does not group: only the id test can match then, so other templates
    // without a category keep their values. before records the old value of each touched row for
    // the rollback.
    for (auto& t : list) {
        if (t.id == id || (!category.isEmpty() && t.category == category)) {
            before.append({t.id, t.enabled});
            t.enabled = enabled;
        }
    }
    templates.assignAll(list);
    launchUseCase<common::Unit, notifications_domain::SaveDisabledNotificationsParams>(
        getUseCase<notifications_domain::SaveDisabledNotificationsUseCase>(), {appToken, disabledCategories(list)}, {},
        [this, before](const common::Result<common::Unit>& result) {
            if (result.isRight()) return;
            // Starts from the present list and not from the one captured at the tap, so rows that
            // are not in before keep changes made while the save was running. Rows are matched by
            // id, not by position.
            QList<NotificationTemplateEntity> now = templates.value();
            for (auto& t : now)
                for (const auto& [tid, was] : before)
                    if (t.id == tid) t.enabled = was;
            templates.assignAll(now);
        });
}

NotificationSettingsSheet::NotificationSettingsSheet(QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<NotificationSettingsController>(); }) {
    initState();
    QPushButton* close = nullptr;
    QVBoxLayout* column =
        buildSheetFrame(this, QStringLiteral("notificationSettingsSheet"), QStringLiteral("notifications"), &close);
    m_close = close;
    m_loading = new LoadingIndicatorWidget(30, std::nullopt, this);
    column->addSpacing(8);
    column->addWidget(m_loading, 0, Qt::AlignHCenter);
    m_list = new QWidget(this);
    auto* list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 8, 0, 0);
    list->setSpacing(8);
    auto* caption = new QLabel(m_list);
    TextStyles::medium.builder(13, shared::AppColors::foreground.s3).applyTo(caption);
    onLanguage(caption, [caption] { caption->setText(shared::tr(QStringLiteral("chat"))); });
    list->addWidget(caption);
    auto* card = new QWidget(m_list);
    card->setObjectName(QStringLiteral("templatesCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card, so the border and radius do not spread to the labels and
    // switches inside it.
    card->setStyleSheet(
        QStringLiteral("#templatesCard{background:white;border:1px solid #E4E7EB;border-radius:12px;}"));
    m_rows = new QVBoxLayout(card);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    list->addWidget(card);
    column->addWidget(m_list);
    column->addStretch(1);

    // Bound only once m_loading, m_list and m_rows exist, since the handlers use them. A change of
    // isLoading has to run showTemplates() as well, because the list stays hidden while loading is
    // on.
    shared::bind<bool>(controller()->isLoading, this, [this](const bool& loading) {
        m_loading->setVisible(loading);
        showTemplates();
    });
    shared::bind<QList<NotificationTemplateEntity>>(controller()->templates, this,
                                                    [this](const auto&) { showTemplates(); });
}

NotificationSettingsSheet::~NotificationSettingsSheet() { dispose(); }

// Searches the rows built so far and gives nullptr for an id without a row, for example before the
// templates have arrived.
AnimatedSwitch* NotificationSettingsSheet::switchOf(qint64 id) const {
    for (const auto& [tid, sw] : m_switches)
        if (tid == id) return sw;
    return nullptr;
}

// If the ids and their order match the rows already built, only the switch values are set, so a
// toggle does not replace the very switch the user has just touched. Otherwise the rows are thrown
// away and built anew.
void NotificationSettingsSheet::showTemplates() {
    const auto& list = controller()->templates.value();
    m_list->setVisible(!controller()->isLoading.value() && !list.isEmpty());
    // Rows are built once per template and then only follow the values.
    bool same = m_switches.size() == list.size();
    // The size test comes first and a mismatch ends the loop, so m_switches[i] stays in range. Ids
    // 1, 2, 3 against 1, 3, 2 stop at i = 1 and force a rebuild.
    for (qsizetype i = 0; same && i < list.size(); ++i) same = m_switches[i].first == list[i].id;
    if (same) {
        for (qsizetype i = 0; i < list.size(); ++i) m_switches[i].second->setValue(list[i].enabled);
        return;
    }
    // takeAt(0) returns null once the layout is empty. Deleting a layout item does not delete its
    // widget, so the widget is deleted first, while the item can still name it.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The switches were deleted with their rows, so these pointers must go before switchOf() can
    // hand one out.
    m_switches.clear();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const NotificationTemplateEntity& t = list[i];
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("templateRow"));
        row->setAttribute(Qt::WA_StyledBackground);
        // Divider below each row but the last: of three rows, i = 0 and i = 1 get it.
        if (i + 1 < list.size()) row->setStyleSheet(QStringLiteral("#templateRow{border-bottom:1px solid #EEF0F3;}"));
        auto* r = new QHBoxLayout(row);
        r->setContentsMargins(16, 12, 16, 12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new QLabel(t.name, row);
        TextStyles::regular.builder(16, QColor::fromRgba(0xFF111827)).applyTo(name);
        texts->addWidget(name);
        if (!t.description.isEmpty()) {
            auto* description = new QLabel(t.description, row);
            description->setWordWrap(true);
            TextStyles::regular.builder(13.5, shared::AppColors::foreground.s3).applyTo(description);
            texts->addWidget(description);
        }
        r->addLayout(texts, 1);
        auto* sw = new AnimatedSwitch(t.enabled,
                                      {.size = QSizeF(46, 28),
                                       .radius = 14,
                                       .onColor = shared::AppColors::secondary.s2,
                                       .offColor = QColor::fromRgba(0xFFD0D5DB)},
                                      row);
        sw->setObjectName(QStringLiteral("templateSwitch_%1").arg(t.id));
        // Copied because t refers into the controller's list, which may have been replaced by the
        // time the switch is tapped.
        const qint64 id = t.id;
        connect(sw, &AnimatedSwitch::toggled, this, [this, id](bool value) { controller()->setEnabled(id, value); });
        r->addWidget(sw);
        // The row has no parent until here; the layout gives it to the card, which owns it from
        // then on.
        m_rows->addWidget(row);
        m_switches.append({t.id, sw});
    }
}

}  // namespace presentation
