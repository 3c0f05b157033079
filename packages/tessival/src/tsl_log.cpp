/*
 * Builds log entries from a level letter, a scope, a message and named fields, and passes them all
 * through one shared instance. The level methods end in write, which drops the entry when logging
 * is off, hands it to m_sink when one is set, and else prints the text made by format. The ids
 * method sits above them for view ids: it picks the level itself, so an id out of range turns a
 * plain message into an error.
 */
#include "tessival/tsl_log.h"

#include <QStringList>

#include "common/logger.h"
#include "tessival/create_view_error.h"

namespace tessival {

TslLog& TslLog::instance() {
    static TslLog log;
    return log;
}

void TslLog::info(const QString& scope, const QString& message, const QVariantMap& fields) {
    write('I', scope, message, fields);
}

void TslLog::warn(const QString& scope, const QString& message, const QVariantMap& fields) {
    write('W', scope, message, fields);
}

void TslLog::error(const QString& scope, const QString& message, const QVariantMap& fields) {
    write('E', scope, message, fields);
}

void TslLog::ids(const QString& scope, const QString& message, qint64 realId, std::optional<qint64> publicId,
                 std::optional<qint64> shift, const QVariantMap& extra) {
    if (!m_params.enabled) return;
    QVariantMap fields{{QStringLiteral("realId"), realId}};
    if (publicId) fields.insert(QStringLiteral("publicId"), *publicId);
    if (shift) fields.insert(QStringLiteral("shift"), *shift);
    // The extra fields go in last, so a key such as shift in them replaces the value set above.
    for (auto it = extra.begin(); it != extra.end(); ++it) fields.insert(it.key(), it.value());
    // -1 is also the id of no view; only the other codes are surely failures.
    if (isCreateErrorCode(realId) && realId != -1) {
        error(scope, message + QStringLiteral(": native create returned error code"), fields);
        return;
    }
    QStringList invalid;
    if (realId < 0) invalid << QStringLiteral("realId");
    // The limits differ: a real id of 0 passes, a public id of 0 is reported, and an absent public
    // id is not checked.
    if (publicId && *publicId < 1) invalid << QStringLiteral("publicId");
    if (invalid.isEmpty()) {
        info(scope, message, fields);
        return;
    }
    error(scope,
          message + QStringLiteral(": invalid view id (") + invalid.join(QStringLiteral(", ")) +
              QStringLiteral("; public ids must be >= 1)"),
          fields);
}

QString TslLog::format(const Entry& entry) {
    QString line =
        QChar::fromLatin1(entry.level) + QStringLiteral(" [") + entry.scope + QStringLiteral("] ") + entry.message;
    // QVariantMap iterates in key order, so a line reads like "W [close] text realId=3 rootId=1".
    for (auto it = entry.fields.begin(); it != entry.fields.end(); ++it) {
        const QVariant& value = it.value();
        line += QLatin1Char(' ') + it.key() + QLatin1Char('=') +
                (value.isNull() ? QStringLiteral("null") : value.toString());
    }
    return line;
}

void TslLog::write(char level, const QString& scope, const QString& message, const QVariantMap& fields) {
    if (!m_params.enabled) return;
    const Entry entry{level, scope, message, fields};
    if (m_sink) {
        m_sink(entry);
        return;
    }
    common::consoleLog(format(entry));
}

}  // namespace tessival
