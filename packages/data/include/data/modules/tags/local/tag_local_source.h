#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "common/stream.h"
#include "data/models/box/relationship_boxes.h"
#include "store/store.h"

namespace data {

// The stored tags, of every user of the store.
class TagLocalSource {
public:
    virtual ~TagLocalSource() = default;
    virtual common::Stream<QList<TagBox>> streamTags() = 0;
    // Starts one write of all the rows (each replacing the row with its id)
    // and returns without waiting for it.
    virtual QCoro::Task<> insertTags(QList<TagBox> tags) = 0;
    // Writes the row, replacing the one with its id.
    virtual QCoro::Task<> updateTag(TagBox tag) = 0;
    // Starts the removal and returns without waiting for it.
    virtual QCoro::Task<> deleteTag(qint64 tagId) = 0;
};

class TagLocalSourceImpl : public TagLocalSource {
public:
    explicit TagLocalSourceImpl(std::shared_ptr<store::Store> store) : m_store(std::move(store)) {}

    common::Stream<QList<TagBox>> streamTags() override;
    QCoro::Task<> insertTags(QList<TagBox> tags) override;
    QCoro::Task<> updateTag(TagBox tag) override;
    QCoro::Task<> deleteTag(qint64 tagId) override;

private:
    std::shared_ptr<store::Store> m_store;
};

}  // namespace data
