#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QStaticText>
#include <QString>
#include <QStringList>

class QFontMetricsF;

namespace crm {

// Breaks painted texts into lines at their spaces and keeps what it made:
// each word's advance once per font, each text's line count and its
// prepared lines once per font and width. A list knows every row's height
// before its first frame without laying out their text, and only the rows
// painted lay out theirs.
class CrmTextLines {
public:
    // `text` in at most `maxLines` lines of `width` (a word wider than a
    // line is cut where it stops fitting); the last line holds the rest.
    QStringList lines(const QFont& font, const QString& text, qreal width, int maxLines) const;
    int lineCount(const QFont& font, const QString& text, qreal width, int maxLines) const;
    // The lines as painted, the last one cut with an ellipsis when the text goes on.
    const QStaticText& block(const QFont& font, const QString& text, qreal width, int maxLines) const;
    // One line cut with an ellipsis to `room`.
    const QStaticText& line(const QFont& font, const QString& text, qreal room) const;

private:
    // The fonts seen so far, each with its words' advances; a key names a font by its place here.
    struct Face {
        QFont font;
        QHash<QString, qreal> advances;
    };
    int faceOf(const QFont& font) const;
    QString keyOf(const QFont& font, qreal width, int maxLines, const QString& text) const;
    qreal advance(Face& face, const QFontMetricsF& metrics, const QString& word) const;

    mutable QList<Face> m_faces;
    mutable QHash<QString, int> m_lineCounts;
    mutable QHash<QString, QStaticText> m_blocks;
    mutable QHash<QString, QStaticText> m_lines;
};

}  // namespace crm
