/*
 * Turns times into whole milliseconds, and integer lists into bracketed, comma-separated text and
 * back.
 */
#include "store/schema.h"

namespace store::detail {

qint64 floorMilliseconds(const common::DateTime& moment) {
    const qint64 micros = moment.microsecondsSinceEpoch();
    // -1500 microseconds give -1 with a remainder of -500, so the result is -2.
    const qint64 millis = micros / 1000;
    // Division rounds toward zero; an instant before the epoch goes down.
    return (micros % 1000 < 0) ? millis - 1 : millis;
}

QString integerListText(const QList<qint64>& list) {
    QString text;
    text.reserve(list.size() * 6 + 2);
    text += u'[';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) text += u',';
        text += QString::number(list[i]);
    }
    text += u']';
    return text;
}

QList<qint64> integerListFrom(const QString& text) {
    QList<qint64> list;
    // Cuts off the first and last character, the brackets, so "[]" gives an empty list.
    const QStringView inner = QStringView(text).mid(1, text.size() - 2);
    if (inner.isEmpty()) return list;
    for (const QStringView part : inner.split(u',')) list << part.toLongLong();
    return list;
}

}  // namespace store::detail
