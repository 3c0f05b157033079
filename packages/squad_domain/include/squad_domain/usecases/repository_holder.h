#pragma once

#include "common/use_case.h"

namespace squad_domain {

using common::RepositoryHolder;

}  // namespace squad_domain
