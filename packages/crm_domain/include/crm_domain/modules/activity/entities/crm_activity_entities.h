#pragma once

#include <optional>

#include <QList>
#include <QPair>
#include <QString>

#include "common/date_time.h"

// The CRM's activity feed: what happened to its records.
namespace crm_domain {

struct CrmActivityPersonEntity {
    QString id;  // a number as its decimal text; empty when none
    QString name;
    std::optional<QString> photoUrl;  // never empty

    bool operator==(const CrmActivityPersonEntity&) const = default;
    QString toString() const;
};

struct CrmActivityRecordEntity {
    QString kind;
    qint64 id = 0;
    QString name;

    bool operator==(const CrmActivityRecordEntity&) const = default;
    QString toString() const;
};

struct CrmActivityEntity {
    qint64 id = 0;
    QString category;
    QString type;
    QString action;
    QString channel;
    QString description;  // the text where none is given in a language
    // "en", "ro", "ru", "it" in that order, each only with a text.
    QList<QPair<QString, QString>> descriptions;
    std::optional<QString> comment;  // never empty
    bool isSystem = false;
    common::DateTime createdAt;  // local
    std::optional<CrmActivityPersonEntity> createdBy;
    std::optional<CrmActivityRecordEntity> record;

    // The text in `language` when there is one, else the general one.
    QString describedIn(const QString& language) const {
        for (const auto& [code, text] : descriptions)
            if (code == language && !text.isEmpty()) return text;
        return description;
    }
    bool operator==(const CrmActivityEntity&) const = default;
    QString toString() const;
};

struct CrmActivityPageEntity {
    std::optional<qint64> next;
    QList<CrmActivityEntity> activities;

    bool operator==(const CrmActivityPageEntity&) const = default;
    QString toString() const;
};

size_t qHash(const CrmActivityPersonEntity& record, size_t seed = 0);
size_t qHash(const CrmActivityRecordEntity& record, size_t seed = 0);
size_t qHash(const CrmActivityEntity& record, size_t seed = 0);
size_t qHash(const CrmActivityPageEntity& record, size_t seed = 0);

}  // namespace crm_domain
