#pragma once

#include <qcoro/qcorotask.h>

#include "data/modules/templates/dto/template_api_dto.h"

namespace data {

// The built-in templates, which ship with the program.
class TemplatesDataService {
public:
    virtual ~TemplatesDataService() = default;
    virtual QCoro::Task<TemplatesResponseApiDto> getDefaultTemplates() = 0;
};

// Reads the asset "templates/default_templates.json" of the program's asset
// folder, off the UI thread.
class TemplatesDataServiceImpl : public TemplatesDataService {
public:
    static constexpr const char* kAsset = "templates/default_templates.json";
    QCoro::Task<TemplatesResponseApiDto> getDefaultTemplates() override;
};

}  // namespace data
