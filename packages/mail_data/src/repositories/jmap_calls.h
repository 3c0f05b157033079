#pragma once

#include <QStringList>

#include "common/json.h"
#include "mail_data/sources/jmap_client.h"
#include "mail_data/sources/jmap_field.h"

namespace mail_data {

// One method invocation: [name, arguments, call id].
inline common::Json invocation(const char* name, common::Json arguments, const char* callId) {
    return common::Json::array({name, std::move(arguments), callId});
}

// A back-reference to a result of an earlier invocation of the same request.
inline common::Json resultOf(const char* callId, const char* name, const char* path) {
    return common::Json{{"resultOf", callId}, {"name", name}, {"path", path}};
}

// The arguments of the response with `callId`; an empty object when missing.
inline const common::Json& responseOf(const JmapResults& results, const char* callId) {
    static const common::Json empty = common::Json::object();
    const auto it = results.find(QString::fromLatin1(callId));
    return it == results.end() ? empty : *it;
}

// The texts of a JSON list; other elements are skipped.
inline QStringList textsOf(const common::Json& list) {
    QStringList out;
    if (!list.is_array()) return out;
    for (const common::Json& item : list)
        if (item.is_string()) out.append(QString::fromStdString(item.get<std::string>()));
    return out;
}

// A JSON object whose keys are the given texts, each with the value true.
inline common::Json setOf(const QStringList& keys) {
    common::Json out = common::Json::object();
    for (const QString& key : keys) out[key.toStdString()] = true;
    return out;
}

}  // namespace mail_data
