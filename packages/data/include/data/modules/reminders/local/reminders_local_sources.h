#pragma once

#include <memory>

#include "store/store.h"

namespace data {

// Reminders are never kept on the device: this source holds the store and
// has no operations.
class RemindersLocalSources {
public:
    virtual ~RemindersLocalSources() = default;
};

class RemindersLocalSourcesImpl : public RemindersLocalSources {
public:
    explicit RemindersLocalSourcesImpl(std::shared_ptr<store::Store> store) : m_store(std::move(store)) {}

private:
    std::shared_ptr<store::Store> m_store;
};

}  // namespace data
