#pragma once

#include <optional>
#include <string>

#include <QList>
#include <QString>

#include "common/json.h"

// The pages of the CRM's option lists and acquisition pages, read strictly:
// a value of another JSON kind ("label" a number, "results" no list, an
// item no object) throws common::TypeError.
namespace crm_data {

struct CrmFilterOptionApiDto {
    common::Json key;  // a number or a text, as it came; null when absent
    std::optional<QString> label;

    static CrmFilterOptionApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    bool operator==(const CrmFilterOptionApiDto&) const = default;
    QString toString() const;
};

struct CrmFilterOptionsPageApiDto {
    std::optional<qint64> next;
    std::optional<QList<CrmFilterOptionApiDto>> results;

    static CrmFilterOptionsPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    bool operator==(const CrmFilterOptionsPageApiDto&) const = default;
    QString toString() const;
};

struct CrmSourceAssetApiDto {
    common::Json id;  // as it came
    std::optional<QString> name;
    std::optional<QString> handle;
    common::Json platform;  // a text or an object, as it came

    static CrmSourceAssetApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    bool operator==(const CrmSourceAssetApiDto&) const = default;
    QString toString() const;
};

struct CrmSourceAssetsPageApiDto {
    std::optional<QList<CrmSourceAssetApiDto>> results;

    static CrmSourceAssetsPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    bool operator==(const CrmSourceAssetsPageApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const CrmFilterOptionApiDto& record, size_t seed = 0);
size_t qHash(const CrmFilterOptionsPageApiDto& record, size_t seed = 0);
size_t qHash(const CrmSourceAssetApiDto& record, size_t seed = 0);
size_t qHash(const CrmSourceAssetsPageApiDto& record, size_t seed = 0);

}  // namespace crm_data
