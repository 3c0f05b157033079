/*
 * Turns raw mail data into what the widgets show: colours, text styles, dates, sizes, file names
 * and icons. The list, reader and group dates take the current time as an argument and branch on
 * dayDistance, and the longer date forms go through mailDatePattern. File names pass through
 * mailSafeFileName before they are split or classified. mailFileLook picks one of the path lists
 * at the end, the form of input mailIconSvg turns into SVG bytes. No function here keeps state
 * between calls beyond constant tables and compiled patterns.
 */
#include "mail/pages/widgets/mail_theme.h"

#include <cmath>

#include <QLocale>
#include <QRegularExpression>
#include <QTextDocument>

#include "shared/framework/translations.h"
#include "shared/utils/name_badges.h"

namespace mail {

using shared::AppColors;

// The order matters: avatarOf picks by position, so moving, adding or removing a colour changes
// the avatar of existing addresses.
QList<QColor> MailColors::palette() {
    const auto& m = AppColors::mail;
    return {m.avatar1, m.avatar2, m.avatar3, m.avatar4, m.avatar5, m.avatar6, m.avatar7, m.avatar8};
}

QColor MailColors::avatarOf(const QString& email) {
    // Lower-casing makes one address get one colour however it is typed. The remainder keeps the
    // index inside the list: with eight colours a hash of 19 gives 19 % 8 = 3, the fourth colour.
    const QList<QColor> colors = palette();
    return colors[int(shared::textHash(email.toLower()) % quint32(colors.size()))];
}

shared::TextStyle mailText(qreal size, const QColor& color, int weight) {
    // The weight is requested before the style names the family, so text styles should be made
    // through here rather than built by hand.
    shared::AppFonts::ensureMailLoaded(weight);
    return shared::TextStyle{shared::AppFonts::mailFamily, weight, size, color};
}

namespace {

// Calendar days from the date's day to today's: a day across a clock change
// is still one day.
qint64 dayDistance(const QDateTime& date, const QDateTime& now) { return date.date().daysTo(now.date()); }

QString hourMinute(const QDateTime& date) { return QLocale().toString(date.time(), QStringLiteral("HH:mm")); }

QString shortWeekday(const QDateTime& date) { return QLocale().dayName(date.date().dayOfWeek(), QLocale::ShortFormat); }

}  // namespace

QString mailDatePattern(const QDateTime& date, const QString& pattern) {
    // The platform's patterns in Qt's letters: EEEE/EEE are the day's long and
    // short names, a lone y the full year.
    QString qt = pattern;
    // The four-letter form has to go first. Replacing EEE first would turn EEEE into dddE and
    // leave a stray letter in the output.
    qt.replace(QStringLiteral("EEEE"), QStringLiteral("dddd"));
    qt.replace(QStringLiteral("EEE"), QStringLiteral("ddd"));
    // The look-behind and look-ahead skip any y that has another beside it, so "d MMM y" becomes
    // "d MMM yyyy" while an existing yy or yyyy stays as it is.
    static const QRegularExpression loneYear(QStringLiteral("(?<!y)y(?!y)"));
    qt.replace(loneYear, QStringLiteral("yyyy"));
    return QLocale().toString(date, qt);
}

// With now on Wed 10 Jan 2024, Thu 4 Jan is 6 days back and shows its weekday, Wed 3 Jan is 7 days
// back and shows "3 Jan", and 28 Dec 2023 shows its year too. Both times are read in their own
// time zone, so callers should pass them in the same one.
QString mailListDate(const QDateTime& date, const QDateTime& now) {
    const qint64 d = dayDistance(date, now);
    if (d == 0) return hourMinute(date);
    // Stops at 6 because a date 7 days back has the same weekday name as today. Later days give a
    // negative distance and fall through to the day and month.
    if (d >= 1 && d <= 6) return shortWeekday(date);
    return mailDatePattern(
        date, date.date().year() == now.date().year() ? QStringLiteral("d MMM") : QStringLiteral("d MMM y"));
}

// Chooses by the same distances as mailListDate but keeps the time in each form, so the two should
// change together.
QString mailReaderDate(const QDateTime& date, const QDateTime& now) {
    const qint64 d = dayDistance(date, now);
    if (d == 0) return shared::tr(QStringLiteral("mail_today_at"), {hourMinute(date)});
    if (d >= 1 && d <= 6) return mailDatePattern(date, QStringLiteral("EEE HH:mm"));
    return mailDatePattern(date, date.date().year() == now.date().year() ? QStringLiteral("d MMM, HH:mm")
                                                                         : QStringLiteral("d MMM y, HH:mm"));
}

QString mailDateGroup(const QDateTime& date, const QDateTime& now) {
    const qint64 d = dayDistance(date, now);
    // Has to come first: the test for 6 days or fewer further down would also accept negative
    // distances.
    if (d < 0) return shared::tr(QStringLiteral("mail_upcoming"));
    if (d == 0) return shared::tr(QStringLiteral("today"));
    if (d == 1) return shared::tr(QStringLiteral("yesterday"));
    // Means the last 2 to 6 days, not a calendar week, and wins over the month: on 3 March 2024,
    // 27 February is 5 days back and still lands here.
    if (d <= 6) return shared::tr(QStringLiteral("mail_this_week"));
    // The year is compared as well, or March of last year would join this March.
    if (date.date().year() == now.date().year() && date.date().month() == now.date().month())
        return shared::tr(QStringLiteral("mail_this_month"));
    // The month on its own: the standalone name, capitalised as a heading.
    QString month = QLocale().standaloneMonthName(date.date().month(), QLocale::LongFormat);
    // Some languages write month names in lower case. The check guards the access to the first
    // character, which an empty string does not have.
    if (!month.isEmpty()) month[0] = month[0].toUpper();
    return date.date().year() == now.date().year() ? month : month + u' ' + QString::number(date.date().year());
}

QString mailFullDate(const QDateTime& date) { return mailDatePattern(date, QStringLiteral("EEE, d MMM y, HH:mm")); }

// Units are decimal, 1000 bytes to a KB. 999 gives "999 B", 1500 rounds to "2 KB" and 2340000
// gives "2.3 MB". MB is the largest unit, so 1500000000 reads "1500.0 MB". QString::number ignores
// the locale, so the decimal sign is a point.
QString mailFileSize(qint64 bytes) {
    if (bytes < 1000) return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1000000) return QString::number(std::llround(double(bytes) / 1000.0)) + QStringLiteral(" KB");
    return QString::number(double(bytes) / 1000000.0, 'f', 1) + QStringLiteral(" MB");
}

// Keeps the shown name in the order of its real characters. With U+202E after "invoice", the name
// "invoicefdp.exe" would be drawn as "invoiceexe.pdf"; dropping that character shows the true
// ending.
QString mailSafeFileName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Covers line breaks and tabs. The direction characters belong to Unicode's format
        // category instead, which is why they need their own list.
        const bool control = c.category() == QChar::Other_Control;
        // Marks and embeddings, overrides and isolates that reorder what follows.
        const bool bidi =
            u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
        // Works on single UTF-16 units. The halves of a surrogate pair match neither test, so
        // characters such as emoji come through whole.
        if (!control && !bidi) out.append(c);
    }
    return out;
}

QString mailPlainToolTip(const QString& text) {
    // Qt tool tips guess whether their text is markup, so a name like "<b>x</b>" would lose its
    // tags and turn bold. Converting escapes it, and text that would not be taken for markup stays
    // unchanged.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
}

MailFileKind mailFileKind(const QString& fileName) {
    const QString name = mailSafeFileName(fileName);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name without a dot gives an empty extension, which is in no row and ends as other.
    // Lower-casing lets "Report.PDF" match; in "a.tar.gz" only "gz" counts. New extensions in the
    // table must be lower case.
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    static const struct {
        MailFileKind kind;
        QStringList extensions;
    } table[] = {
        {MailFileKind::pdf, {"pdf"}},
        {MailFileKind::document, {"doc", "docx", "txt", "md", "rtf", "odt"}},
        {MailFileKind::spreadsheet, {"xls", "xlsx", "csv", "ods"}},
        {MailFileKind::slides, {"ppt", "pptx"}},
        {MailFileKind::image, {"png", "jpg", "jpeg", "gif", "webp", "svg", "heic"}},
        {MailFileKind::archive, {"zip", "rar", "7z"}},
    };
    for (const auto& row : table)
        if (row.extensions.contains(extension)) return row.kind;
    return MailFileKind::other;
}

// Without a default label the compiler can warn when a new kind is not handled. The other kind
// leaves the switch for the neutral look at the end.
MailFileLook mailFileLook(MailFileKind kind) {
    switch (kind) {
        case MailFileKind::pdf: return {MailIcons::fileSheet, AppColors::danger.s2};
        case MailFileKind::document: return {MailIcons::fileText, AppColors::mail.avatar1};
        case MailFileKind::spreadsheet: return {MailIcons::fileGrid, AppColors::mail.avatar8};
        case MailFileKind::slides: return {MailIcons::fileSheet, AppColors::warning.s3};
        case MailFileKind::image: return {MailIcons::picture, AppColors::mail.avatar2};
        case MailFileKind::archive: return {MailIcons::fileSheet, AppColors::mail.archiveFile};
        case MailFileKind::other: break;
    }
    return {MailIcons::fileSheet, MailColors::secondary};
}

std::pair<QString, QString> mailFileNameParts(const QString& fileName) {
    const QString name = mailSafeFileName(fileName);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Covers both no dot (-1) and a leading dot (0), so ".profile" stays whole. "report.final.pdf"
    // splits into "report.final" and ".pdf"; the dot goes with the second part, so joining the
    // parts gives the cleaned name back.
    if (dot <= 0) return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

// Gives hits as start and length in UTF-16 units, ascending and without overlap. The query "re:
// plan" on "Replan the plan" gives {2, 4} and {11, 4}, as "re:" with its colon is not in the text.
QList<MailHit> mailHighlights(const QString& text, const QString& query) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList pieces;
    for (const QString& piece : query.trimmed().split(blanks, Qt::SkipEmptyParts))
        if (piece.size() >= 2) pieces.append(QRegularExpression::escape(piece));
    // Joining no pieces would give an empty pattern, which matches at each position.
    if (pieces.isEmpty() || text.isEmpty()) return {};
    const QRegularExpression words(pieces.join(u'|'), QRegularExpression::CaseInsensitiveOption);
    QList<MailHit> hits;
    auto it = words.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength() > 0) hits.append({int(m.capturedStart()), int(m.capturedLength())});
    }
    return hits;
}

// Takes only the size from the base; colour and weight are replaced, and going through mailText
// requests the heavier font.
shared::TextStyle mailHitStyle(const shared::TextStyle& base) { return mailText(base.fontSize, MailColors::ink, 600); }

QByteArray mailIconSvg(const QStringList& paths, const QColor& color, bool filled) {
    // Each channel is padded to two digits, so 10 becomes "0a". Alpha has no place in this form
    // and travels as an opacity: an alpha of 128 gives 128 / 255, written "0.502".
    const QString hex = QStringLiteral("#%1%2%3")
                            .arg(color.red(), 2, 16, QLatin1Char('0'))
                            .arg(color.green(), 2, 16, QLatin1Char('0'))
                            .arg(color.blue(), 2, 16, QLatin1Char('0'))
                            .toLower();
    const QString opacity = QString::number(color.alpha() / 255.0, 'g', 4);
    QString svg = QStringLiteral(
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"%1\" stroke=\"%2\" "
                      "stroke-opacity=\"%3\" fill-opacity=\"%3\" stroke-width=\"1.5\" stroke-linecap=\"round\" "
                      "stroke-linejoin=\"round\">")
                      .arg(filled ? hex : QStringLiteral("none"), hex, opacity);
    for (const QString& d : paths) {
        // Escapes quotes and angle brackets so that path data cannot end the attribute it stands
        // in.
        QString escaped = d.toHtmlEscaped();
        svg += QStringLiteral("<path d=\"%1\"/>").arg(escaped);
    }
    svg += QStringLiteral("</svg>");
    return svg.toUtf8();
}

namespace MailIcons {
// Drawn on a 24 x 24 grid with 1.5-wide round strokes.
const QStringList archive{"M3.5 5h17v4h-17z", "M5 9v10h14V9", "M10 13h4"};
const QStringList trash{"M4 7h16", "M9.5 7V4.5h5V7", "M6 7l1 13h10l1-13", "M10 11v5.5", "M14 11v5.5"};
const QStringList inbox{"M3.5 13.5l2.5-8h12l2.5 8v5.5h-17z", "M3.5 13.5h5l1 2.5h5l1-2.5h5"};
const QStringList envelope{"M3.5 6h17v12h-17z", "M3.5 6.5l8.5 6.5 8.5-6.5"};
const QStringList envelopeOpen{"M3.5 10l8.5-6 8.5 6v9.5h-17z", "M3.5 10l8.5 6 8.5-6"};
const QStringList star{"M12 3.5l2.6 5.3 5.9.9-4.3 4.1 1 5.8-5.2-2.8-5.2 2.8 1-5.8-4.3-4.1 5.9-.9z"};
const QStringList paperclip{
    "M16.5 7.5l-7 7a2 2 0 0 0 2.8 2.8l7.4-7.4a4 4 0 0 0-5.7-5.7l-7.6 7.6a6 6 0 0 0 8.5 8.5l6.1-6.1"};
const QStringList bubbles{"M4 5h11v8H9l-3.5 3v-3H4z", "M15 9h5v8h-1.5v2.5L15.5 17H11v-4"};
const QStringList search{"M10.5 4a6.5 6.5 0 1 0 0 13 6.5 6.5 0 1 0 0-13z", "M15.5 15.5l4.5 4.5"};
const QStringList searchCross{"M10.5 4a6.5 6.5 0 1 0 0 13 6.5 6.5 0 1 0 0-13z", "M15.5 15.5l4.5 4.5", "M8.5 8.5l4 4",
                              "M12.5 8.5l-4 4"};
const QStringList cross{"M6 6l12 12", "M18 6L6 18"};
// Each dot is two half arcs, since an SVG arc that ends where it starts draws nothing.
const QStringList dots{"M4.5 12a1 1 0 1 0 2 0a1 1 0 1 0 -2 0", "M11 12a1 1 0 1 0 2 0a1 1 0 1 0 -2 0",
                       "M17.5 12a1 1 0 1 0 2 0a1 1 0 1 0 -2 0"};
const QStringList funnel{"M4 7h16", "M7 12h10", "M10 17h4"};
const QStringList refresh{"M19.5 8A8 8 0 0 0 4.6 9.5", "M4.5 16a8 8 0 0 0 14.9-1.5", "M19.5 3.5V8H15",
                          "M4.5 20.5V16H9"};
const QStringList send{"M4 12l16-7.5-5.5 15-3-6z", "M11.5 13.5L20 4.5"};
const QStringList folderArrow{"M3.5 6.5h6l2 2h9v10h-17z", "M9.5 13.5h6", "M13 11l2.5 2.5L13 16"};
const QStringList check{"M5 12.5l4.5 4.5L19 7.5"};
const QStringList dash{"M6 12h12"};
// The file icons share these two outline paths. mailFileLook uses this plain one for several
// kinds, which only the colour tells apart.
const QStringList fileSheet{"M6 3.5h8l4 4v13H6z", "M14 3.5v4h4"};
const QStringList fileText{"M6 3.5h8l4 4v13H6z", "M14 3.5v4h4", "M9 12h6", "M9 15h6", "M9 18h4"};
const QStringList fileGrid{"M6 3.5h8l4 4v13H6z", "M14 3.5v4h4", "M8.5 11h7v7h-7z", "M12 11v7", "M8.5 14.5h7"};
const QStringList picture{"M3.5 5h17v14h-17z", "M15.5 9.5a1.5 1.5 0 1 0 .01 0", "M3.5 17l5-5.5 4.5 4.5 2.5-2.5 5 4.5"};
const QStringList compose{"M12 4H5v15h15v-7", "M17.5 3.5l3 3-8.5 8.5H9v-3z"};
const QStringList page{"M6 3.5h12v17H6z", "M9 8h6", "M9 11.5h6", "M9 15h4"};
const QStringList clock{"M12 3.5a8.5 8.5 0 1 0 0 17 8.5 8.5 0 1 0 0-17z", "M12 7.5V12l3 2"};
const QStringList plane{"M3.5 11l17-7-5 16.5-3.5-6.5z", "M12 14l8.5-10"};
// The line of length .01 shows as a dot because the strokes have round caps.
const QStringList spam{"M8.5 3.5h7l5 5v7l-5 5h-7l-5-5v-7z", "M12 8v5", "M12 16h.01"};
const QStringList folder{"M3.5 6.5h6l2 2h9v10h-17z"};
const QStringList tag{"M3.5 3.5h8l9 9-8 8-9-9z", "M8 8h.01"};
const QStringList chevronDown{"M7 10l5 5 5-5"};
const QStringList chevronUp{"M7 14l5-5 5 5"};
const QStringList chevronUpDown{"M8 9.5l4-4 4 4", "M8 14.5l4 4 4-4"};
const QStringList plus{"M12 5v14", "M5 12h14"};
const QStringList settings{"M12 9a3 3 0 1 0 0 6 3 3 0 1 0 0-6z",
                           "M12 3.5v2.5M12 18v2.5M3.5 12H6M18 12h2.5M6 6l1.8 1.8M16.2 16.2L18 18M6 18l1.8-1.8"
                           "M16.2 7.8L18 6"};
const QStringList panelClose{"M4 4.5h16v15H4z", "M9.5 4.5v15", "M15.5 10l-2 2 2 2"};
const QStringList panelOpen{"M4 4.5h16v15H4z", "M9.5 4.5v15", "M13.5 10l2 2-2 2"};
const QStringList padlock{"M6 10.5h12v9.5H6z", "M8.5 10.5V8a3.5 3.5 0 0 1 7 0v2.5", "M12 14v2.5"};
const QStringList menu{"M4 7h16", "M4 12h16", "M4 17h16"};
const QStringList reply{"M9.5 7L4.5 12l5 5", "M4.5 12H14a5.5 5.5 0 0 1 5.5 5.5V19"};
const QStringList replyAll{"M8 7l-5 5 5 5", "M12.5 7l-5 5 5 5", "M7.5 12H15a5 5 0 0 1 5 5v2"};
const QStringList forward{"M14.5 7l5 5-5 5", "M19.5 12H10a5.5 5.5 0 0 0-5.5 5.5V19"};
const QStringList download{"M12 4v10", "M8 10.5l4 4 4-4", "M4.5 15.5v4h15v-4"};
const QStringList back{"M15 5l-7 7 7 7"};
}  // namespace MailIcons

}  // namespace mail
