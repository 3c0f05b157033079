#pragma once

#include <memory>

#include "super_data/dto/organization_dtos.h"
#include "super_domain/repositories/templates_repository.h"

namespace super_data {

// Reads the templates asset "templates/default_templates.json".
class TemplatesDataService {
public:
    virtual ~TemplatesDataService() = default;
    virtual QCoro::Task<QList<TemplateApiDto>> getDefaultTemplates() = 0;
};

// Thrown when one of the program's assets cannot be read.
class AssetMissingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The templates asset at `path`, decoded, read off the UI thread;
// AssetMissingError when it cannot be opened.
QCoro::Task<common::Json> readTemplatesAsset(QString path);
// What reading the templates asset threw, logged as "get error on
// getDefaultTemplates " with the error's kind and text: a missing asset is a
// ResourcesFailure, anything else as common::failureFromException.
common::FailurePtr templatesAssetFailure(const std::exception_ptr& error);

class TemplatesDataServiceImpl : public TemplatesDataService {
public:
    static constexpr const char* kAsset = "templates/default_templates.json";
    // `assetPath` is for tests; by default the program's asset.
    explicit TemplatesDataServiceImpl(QString assetPath = QString()) : m_assetPath(std::move(assetPath)) {}
    QCoro::Task<QList<TemplateApiDto>> getDefaultTemplates() override;

private:
    QString m_assetPath;
};

class TemplatesRepositoryImpl : public super_domain::TemplatesRepository {
public:
    explicit TemplatesRepositoryImpl(std::shared_ptr<TemplatesDataService> service) : m_service(std::move(service)) {}
    QCoro::Task<common::Result<QList<super_domain::TemplateEntity>>> getSupportedTemplates() override;

private:
    std::shared_ptr<TemplatesDataService> m_service;
};

}  // namespace super_data
