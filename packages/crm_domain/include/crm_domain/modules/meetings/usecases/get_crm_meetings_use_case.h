/*
 * Reads CRM meetings through the meetings repository, for a range of days or for one company,
 * contact or opportunity. The range read is a coroutine that follows the next-page number of each
 * answer and joins the pages into one list. The three reads by record pass their id on and return
 * the repository's task as it is, with no paging here.
 */
#pragma once

#include <optional>

#include "common/use_case.h"
#include "crm_domain/modules/meetings/repositories/crm_meetings_repository.h"

namespace crm_domain {

struct GetCrmMeetingsUseCaseParams {
    common::DateTime from;         // the range's first day
    common::DateTime to;           // its last day
    std::optional<QString> owner;  // an SSO id; none for everyone's
};

// The meetings of a range, page after page: 200 a page, each page asked for
// after the last one came, ten pages at most; the first failure is the result.
class GetCrmMeetingsUseCase : public common::UseCase<QList<CrmMeetingEntity>, GetCrmMeetingsUseCaseParams>,
                              public common::RepositoryHolder<CrmMeetingsRepository> {
public:
    static constexpr int kMaxPages = 10;
    static constexpr qint64 kPerPage = 200;

    using RepositoryHolder::RepositoryHolder;
    // Taken by value so that the parameters live in the coroutine's frame and are still there for
    // the later requests.
    QCoro::Task<common::Result<QList<CrmMeetingEntity>>> call(GetCrmMeetingsUseCaseParams p) override {
        QList<CrmMeetingEntity> meetings;
        // The first request carries no page number; each later one carries the number the last
        // answer gave.
        std::optional<qint64> page;
        for (int request = 0; request < kMaxPages; ++request) {
            auto answer = co_await m_repository->getMeetings(p.from, p.to, p.owner, page, kPerPage);
            // Meetings already gathered are dropped: a failure on the third page gives no partial
            // list.
            if (answer.isLeft()) co_return common::Result<QList<CrmMeetingEntity>>(common::Left{answer.left()});
            meetings += answer.right().meetings;
            page = answer.right().next;
            // With full pages, 450 meetings take three requests, 200 + 200 + 50, and the third
            // answer's missing next page ends the loop.
            if (!page) break;
        }
        co_return meetings;
    }
};

class GetCrmCompanyMeetingsUseCase : public common::UseCase<QList<CrmMeetingEntity>, qint64>,
                                     public common::RepositoryHolder<CrmMeetingsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<QList<CrmMeetingEntity>>> call(qint64 id) override {
        return m_repository->getCompanyMeetings(id);
    }
};

class GetCrmContactMeetingsUseCase : public common::UseCase<QList<CrmMeetingEntity>, qint64>,
                                     public common::RepositoryHolder<CrmMeetingsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<QList<CrmMeetingEntity>>> call(qint64 id) override {
        return m_repository->getContactMeetings(id);
    }
};

class GetCrmOpportunityMeetingsUseCase : public common::UseCase<QList<CrmMeetingEntity>, qint64>,
                                         public common::RepositoryHolder<CrmMeetingsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<QList<CrmMeetingEntity>>> call(qint64 id) override {
        return m_repository->getOpportunityMeetings(id);
    }
};

}  // namespace crm_domain
