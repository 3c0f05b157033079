#pragma once

#include <QRegularExpression>
#include <QString>

namespace shared {

// The chat's text markup: links "[label](address)" and bold "**", underline
// "__", strike-through "~~" and italic "_" marks, freely nested. This holds
// the patterns and the plain-text rule that previews and quotes use.
class MessageTextWidget {
public:
    // "[label](address)" with an http(s) or www address; group 1 the label, 2 the address.
    static const QRegularExpression& linkPattern();
    // The four format marks; groups 1 bold, 2 underline, 3 strike-through, 4 italic.
    static const QRegularExpression& formatPattern();

    // The text with every link turned into its label and every format mark
    // dropped, nested ones too; mentions and bare addresses stay as they are.
    static QString plain(const QString& text);

private:
    // Links, then format marks: groups 1 label, 2 address, 3-6 as formatPattern's 1-4.
    static const QRegularExpression& markdownPattern();
};

}  // namespace shared
