#pragma once

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "common/stream.h"
#include "data/models/box/relationship_boxes.h"
#include "store/store.h"

namespace data {

// The one stored row of the signed-in user.
class AppUserLocalSource {
public:
    virtual ~AppUserLocalSource() = default;
    // The first stored row, or none, at once and after every change.
    virtual common::Stream<std::optional<AppUserBox>> streamAppUser() = 0;
    // Replaces the stored row (or stores the first), so the box keeps one.
    virtual QCoro::Task<> saveAppUser(AppUserBox user) = 0;
};

class AppUserLocalSourceImpl : public AppUserLocalSource {
public:
    explicit AppUserLocalSourceImpl(std::shared_ptr<store::Store> store) : m_store(std::move(store)) {}

    common::Stream<std::optional<AppUserBox>> streamAppUser() override;
    QCoro::Task<> saveAppUser(AppUserBox user) override;

private:
    std::shared_ptr<store::Store> m_store;
};

}  // namespace data
