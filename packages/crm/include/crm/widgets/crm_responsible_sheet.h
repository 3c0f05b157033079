#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QWidget>

#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"

class QLabel;
class QListWidget;

namespace shared {
class MiniAppSearchField;
}

namespace crm {

// The responsible person picked: a user, or none for "unassigned".
struct CrmResponsiblePick {
    std::optional<crm_domain::CrmFilterOptionEntity> user;
};

// The responsible-person picker: a search field, the "unassigned" row while
// nothing is searched, and the organisation's users by name, the current one
// marked. It loads the users itself when it opens.
class CrmResponsibleSheet : public QWidget {
    Q_OBJECT
public:
    CrmResponsibleSheet(std::optional<QString> currentName, bool unassigned, QWidget* parent = nullptr);
    // Shows the sheet; the pick, or none when it was dismissed.
    static QCoro::Task<std::optional<CrmResponsiblePick>> show(std::optional<QString> currentName, bool unassigned);

    QCoro::Task<> load();
    QListWidget* list() const { return m_list; }
    shared::MiniAppSearchField* searchField() const { return m_search; }
    QWidget* retryButton() const { return m_retry; }
    // "loading", the failure text, or "" while the rows show.
    QString state() const;
    // The marked row's text; empty when none is marked.
    QString marked() const;
    // The row of a label ("unassigned" for that row).
    int rowOf(const QString& label) const;

private:
    void fill();
    void pick(int row);

    std::optional<QString> m_current;
    bool m_unassigned;
    QList<crm_domain::CrmFilterOptionEntity> m_users;
    bool m_loading = false;
    bool m_failed = false;
    QListWidget* m_list = nullptr;
    shared::MiniAppSearchField* m_search = nullptr;
    QWidget* m_spinner = nullptr;
    QLabel* m_failure = nullptr;
    QWidget* m_retry = nullptr;
};

}  // namespace crm
