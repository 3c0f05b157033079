#include "shared/widgets/chat/message_text_widget.h"

namespace shared {

namespace {
const QString kLinkSource = QStringLiteral(R"(\[([^\]\n]+)\]\(((?:https?://|www\.)[^\s()<>]+)\))");
const QString kFormatSource =
    QStringLiteral(R"(\*\*(.+?)\*\*|__(.+?)__|~~(.+?)~~|(?<![\w_])_(?![_\s])(.+?)(?<![_\s])_(?![\w_]))");
}  // namespace

const QRegularExpression& MessageTextWidget::linkPattern() {
    static const QRegularExpression pattern(kLinkSource, QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& MessageTextWidget::formatPattern() {
    static const QRegularExpression pattern(kFormatSource, QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

const QRegularExpression& MessageTextWidget::markdownPattern() {
    static const QRegularExpression pattern(
        kLinkSource + u'|' + kFormatSource,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

QString MessageTextWidget::plain(const QString& text) {
    QString out;
    qsizetype consumed = 0;
    auto matches = markdownPattern().globalMatch(text);
    if (!matches.hasNext()) return text;
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out += QStringView(text).mid(consumed, match.capturedStart() - consumed);
        QString inner;
        for (int group : {1, 3, 4, 5, 6})
            if (match.hasCaptured(group)) {
                inner = match.captured(group);
                break;
            }
        out += plain(inner);
        consumed = match.capturedEnd();
    }
    out += QStringView(text).mid(consumed);
    return out;
}

}  // namespace shared
