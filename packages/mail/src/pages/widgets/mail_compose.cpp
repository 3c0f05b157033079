#include "mail/pages/widgets/mail_compose.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_theme.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"

namespace mail {

using mail_domain::MailAddressEntity;

namespace mail_compose_parts {
constexpr int kChipHeight = 22;
constexpr int kLabelWidth = 40;
constexpr int kInputMinWidth = 120;

const QRegularExpression& separators() {
    static const QRegularExpression pattern(QStringLiteral("[,;\\s]+"));
    return pattern;
}

QString translated(const char* key, const QStringList& args = {}) { return shared::tr(QString::fromLatin1(key), args); }

QWidget* lineUnder(QWidget* content, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("mailComposeLine"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#mailComposeLine{border-bottom:1px solid %1;}").arg(MailColors::line.name()));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    return box;
}

// One chip: the avatar, the address's name and a remove button.
QWidget* chipOf(const MailAddressEntity& address, std::function<void()> onRemove, QWidget* parent) {
    auto* chip = new QWidget(parent);
    chip->setObjectName(QStringLiteral("mailRecipientChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setFixedHeight(kChipHeight);
    chip->setStyleSheet(QStringLiteral("#mailRecipientChip{background:%1;border:1px solid %2;border-radius:11px;}")
                            .arg(MailColors::ground.name(), MailColors::line.name()));
    chip->setToolTip(address.email);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(3, 0, 3, 0);
    row->setSpacing(5);
    row->addWidget(new MailAvatar(address, 16, chip));
    QLabel* name = mailLabel(address.display(), mailText(12), chip);
    name->setText(name->fontMetrics().elidedText(address.display(), Qt::ElideRight, 200));
    row->addWidget(name);
    auto* remove = new MailIconButton({.icon = MailIcons::cross,
                                       .tooltip = translated("mail_remove"),
                                       .onTap = std::move(onRemove),
                                       .iconSize = 10,
                                       .box = 16},
                                      chip);
    remove->setObjectName(QStringLiteral("mailRecipientRemove"));
    remove->setFocusPolicy(Qt::NoFocus);
    row->addWidget(remove);
    return chip;
}
}  // namespace mail_compose_parts

// ---------------------------------------------------------------- recipients field

MailRecipientsField::MailRecipientsField(QList<MailAddressEntity>* list, MailTextField* typing, QString hint,
                                         QWidget* parent)
    : QWidget(parent), m_list(list), m_typing(typing), m_hint(std::move(hint)), m_input(new QLineEdit(this)) {
    setObjectName(QStringLiteral("mailRecipientsField"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_input->setObjectName(QStringLiteral("mailRecipientsInput"));
    m_input->setFrame(false);
    mailText(13).applyTo(m_input);
    m_input->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;}"));
    if (m_typing) {
        m_input->setText(m_typing->text());
        m_input->setCursorPosition(m_typing->cursor());
        connect(m_input, &QLineEdit::textChanged, this, [this] {
            if (m_typing && m_typing->text() != m_input->text())
                m_typing->setValue(m_input->text(), m_input->cursorPosition());
            updateGeometry();
            place(width(), true);
        });
        connect(m_input, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
            if (m_typing && m_typing->text() == m_input->text()) m_typing->setValue(m_input->text(), now);
        });
        connect(m_typing, &MailTextField::changed, this, [this] {
            if (m_typing && m_typing->text() != m_input->text()) {
                m_input->setText(m_typing->text());
                m_input->setCursorPosition(m_typing->cursor());
            }
        });
    }
    refresh();
}

void MailRecipientsField::refresh() {
    using namespace mail_compose_parts;
    qDeleteAll(m_chips);
    m_chips.clear();
    for (const MailAddressEntity& address : *m_list) {
        const QString email = address.email;
        QWidget* chip = chipOf(
            address, [this, email] { removeEmail(email); }, this);
        chip->show();
        m_chips.append(chip);
    }
    m_input->setPlaceholderText(m_list->isEmpty() ? m_hint : QString());
    updateGeometry();
    place(width(), true);
    emit changed();
}

bool MailRecipientsField::commit(bool keepLast) {
    using namespace mail_compose_parts;
    if (!m_typing) return false;
    QStringList pieces = m_input->text().split(separators());
    QString setAside;
    if (keepLast && !pieces.isEmpty()) setAside = pieces.takeLast();
    QStringList leftOver;
    bool added = false;
    for (const QString& piece : pieces) {
        if (piece.isEmpty()) continue;
        if (!MailCompose::isEmail(piece)) {
            leftOver.append(piece);
            continue;
        }
        const MailAddressEntity address{piece, QString()};
        if (MailDraft::has(*m_list, address)) continue;
        m_list->append(address);
        added = true;
    }
    if (keepLast) leftOver.append(setAside);
    const QString text = leftOver.join(u' ');
    if (text != m_input->text()) {
        m_input->setText(text);
        m_input->setCursorPosition(int(text.size()));
    }
    if (added) refresh();
    return added;
}

void MailRecipientsField::add(const MailAddressEntity& address) {
    if (MailDraft::has(*m_list, address)) return;
    m_list->append(address);
    refresh();
}

void MailRecipientsField::removeEmail(const QString& email) {
    m_list->removeIf([&](const MailAddressEntity& a) { return a.email == email; });
    refresh();
}

void MailRecipientsField::removeLast() {
    if (m_list->isEmpty()) return;
    m_list->removeLast();
    refresh();
}

int MailRecipientsField::place(int width, bool apply) const {
    using namespace mail_compose_parts;
    constexpr int gap = 4;
    int x = 0, y = 0;
    const int lineHeight = 26;
    for (QWidget* chip : m_chips) {
        const int w = std::min(chip->sizeHint().width(), std::max(width, 1));
        if (x > 0 && x + w > width) {
            x = 0;
            y += lineHeight;
        }
        if (apply) chip->setGeometry(x, y + (lineHeight - kChipHeight) / 2, w, kChipHeight);
        x += w + gap;
    }
    const int typed = m_input->fontMetrics().horizontalAdvance(m_input->text().isEmpty() ? m_input->placeholderText()
                                                                                         : m_input->text()) +
                      12;
    int inputWidth = std::max(kInputMinWidth, typed);
    if (x > 0 && x + inputWidth > width) {
        x = 0;
        y += lineHeight;
    }
    inputWidth = std::max(std::min(inputWidth, width - x), width - x);
    if (apply) m_input->setGeometry(x, y, std::max(inputWidth, 1), lineHeight);
    return y + lineHeight;
}

int MailRecipientsField::heightForWidth(int width) const { return place(width, false); }
QSize MailRecipientsField::sizeHint() const { return {240, heightForWidth(std::max(width(), 240))}; }
QSize MailRecipientsField::minimumSizeHint() const {
    using namespace mail_compose_parts;
    return {kInputMinWidth / 2, heightForWidth(std::max(width(), 1))};
}

void MailRecipientsField::resizeEvent(QResizeEvent*) {
    place(width(), true);
    const int h = heightForWidth(width());
    if (h != height()) setMinimumHeight(h);
}

// ---------------------------------------------------------------- suggestions

MailComposeSuggestions::MailComposeSuggestions(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mailSuggestions"));
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    hide();
}

void MailComposeSuggestions::setAddresses(QList<MailAddressEntity> addresses) {
    m_addresses = std::move(addresses);
    m_highlighted = 0;
    resize(kWidth, int(m_addresses.size()) * kRowHeight + 8);
    update();
}

void MailComposeSuggestions::setHighlighted(int index) {
    m_highlighted = index;
    update();
}

bool MailComposeSuggestions::openFor(const MailRecipientsField* field) const {
    return field && m_owner == field && isVisible() && !m_addresses.isEmpty();
}

void MailComposeSuggestions::placeUnder(QWidget* anchor) {
    const QPoint bottomLeft = anchor->mapTo(parentWidget(), QPoint(0, anchor->height()));
    move(bottomLeft + QPoint(-6, 2));
    raise();
}

QRect MailComposeSuggestions::rowRect(int index) const { return {4, 4 + index * kRowHeight, kWidth - 8, kRowHeight}; }

void MailComposeSuggestions::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(MailColors::line, 1));
    p.setBrush(MailColors::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    for (int i = 0; i < m_addresses.size(); ++i) {
        const QRect r = rowRect(i);
        if (i == m_highlighted) {
            p.setPen(Qt::NoPen);
            p.setBrush(MailColors::hoveredRow);
            p.drawRoundedRect(r, 6, 6);
        }
        const MailAddressEntity& a = m_addresses[i];
        paintMailAvatar(p, QRectF(r.left() + 8, r.center().y() - 12, 24, 24), a);
        const QRect text = r.adjusted(40, 4, -8, -4);
        const bool named = !a.name.trimmed().isEmpty();
        p.setFont(mailText(13).font());
        p.setPen(MailColors::ink);
        const QRect top = named ? text.adjusted(0, 0, 0, -text.height() / 2) : text;
        p.drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(a.display(), Qt::ElideRight, top.width()));
        if (named) {
            p.setFont(mailText(12).font());
            p.setPen(MailColors::secondary);
            const QRect bottom = text.adjusted(0, text.height() / 2, 0, 0);
            p.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(a.email, Qt::ElideRight, bottom.width()));
        }
    }
}

void MailComposeSuggestions::mouseMoveEvent(QMouseEvent* event) {
    for (int i = 0; i < m_addresses.size(); ++i)
        if (rowRect(i).contains(event->pos()) && i != m_highlighted) setHighlighted(i);
}

void MailComposeSuggestions::mouseReleaseEvent(QMouseEvent* event) {
    for (int i = 0; i < m_addresses.size(); ++i)
        if (rowRect(i).contains(event->pos()) && onPick) {
            onPick(m_addresses[i]);
            return;
        }
}

// ---------------------------------------------------------------- compose

bool MailCompose::isEmail(const QString& text) {
    static const QRegularExpression email(QStringLiteral("^[^@\\s,;<>]+@[^@\\s,;<>]+\\.[^@\\s,;<>]+$"));
    return email.match(text).hasMatch();
}

QString MailCompose::quoteOf(const MailDraft& draft) {
    if (!draft.replyTo || !draft.kind) return {};
    const mail_domain::MailMessageEntity& m = *draft.replyTo;
    const QString date = mailFullDate(m.date.toQDateTime().toLocalTime());
    if (*draft.kind == MailReplyKind::forward)
        return QStringLiteral("\n\n---------- Forwarded message ----------\nFrom: ") + m.from.display() +
               QStringLiteral(" <") + m.from.email + QStringLiteral(">\nDate: ") + date +
               QStringLiteral("\nSubject: ") + m.subject + QStringLiteral("\n\n") + m.body;
    QStringList lines;
    for (const QString& line : m.body.split(u'\n')) lines.append(QStringLiteral("> ") + line);
    return QStringLiteral("\n\nOn ") + date + QStringLiteral(", ") + m.from.display() + QStringLiteral(" wrote:\n") +
           lines.join(u'\n');
}

MailCompose::MailCompose(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    using namespace mail_compose_parts;
    setObjectName(QStringLiteral("mailCompose"));
    m_lookupTimer = m_args.makeLookupTimer ? m_args.makeLookupTimer() : std::make_unique<shared::QtOneShotTimer>();
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_args.standalone) {
        setStyleSheet(QStringLiteral("#mailCompose{background:%1;}").arg(MailColors::ground.name()));
        QWidget* header = buildHeader();
        header->setObjectName(QStringLiteral("mailComposeHeader"));
        header->setAttribute(Qt::WA_StyledBackground);
        header->setStyleSheet(QStringLiteral("#mailComposeHeader{background:%1;border-bottom:1px solid %2;}")
                                  .arg(MailColors::white.name(), MailColors::line.name()));
        column->addWidget(header);
        auto* inset = new QVBoxLayout;
        inset->setContentsMargins(12, 12, 12, 12);
        QWidget* card = buildRows();
        inset->addWidget(card, 1);
        column->addLayout(inset, 1);
    } else {
        setStyleSheet(QStringLiteral("#mailCompose{background:transparent;}"));
        column->setContentsMargins(0, 8, 0, 0);
        QWidget* card = buildRows();
        auto* cardColumn = static_cast<QVBoxLayout*>(card->layout());
        cardColumn->insertWidget(0, lineUnder(buildHeader(), card));
        column->addWidget(card);
    }
    m_suggestions = new MailComposeSuggestions(window());
    m_suggestions->onPick = [this](const MailAddressEntity& address) {
        if (MailRecipientsField* field = m_suggestions->owner()) pick(field, address);
    };
}

MailCompose::~MailCompose() {
    m_lookupTimer->cancel();
    delete m_suggestions;
}

QString MailCompose::title() const {
    using namespace mail_compose_parts;
    if (!m_args.draft->kind) return translated("mail_new_message");
    return *m_args.draft->kind == MailReplyKind::forward ? translated("mail_forward") : translated("mail_reply");
}

QWidget* MailCompose::buildHeader() {
    using namespace mail_compose_parts;
    auto* header = new QWidget(this);
    header->setMinimumHeight(44);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(14, 8, 10, 8);
    row->setSpacing(6);
    QLabel* title = mailLabel(this->title(), mailText(13, MailColors::ink, 600), header);
    title->setObjectName(QStringLiteral("mailComposeTitle"));
    row->addWidget(title, 1);
    m_send = new MailFilledButton(
        MailIcons::send, translated("mail_send"), [this] { send(); }, header);
    m_send->setObjectName(QStringLiteral("mailComposeSend"));
    row->addWidget(m_send);
    m_discard = new MailIconButton({.icon = MailIcons::trash,
                                    .tooltip = translated("mail_discard_draft"),
                                    .onTap = [this] { discard(); },
                                    .color = MailColors::danger},
                                   header);
    m_discard->setObjectName(QStringLiteral("mailComposeDiscard"));
    row->addWidget(m_discard);
    m_close = new MailIconButton(
        {.icon = MailIcons::cross, .tooltip = translated("mail_close"), .onTap = [this] { closeDraft(); }}, header);
    m_close->setObjectName(QStringLiteral("mailComposeClose"));
    row->addWidget(m_close);
    return header;
}

QWidget* MailCompose::row(const QString& label, QWidget* content, QWidget* trailing) {
    using namespace mail_compose_parts;
    auto* box = new QWidget(this);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(14, 4, 10, 4);
    line->setSpacing(8);
    QLabel* name = mailLabel(label, mailText(12, MailColors::strongSecondary, 500), box);
    name->setFixedWidth(kLabelWidth);
    line->addWidget(name, 0, Qt::AlignTop);
    name->setMinimumHeight(26);
    line->addWidget(content, 1);
    if (trailing) line->addWidget(trailing, 0, Qt::AlignTop);
    QWidget* lined = lineUnder(box, this);
    lined->setMinimumHeight(34);
    return lined;
}

QWidget* MailCompose::buildRows() {
    using namespace mail_compose_parts;
    MailDraft& d = *m_args.draft;
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("mailComposeCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#mailComposeCard{background:%1;border:1px solid %2;border-radius:8px;}")
                            .arg(MailColors::white.name(), MailColors::line.name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    // From.
    auto* from = new QWidget(card);
    auto* fromRow = new QHBoxLayout(from);
    fromRow->setContentsMargins(0, 0, 0, 0);
    fromRow->setSpacing(6);
    fromRow->addWidget(new MailIcon(MailIcons::envelope, 14, MailColors::muted, false, from));
    QLabel* fromText = mailLabel(fromLine(), mailText(13), from);
    fromText->setObjectName(QStringLiteral("mailComposeFrom"));
    fromText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fromRow->addWidget(fromText, 1);
    column->addWidget(row(translated("mail_from"), from));

    // To, with the buttons that open the copy rows.
    m_to = new MailRecipientsField(&d.to, d.toText(), translated("mail_name_or_email"), card);
    m_to->setObjectName(QStringLiteral("mailComposeTo"));
    auto* copies = new QWidget(card);
    auto* copiesRow = new QHBoxLayout(copies);
    copiesRow->setContentsMargins(0, 0, 0, 0);
    copiesRow->setSpacing(2);
    const auto textButton = [&](const QString& label, std::function<void()> onTap) {
        auto* button = new MailOutlinedButton({}, label, std::move(onTap), copies);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        copiesRow->addWidget(button);
        return button;
    };
    m_ccButton = textButton(translated("mail_cc"), [this] { showCcRow(); });
    m_ccButton->setObjectName(QStringLiteral("mailComposeCcButton"));
    m_bccButton = textButton(translated("mail_bcc"), [this] { showBccRow(); });
    m_bccButton->setObjectName(QStringLiteral("mailComposeBccButton"));
    column->addWidget(row(translated("mail_to"), m_to, copies));

    m_error = mailLabel(QString(), mailText(12, MailColors::danger), card);
    m_error->setObjectName(QStringLiteral("mailComposeError"));
    m_error->setContentsMargins(14 + kLabelWidth + 8, 4, 10, 4);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);

    m_cc = new MailRecipientsField(&d.cc, d.ccText(), translated("mail_add_cc"), card);
    m_cc->setObjectName(QStringLiteral("mailComposeCc"));
    m_ccRow = row(translated("mail_cc"), m_cc);
    column->addWidget(m_ccRow);
    m_bcc = new MailRecipientsField(&d.bcc, d.bccText(), translated("mail_add_bcc"), card);
    m_bcc->setObjectName(QStringLiteral("mailComposeBcc"));
    m_bccRow = row(translated("mail_bcc"), m_bcc);
    column->addWidget(m_bccRow);
    m_ccRow->setVisible(d.showCc);
    m_bccRow->setVisible(d.showBcc);
    m_ccButton->setVisible(!d.showCc);
    m_bccButton->setVisible(!d.showBcc);

    // The subject of a new message or a forward; a reply's comes from the draft.
    m_subject = new QLineEdit(card);
    m_subject->setObjectName(QStringLiteral("mailComposeSubject"));
    m_subject->setFrame(false);
    m_subject->setPlaceholderText(translated("mail_subject"));
    mailText(13, MailColors::ink, 500).applyTo(m_subject);
    m_subject->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;padding:6px 10px;}"));
    if (MailTextField* subject = d.subject()) {
        m_subject->setText(subject->text());
        connect(m_subject, &QLineEdit::textChanged, subject, [subject, this] {
            if (subject->text() != m_subject->text()) subject->setValue(m_subject->text(), m_subject->cursorPosition());
        });
    }
    const bool ownSubject = !d.kind || *d.kind == MailReplyKind::forward;
    QWidget* subjectRow = lineUnder(m_subject, card);
    subjectRow->setVisible(ownSubject);
    column->addWidget(subjectRow);

    m_body = new QPlainTextEdit(card);
    m_body->setObjectName(QStringLiteral("mailComposeBody"));
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setPlaceholderText(translated("mail_write_message"));
    mailText(13).applyTo(m_body);
    m_body->setStyleSheet(QStringLiteral("QPlainTextEdit{background:transparent;border:none;padding:8px 10px;}"));
    if (MailTextField* body = d.body()) {
        m_body->setPlainText(body->text());
        QTextCursor caret = m_body->textCursor();
        caret.setPosition(std::min<int>(body->cursor(), int(body->text().size())));
        m_body->setTextCursor(caret);
        connect(m_body, &QPlainTextEdit::textChanged, body, [body, this] {
            body->setValue(m_body->toPlainText(), m_body->textCursor().position());
            fitBody();
        });
        connect(m_body, &QPlainTextEdit::cursorPositionChanged, body, [body, this] {
            if (body->text() == m_body->toPlainText()) body->setValue(body->text(), m_body->textCursor().position());
        });
    }
    column->addWidget(m_body, m_args.standalone ? 1 : 0);
    fitBody();

    for (MailRecipientsField* field : {m_to, m_cc, m_bcc}) watch(field);
    return card;
}

void MailCompose::fitBody() {
    if (m_args.standalone || !m_body) return;
    // Inline: at least twelve lines, growing with the text.
    const int line = m_body->fontMetrics().lineSpacing();
    const int text = int(m_body->document()->size().height()) * line;
    m_body->setFixedHeight(std::max(12 * line, text) + 24);
}

QString MailCompose::fromLine() const {
    const auto me = m_args.controller ? m_args.controller->me() : std::nullopt;
    if (!me) return {};
    if (!me->name.trimmed().isEmpty()) return me->name.trimmed() + QStringLiteral(" <") + me->email + u'>';
    return me->email;
}

QAbstractButton* MailCompose::ccButton() const { return m_ccButton; }
QAbstractButton* MailCompose::bccButton() const { return m_bccButton; }

void MailCompose::showCcRow() {
    m_args.draft->showCc = true;
    m_ccRow->show();
    m_ccButton->hide();
    m_cc->input()->setFocus(Qt::OtherFocusReason);
}

void MailCompose::showBccRow() {
    m_args.draft->showBcc = true;
    m_bccRow->show();
    m_bccButton->hide();
    m_bcc->input()->setFocus(Qt::OtherFocusReason);
}

void MailCompose::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_focusedOnce) return;
    m_focusedOnce = true;
    const auto kind = m_args.draft->kind;
    QPointer<QWidget> target = (kind == MailReplyKind::reply || kind == MailReplyKind::replyAll)
                                   ? static_cast<QWidget*>(m_body)
                                   : static_cast<QWidget*>(m_to->input());
    QTimer::singleShot(0, this, [target] {
        if (target) target->setFocus(Qt::OtherFocusReason);
    });
}

void MailCompose::watch(MailRecipientsField* field) {
    using namespace mail_compose_parts;
    field->input()->installEventFilter(this);
    connect(field->input(), &QLineEdit::textEdited, this, [this, field](const QString& text) {
        if (separators().match(text).hasMatch() && field->commit(true)) setError({});
        lookUp(field);
    });
    connect(field->input(), &QLineEdit::returnPressed, this, [this, field] {
        if (field->commit()) setError({});
    });
}

bool MailCompose::eventFilter(QObject* watched, QEvent* event) {
    for (MailRecipientsField* field : {m_to, m_cc, m_bcc}) {
        if (!field || watched != field->input()) continue;
        if (event->type() == QEvent::KeyPress && onKey(field, static_cast<QKeyEvent*>(event))) return true;
        if (event->type() == QEvent::FocusOut) {
            if (field->commit()) setError({});
            if (m_suggestions->owner() == field) hideSuggestions();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool MailCompose::onKey(MailRecipientsField* field, QKeyEvent* event) {
    const bool open = m_suggestions->openFor(field);
    const int count = int(m_suggestions->addresses().size());
    switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
            if (!open) return false;
            m_suggestions->setHighlighted(
                (m_suggestions->highlighted() + (event->key() == Qt::Key_Down ? 1 : -1) + count) % count);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!open) return false;
            pick(field, m_suggestions->addresses().at(m_suggestions->highlighted()));
            return true;
        case Qt::Key_Escape:
            if (!open) return false;
            hideSuggestions();
            return true;
        case Qt::Key_Backspace: {
            QLineEdit* input = field->input();
            const int selectionEnd = input->hasSelectedText() ? input->selectionEnd() : input->cursorPosition();
            const int selectionStart = input->hasSelectedText() ? input->selectionStart() : input->cursorPosition();
            if (selectionStart <= 0 && selectionEnd <= 0 && !field->addresses().isEmpty()) {
                field->removeLast();
                return true;
            }
            return false;
        }
        default: return false;
    }
}

void MailCompose::lookUp(MailRecipientsField* field) {
    m_lookupTimer->cancel();
    const QString text = field->input()->text().trimmed();
    if (text.isEmpty()) {
        hideSuggestions();
        return;
    }
    QPointer<MailRecipientsField> target = field;
    m_lookupTimer->start(kLookupPause, [this, target, text] {
        if (!target || !m_args.controller) return;
        const int generation = ++m_lookupGeneration;
        QList<MailAddressEntity> chosen = m_args.draft->to + m_args.draft->cc + m_args.draft->bcc;
        auto alive = common::guard(this);
        common::detach(
            [](QPointer<MailCompose> alive, QPointer<MailRecipientsField> target, int generation,
               QCoro::Task<QList<MailAddressEntity>> lookup) -> QCoro::Task<> {
                const QList<MailAddressEntity> found = co_await std::move(lookup);
                // Only the latest lookup, for a field that still has the focus.
                if (!alive || !target || generation != alive->m_lookupGeneration || !target->input()->hasFocus())
                    co_return;
                if (found.isEmpty()) {
                    alive->hideSuggestions();
                    co_return;
                }
                alive->m_suggestions->setOwner(target);
                alive->m_suggestions->setAddresses(found);
                alive->m_suggestions->placeUnder(target->input());
                alive->m_suggestions->show();
            }(alive, target, generation, m_args.controller->suggestRecipients(text, chosen)),
            QStringLiteral("suggest recipients"));
    });
}

void MailCompose::hideSuggestions() {
    m_lookupTimer->cancel();
    ++m_lookupGeneration;
    m_suggestions->hide();
    m_suggestions->setAddresses({});
}

void MailCompose::pick(MailRecipientsField* field, const MailAddressEntity& address) {
    field->add(address);
    setError({});
    field->input()->clear();
    hideSuggestions();
    field->input()->setFocus(Qt::OtherFocusReason);
}

QString MailCompose::errorText() const {
    return m_error->isVisible() || !m_error->text().isEmpty() ? m_error->text() : QString();
}

void MailCompose::setError(const QString& text) {
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

void MailCompose::setSending(bool sending) {
    m_sending = sending;
    m_send->setBusy(sending);
    m_send->setEnabled(!sending);
    m_discard->setEnabled(!sending);
    m_close->setEnabled(!sending);
}

void MailCompose::send() {
    using namespace mail_compose_parts;
    if (m_sending) return;
    for (MailRecipientsField* field : {m_to, m_cc, m_bcc}) field->commit();
    for (MailRecipientsField* field : {m_to, m_cc, m_bcc}) {
        const QString left = field->leftOver();
        if (left.isEmpty()) continue;
        setError(translated("mail_not_an_address", {left}));
        return;
    }
    MailDraft& d = *m_args.draft;
    if (d.to.isEmpty()) {
        setError(translated("mail_add_recipient"));
        m_to->input()->setFocus(Qt::OtherFocusReason);
        return;
    }
    setSending(true);
    setError({});
    const QString subject = d.subject() ? d.subject()->text().trimmed() : QString();
    const QString body = (d.body() ? d.body()->text() : QString()) + quoteOf(d);
    auto alive = common::guard(this);
    common::detach(
        [](QPointer<MailCompose> alive, QCoro::Task<bool> sending) -> QCoro::Task<> {
            const bool sent = co_await std::move(sending);
            if (!alive) co_return;  // the pane closed meanwhile: the controller ended the send
            if (!sent) {
                alive->setSending(false);
                alive->setError(translated("mail_send_failed"));
                co_return;
            }
            shared::AppRouter::showSnackBar(alive, QStringLiteral("mail_message_sent"));
            const std::function<void()> onClose = alive->m_args.onClose;
            alive->m_args.controller->discardCompose();
            if (onClose) onClose();
        }(alive, m_args.controller->send(body, d.cc, subject, d.to, d.bcc)),
        QStringLiteral("send a message"));
}

void MailCompose::discard() {
    const std::function<void()> onClose = m_args.onClose;
    m_args.controller->discardCompose();
    if (onClose) onClose();
}

void MailCompose::closeDraft() {
    const std::function<void()> onClose = m_args.onClose;
    m_args.controller->closeCompose();
    if (onClose) onClose();
}

}  // namespace mail
