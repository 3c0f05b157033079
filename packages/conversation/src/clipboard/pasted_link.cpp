/*
 * Reads the clipboard and, when its HTML amounts to one web link with a label of its own, offers
 * that link in Markdown form beside the plain text. The anchors are reduced to one address and one
 * label, which are then checked against the plain text. When a check fails, the link is left empty
 * and the text is still returned.
 */
#include "conversation/clipboard/pasted_link.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSet>
#include <QUrl>

#include "common/html_entities.h"
#include "common/logger.h"

namespace conversation {

namespace {

const QRegularExpression& tagPattern() {
    static const QRegularExpression pattern(QStringLiteral("<[^>]*>"));
    return pattern;
}

const QRegularExpression& blankRun() {
    static const QRegularExpression pattern(QStringLiteral("\\s+"));
    return pattern;
}

}  // namespace

// Group 1 holds a double-quoted address, group 2 a single-quoted one and group 3 the content. An
// unquoted href does not match. The content is matched lazily, so two neighbouring anchors are not
// taken as one.
const QRegularExpression& PastedLink::_anchor() {
    static const QRegularExpression pattern(
        QStringLiteral("<a\\b[^>]*?\\bhref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')[^>]*>(.*?)</a\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

QString PastedLink::_decode(QString text) { return common::decodeHtmlEntities(std::move(text)); }

QString PastedLink::_squash(const QString& text) {
    return QString(text).replace(blankRun(), QStringLiteral(" ")).trimmed();
}

std::optional<std::pair<QString, QString>> PastedLink::_singleLink(const QString& html) {
    // A set, because a source may split one link into several anchors. Two anchors to the same
    // address labelled Read and more give one address and the label "Read more".
    QSet<QString> addresses;
    QStringList labels;
    auto it = _anchor().globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // A start of -1 means that the double-quoted group took no part in the match.
        const QString address = m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2);
        addresses.insert(_decode(address).trimmed());
        // Tags are removed before entities are decoded, so an escaped tag in the label survives as
        // visible text.
        labels << _decode(m.captured(3).remove(tagPattern()));
    }
    if (addresses.size() != 1) return std::nullopt;
    return std::make_pair(*addresses.begin(), labels.join(u' '));
}

std::optional<QString> PastedLink::_link(const std::optional<QString>& html, const std::optional<QString>& text) {
    if (!html) return std::nullopt;
    const auto single = _singleLink(*html);
    if (!single) return std::nullopt;
    const QString address = single->first.trimmed();
    const QString label = _squash(single->second);
    // A label that only repeats the address adds nothing, so the plain text will do.
    if (label.isEmpty() || label == address) return std::nullopt;
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return std::nullopt;
    const QString plain = _squash(text.value_or(QString()));
    // The plain text must be just the label or the address. If the copied part holds other words
    // around the link, pasting the link alone would lose them. Missing text counts as empty and
    // fails here too.
    if (plain != label && plain != address) return std::nullopt;
    // Square brackets would interfere with the Markdown label, so [1] Notes becomes (1) Notes.
    QString shownLabel = label;
    shownLabel.replace(u'[', u'(').replace(u']', u')');
    // A blank or a closing parenthesis would end the Markdown target early, so both are
    // percent-encoded.
    QString target = address;
    target.replace(QStringLiteral(" "), QStringLiteral("%20")).replace(QStringLiteral(")"), QStringLiteral("%29"));
    return u'[' + shownLabel + QStringLiteral("](") + target + u')';
}

QCoro::Task<PastedText> PastedLink::read() {
    try {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        std::optional<QString> html;
        std::optional<QString> text;
        if (data && data->hasHtml()) html = data->html();
        if (data && data->hasText()) text = data->text();
        co_return PastedText{_link(html, text), text};
    } catch (const std::exception& error) {
        common::log(QStringLiteral("Paste: reading the clipboard failed ") + QString::fromUtf8(error.what()));
    }
    co_return PastedText{};
}

}  // namespace conversation
