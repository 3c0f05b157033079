#pragma once

#include <functional>

#include <QString>
#include <QWidget>

class QLabel;

namespace desktop_updater {

enum class DesktopUpdateStage { available, downloading, ready, failed };

struct DesktopUpdateBannerArgs {
    DesktopUpdateStage stage = DesktopUpdateStage::available;
    QString version;
    qint64 fileSize = 0;  // bytes
    QString releaseNotes;
    bool required = false;
    double progress = 0;  // 0 to 1
    QString errorMessage;
    std::function<void()> onUpdate;
    std::function<void()> onLater;
    std::function<void()> onRestart;
    std::function<void()> onRetry;
    std::function<void()> onDismiss;
};

// The workspace's update strip, 52 high: by stage a title and a detail line,
// the package size, a "what's new" mark with the release notes, a required
// mark, a progress bar while downloading, and a button for each action given
// ("app_update_later" only when the update is not required).
class DesktopUpdateBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;
    using Args = DesktopUpdateBannerArgs;

    explicit DesktopUpdateBanner(Args args, QWidget* parent = nullptr);

    const Args& args() const { return m_args; }
    QString titleText() const;
    QString detailText() const;
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), kHeight}; }

    // "12.3 MB" for a positive size; empty otherwise.
    static QString sizeText(qint64 bytes);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
    QLabel* m_title = nullptr;
    QLabel* m_detail = nullptr;
};

}  // namespace desktop_updater
