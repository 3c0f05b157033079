#pragma once

#include <any>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include "common/result.h"
#include "crm/widgets/crm_sheet_frame.h"
#include "crm_domain/modules/contacts/entities/crm_directory_entities.h"

class QLabel;
class QListView;
class QPushButton;

namespace shared {
class MiniAppSearchField;
}

namespace crm {

// What the record picker answers: a record, or none when the link is to be
// removed. Dismissing the picker answers no pick at all.
template <class T>
struct CrmRecordPick {
    std::optional<T> record;
};

// The badge at the front of a picker row: initials on a colour (a circle),
// the photo at `photoUrl` in their place once it has loaded, or the
// business icon on the grey tint (a rounded square).
struct CrmPickerAvatar {
    QString initials;
    QColor color;
    std::optional<QString> photoUrl;
    bool business = false;
};

// One row of the picker, with the record it stands for.
struct CrmPickerRow {
    qint64 id = 0;
    QString title;
    std::optional<QString> subtitle;
    CrmPickerAvatar avatar;
    std::any record;
};

struct CrmPickerPage {
    QList<CrmPickerRow> rows;
    std::optional<qint64> nextPage;
};

// The picker of one kind of record: how it reads a page (search text or
// none, page number from 1) and how a record shows as a row.
template <class T>
struct CrmRecordPickerConfig {
    QString title;
    std::optional<qint64> currentId;
    std::function<QCoro::Task<common::Result<crm_domain::CrmRecordsPageEntity<T>>>(std::optional<QString>, qint64)>
        load;
    std::function<qint64(const T&)> idOf;
    std::function<QString(const T&)> titleOf;
    std::function<std::optional<QString>(const T&)> subtitleOf;
    std::function<CrmPickerAvatar(const T&)> avatarOf;
    QString noun;  // plural, lower case: "contacts"
};

// The rows of an open picker and, while more is to come or a page failed,
// one last entry: a progress ring or "try_again". Pages are appended in
// place.
class CrmPickerRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Footer { none, loading, retry };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void append(QList<CrmPickerRow> rows);
    void clear();
    void setFooter(Footer footer);
    Footer footer() const { return m_footer; }
    bool isFooter(int row) const { return row == int(m_rows.size()) && m_footer != Footer::none; }
    const QList<CrmPickerRow>& rows() const { return m_rows; }

private:
    QList<CrmPickerRow> m_rows;
    Footer m_footer = Footer::none;
};

// The sheet that picks the record an item links to, from a server list that
// it pages (30 rows a page, the next one asked for within 300 px of the
// end) and searches (350 ms after the last keystroke). The current record's
// row is marked, and "Remove" asks to clear the link.
class CrmRecordPickerSheet : public CrmSheetFrame {
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 30;
    static constexpr int kSearchDelayMs = 350;
    static constexpr int kPagingDistance = 300;

    using Load = std::function<QCoro::Task<common::Result<CrmPickerPage>>(std::optional<QString>, qint64)>;
    struct Setup {
        QString title;
        std::optional<qint64> currentId;
        Load load;
        QString noun;
    };
    // What the sheet is closed with: the picked row's record, or no record for "Remove".
    struct Choice {
        std::any record;
    };

    explicit CrmRecordPickerSheet(Setup setup, QWidget* parent = nullptr);

    // The company picker of the contact, opportunity and lead pages.
    static QCoro::Task<std::optional<CrmRecordPick<crm_domain::CrmCompanyListItemEntity>>> company(
        std::optional<qint64> currentId = std::nullopt);
    static CrmRecordPickerConfig<crm_domain::CrmCompanyListItemEntity> companyConfig(
        std::optional<qint64> currentId = std::nullopt);
    // The contact picker.
    static QCoro::Task<std::optional<CrmRecordPick<crm_domain::CrmContactListItemEntity>>> contact(
        std::optional<qint64> currentId = std::nullopt);
    static CrmRecordPickerConfig<crm_domain::CrmContactListItemEntity> contactConfig(
        std::optional<qint64> currentId = std::nullopt);

    // The present, non-blank parts, unchanged and in order, joined by " · ";
    // none when no part is left.
    static std::optional<QString> join(const QList<std::optional<QString>>& parts);

    template <class T>
    static Setup setupOf(CrmRecordPickerConfig<T> config) {
        auto typed = std::make_shared<const CrmRecordPickerConfig<T>>(std::move(config));
        // The reading coroutine holds the form itself: the sheet may close while it waits.
        Load load = [typed](std::optional<QString> search, qint64 page) {
            return readRows<T>(typed, std::move(search), page);
        };
        return {typed->title, typed->currentId, std::move(load), typed->noun};
    }
    // Shows a picker through the app's sheets: the pick, or none when dismissed.
    template <class T>
    static QCoro::Task<std::optional<CrmRecordPick<T>>> show(CrmRecordPickerConfig<T> config) {
        const std::optional<Choice> choice = co_await showSetup(setupOf(std::move(config)));
        if (!choice) co_return std::nullopt;
        CrmRecordPick<T> pick;
        if (const T* record = std::any_cast<T>(&choice->record)) pick.record = *record;
        co_return pick;
    }
    static QCoro::Task<std::optional<Choice>> showSetup(Setup setup);
    using CrmSheetFrame::show;  // the widget's own, beside the pickers'

    // Reads the next page, unless none is left or one is being read.
    QCoro::Task<> load();

    shared::MiniAppSearchField* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    CrmPickerRowsModel* model() const { return m_model; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* retryButton() const { return m_retry; }
    const QTimer& searchTimer() const { return m_searchTimer; }
    std::optional<qint64> nextPage() const { return m_nextPage; }
    bool isLoading() const { return m_loading; }
    // "loading", the failure, the empty text, or "" while rows show.
    QString state() const;
    // The titles of the rows shown, in order.
    QStringList titles() const;
    // The title of the marked row; empty when none is marked.
    QString marked() const;
    // A row's place in the list's viewport.
    QRect rowRect(int row) const;
    // The photo of a row, once loaded; it is asked for on first use.
    QPixmap photo(const QString& url);

protected:
    void showEvent(QShowEvent* event) override;

private:
    template <class T>
    static QCoro::Task<common::Result<CrmPickerPage>> readRows(std::shared_ptr<const CrmRecordPickerConfig<T>> typed,
                                                               std::optional<QString> search, qint64 page) {
        const auto answer = co_await typed->load(std::move(search), page);
        co_return answer.map([&typed](const crm_domain::CrmRecordsPageEntity<T>& read) {
            CrmPickerPage shown{{}, read.nextPage};
            shown.rows.reserve(read.items.size());
            for (const T& record : read.items)
                shown.rows.append({typed->idOf(record), typed->titleOf(record), typed->subtitleOf(record),
                                   typed->avatarOf(record), record});
            return shown;
        });
    }

    static int listHeight();
    void refresh();
    void onSearch();
    void runSearch();
    void onScrolled();
    void pick(int row);
    void retry();

    Setup m_setup;
    CrmPickerRowsModel* m_model = nullptr;
    std::optional<qint64> m_nextPage = 1;
    bool m_loading = false;
    bool m_error = false;
    qint64 m_generation = 0;
    QTimer m_searchTimer;
    QTimer m_turning;                  // turns the last entry's ring
    QHash<QString, QPixmap> m_photos;  // a null pixmap while it loads or after it failed

    shared::MiniAppSearchField* m_search = nullptr;
    QPushButton* m_remove = nullptr;
    QListView* m_list = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_spinner = nullptr;
    QLabel* m_emptyText = nullptr;
    QPushButton* m_retry = nullptr;
};

}  // namespace crm
