/*
 * Shows the state of the update as a strip that grows and shrinks with its content. When the
 * manager signals a change, UpdateBanner replaces its content through the builder for the new
 * status and emits rebuilt. UpdateStrip answers by animating its own height towards the banner's
 * new size hint. The buttons act on the manager, whose next change starts the same round again.
 */
#include "desktop_updater/update_banner.h"

#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "common/logger.h"
#include "desktop_updater/desktop_update_banner.h"
#include "desktop_updater/update_manager.h"
#include "shared/theme/motion.h"

namespace desktop_updater {

UpdateBanner::UpdateBanner(UpdateManager& manager, UpdateBannerBuilders builders, QWidget* parent)
    : QWidget(parent), m_manager(&manager), m_builders(std::move(builders)) {
    common::consoleLog(QStringLiteral("_UpdateBannerState"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    connect(&manager, &UpdateManager::changed, this, &UpdateBanner::rebuild);
    rebuild();
}

// Without content the height is 0, which folds the strip away completely.
QSize UpdateBanner::sizeHint() const { return m_content ? m_content->sizeHint() : QSize(0, 0); }

void UpdateBanner::rebuild() {
    // deleteLater leaves the old content alive until the event loop runs again, so its successor
    // can still take over its state further down. It also matters when the change was set off by a
    // button inside that content, whose handler is then still on the stack.
    QPointer<QWidget> previous = m_content;
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    if (!m_manager) return;
    UpdateManager& manager = *m_manager;
    // The callbacks hold a guarded pointer, so a click that comes after the manager is gone does
    // nothing.
    QPointer<UpdateManager> target = m_manager;
    const auto startUpdate = [target] {
        if (target) (void)target->startUpdate();
    };
    const auto dismiss = [target] {
        if (target) target->dismiss();
    };
    const auto restart = [target] {
        if (target) (void)target->restartApp();
    };

    QWidget* content = nullptr;
    // A builder that is not set leaves content null, and the status then shows nothing, just like
    // initial and checking.
    switch (manager.status()) {
        case UpdateStatus::updateAvailable:
            if (m_builders.availableBuilder) content = m_builders.availableBuilder(this, manager, startUpdate, dismiss);
            break;
        case UpdateStatus::updating:
            if (m_builders.downloadingBuilder)
                content = m_builders.downloadingBuilder(this, manager, manager.progress());
            break;
        case UpdateStatus::readyToRestart:
            if (m_builders.readyBuilder) content = m_builders.readyBuilder(this, manager, restart);
            break;
        case UpdateStatus::error:
            if (m_builders.errorBuilder)
                content = m_builders.errorBuilder(this, manager,
                                                  manager.errorMessage().value_or(QStringLiteral("Unknown error")),
                                                  startUpdate, dismiss);
            break;
        case UpdateStatus::initial:
        case UpdateStatus::checking: break;
    }
    if (content) {
        // The strip's banner carries on from the one it replaces (mark and progress line).
        auto* fresh = qobject_cast<DesktopUpdateBanner*>(content);
        auto* old = qobject_cast<DesktopUpdateBanner*>(previous.data());
        if (fresh && old) fresh->continueFrom(*old);
        layout()->addWidget(content);
        content->show();
        m_content = content;
    }
    updateGeometry();
    // Emitted last because the strip reads sizeHint in its slot and must get the height of the new
    // content.
    emit rebuilt();
}

namespace {

UpdateBannerBuilders workspaceBuilders() {
    UpdateBannerBuilders builders;
    builders.availableBuilder = [](QWidget* context, UpdateManager& manager, auto update, auto dismiss) {
        DesktopUpdateBanner::Args args;
        args.stage = DesktopUpdateStage::available;
        if (const auto& release = manager.release()) {
            args.version = release->version;
            args.sizeBytes = release->fileSize;
            args.releaseNotes = release->releaseNotes;
            // updateRequired has three states: true marks the release as required, false offers
            // the later action, and unset does neither.
            args.required = release->updateRequired.value_or(false);
            // The later action only for a release that says it is not required.
            if (release->updateRequired == false) args.onLater = dismiss;
        }
        args.onUpdate = update;
        return new DesktopUpdateBanner(std::move(args), context);
    };
    builders.downloadingBuilder = [](QWidget* context, UpdateManager&, double progress) {
        return new DesktopUpdateBanner({.stage = DesktopUpdateStage::downloading, .progress = progress}, context);
    };
    builders.readyBuilder = [](QWidget* context, UpdateManager&, auto restart) {
        return new DesktopUpdateBanner({.stage = DesktopUpdateStage::ready, .onRestart = restart}, context);
    };
    builders.errorBuilder = [](QWidget* context, UpdateManager&, const QString& message, auto retry, auto dismiss) {
        return new DesktopUpdateBanner(
            {.stage = DesktopUpdateStage::failed, .errorText = message, .onRetry = retry, .onDismiss = dismiss},
            context);
    };
    return builders;
}

}  // namespace

UpdateStrip::UpdateStrip(QWidget* parent) : UpdateStrip(UpdateManager::instance(), parent) {}

UpdateStrip::UpdateStrip(UpdateManager& manager, QWidget* parent)
    : QWidget(parent),
      m_banner(new UpdateBanner(manager, workspaceBuilders(), this)),
      m_animation(new QPropertyAnimation(this, "stripHeight", this)) {
    m_animation->setDuration(shared::motion::duration(kAnimationMs));
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The banner's first rebuild happened in its constructor, before the connection below exists,
    // so the starting height is set here, without animation.
    setStripHeight(m_banner->sizeHint().height());
    connect(m_banner, &UpdateBanner::rebuilt, this, &UpdateStrip::follow);
}

void UpdateStrip::setStripHeight(int height) {
    setFixedHeight(height);
    // The banner gets its full height even while the strip is lower, so the animation uncovers it
    // instead of squeezing its layout.
    m_banner->setGeometry(0, 0, width(), m_banner->sizeHint().height());
}

void UpdateStrip::resizeEvent(QResizeEvent*) { m_banner->setGeometry(0, 0, width(), m_banner->sizeHint().height()); }

void UpdateStrip::follow() {
    const int target = m_banner->sizeHint().height();
    m_banner->setGeometry(0, 0, width(), target);
    // A running animation is picked up where it stands: at 20 on the way from 0 to 48, a new
    // target of 60 leads from 20 to 60 without a jump.
    const int current =
        m_animation->state() == QAbstractAnimation::Running ? m_animation->currentValue().toInt() : height();
    if (target == current && m_animation->state() != QAbstractAnimation::Running) return;
    // Rebuilds during a download can come often; restarting towards an unchanged height would
    // begin the easing anew and delay its end.
    if (m_animation->state() == QAbstractAnimation::Running && m_animation->endValue().toInt() == target) return;
    m_animation->stop();
    m_animation->setStartValue(current);
    m_animation->setEndValue(target);
    m_animation->start();
}

}  // namespace desktop_updater
