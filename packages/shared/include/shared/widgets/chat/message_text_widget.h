#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>

namespace shared {

// One run of a message's text with its look and what a tap on it does.
struct TextRun {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool linkStyle = false;            // teal and underlined: a link label or a bare address
    bool mentionStyle = false;         // teal and semi-bold: a shown mention
    std::optional<QString> link;       // a tap opens this address
    std::optional<QString> mentionId;  // a tap calls the mention callback with this id

    bool operator==(const TextRun&) const = default;
};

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

    // The runs of a message text: markdown first (links, format marks, nested),
    // then in the plain parts bare addresses (trailing . , ; : ! ? ) ] cut
    // off), mentions named in `mentions` and the everybody mention. Mentions
    // carry their id only when `mentionsTappable`.
    static QList<TextRun> runs(const QString& text, const QHash<QString, QString>& mentions, bool mentionsTappable);

private:
    static void formattedRuns(QList<TextRun>& out, const QString& text, const TextRun& base,
                              const QHash<QString, QString>& mentions, bool mentionsTappable);
    // Links, then format marks: groups 1 label, 2 address, 3-6 as formatPattern's 1-4.
    static const QRegularExpression& markdownPattern();
};

}  // namespace shared
