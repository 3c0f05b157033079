#pragma once

#include <memory>

#include <QString>
#include <QTextDocument>

namespace shared {

// An AI agent's answer as a document to paint: HTML when the text holds a
// tag-like "<" followed by something other than ">", markdown otherwise.
// Nothing it names is ever loaded (no remote address, no local file), raw
// HTML inside markdown stays text, and no script runs; links are drawn but
// not followed.
class AgentAnswer {
public:
    static bool isHtml(const QString& text);
    // The markdown as HTML (md4c), with raw HTML escaped.
    static QString markdownToHtml(const QString& markdown);
    // The laid-out document of the answer at `width`.
    static std::unique_ptr<QTextDocument> document(const QString& text, qreal width);
    // The markdown alone (any HTML in it stays text) laid out at `width`
    // with a style sheet of the caller's, sealed as above.
    static std::unique_ptr<QTextDocument> markdownDocument(const QString& markdown, qreal width,
                                                           const QString& styleSheet, const QFont& font);
};

}  // namespace shared
