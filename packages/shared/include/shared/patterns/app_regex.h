#pragma once

#include <QRegularExpression>

namespace shared {

// The expressions forms check input with. Built once, on first use. All are
// case-sensitive, ASCII-only (\w is [A-Za-z0-9_], \d is [0-9]) and anchored
// to the whole text where they have anchors: a final line break never passes.
struct AppRegex {
    // A whole e-mail address: a local part of runs of word characters, "-"
    // and "+" joined by single dots, "@", then at least two runs of word
    // characters and "-" joined by single dots.
    static const QRegularExpression& emailValidation();
    static const QRegularExpression& hasLowercase();
    static const QRegularExpression& hasUppercase();
    static const QRegularExpression& hasNumbers();

    // True when `pattern` matches anywhere in `text`.
    static bool matches(const QRegularExpression& pattern, const QString& text) {
        return pattern.match(text).hasMatch();
    }
};

}  // namespace shared
