#pragma once

#include <functional>
#include <optional>

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace desktop_updater {

enum class DesktopUpdateStage { available, downloading, ready, failed };

struct DesktopUpdateBannerArgs {
    DesktopUpdateStage stage = DesktopUpdateStage::available;
    QString version;
    qint64 sizeBytes = 0;  // 0 or less: unknown
    QString releaseNotes;
    bool required = false;
    double progress = 0;  // 0 to 1
    QString errorText;
    std::function<void()> onUpdate;
    std::function<void()> onLater;
    std::function<void()> onRestart;
    std::function<void()> onRetry;
    std::function<void()> onDismiss;
};

// The round mark at the start of the strip: a downward arrow, a progress
// ring, a check mark or an exclamation mark by stage, cross-fading from the
// stage it showed before.
class BannerMark : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 30;
    static constexpr int kFadeMs = 200;

    BannerMark(DesktopUpdateStage stage, double progress, QWidget* parent = nullptr);
    DesktopUpdateStage stage() const { return m_stage; }
    // Cross-fades from the symbol of `previous` when it differs.
    void fadeFrom(DesktopUpdateStage previous);
    QVariantAnimation* fade() { return &m_fade; }
    // True while the ring turns without a value.
    bool spinning() const { return m_spin.state() == QAbstractAnimation::Running; }
    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paintSymbol(QPainter& p, DesktopUpdateStage stage, qreal opacity) const;

    DesktopUpdateStage m_stage;
    double m_progress;
    std::optional<DesktopUpdateStage> m_previous;
    QVariantAnimation m_fade;
    QVariantAnimation m_spin;
};

// A strip button: filled green (primary) or outlined (secondary), whose
// colour moves to its hover colour in 120 ms while the pointer is over it.
class BannerButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;
    static constexpr int kHoverMs = 120;

    BannerButton(QString label, std::function<void()> onTap, bool primary, bool restartIcon = false,
                 QWidget* parent = nullptr);
    bool hovered() const { return m_hovered; }
    bool primary() const { return m_primary; }
    QString label() const { return m_label; }
    QColor fill() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_label;
    std::function<void()> m_onTap;
    bool m_primary;
    bool m_icon;
    bool m_hovered = false;
    QVariantAnimation m_hover;
};

// The two rings that keep running out of the "update" button, painted
// behind it in a widget of their own so that only their area repaints.
class BannerRipples : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 1600;
    static constexpr int kReach = 9;  // grown 8 at most, plus the stroke

    explicit BannerRipples(QWidget* button);
    QVariantAnimation* animation() { return &m_controller; }
    // The rings' rectangle and pen width for phase `p` at the current value.
    static QRectF ringRect(const QRectF& button, qreal t);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void applyMotion();

    QPointer<QWidget> m_button;
    QVariantAnimation m_controller;
};

// The "what's new" link: resting the pointer on it for 200 ms shows the
// release notes in a dark tip at most 360 wide.
class BannerWhatsNew : public QLabel {
    Q_OBJECT
public:
    static constexpr int kRestMs = 200;
    static constexpr int kTipWidth = 360;

    explicit BannerWhatsNew(QString notes, QWidget* parent = nullptr);
    ~BannerWhatsNew() override;
    QLabel* tip() const { return m_tip; }

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QString m_notes;
    QTimer m_rest;
    QPointer<QLabel> m_tip;
};

// The workspace's update strip, 52 high: the mark, the title with the
// required tag, the subtitle (size, percentage, hint or error) and the
// "what's new" link, then a button for each action given; while
// downloading, a 2-pixel progress line along the bottom edge.
class DesktopUpdateBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;
    static constexpr int kProgressMs = 250;
    using Args = DesktopUpdateBannerArgs;

    explicit DesktopUpdateBanner(Args args, QWidget* parent = nullptr);

    const Args& args() const { return m_args; }
    QString titleText() const;
    QString subtitleText() const;
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), kHeight}; }

    // Carries on from the banner this one replaces: the mark cross-fades
    // from its stage and the progress line moves on from its value.
    void continueFrom(const DesktopUpdateBanner& previous);
    // The value the progress line shows now.
    double shownProgress() const { return m_shownProgress; }
    QVariantAnimation* progressAnimation() { return &m_progressLine; }
    BannerMark* mark() const { return m_mark; }
    BannerRipples* ripples() const { return m_ripples; }

    // "1.5 MB" for a positive size; empty otherwise.
    static QString sizeText(qint64 bytes);
    // round(progress × 100), halves away from zero, and "%".
    static QString percentText(double progress);

    // The widths of the title and the subtitle in `room` pixels: each its own
    // while both fit; else the one that fits in its share (a third for the
    // title, two thirds for the subtitle) keeps its width and the other takes
    // the rest; when neither fits, exactly those shares.
    static std::pair<int, int> textWidths(int room, int title, int subtitle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void shareTextRoom();

    Args m_args;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    double m_shownProgress = 0;
    QVariantAnimation m_progressLine;
    BannerMark* m_mark = nullptr;
    BannerRipples* m_ripples = nullptr;
};

}  // namespace desktop_updater
