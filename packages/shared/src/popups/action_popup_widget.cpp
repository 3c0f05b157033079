/*
 * Builds the content of a question popup, with an optional icon, a title, a text and a cancel and
 * confirm button, and runs the chosen action. Cancel and a synchronous confirm close the popup
 * first and act afterwards. An asynchronous confirm works the other way round: it waits with the
 * popup open and closes it only on success. The widget may vanish during that wait, so confirm
 * checks that it is alive before touching it again.
 */
#include "shared/popups/action_popup_widget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "common/guard.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "screens/sheet_parts.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/images/custom_rich_text_widget.h"

namespace shared {

ActionPopupWidget::ActionPopupWidget(ActionPopupArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("actionPopup"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_args.iconWidget) {
        // Adding the icon to the layout makes this popup its parent, and so its owner.
        column->addWidget(m_args.iconWidget, 0, Qt::AlignHCenter);
        column->addSpacing(qRound(units::h(12)));
    }
    auto* title = new QLabel(shared::tr(m_args.title), this);
    title->setObjectName(QStringLiteral("actionTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    TextStyles::black.style(AppColors::foreground.s1, 22).applyTo(title);
    column->addWidget(title);
    column->addSpacing(qRound(units::h(8)));

    auto* text = new CustomRichTextWidget(shared::tr(m_args.text),
                                          {.style = TextStyles::regular.style(AppColors::grey.s500, 16),
                                           .markedStyle = TextStyles::bold.style(AppColors::foreground.s1, 16),
                                           .textAlign = m_args.textAlign},
                                          this);
    text->setObjectName(QStringLiteral("actionText"));
    column->addWidget(text);
    column->addSpacing(qRound(units::h(20)));

    auto* cancel = detail::lightButton(shared::tr(QStringLiteral("cancel")), 40);
    auto* confirm = detail::solidButton(shared::tr(m_args.confirmTextKey.value_or(QStringLiteral("confirm"))),
                                        m_args.confirmButtonColor, 40, true);
    m_cancel = cancel;
    m_confirm = confirm;
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        // The callback is copied out before the pop, so nothing of this widget is read once the
        // popup is closed.
        auto onCancel = m_args.onCancelSync;
        AppRouter::pop(this);
        if (onCancel) onCancel();
    });
    connect(confirm, &QAbstractButton::clicked, this, [this] {
        // When both kinds of callback are set, the asynchronous one is used and the other is
        // ignored.
        if (m_args.onConfirm) {
            this->confirm();
            return;
        }
        auto onConfirm = m_args.onConfirmSync;
        AppRouter::pop(this);
        if (onConfirm) onConfirm();
    });
    column->addWidget(detail::makeButtonRow(cancel, confirm, 10, this));
}

QCoro::Task<> ActionPopupWidget::confirm() {
    // A second click while the action runs is dropped, so the action does not start twice.
    if (m_running) co_return;
    auto alive = common::guard(this);
    m_running = true;
    try {
        co_await m_args.onConfirm();
    } catch (...) {
        common::consoleLog(QStringLiteral("actionPopup confirm error ") +
                           common::exceptionText(std::current_exception()));
        // After a failure the popup stays open, and clearing the flag lets the user try again.
        if (alive) m_running = false;
        co_return;
    }
    // If the popup went away during the wait, there is nothing left to close and its members must
    // not be touched.
    if (!alive) co_return;
    m_running = false;
    AppRouter::pop(this);
}

}  // namespace shared
