#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QTextDocument>
#include <QWidget>

#include "mail/pages/widgets/mail_body_documents.h"
#include "mail_domain/entities/mail_message_entity.h"

class QLabel;
class QTimer;
class QVBoxLayout;

// The content of one expanded message: its body (plain or HTML, the quoted
// tail folded away), the pictures bar, the attachment chips, the details
// box and the "Original message" dialog.
namespace mail {

class MailTapArea;
class MailIcon;

// A laid-out body document, painted: selectable with the mouse, copied with
// Ctrl+C, its links opened through the program's allow-list. The document
// is built off the UI thread for the view's width, again when the width
// changes; until it arrives the view keeps what it showed.
class MailDocumentView : public QWidget {
    Q_OBJECT
public:
    // Builds the document for a width; runs on a worker thread.
    using Builder = std::function<MailBodyDocument(qreal width)>;
    // Opens a link the reader clicked; the default hands allowed addresses
    // to the desktop (UrlLauncherUtils) and drops the rest.
    using LinkHandler = std::function<void(const QString& address)>;

    explicit MailDocumentView(QWidget* parent = nullptr);
    ~MailDocumentView() override;

    // `firstScreen`, when given, builds a short document first, shown until
    // the whole one is laid out.
    void setBuilder(Builder builder, Builder firstScreen = {});
    void setLinkHandler(LinkHandler handler) { m_onLink = std::move(handler); }
    // Builds again at the same width (the pictures changed).
    void rebuild();

    const QTextDocument* document() const { return m_document.get(); }
    // Whether a document laid out at the view's present width is shown.
    bool isLaidOut() const;
    // The width the shown document was laid out at.
    qreal laidOutWidth() const { return m_builtWidth; }
    int builds() const { return m_builds; }
    QString selectedText() const;
    // The link at a point of the view, empty when none.
    QString linkAt(const QPoint& point) const;

    static void openLink(const QString& address);

signals:
    // A document was laid out and is shown.
    void laidOut(const MailBodyDocument& built);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void start(qreal width);
    void install(std::unique_ptr<MailBodyDocument> built, bool whole);
    int positionAt(const QPoint& point) const;

    Builder m_builder;
    Builder m_firstScreen;
    bool m_whole = false;
    LinkHandler m_onLink;
    std::unique_ptr<QTextDocument> m_document;
    qreal m_builtWidth = -1;
    qreal m_wantedWidth = -1;
    int m_generation = 0;
    int m_builds = 0;
    QTimer* m_resize;
    int m_anchor = -1;
    int m_position = -1;
    QString m_pressedLink;
};

// One message's body: a pictures bar while the HTML names remote pictures
// that were not asked for, the visible part, and, when the body has a quoted
// tail, the "Show quoted text" toggle over that tail, built when first shown.
class MailBodyView : public QWidget {
    Q_OBJECT
public:
    explicit MailBodyView(const mail_domain::MailMessageEntity& message, QWidget* parent = nullptr);

    static MailBodySource sourceOf(const mail_domain::MailMessageEntity& message);
    const MailBodySource& source() const { return m_source; }

    MailDocumentView* visiblePart() const { return m_visible; }
    // Null until the quoted tail is first shown.
    MailDocumentView* quotedPart() const { return m_quoted; }
    // Null without a quoted tail (also while the body is not laid out yet).
    QWidget* quoteToggle() const { return m_toggle; }
    bool quoteShown() const { return m_quoteShown; }
    QWidget* picturesBar() const { return m_picturesBar; }
    // Fetches the remote pictures and shows them.
    void showPictures();
    bool picturesShown() const { return m_pictures.remoteShown; }

signals:
    // The remote pictures were fetched and laid out.
    void picturesLaidOut();

private:
    void toggleQuote();
    MailDocumentView::Builder builderOf(std::optional<QString> part, qsizetype limit = -1) const;

    MailBodySource m_source;
    QFont m_font;
    MailPictures m_pictures;
    std::optional<QString> m_quotedText;
    QVBoxLayout* m_column;
    QWidget* m_picturesBar;
    MailDocumentView* m_visible;
    QWidget* m_toggle = nullptr;
    QLabel* m_toggleLabel = nullptr;
    MailDocumentView* m_quoted = nullptr;
    bool m_quoteShown = false;
    bool m_fetching = false;
};

// A chip of one attachment: the file kind's badge, the name, the size and
// "Download", which tells that downloads are not available yet.
class MailAttachmentChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 236;
    explicit MailAttachmentChip(const mail_domain::MailAttachmentEntity& attachment, QWidget* parent = nullptr);
    QString shownName() const { return m_name; }

private:
    QString m_name;
};

// "1 attachment" or "N attachments" over the chips, wrapped 8 apart.
QWidget* mailAttachmentList(const QList<mail_domain::MailAttachmentEntity>& attachments, QWidget* parent);
QString mailAttachmentHeading(qsizetype count);

// The rows of the details box: "From", "To" and "Cc" when there are any, "Date".
struct MailDetailsRow {
    QString label;
    QString value;
    bool operator==(const MailDetailsRow&) const = default;
};
QList<MailDetailsRow> mailDetailsRows(const mail_domain::MailMessageEntity& message);
QString mailAddressLine(const QList<mail_domain::MailAddressEntity>& addresses);
QWidget* mailDetailsBox(const mail_domain::MailMessageEntity& message, QWidget* parent);

// The "Original message" dialog over `parent`'s window: the HTML source, or
// the plain body, with "Copy" and "Close".
QWidget* showMailOriginal(const mail_domain::MailMessageEntity& message, QWidget* parent);
QString mailOriginalText(const mail_domain::MailMessageEntity& message);

}  // namespace mail
