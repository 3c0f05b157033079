#include "crm_data/crm_guard.h"

#include "common/http/http_types.h"

namespace crm_data {

QString crmErrorLine(const QString& operation, CrmErrorLog form, const std::exception_ptr& error) {
    QString line = QStringLiteral("error on ") + operation + u' ' + common::exceptionText(error) + u' ';
    if (form == CrmErrorLog::withBody) {
        try {
            std::rethrow_exception(error);
        } catch (const common::HttpException& e) {
            line += common::jsonTextForm(e.error().responseBody());
        } catch (...) {
            // Nothing came back: the body's slot stays empty.
        }
        line += u' ';
    }
    return line;  // the stack trace's slot is the empty text after the last blank
}

}  // namespace crm_data
