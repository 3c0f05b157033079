#pragma once

#include <memory>

namespace squad_domain {

// The one repository a use case forwards to.
template <class Repository>
class RepositoryHolder {
public:
    explicit RepositoryHolder(std::shared_ptr<Repository> repository) : m_repository(std::move(repository)) {}

protected:
    std::shared_ptr<Repository> m_repository;
};

}  // namespace squad_domain
