#include "call_domain/entities/call_entity.h"
