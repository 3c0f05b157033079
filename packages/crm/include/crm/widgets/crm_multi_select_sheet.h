#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QList>
#include <QString>

#include "crm/widgets/crm_sheet_frame.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace shared {
class MiniAppSearchField;
}

namespace crm {

// An option of the CRM's pickers: numeric keys travel as their decimal text.
struct CrmPickOption {
    std::optional<QColor> color;
    QString id;
    QString label;
    bool operator==(const CrmPickOption&) const = default;
};

// The one option picker of the CRM: a titled list of options, one picked
// (single) or several ("Done"), a search field from seven options on. It
// answers the picked ids in the order they were picked.
class CrmMultiSelectSheet : public CrmSheetFrame {
    Q_OBJECT
public:
    static constexpr int kSearchFrom = 7;

    // The numeric ids among picked option codes; codes that are not numbers are left out.
    static QList<qint64> idsOf(const QList<QString>& picked);

    CrmMultiSelectSheet(QString title, QList<CrmPickOption> options, QList<QString> picked, bool single = false,
                        QWidget* parent = nullptr);
    // None when dismissed; in single mode the tapped id alone.
    static QCoro::Task<std::optional<QList<QString>>> show(QList<CrmPickOption> options, QList<QString> picked,
                                                           QString title, bool single = false);

    const QList<QString>& picked() const { return m_picked; }
    // The labels shown now, in order.
    QStringList shownLabels() const;
    // The line shown instead of the list; empty while options show.
    QString emptyText() const;
    shared::MiniAppSearchField* searchField() const { return m_search; }
    QListWidget* list() const { return m_list; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* doneButton() const { return m_done; }
    int rowOf(const QString& label) const;

private:
    void fill();
    void toggle(const QString& id);

    QList<CrmPickOption> m_options;
    QList<QString> m_picked;
    bool m_single;
    QString m_query;
    shared::MiniAppSearchField* m_search = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_done = nullptr;
};

}  // namespace crm
