#pragma once

#include <optional>

#include "standin/service_call.h"
#include "testing/fake_http_server.h"

namespace standin {

// The CRM service's check of its integration with the calls
// ("crm/integrations/quorvel-calls/config"): active, for the sales pipeline.
// Other CRM routes are not its own (none).
class CrmIntegration {
public:
    std::optional<testing_support::FakeReply> handle(const ServiceCall& call) const;
};

}  // namespace standin
