#pragma once

#include <functional>
#include <optional>

#include <QAbstractScrollArea>
#include <QHash>
#include <QPixmap>
#include <QWidget>

#include "call_domain/entities/call_entity.h"
#include "common/stream.h"
#include "conversation_screens/pages/calls/calls_controller.h"
#include "shared/screens/base_state.h"

namespace shared {
class SwipePages;
class SmartRefresher;
class LoadingIndicatorWidget;
}  // namespace shared

namespace conversation {

// One tab's calls as one white card of 64-high rows, painted in one
// viewport: only the rows in view are laid out and painted, so thousands of
// paged calls cost what a screenful does. With no calls it shows the loading
// spinner or the tab's empty text, filling the view (still pullable).
class CallHistoryView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;
    static constexpr int kCardMargin = 16;
    static constexpr int kCardTop = 12;

    struct Row {
        QString title;
        QString outcomeText;
        CallOutcome outcome = CallOutcome::missed;
        bool video = false;
        QString date;
        // The avatar: a group or channel square, else a person's circle.
        std::optional<conversation_domain::ConversationKind> kind;
        std::optional<QString> photoUrl;
    };
    // Gives the row of the call at an index; asked only for rows in view.
    using RowOf = std::function<Row(const call_domain::CallEntity&)>;

    CallHistoryView(RowOf rowOf, QString emptyKey, QWidget* parent = nullptr);

    void setCalls(const QList<call_domain::CallEntity>& calls);
    // Shows the list's calls as it changes, reading them where they are
    // (a copy held here would make the list's next page copy all it holds),
    // until `owner`, the list's owner, goes.
    void showCalls(const shared::RxList<call_domain::CallEntity>& calls, QObject* owner);
    void setLoading(bool loading);
    // The rows changed their texts (a conversation arrived): repaint.
    void refreshRows();

    std::function<void(const call_domain::CallEntity&)> onCall;
    std::function<void(const call_domain::CallEntity&)> onMessage;

    int count() const { return int(m_calls->size()); }
    // The row's place and its message button's, in viewport coordinates.
    QRect rowRect(int index) const;
    QRect messageButtonRect(int index) const;
    // The rows painted by the last paint (their indexes).
    QPair<int, int> paintedRange() const { return m_painted; }
    // What the row at `index` shows (tests read the texts).
    Row rowAt(int index) const;
    bool showsEmpty() const { return m_calls->isEmpty() && !m_loading; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent*) override;

private:
    void callsChanged();
    void updateScroll();
    void paintRow(QPainter& p, int index, const QRect& rect);
    void paintAvatar(QPainter& p, const Row& row, const QRectF& box);
    int indexAt(const QPoint& point) const;
    QPixmap photo(const QString& url);

    RowOf m_rowOf;
    QString m_emptyKey;
    QList<call_domain::CallEntity> m_ownCalls;
    const QList<call_domain::CallEntity>* m_calls = &m_ownCalls;
    bool m_loading = true;
    int m_hover = -1;
    std::optional<QPoint> m_pressedAt;
    QPair<int, int> m_painted{0, -1};
    shared::LoadingIndicatorWidget* m_spinner;
    QHash<QString, QPixmap> m_photos;  // loaded photos, by address; a null one is on its way
};

// The call history page: a header with the back button, the tabs "all_key"
// and "missed", and each tab's history with pull-to-refresh and load-more.
// Tapping a row calls the conversation again; its message button opens it.
class CallsPage : public QWidget, public shared::BaseState<CallsController> {
    Q_OBJECT
public:
    explicit CallsPage(QWidget* parent = nullptr);
    ~CallsPage() override;

    CallHistoryView* view(bool missed) const { return missed ? m_missed : m_all; }
    shared::SmartRefresher* refresher(bool missed) const { return missed ? m_missedRefresher : m_allRefresher; }
    int currentTab() const;
    void setCurrentTab(int index);
    QWidget* tabButton(int index) const;
    QWidget* backButton() const { return m_back; }

    CallHistoryView::Row rowOf(const call_domain::CallEntity& call) const;

private:
    CallHistoryView* buildTab(CallsTab& tab, const QString& emptyKey, shared::SmartRefresher*& refresher);

    QWidget* m_back = nullptr;
    QList<QWidget*> m_tabs;
    shared::SwipePages* m_stack = nullptr;
    CallHistoryView* m_all = nullptr;
    CallHistoryView* m_missed = nullptr;
    shared::SmartRefresher* m_allRefresher = nullptr;
    shared::SmartRefresher* m_missedRefresher = nullptr;
};

}  // namespace conversation
