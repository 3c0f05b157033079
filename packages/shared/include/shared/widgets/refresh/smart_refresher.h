#pragma once

#include <functional>

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <QAbstractScrollArea>
class QTimer;

namespace shared {

enum class RefreshStatus { idle, pulling, armed, released, refreshing, completed, noMore, failed };
enum class LoadStatus { idle, pulling, armed, released, loading, completed, noMore, failed };

// The refresh header's set-up: its texts (translated when the header is made)
// and distances.
struct RefreshHeaderConfig {
    QString pullText, armedText, releasedText, refreshingText, completedText, noMoreText, failedText, lastUpdatedText;
    qreal triggerDistance = 70;
    int completeDurationMs = 0;  // the finished state is not held
    // The header's text for a state.
    QString textFor(RefreshStatus status) const;
};

struct RefreshFooterConfig {
    QString pullText, armedText, releasedText, loadingText, completedText, noMoreText, failedText, lastUpdatedText;
    qreal triggerDistance = 70;
    int completeDurationMs = 0;
    QString textFor(LoadStatus status) const;
};

namespace refresh {
// The application's refresh header and load-more footer, built afresh on
// every call with the translations then in force.
RefreshHeaderConfig header();
RefreshFooterConfig footer();
}  // namespace refresh

struct SmartRefresherArgs {
    bool enablePullDown = true;
    bool enablePullUp = false;
    std::function<void()> onRefresh;
    std::function<void()> onLoading;
    RefreshHeaderConfig header = refresh::header();
    RefreshFooterConfig footer = refresh::footer();
};

// Pull-to-refresh and load-more around a scrolling list (a QListView or any
// scroll area). Pulling the list down beyond its top by 70 (a mouse drag, or
// the wheel at the top) and letting go calls onRefresh once; reaching within
// 70 of the end calls onLoading once; after loadFailed, the next wheel turn
// at the end calls it again. The owner ends each with the matching
// completion call.
class SmartRefresher : public QWidget {
    Q_OBJECT
public:
    // A wheel gesture ends when no wheel step came for this long.
    static constexpr int kWheelEndMs = 250;

    SmartRefresher(QAbstractScrollArea* list, SmartRefresherArgs args, QWidget* parent = nullptr);
    ~SmartRefresher() override;

    void refreshCompleted();
    void refreshFailed();
    void loadComplete();
    void loadNoData();
    void loadFailed();
    void resetNoData();

    RefreshStatus headerStatus() const { return m_header; }
    LoadStatus footerStatus() const { return m_footer; }
    qreal pullDistance() const { return m_pull; }
    QAbstractScrollArea* list() const { return m_list; }
    QWidget* headerView() const { return m_headerView; }
    QWidget* footerView() const { return m_footerView; }
    // The second line of the header and footer: `label` and the time of the
    // last refresh or load; empty while the list has had neither.
    QString lastUpdatedLine(const QString& label) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setPull(qreal distance);
    void release();
    void setHeader(RefreshStatus status);
    void setFooter(LoadStatus status);
    void checkLoadMore();
    void place();
    bool atTop() const;

    QPointer<QAbstractScrollArea> m_list;
    SmartRefresherArgs m_args;
    RefreshStatus m_header = RefreshStatus::idle;
    LoadStatus m_footer = LoadStatus::idle;
    qreal m_pull = 0;
    bool m_dragging = false;
    qreal m_dragStartY = 0;
    QTimer* m_wheelEnd;
    QWidget* m_headerView;
    QWidget* m_footerView;
    QDateTime m_lastUpdated;
    friend class RefreshHeaderView;
    friend class RefreshFooterView;
};

}  // namespace shared
