#pragma once

#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QTimer>

#include "shared/framework/base_getx_controller.h"
#include "tms_domain/entities/tms_user_entity.h"

namespace presentation {

// The assignee picker's state: the chosen users, and the task service's
// users for the current search, page after page. Only the answer of the
// latest page request counts; searches wait 300 ms after the last change.
class AssigneeSheetController : public shared::BaseGetXController {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDebounce{300};

    explicit AssigneeSheetController(QList<tms_domain::TmsUserEntity> initialAssignees, QObject* parent = nullptr);

    shared::RxList<tms_domain::TmsUserEntity> selected;
    shared::RxList<tms_domain::TmsUserEntity> users;
    shared::Rx<bool> isLoading{false};

    const QString& query() const { return m_query; }
    std::optional<qint64> nextPage() const { return m_nextPage; }
    int requestSerial() const { return m_requestSerial; }
    bool searchPending() const { return m_debounce.isActive(); }

    void onInit() override;
    void onClose() override;

    // The next page; with `reset`, page 1 again, replacing the rows.
    QCoro::Task<> load(bool reset = false);
    // Loads the next page unless one is loading or the last one came.
    void loadMore();
    // The search field's change: a search of the trimmed text 300 ms after the last one.
    void search(const QString& text);
    bool isSelected(const tms_domain::TmsUserEntity& user) const;
    void toggle(const tms_domain::TmsUserEntity& user);

private:
    QString m_query;
    std::optional<qint64> m_nextPage = 1;
    int m_requestSerial = 0;
    QTimer m_debounce;
    QString m_pendingText;
};

}  // namespace presentation
