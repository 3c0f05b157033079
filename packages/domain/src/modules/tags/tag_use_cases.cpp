/*
 * Fetches and edits tags through the repository, storing successful answers, and streams the
 * stored tags.
 */
#include "domain/modules/tags/usecases/tag_use_cases.h"

#include "common/detach.h"
#include "domain/core/lazy_stream.h"

namespace domain {

QCoro::Task<common::Result<TagList>> GetTagsUseCase::call() {
    auto tags = co_await m_repository->getTags();
    // Awaited, unlike the write after an edit: the insert has finished before the caller gets the
    // tags.
    if (tags.isRight()) co_await m_repository->insertTagToDb(tags.right());
    co_return tags;
}

QCoro::Task<common::Result<TagEntity>> EditTagUseCase::call(EditTagParams params) {
    auto changed = co_await m_repository->editTag(std::move(params.title), params.id);
    if (changed.isRight()) common::detach(m_repository->editTagFromDb(changed.right()), QStringLiteral("store a tag"));
    co_return changed;
}

common::Stream<TagList> StreamTagsUseCase::callStream(std::function<void(bool, bool, bool)> sink) {
    auto source = m_repository->streamTagsFromDb();
    return lazyStream<TagList>([source, sink](std::function<void(const TagList&)> deliver) {
        return source.listen([deliver, sink](const TagList& tags) {
            deliver(tags);
            // Runs after each delivered list, with the same three values every time. The check
            // matters because calling an empty std::function throws.
            if (sink) sink(true, true, false);
        });
    });
}

}  // namespace domain
