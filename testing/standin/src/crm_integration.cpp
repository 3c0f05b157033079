/*
 * Answers a GET on one fixed configuration path with a constant active record, and returns nullopt
 * for every other path or method.
 */
#include "standin/crm_integration.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;

std::optional<FakeReply> CrmIntegration::handle(const ServiceCall& call) const {
    if (call.request.method != "GET" || call.path != QLatin1String("integrations/quorvel-calls/config"))
        return std::nullopt;
    return FakeReply::json(200,
                           Json{{"id", 1}, {"is_active", true}, {"pipeline_kind", "sales"}, {"mobile_app", nullptr}});
}

}  // namespace standin
