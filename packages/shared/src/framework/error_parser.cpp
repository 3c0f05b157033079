/*
 * Reduces a failure to a single text for display, or to none. A server failure is judged first by
 * its status and then by the shape of its body, while a plain failure gives its own message.
 * Alongside the text, the code gathers key and message pairs that end up only in the log.
 */
#include "shared/framework/error_parser.h"

#include <map>

#include "common/logger.h"
#include "shared/framework/translations.h"

namespace shared {

namespace {

// Field name to message, for the log line only; the first entry of a key stays.
using FieldMap = std::vector<std::pair<QString, QString>>;

// A linear search keeps the pairs in the order they were met, which is the order they are logged
// in.
void note(FieldMap& fields, const QString& key, const QString& value) {
    for (const auto& [k, v] : fields)
        if (k == key) return;
    fields.emplace_back(key, value);
}

// Each element is preceded by a space, even when the text was empty before.
void appendList(QString& text, const common::Json& list) {
    for (const auto& element : list) text += u' ' + common::jsonTextForm(element);
}

// A string replaces the text gathered so far, while an array appends to it, so the order of
// entries matters. Elements reading x, then an array of y and z, give "x y z"; a later string w
// leaves just "w". Numbers, booleans and nulls change nothing. Objects are entered one level deep
// only, and "code" is skipped only at the top level.
void walkEntries(const common::Json& object, QString& text, FieldMap& fields, bool nested) {
    for (const auto& [rawKey, value] : object.items()) {
        const QString key = QString::fromStdString(rawKey);
        if (!nested && key == QLatin1String("code")) continue;
        if (!nested)
            common::consoleLog(QStringLiteral("decode error object ") +
                               (value.is_string() ? QStringLiteral("true") : QStringLiteral("false")));
        if (value.is_string()) {
            text = common::jsonTextForm(value);
            note(fields, key, text);
        } else if (value.is_array()) {
            appendList(text, value);
            // What is noted is the whole text so far, not just this array's part.
            note(fields, key, text);
        } else if (value.is_object() && !nested) {
            walkEntries(value, text, fields, true);
        }
    }
}

}  // namespace

ErrorViewModel parseErrorMessage(const common::Failure& failure) {
    common::consoleLog(QStringLiteral("parseErrorMessage failure: ") + failure.toString() + u' ');
    std::optional<QString> text;
    FieldMap fields;

    if (const auto* server = failure.as<common::ServerFailure>()) {
        const int status = server->statusCode();
        if (status == 404) {
            // The body is not looked at for this status or the three below, so no fields are
            // noted. Other statuses, 503 included, are explained by their body.
            text = tr(QStringLiteral("not_found"));
        } else if (status == 500 || status == 502 || status == 504) {
            text = tr(QStringLiteral("server_error"), {QString::number(status)});
        } else {
            const auto& body = server->errorObject();
            if (body && body->is_object()) {
                text = QString();
                // A string under "detail" wins over all other entries; with any other type there,
                // the whole object is walked instead.
                const auto detail = body->find("detail");
                if (detail != body->end() && detail->is_string()) {
                    text = common::jsonTextForm(*detail);
                    note(fields, QStringLiteral("detail"), *text);
                } else {
                    walkEntries(*body, *text, fields, false);
                }
            } else if (body && body->is_array()) {
                text = QString();
                // Elements have no keys, so they are noted as err0, err1 and so on.
                int i = 0;
                for (const auto& element : *body) {
                    const QString form = common::jsonTextForm(element);
                    *text += u' ' + form;
                    note(fields, QStringLiteral("err") + QString::number(i++), form);
                }
            } else {
                // Reached by a bare value or by no body at all; the latter yields the marker
                // "null", cleared further down.
                text = body ? common::jsonTextForm(*body) : QStringLiteral("null");
                note(fields, QStringLiteral("error"), *text);
            }
        }
    } else if (typeid(failure) == typeid(common::OtherFailure)) {
        // The exact type is compared, so a class derived from OtherFailure does not match and
        // leaves the text unset.
        const auto& message = static_cast<const common::OtherFailure&>(failure).message();
        text = message.value_or(QStringLiteral("null"));
        note(fields, QStringLiteral("error"), *text);
    }

    // "null" stands for a missing message, so it becomes no text, also when a message literally
    // reads that way. An empty string, as from an empty object, stays a set text.
    if (text == QStringLiteral("null")) text.reset();

    QStringList values;
    for (const auto& [k, v] : fields) values << v;
    common::consoleLog(QStringLiteral("get my errors ") + u'(' + values.join(QStringLiteral(", ")) + u')' +
                       QStringLiteral("  to ") + text.value_or(QStringLiteral("null")));
    return ErrorViewModel{text};
}

}  // namespace shared
