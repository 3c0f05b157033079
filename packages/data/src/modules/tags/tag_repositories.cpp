/*
 * Serves tags from two sides that are not joined automatically: the service under "tags/" and a
 * local store of TagBox rows. Fetching, adding and editing through the API leave the store alone,
 * and the caller saves the outcome with insertTagToDb or editTagFromDb. Deleting is the exception,
 * as it goes on to the store by itself. Readers of the stored tags use the stream, which maps the
 * rows the store's watch delivers to entities.
 */
#include "common/detach.h"
#include "core/rest_path.h"
#include "data/modules/tags/repositories/tags_repository_impl.h"

namespace data {

using common::Json;
using domain::TagEntity;
using store::Transaction;

QCoro::Task<ResponseTagApiDto> TagApiService::getTags(QList<QPair<QString, QString>> query) {
    auto response = co_await m_client->get(QStringLiteral("tags/"), std::move(query));
    co_return ResponseTagApiDto::fromJson(response.data);
}

QCoro::Task<TagApiDto> TagApiService::addTag(Json body) {
    auto response = co_await m_client->post(QStringLiteral("tags/"), std::move(body));
    co_return TagApiDto::fromJson(response.data);
}

QCoro::Task<TagApiDto> TagApiService::editTag(qint64 id, Json body) {
    auto response = co_await m_client->patch(recordPath("tags/", id), std::move(body));
    co_return TagApiDto::fromJson(response.data);
}

QCoro::Task<> TagApiService::removeTag(qint64 id) { co_await m_client->deleteRequest(recordPath("tags/", id)); }

common::Stream<QList<TagBox>> TagLocalSourceImpl::streamTags() { return m_store->watch(tagBoxSchema()); }

// The write is handed to detach and not awaited, so this task is done before the outcome of the
// write is known. A caller that needs the tags stored cannot conclude it from the end of this
// call; the stream shows what the store holds.
QCoro::Task<> TagLocalSourceImpl::insertTags(QList<TagBox> tags) {
    common::detach(
        m_store->write([tags = std::move(tags)](Transaction& tx) mutable { tx.putMany(tagBoxSchema(), tags); }),
        QStringLiteral("store the tags"));
    co_return;
}

QCoro::Task<> TagLocalSourceImpl::updateTag(TagBox tag) {
    // Awaited, unlike insertTags and deleteTag: the task ends after the write, and an exception
    // from it reaches the caller.
    co_await m_store->write([tag = std::move(tag)](Transaction& tx) mutable { tx.put(tagBoxSchema(), tag); });
}

QCoro::Task<> TagLocalSourceImpl::deleteTag(qint64 tagId) {
    // Detached as in insertTags, so a failing removal does not turn the repository's deleteTag
    // into a failure once the service has removed the tag.
    common::detach(m_store->write([tagId](Transaction& tx) { tx.remove(tagBoxSchema().spec(), tagId); }),
                   QStringLiteral("remove a stored tag"));
    co_return;
}

namespace {

// A tag without an id becomes a row with tagId 0, so two such tags carry the same id.
TagBox tagToBox(const TagEntity& tag) { return {tag.id.value_or(0), tag.title}; }

Json nameBody(const QString& name) {
    Json body = Json::object();
    body["name"] = name;
    return body;
}

}  // namespace

QCoro::Task<common::Result<QList<TagEntity>>> TagsRepositoryImpl::getTags() {
    return common::guarded<QList<TagEntity>>(QString(), [this]() -> QCoro::Task<QList<TagEntity>> {
        // Only the first page is read.
        const ResponseTagApiDto page = co_await m_api->getTags({{QStringLiteral("per_page"), QStringLiteral("100")}});
        QList<TagEntity> tags;
        if (page.results)
            for (const TagApiDto& tag : *page.results) tags << ApiTagExtension::apiToEntity(tag);
        co_return tags;
    });
}

QCoro::Task<common::Result<TagEntity>> TagsRepositoryImpl::addTag(QString name) {
    return common::guarded<TagEntity>(QString(), [this, name]() -> QCoro::Task<TagEntity> {
        const TagApiDto created = co_await m_api->addTag(nameBody(name));
        co_return ApiTagExtension::apiToEntity(created);
    });
}

QCoro::Task<common::Result<TagEntity>> TagsRepositoryImpl::editTag(QString name, qint64 tagId) {
    return common::guarded<TagEntity>(QString(), [this, name, tagId]() -> QCoro::Task<TagEntity> {
        // Returns the tag as the service answered it. The stored row keeps its old title until
        // editTagFromDb is called.
        const TagApiDto changed = co_await m_api->editTag(tagId, nameBody(name));
        co_return ApiTagExtension::apiToEntity(changed);
    });
}

QCoro::Task<common::Result<common::Unit>> TagsRepositoryImpl::deleteTag(qint64 tagId) {
    return common::guarded<common::Unit>(QString(), [this, tagId]() -> QCoro::Task<common::Unit> {
        co_await m_api->removeTag(tagId);
        // Only a tag the service has removed leaves the store.
        co_await m_local->deleteTag(tagId);
        co_return common::unit;
    });
}

QCoro::Task<> TagsRepositoryImpl::insertTagToDb(QList<TagEntity> tags) {
    QList<TagBox> rows;
    rows.reserve(tags.size());
    for (const TagEntity& tag : tags) rows << tagToBox(tag);
    // Hands back the task of insertTags as it is, with its early end. The rows are moved, as this
    // function has no more use for them.
    return m_local->insertTags(std::move(rows));
}

QCoro::Task<> TagsRepositoryImpl::editTagFromDb(TagEntity tag) { return m_local->updateTag(tagToBox(tag)); }

common::Stream<QList<TagEntity>> TagsRepositoryImpl::streamTagsFromDb() {
    return common::mapStream<QList<TagEntity>>(m_local->streamTags(), [](const QList<TagBox>& rows) {
        QList<TagEntity> tags;
        tags.reserve(rows.size());
        for (const TagBox& row : rows) tags << TagEntity{row.tagId, row.title};
        return tags;
    });
}

}  // namespace data
