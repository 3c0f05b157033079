#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QWidget>

#include "hrm/widgets/hrm_sheet_kit.h"
#include "hrm_domain/entities/hrm_option_entity.h"

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

namespace shared {
class ChoiceKeys;
class MiniAppSearchField;
}  // namespace shared

namespace hrm {

// What the option picker closes with: the chosen option, none for "Any".
struct HrmOptionPick {
    std::optional<hrm_domain::HrmOptionEntity> option;
};

// Gives the options, or none when they could not be loaded.
using HrmOptionLoader = std::function<QCoro::Task<std::optional<QList<hrm_domain::HrmOptionEntity>>>()>;

// The picker behind every HR choice: an optional search field, then the
// options (the row "Any" first while nothing is searched), the current one
// marked. Loads once when it opens; a failure offers "Try again". An answer
// that comes after the picker closed is dropped. Up and Down move among the
// rows (from the search field too, else starting on the current option),
// Enter or Space picks.
class HrmOptionSheet : public HrmSheetFrame {
    Q_OBJECT
public:
    HrmOptionSheet(const QString& title, HrmOptionLoader loader, std::optional<QString> selectedKey, bool searchable,
                   QWidget* parent = nullptr);

    // Shows the picker; the pick, or none when it was dismissed.
    static QCoro::Task<std::optional<HrmOptionPick>> show(HrmOptionLoader loader, std::optional<QString> selectedKey,
                                                          QString title, bool searchable = true);

    struct Row {
        std::optional<hrm_domain::HrmOptionEntity> option;  // none: "Any"
        QString label;
        bool selected = false;
    };
    // The rows shown now.
    const QList<Row>& rows() const { return m_rows; }
    bool isLoaded() const { return m_options.has_value(); }
    bool hasFailed() const { return m_failed; }

    HrmSheetFrame* frame() { return this; }
    shared::MiniAppSearchField* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    QLabel* nothingMatches() const { return m_nothing; }
    QLabel* errorText() const { return m_errorText; }
    QPushButton* retryButton() const { return m_retry; }
    QWidget* progress() const { return m_progress; }
    // The rectangle of row `row` in the list's viewport.
    QRect rowRect(int row) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> load();
    void placeKeys();
    void setQuery(const QString& text);
    void refresh();
    void pick(int row);

    HrmOptionLoader m_loader;
    std::optional<QString> m_selectedKey;
    std::optional<QList<hrm_domain::HrmOptionEntity>> m_options;
    bool m_failed = false;
    QString m_query;
    QString m_typed;
    QList<Row> m_rows;

    shared::MiniAppSearchField* m_search = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_progress = nullptr;
    QWidget* m_error = nullptr;
    QLabel* m_errorText = nullptr;
    QPushButton* m_retry = nullptr;
    QWidget* m_loaded = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_nothing = nullptr;
    class OptionRowsModel* m_model = nullptr;
    shared::ChoiceKeys* m_keys = nullptr;
};

}  // namespace hrm
