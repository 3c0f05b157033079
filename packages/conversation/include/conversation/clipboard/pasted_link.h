#pragma once

#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>
#include <QRegularExpression>
#include <QString>

namespace conversation {

// What a paste into the composer inserts: a markdown link made from the
// clipboard's HTML when it holds exactly one web link whose label or address
// is the plain text, and the plain text itself.
struct PastedText {
    std::optional<QString> link;
    std::optional<QString> text;

    bool operator==(const PastedText&) const = default;
};

class PastedLink {
public:
    // Reads the clipboard; (none, none) when it cannot be read.
    static QCoro::Task<PastedText> read();

    static const QRegularExpression& _anchor();
    static std::optional<QString> _link(const std::optional<QString>& html, const std::optional<QString>& text);
    // The one address of the HTML's anchors and their labels joined.
    static std::optional<std::pair<QString, QString>> _singleLink(const QString& html);
    static QString _squash(const QString& text);
    static QString _decode(QString text);
};

}  // namespace conversation
