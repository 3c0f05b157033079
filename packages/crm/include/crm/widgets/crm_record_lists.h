#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "common/date_time.h"
#include "crm_domain/modules/meetings/entities/crm_meeting_entities.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"
#include "crm_domain/modules/tasks/entities/task_entity.h"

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

QWidget* crmTaskRow(const crm_domain::TaskEntity& task, bool isLast, const common::DateTime& now,
                    std::function<void()> onTap, QWidget* parent = nullptr);
QWidget* crmMeetingRow(const crm_domain::CrmMeetingEntity& meeting, bool isLast, const common::DateTime& now,
                       std::function<void()> onTap, QWidget* parent = nullptr);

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
