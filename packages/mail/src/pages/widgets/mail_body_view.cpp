#include "mail/pages/widgets/mail_body_view.h"

#include <qcoro/qcorofuture.h>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "common/detach.h"
#include "common/guard.h"
#include "mail/pages/widgets/mail_body_parts.h"
#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_theme.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"

namespace mail {

using mail_domain::MailAddressEntity;
using mail_domain::MailMessageEntity;

namespace {
constexpr int kResizePauseMs = 80;
// About a first screen of text, laid out before the whole of a long body.
constexpr qsizetype kFirstScreenCharacters = 24 * 1024;

QFont bodyFont() { return mailText(13).font(); }

// Lays out every widget row of a flowing list of chips, `gap` apart.
class ChipFlow : public QWidget {
public:
    ChipFlow(int gap, QWidget* parent) : QWidget(parent), m_gap(gap) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    void add(QWidget* chip) {
        chip->setParent(this);
        m_chips.append(chip);
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override { return {MailAttachmentChip::kWidth, heightForWidth(MailAttachmentChip::kWidth)}; }
    QSize minimumSizeHint() const override { return {0, heightForWidth(std::max(width(), 1))}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        place(width(), true);
        setMinimumHeight(heightForWidth(width()));
    }

private:
    int place(int width, bool apply) const {
        int x = 0, y = 0, row = 0;
        for (QWidget* chip : m_chips) {
            const QSize size = chip->sizeHint();
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += row + m_gap;
                row = 0;
            }
            if (apply) chip->setGeometry(QRect(QPoint(x, y), size));
            x += size.width() + m_gap;
            row = std::max(row, size.height());
        }
        return y + row;
    }
    int m_gap;
    QList<QWidget*> m_chips;
};
}  // namespace

// ---------------------------------------------------------------- document view

MailDocumentView::MailDocumentView(QWidget* parent) : QWidget(parent), m_resize(new QTimer(this)) {
    setObjectName(QStringLiteral("mailDocumentView"));
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_resize->setSingleShot(true);
    connect(m_resize, &QTimer::timeout, this, [this] {
        // The width the layouts give once they took in what changed, not the first one on the way.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (!qFuzzyCompare(qreal(width()), m_wantedWidth)) start(width());
    });
}

MailDocumentView::~MailDocumentView() = default;

void MailDocumentView::setBuilder(Builder builder, Builder firstScreen) {
    m_builder = std::move(builder);
    m_firstScreen = std::move(firstScreen);
    m_wantedWidth = -1;
    if (width() > 0) m_resize->start(0);
}

bool MailDocumentView::isLaidOut() const { return m_document != nullptr && std::abs(m_builtWidth - width()) < 1; }

void MailDocumentView::rebuild() {
    if (width() > 0) start(width());
}

namespace {
QFuture<MailBodyDocument*> buildOff(MailDocumentView::Builder builder, qreal width, QThread* ui) {
    return QtConcurrent::run([builder = std::move(builder), width, ui] {
        auto* built = new MailBodyDocument(builder(width));
        MailBodyDocuments::handOver(*built, ui);
        return built;
    });
}
}  // namespace

void MailDocumentView::start(qreal width) {
    if (!m_builder || width <= 0) return;
    m_wantedWidth = width;
    const int generation = ++m_generation;
    // The first screen only before anything is shown.
    const bool firstScreen = m_firstScreen && !m_document;
    m_whole = false;
    std::optional<QFuture<MailBodyDocument*>> first;
    if (firstScreen) first = buildOff(m_firstScreen, width, thread());
    QFuture<MailBodyDocument*> whole = buildOff(m_builder, width, thread());
    const auto run = [](QPointer<MailDocumentView> alive, int generation,
                        std::optional<QFuture<MailBodyDocument*>> first,
                        QFuture<MailBodyDocument*> whole) -> QCoro::Task<> {
        if (first) {
            std::unique_ptr<MailBodyDocument> shown(co_await std::move(*first));
            // A later build, the whole document already, or the view gone, drops this one.
            if (alive && generation == alive->m_generation && !alive->m_whole) alive->install(std::move(shown), false);
        }
        std::unique_ptr<MailBodyDocument> built(co_await std::move(whole));
        if (alive && generation == alive->m_generation) alive->install(std::move(built), true);
    };
    common::detach(run(common::guard(this), generation, std::move(first), std::move(whole)),
                   QStringLiteral("lay out a message body"));
}

void MailDocumentView::install(std::unique_ptr<MailBodyDocument> built, bool whole) {
    if (!built->document) return;
    m_whole = whole;
    m_builtWidth = built->document->textWidth();
    // The document shown so far goes off the UI thread: a large one takes long to free.
    if (std::unique_ptr<QTextDocument> old = std::exchange(m_document, std::move(built->document))) {
        old->moveToThread(nullptr);
        (void)QtConcurrent::run([old = std::shared_ptr<QTextDocument>(std::move(old))]() mutable { old.reset(); });
    }
    ++m_builds;
    m_anchor = m_position = -1;
    setFixedHeight(qCeil(m_document->size().height()));
    update();
    emit laidOut(*built);
}

void MailDocumentView::resizeEvent(QResizeEvent*) {
    if (!m_builder || width() <= 0 || qFuzzyCompare(qreal(width()), m_wantedWidth)) return;
    // The first width once the layouts of this turn are done, later ones after a pause.
    m_resize->start(!m_document && m_wantedWidth < 0 ? 0 : kResizePauseMs);
}

void MailDocumentView::paintEvent(QPaintEvent* event) {
    if (!m_document) return;
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = event->rect();
    context.palette = palette();
    context.palette.setColor(QPalette::Text, MailColors::ink);
    if (m_anchor >= 0 && m_position >= 0 && m_anchor != m_position) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = QTextCursor(m_document.get());
        selection.cursor.setPosition(m_anchor);
        selection.cursor.setPosition(m_position, QTextCursor::KeepAnchor);
        selection.format.setBackground(palette().highlight());
        selection.format.setForeground(palette().highlightedText());
        context.selections.append(selection);
    }
    painter.setClipRect(event->rect());
    m_document->documentLayout()->draw(&painter, context);
}

int MailDocumentView::positionAt(const QPoint& point) const {
    return m_document ? m_document->documentLayout()->hitTest(point, Qt::FuzzyHit) : -1;
}

QString MailDocumentView::linkAt(const QPoint& point) const {
    return m_document ? m_document->documentLayout()->anchorAt(point) : QString();
}

QString MailDocumentView::selectedText() const {
    if (!m_document || m_anchor < 0 || m_position < 0 || m_anchor == m_position) return {};
    QTextCursor cursor(m_document.get());
    cursor.setPosition(m_anchor);
    cursor.setPosition(m_position, QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
}

void MailDocumentView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_pressedLink = linkAt(event->pos());
    m_anchor = m_position = positionAt(event->pos());
    update();
}

void MailDocumentView::mouseMoveEvent(QMouseEvent* event) {
    setCursor(linkAt(event->pos()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
    if (!(event->buttons() & Qt::LeftButton) || m_anchor < 0) return;
    m_position = positionAt(event->pos());
    update();
}

void MailDocumentView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QString link = linkAt(event->pos());
    // A click on a link, not a selection that ends on one.
    if (!link.isEmpty() && link == m_pressedLink && m_anchor == positionAt(event->pos())) {
        if (m_onLink)
            m_onLink(link);
        else
            openLink(link);
    }
    m_pressedLink.clear();
}

void MailDocumentView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        const QString text = selectedText();
        if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
        return;
    }
    if (event->matches(QKeySequence::SelectAll) && m_document) {
        m_anchor = 0;
        m_position = m_document->characterCount() - 1;
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MailDocumentView::openLink(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    // Only the program's allow-list opens: no script, file or custom-scheme address.
    if (!url.isValid() || !shared::UrlLauncherUtils::isAllowed(url)) return;
    common::detach(
        [](QUrl url) -> QCoro::Task<> {
            (void)co_await shared::UrlLauncherUtils::launcher().launch(url, shared::LaunchMode::externalApplication);
        }(url),
        QStringLiteral("open a link of a message"));
}

// ---------------------------------------------------------------- body

MailBodySource MailBodyView::sourceOf(const MailMessageEntity& message) {
    if (message.html) return {*message.html, true};
    return {message.body.isEmpty() ? message.preview() : message.body, false};
}

MailBodyView::MailBodyView(const MailMessageEntity& message, QWidget* parent)
    : QWidget(parent), m_source(sourceOf(message)), m_font(bodyFont()) {
    setObjectName(QStringLiteral("mailBodyView"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);

    m_picturesBar = new QWidget(this);
    m_picturesBar->setObjectName(QStringLiteral("mailPicturesBar"));
    m_picturesBar->setAttribute(Qt::WA_StyledBackground);
    m_picturesBar->setStyleSheet(
        QStringLiteral("#mailPicturesBar{background:%1;border:1px solid %2;border-radius:6px;}")
            .arg(MailColors::ground.name(), MailColors::line.name()));
    auto* bar = new QHBoxLayout(m_picturesBar);
    bar->setContentsMargins(10, 6, 10, 6);
    bar->addWidget(new MailIcon(MailIcons::picture, 14, MailColors::secondary, false, m_picturesBar));
    bar->addWidget(mailLabel(shared::tr(QStringLiteral("mail_pictures_hidden")), mailText(12, MailColors::secondary),
                             m_picturesBar),
                   1);
    auto* show = new MailOutlinedButton(
        MailIcons::picture, shared::tr(QStringLiteral("mail_show_pictures")), [this] { showPictures(); },
        m_picturesBar);
    show->setObjectName(QStringLiteral("mailShowPictures"));
    bar->addWidget(show);
    m_picturesBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_picturesBar->hide();
    m_column->addWidget(m_picturesBar);

    m_visible = new MailDocumentView(this);
    m_visible->setObjectName(QStringLiteral("mailVisiblePart"));
    m_column->addWidget(m_visible);
    m_column->addStretch(1);
    connect(m_visible, &MailDocumentView::laidOut, this, [this](const MailBodyDocument& built) {
        m_picturesBar->setVisible(!built.remoteSources.isEmpty() && !m_pictures.remoteShown);
        if (m_toggle || !built.quoted) return;
        m_quotedText = built.quoted;
        m_toggle = new MailTapArea([this] { toggleQuote(); }, this);
        m_toggle->setObjectName(QStringLiteral("mailQuoteToggle"));
        m_toggle->setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(m_toggle);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new MailIcon(MailIcons::dots, 14, MailColors::secondary, false, m_toggle));
        m_toggleLabel =
            mailLabel(shared::tr(QStringLiteral("mail_show_quoted")), mailText(12, MailColors::secondary), m_toggle);
        row->addWidget(m_toggleLabel);
        row->addStretch(1);
        m_toggle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_column->insertWidget(m_column->count() - 1, m_toggle);
    });
    const bool isLong = m_source.text.size() > 2 * kFirstScreenCharacters;
    m_visible->setBuilder(builderOf(std::nullopt),
                          isLong ? builderOf(std::nullopt, kFirstScreenCharacters) : MailDocumentView::Builder());
}

MailDocumentView::Builder MailBodyView::builderOf(std::optional<QString> part, qsizetype limit) const {
    const MailBodySource source = m_source;
    const QFont font = m_font;
    const MailPictures pictures = m_pictures;
    if (!part)
        return [source, font, pictures, limit](qreal width) {
            return MailBodyDocuments::body(source, width, font, pictures, limit);
        };
    return [text = *part, html = source.html, font, pictures](qreal width) {
        return MailBodyDocuments::part({text, html}, width, font, pictures);
    };
}

void MailBodyView::toggleQuote() {
    m_quoteShown = !m_quoteShown;
    m_toggleLabel->setText(
        shared::tr(m_quoteShown ? QStringLiteral("mail_hide_quoted") : QStringLiteral("mail_show_quoted")));
    if (m_quoteShown && !m_quoted) {
        // The quoted tail is laid out when first shown.
        m_quoted = new MailDocumentView(this);
        m_quoted->setObjectName(QStringLiteral("mailQuotedPart"));
        m_column->insertWidget(m_column->count() - 1, m_quoted);
        m_quoted->setBuilder(builderOf(m_quotedText));
    }
    if (m_quoted) m_quoted->setVisible(m_quoteShown);
}

void MailBodyView::showPictures() {
    if (m_fetching || m_pictures.remoteShown) return;
    m_fetching = true;
    auto alive = common::guard(this);
    common::detach(
        [](QPointer<MailBodyView> alive, QString html) -> QCoro::Task<> {
            // Every remote picture of the whole body, the quoted tail's too.
            QStringList sources;
            for (const MailPictureTag& tag : MailBodyParts::pictureTags(html))
                if (MailBodyDocuments::isRemote(tag.source) && !sources.contains(tag.source))
                    sources.append(tag.source);
            QHash<QString, QByteArray> fetched = co_await MailPictureLoader::fetch(sources);
            if (!alive) co_return;
            alive->m_fetching = false;
            alive->m_pictures.remoteShown = true;
            alive->m_pictures.fetched = std::move(fetched);
            alive->m_picturesBar->hide();
            QPointer<MailBodyView> view = alive;
            QObject::connect(
                alive->m_visible, &MailDocumentView::laidOut, alive,
                [view] {
                    if (view) emit view->picturesLaidOut();
                },
                Qt::SingleShotConnection);
            alive->m_visible->setBuilder(alive->builderOf(std::nullopt));
            if (alive->m_quoted) alive->m_quoted->setBuilder(alive->builderOf(alive->m_quotedText));
        }(alive, m_source.html ? m_source.text : QString()),
        QStringLiteral("show a message's pictures"));
}

// ---------------------------------------------------------------- attachments

MailAttachmentChip::MailAttachmentChip(const mail_domain::MailAttachmentEntity& attachment, QWidget* parent)
    : QWidget(parent), m_name(mailSafeFileName(attachment.name)) {
    setObjectName(QStringLiteral("mailAttachmentChip"));
    setFixedWidth(kWidth);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#mailAttachmentChip{background:%1;border:1px solid %2;border-radius:8px;}")
                      .arg(MailColors::white.name(), MailColors::line.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);
    const MailFileLook look = mailFileLook(m_name);
    auto* badge = new QWidget(this);
    badge->setFixedSize(32, 32);
    badge->setAttribute(Qt::WA_StyledBackground);
    badge->setStyleSheet(
        QStringLiteral("background:%1;border-radius:6px;").arg(mailTintOverWhite(look.color, 0.11).name()));
    auto* badgeIcon = new QHBoxLayout(badge);
    badgeIcon->setContentsMargins(0, 0, 0, 0);
    badgeIcon->addWidget(new MailIcon(look.icon, 16, look.color, false, badge), 0, Qt::AlignCenter);
    row->addWidget(badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* name = mailLabel(m_name, mailText(12, MailColors::ink, 500), this);
    name->setObjectName(QStringLiteral("mailAttachmentName"));
    name->setMinimumWidth(1);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setText(name->fontMetrics().elidedText(m_name, Qt::ElideRight, kWidth - 32 - 28 - 16 - 20 - 4));
    name->setToolTip(m_name);
    texts->addWidget(name);
    texts->addWidget(mailLabel(mailFileSize(attachment.size), mailText(11, MailColors::secondary), this));
    row->addLayout(texts, 1);
    auto* download =
        new MailIconButton({.icon = MailIcons::download,
                            .tooltip = shared::tr(QStringLiteral("mail_download")),
                            .onTap = [this] { shared::AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); }},
                           this);
    download->setObjectName(QStringLiteral("mailAttachmentDownload"));
    row->addWidget(download);
}

QString mailAttachmentHeading(qsizetype count) {
    return shared::tr(count == 1 ? QStringLiteral("mail_attachments_one") : QStringLiteral("mail_attachments_other"),
                      {QString::number(count)});
}

QWidget* mailAttachmentList(const QList<mail_domain::MailAttachmentEntity>& attachments, QWidget* parent) {
    auto* list = new QWidget(parent);
    list->setObjectName(QStringLiteral("mailAttachmentList"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel* heading =
        mailLabel(mailAttachmentHeading(attachments.size()), mailText(12, MailColors::secondary, 500), list);
    heading->setObjectName(QStringLiteral("mailAttachmentHeading"));
    column->addWidget(heading);
    auto* flow = new ChipFlow(8, list);
    for (const auto& attachment : attachments) flow->add(new MailAttachmentChip(attachment, flow));
    column->addWidget(flow);
    return list;
}

// ---------------------------------------------------------------- details

QString mailAddressLine(const QList<MailAddressEntity>& addresses) {
    QStringList written;
    for (const MailAddressEntity& a : addresses)
        written.append(a.name.trimmed().isEmpty() ? a.email : a.name.trimmed() + QStringLiteral(" <") + a.email + u'>');
    return written.join(QStringLiteral(", "));
}

QList<MailDetailsRow> mailDetailsRows(const MailMessageEntity& message) {
    QList<MailDetailsRow> rows{{shared::tr(QStringLiteral("mail_from")), mailAddressLine({message.from})}};
    if (!message.to.isEmpty()) rows.append({shared::tr(QStringLiteral("mail_to")), mailAddressLine(message.to)});
    if (!message.cc.isEmpty()) rows.append({shared::tr(QStringLiteral("mail_cc")), mailAddressLine(message.cc)});
    rows.append({shared::tr(QStringLiteral("mail_date")),
                 mailDatePattern(message.date.toQDateTime().toLocalTime(), QStringLiteral("EEEE, d MMM y, HH:mm"))});
    return rows;
}

QWidget* mailDetailsBox(const MailMessageEntity& message, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("mailDetailsBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("#mailDetailsBox{background:%1;border-radius:6px;}").arg(MailColors::ground.name()));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setColumnMinimumWidth(0, 44);
    int r = 0;
    for (const MailDetailsRow& row : mailDetailsRows(message)) {
        grid->addWidget(mailLabel(row.label, mailText(12, MailColors::secondary), box), r, 0, Qt::AlignTop);
        QLabel* value = mailLabel(row.value, mailText(12), box);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, r++, 1);
    }
    grid->setColumnStretch(1, 1);
    return box;
}

// ---------------------------------------------------------------- original

QString mailOriginalText(const MailMessageEntity& message) { return message.html ? *message.html : message.body; }

QWidget* showMailOriginal(const MailMessageEntity& message, QWidget* parent) {
    auto* dialog = new QDialog(parent->window());
    dialog->setObjectName(QStringLiteral("mailOriginalDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(shared::tr(QStringLiteral("mail_original_message")));
    dialog->setStyleSheet(QStringLiteral("QDialog{background:%1;}").arg(MailColors::white.name()));
    const QSize room = parent->window()->size() - QSize(48, 48);
    dialog->resize(std::min(760, std::max(room.width(), 320)), std::min(640, std::max(room.height(), 240)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(16, 12, 16, 16);
    auto* title = new QHBoxLayout;
    title->addWidget(
        mailLabel(shared::tr(QStringLiteral("mail_original_message")), mailText(15, MailColors::ink, 600), dialog), 1);
    const QString text = mailOriginalText(message);
    auto* copy = new MailIconButton({.icon = MailIcons::check,
                                     .tooltip = shared::tr(QStringLiteral("mail_copy")),
                                     .onTap =
                                         [dialog, text] {
                                             QGuiApplication::clipboard()->setText(text);
                                             shared::AppRouter::showSnackBar(dialog->parentWidget(),
                                                                             QStringLiteral("mail_copied"));
                                         }},
                                    dialog);
    copy->setObjectName(QStringLiteral("mailOriginalCopy"));
    auto* close = new MailIconButton({.icon = MailIcons::cross,
                                      .tooltip = shared::tr(QStringLiteral("mail_close")),
                                      .onTap = [dialog] { dialog->close(); }},
                                     dialog);
    close->setObjectName(QStringLiteral("mailOriginalClose"));
    title->addWidget(copy);
    title->addWidget(close);
    column->addLayout(title);
    auto* source = new QPlainTextEdit(dialog);
    source->setObjectName(QStringLiteral("mailOriginalText"));
    source->setReadOnly(true);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(12);
    source->setFont(mono);
    source->setPlainText(text);
    source->setFrameShape(QFrame::NoFrame);
    source->setStyleSheet(QStringLiteral("border-top:1px solid %1;").arg(MailColors::line.name()));
    column->addWidget(source, 1);
    dialog->show();
    return dialog;
}

}  // namespace mail
