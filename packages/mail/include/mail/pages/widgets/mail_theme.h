#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"

// The mail client's own look, shared by every mail pane: one text style, the
// date, size and file-kind formats, the search-term highlighter, the avatar
// colours and the icons' path data. Nothing here holds state.
namespace mail {

// The colour roles of the mail look.
struct MailColors {
    static constexpr QColor ink = shared::AppColors::foreground.s1;
    static constexpr QColor secondary = shared::AppColors::foreground.s3;
    static constexpr QColor strongSecondary = shared::AppColors::foreground.s2;
    static constexpr QColor muted = shared::AppColors::foreground.s4;
    static constexpr QColor accent = shared::AppColors::secondary.s2;
    static constexpr QColor danger = shared::AppColors::danger.s2;
    static constexpr QColor star = shared::AppColors::mail.star;
    static constexpr QColor line = shared::AppColors::border.s2;
    static constexpr QColor controlBorder = shared::AppColors::border.s1;
    static constexpr QColor hitBackground = shared::AppColors::warning.s2;
    // Row grounds of the list.
    static constexpr QColor openRow = shared::AppColors::border.s3;
    static constexpr QColor checkedRow = shared::AppColors::surface.s4;
    static constexpr QColor hoveredRow = shared::AppColors::mail.hoveredRow;
    static constexpr QColor ground = shared::AppColors::surface.s2;
    static constexpr QColor white = shared::AppColors::white.s1;

    // The avatar palette, in order.
    static QList<QColor> palette();
    // The palette entry of an e-mail address, the same in any letter case.
    static QColor avatarOf(const QString& email);
};

// The style of every mail text: "Inter Mail" (Inter with its alternate 4, 6,
// 9 and single-storey a) at exactly `size` logical pixels.
shared::TextStyle mailText(qreal size, const QColor& color = MailColors::ink, int weight = 400);

// Dates, given the local date-time `now`; day distances count calendar days.
QString mailListDate(const QDateTime& date, const QDateTime& now);
QString mailReaderDate(const QDateTime& date, const QDateTime& now);
QString mailDateGroup(const QDateTime& date, const QDateTime& now);
QString mailFullDate(const QDateTime& date);
// A date in a platform pattern ("EEEE, d MMM y, HH:mm") of the default locale.
QString mailDatePattern(const QDateTime& date, const QString& pattern);

// "999 B", "12 KB", "1.0 MB": decimal units.
QString mailFileSize(qint64 bytes);

enum class MailFileKind { pdf, document, spreadsheet, slides, image, archive, other };
// The file name as it may be shown: control and bidirectional-override
// characters taken out.
QString mailSafeFileName(const QString& name);
// A text from mail (a folder's or a tag's name) as a tooltip: Qt guesses
// whether a tooltip is rich text, so it goes as rich text that shows it
// verbatim, "<b>x</b>" with its brackets.
QString mailPlainToolTip(const QString& text);
MailFileKind mailFileKind(const QString& fileName);
struct MailFileLook {
    QStringList icon;
    QColor color;
};
MailFileLook mailFileLook(MailFileKind kind);
inline MailFileLook mailFileLook(const QString& fileName) { return mailFileLook(mailFileKind(fileName)); }
// A file name split for a chip: the base name and the extension with its dot
// (empty when the name has no dot or only a leading one).
std::pair<QString, QString> mailFileNameParts(const QString& fileName);

// The stretches of `text` that a search `query` highlights: its words of two
// or more characters, taken literally, in any letter case; leftmost first,
// never overlapping, the first listed word winning at one place.
struct MailHit {
    int start = 0;
    int length = 0;
    bool operator==(const MailHit&) const = default;
};
QList<MailHit> mailHighlights(const QString& text, const QString& query);
// The highlighted text's style: ink, w600, on the hit background.
shared::TextStyle mailHitStyle(const shared::TextStyle& base);

// The SVG document of a stroke icon: the paths in a 24 x 24 view box, stroked
// (and filled when `filled`) in `color`.
QByteArray mailIconSvg(const QStringList& paths, const QColor& color, bool filled = false);

// The path data of the named icons.
namespace MailIcons {
extern const QStringList archive;
extern const QStringList trash;
extern const QStringList inbox;
extern const QStringList envelope;
extern const QStringList envelopeOpen;
extern const QStringList star;
extern const QStringList paperclip;
extern const QStringList bubbles;
extern const QStringList search;
extern const QStringList searchCross;
extern const QStringList cross;
extern const QStringList dots;
extern const QStringList funnel;
extern const QStringList refresh;
extern const QStringList send;
extern const QStringList folderArrow;
extern const QStringList check;
extern const QStringList dash;
extern const QStringList fileSheet;
extern const QStringList fileText;
extern const QStringList fileGrid;
extern const QStringList picture;
extern const QStringList compose;
extern const QStringList page;
extern const QStringList clock;
extern const QStringList plane;
extern const QStringList spam;
extern const QStringList folder;
extern const QStringList tag;
extern const QStringList chevronDown;
extern const QStringList chevronUp;
extern const QStringList chevronUpDown;
extern const QStringList plus;
extern const QStringList settings;
extern const QStringList panelClose;
extern const QStringList panelOpen;
extern const QStringList padlock;
extern const QStringList menu;
extern const QStringList reply;
extern const QStringList replyAll;
extern const QStringList forward;
extern const QStringList download;
extern const QStringList back;
}  // namespace MailIcons

}  // namespace mail
