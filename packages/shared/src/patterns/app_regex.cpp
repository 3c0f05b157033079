#include "shared/patterns/app_regex.h"

namespace shared {

// \z ends at the very end of the text; "$" would also accept a final "\n".
const QRegularExpression& AppRegex::emailValidation() {
    static const QRegularExpression pattern(QStringLiteral(R"(^[\w+-]+(\.[\w+-]+)*@[\w-]+(\.[\w-]+)+\z)"));
    return pattern;
}

const QRegularExpression& AppRegex::hasLowercase() {
    static const QRegularExpression pattern(QStringLiteral("[a-z]"));
    return pattern;
}

const QRegularExpression& AppRegex::hasUppercase() {
    static const QRegularExpression pattern(QStringLiteral("[A-Z]"));
    return pattern;
}

const QRegularExpression& AppRegex::hasNumbers() {
    static const QRegularExpression pattern(QStringLiteral(R"(\d)"));
    return pattern;
}

}  // namespace shared
