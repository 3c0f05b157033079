#pragma once

#include <QFile>
#include <QString>

#include "common/json.h"

// Reads a JSON fixture of this package's tests/fixtures folder.
inline common::Json loadFixture(const QString& name) {
    QFile file(QStringLiteral(CONVERSATION_FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing fixture " + name.toStdString());
    return common::parseJson(file.readAll());
}

// The record written with toJson, dumped to text and read back.
template <class T>
T throughText(const T& record) {
    return T::fromJson(common::Json::parse(record.toJson().dump()));
}

// A copy of `json` with `key` set to `value`.
inline common::Json with(common::Json json, const char* key, common::Json value) {
    json[key] = std::move(value);
    return json;
}
