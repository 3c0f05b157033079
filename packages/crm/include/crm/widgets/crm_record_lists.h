#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

#include "common/date_time.h"
#include "crm/widgets/crm_opportunity_section.h"
#include "crm_domain/modules/meetings/entities/crm_meeting_entities.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"
#include "crm_domain/modules/tasks/entities/task_entity.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

// What a record page's list tab shows in place of its rows.
enum class CrmSectionShows { items, loading, failed, empty };

// Items loaded earlier stay on screen while a reload runs or after it
// fails; a first load under way (or none yet) shows a spinner.
CrmSectionShows crmSectionShows(bool hasItems, bool isLoading, bool loaded, bool hasError);

// The view in place of the rows: none with items; a spinner; "Couldn't load
// them" with "Try again" (running `retry`); or the list's own empty card.
QWidget* crmSectionState(CrmSectionShows shows, const std::function<QWidget*()>& emptyCard,
                         const std::function<void()>& retry, QWidget* parent = nullptr);

// A task row's texts: the deadline ("d MMM, HH:mm", "No due date"), then
// " · " and the owner's name; overdue when not done and past its deadline.
struct CrmTaskRowLook {
    QString meta;
    bool done = false;
    bool overdue = false;
};
CrmTaskRowLook crmTaskRowLook(const crm_domain::TaskEntity& task, const common::DateTime& now);

// A meeting row's texts: the time ("d MMM, HH:mm – HH:mm", or "d MMM y"
// all day), the location and "Canceled", joined by " · "; past when
// cancelled or ended.
struct CrmMeetingRowLook {
    QString meta;
    bool canceled = false;
    bool past = false;
};
CrmMeetingRowLook crmMeetingRowLook(const crm_domain::CrmMeetingEntity& meeting, const common::DateTime& now);

// A row of a record's lists: the leading view, the title over its meta line
// (none without), then the trailing parts (chips, a chevron); a divider
// below unless last. Named `name` + "Row", its labels + "Title" and "Meta".
struct CrmListRowArgs {
    QWidget* leading = nullptr;
    QString title;
    shared::MiniAppTextStyle titleStyle;
    bool struck = false;
    std::optional<QString> meta;
    shared::MiniAppTextStyle metaStyle;
    QString name;
    bool isLast = false;
    std::function<void()> onTap;
    QList<QWidget*> trailing;
};
QWidget* crmListRow(CrmListRowArgs args, QWidget* parent = nullptr);

QWidget* crmTaskRow(const crm_domain::TaskEntity& task, bool isLast, const common::DateTime& now,
                    std::function<void()> onTap, QWidget* parent = nullptr);
QWidget* crmMeetingRow(const crm_domain::CrmMeetingEntity& meeting, bool isLast, const common::DateTime& now,
                       std::function<void()> onTap, QWidget* parent = nullptr);

// Takes every item out of a layout; its widgets go once the event in hand
// is over (a tap on one may be what changed it).
void crmClearLayout(QLayout* layout);

// The head of a record page's card: its title, the count beside it and an
// action at the end (none without).
QWidget* crmCardHead(const QString& title, qsizetype count, QWidget* action, QWidget* parent = nullptr);

// A card's "Show all " row with the count; a tap runs `onTap`.
QWidget* crmShowAllRow(qsizetype count, std::function<void()> onTap, const QString& name, QWidget* parent = nullptr);
// A card's one line of text in place of its rows ("Not linked to a company").
QLabel* crmCardLine(const QString& text, const QString& name, QWidget* parent = nullptr);

// The one filled button of the record pages: full green, a bold white
// label, 40 high with corners of 10.
QPushButton* crmFilledButton(const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);

// Waits until the page `opened` pushed has closed, then runs `reload`
// while `page` is still shown.
QCoro::Task<> crmThenReload(QPointer<QObject> page, QCoro::Task<> opened, std::function<QCoro::Task<>()> reload);

// A record page's tasks tab: the list's state or one card of task rows
// (a row opens its task; the list loads again once it closes), then "+ Add
// task". `reload` loads the list again ("Try again" too).
struct CrmTaskListArgs {
    const CrmOpportunitySection<crm_domain::TaskEntity>* section = nullptr;
    QString empty;  // the empty card's title
    std::function<QCoro::Task<>()> reload;
    std::function<void()> add;
    common::DateTime now = common::DateTime::now();
};
void crmAddTaskList(QVBoxLayout* column, const CrmTaskListArgs& args, QWidget* page);

// A record page's meetings tab: the list's state (its empty card with
// "Schedule meeting") or one card of meeting rows (a row opens the
// calendar) and "+ Schedule meeting" (the new-meeting page); the list loads
// again once either closes.
struct CrmMeetingListArgs {
    const CrmOpportunitySection<crm_domain::CrmMeetingEntity>* section = nullptr;
    QString empty;
    std::optional<QString> emptyHint;
    std::function<QCoro::Task<>()> reload;
    common::DateTime now = common::DateTime::now();
};
void crmAddMeetingList(QVBoxLayout* column, const CrmMeetingListArgs& args, QWidget* page);

// A product's line: quantity " × " price with the currency, and its total.
struct CrmProductLine {
    QString detail;
    QString total;
};
CrmProductLine crmProductLine(const crm_domain::CrmOpportunityProductEntity& product);
// The products' total: one sum per currency in order of first appearance,
// those without currency apart (first where they first appear); amounts of
// different currencies are never added together.
QStringList crmProductTotals(const QList<crm_domain::CrmOpportunityProductEntity>& products);

}  // namespace crm
