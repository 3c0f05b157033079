#pragma once

#include "common/failure.h"

namespace crm_domain {

// A change the service took whose record could not be read back: the
// change is saved, the record on the screen is not current. Holds the
// read-back's failure. The screens take it for saved and read the record
// again.
class CrmChangeNotReloadedFailure : public common::Failure {
public:
    explicit CrmChangeNotReloadedFailure(common::FailurePtr readBack) : m_readBack(std::move(readBack)) {}

    const common::FailurePtr& readBack() const { return m_readBack; }

    QString kindName() const override { return QStringLiteral("CrmChangeNotReloadedFailure"); }
    QString toString() const override {
        return QStringLiteral("CrmChangeNotReloadedFailure{readBack: ") + m_readBack->toString() + u'}';
    }

private:
    common::FailurePtr m_readBack;
};

}  // namespace crm_domain
