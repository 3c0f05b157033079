#pragma once

#include <QList>
#include <QPointF>
#include <QStringList>
#include <QWidget>

#include "common/stream.h"
#include "networking/pages/progress/user_progress_controller.h"
#include "shared/screens/base_page.h"
#include "shared/screens/base_state.h"

class QVariantAnimation;
class QVBoxLayout;

namespace networking {

// The ring of the relationships by reminder frequency beside its legend. The
// first entry is the total: it shows only in the ring's centre. The ring
// fills over 150 ms (at once, and standing still, while animations are
// disabled); only the ring's square repaints while it fills.
class PieChartsWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFillMs = 150;
    explicit PieChartsWidget(QList<OptionProgressViewItem> options, QWidget* parent = nullptr);

    // The ring's sections and the legend's rows: the entries after the total.
    const QList<OptionProgressViewItem>& sections() const { return m_sections; }
    QStringList legendTexts() const;
    QString centreText() const;
    qreal side() const { return m_side; }
    qreal fill() const { return m_fill; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<OptionProgressViewItem> m_options;
    QList<OptionProgressViewItem> m_sections;
    qreal m_side;
    qreal m_fill = 1;
    QVariantAnimation* m_animation = nullptr;
};

// The two counters: relationships losing touch and this week's completed
// reminders, side by side; nothing unless both are there.
class HorizontalStatisticsWidget : public QWidget {
    Q_OBJECT
public:
    explicit HorizontalStatisticsWidget(const QList<OptionProgressViewItem>& options, QWidget* parent = nullptr);
    bool showsCounters() const { return m_shown; }

private:
    bool m_shown = false;
};

// One week's line chart in a white card: the title, the week, and a line
// through the days' values from edge to edge with the area below tinted.
class BareChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit BareChartWidget(ProgressSummaryViewItem summary, QWidget* parent = nullptr);

    // The chart's points: a day's option at x = 2j + 1 (Monday 0), the first
    // and last value carried to x = 0 and x = 14; options whose label is not
    // a day code are left out.
    static QList<QPointF> pointsOf(const ProgressSummaryViewItem& summary, const QStringList& dayCodes);
    // "0" and, when above it, the largest value as a whole number.
    static QStringList leftTitles(double maxValue);

    const QList<QPointF>& points() const { return m_points; }
    const QStringList& dayCodes() const { return m_dayCodes; }
    const ProgressSummaryViewItem& summary() const { return m_summary; }
    QRectF chartRect() const;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProgressSummaryViewItem m_summary;
    QStringList m_dayCodes;
    QList<QPointF> m_points;
};

// "your_progress_key": the ring, the counters and the two week charts over
// the summary the home page loaded. It loads nothing itself.
class UserProgressPage : public shared::BasePage, public shared::BaseState<UserProgressController> {
    Q_OBJECT
public:
    explicit UserProgressPage(QWidget* parent = nullptr);
    ~UserProgressPage() override;

    PieChartsWidget* pie() const { return m_pie; }
    HorizontalStatisticsWidget* counters() const { return m_counters; }
    BareChartWidget* remindersChart() const { return m_reminders; }
    BareChartWidget* interactionsChart() const { return m_interactions; }

private:
    void fill(QWidget* body);

    PieChartsWidget* m_pie = nullptr;
    HorizontalStatisticsWidget* m_counters = nullptr;
    BareChartWidget* m_reminders = nullptr;
    BareChartWidget* m_interactions = nullptr;
};

}  // namespace networking
