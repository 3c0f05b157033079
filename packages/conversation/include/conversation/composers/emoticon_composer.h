#pragma once

#include <optional>

#include <QRegularExpression>
#include <QString>

#include "shared/widgets/chat/composer_text_controller.h"

namespace conversation {

// Turns a typed emoticon such as ":)" into its emoji once a whitespace
// character follows it, and gives the emoticon back when that whitespace is
// deleted at once.
class EmoticonComposer {
public:
    struct Replacement {
        QString emoji;
        QString emoticon;
        int start = 0;
    };

    QString lastText;
    std::optional<Replacement> lastReplacement;
    std::optional<int> undoneAt;

    static const QRegularExpression& _whitespace();
    // The emoji of an emoticon of the table, or none.
    static std::optional<QString> emojiOf(const QString& emoticon);

    // Called first on every change of `field`; true when it rewrote the text.
    bool onChanged(shared::ComposerTextController& field);

private:
    void _write(shared::ComposerTextController& field, const QString& text, int caret);
};

}  // namespace conversation
