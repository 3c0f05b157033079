#pragma once

// Every wire record of the CRM service.
#include "crm_data/models/crm_activity_api_dto.h"
#include "crm_data/models/crm_conversation_api_dto.h"
#include "crm_data/models/crm_filter_option_api_dto.h"
#include "crm_data/models/crm_lifecycle_api_dto.h"
#include "crm_data/models/crm_meeting_api_dto.h"
#include "crm_data/models/crm_message_api_dto.h"
#include "crm_data/models/crm_opportunity_api_dto.h"
#include "crm_data/models/task_api_dto.h"
