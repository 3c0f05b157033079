/*
 * Turns opportunities into painted cards for an item view, with an optional text button as the
 * last row. CrmPipelineCardModel holds the cards, the stages looked up by id and the button's
 * label, and the delegate reads them straight from the model instead of through data() roles.
 * CrmCardTexts makes the short strings and owner colours. The heights given by sizeHint() and the
 * lines drawn by paintCard() rest on the same conditions, so they must change together. Most card
 * text passes through a cache of elided, prepared layouts filled by shown().
 */
#include "crm/pages/pipeline/crm_pipeline_cards.h"

#include <array>

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>

#include "crm/pages/pipeline/crm_pipelines_controller.h"
#include "crm/theme/crm_theme.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/utils/name_badges.h"
#include "shared/widgets/scaffolds/mini_app_painted.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmOpportunityEntity;
using crm_domain::CrmStageEntity;
using shared::argb;

// Counts whole days, dropping the remainder, and picks the unit by range: 13 days gives "13d", 14
// gives "2w", 59 gives "8w", 60 gives "2mo", 729 gives "24mo" and 730 gives "2y". An entry time
// later than now also gives "today", since the difference is then below 1.
std::optional<QString> CrmCardTexts::age(const std::optional<common::DateTime>& enteredAt,
                                         const common::DateTime& now) {
    if (!enteredAt) return std::nullopt;
    const qint64 days = now.differenceInMicroseconds(*enteredAt) / common::DateTime::kMicrosPerDay;
    if (days < 1) return QStringLiteral("today");
    if (days < 14) return QString::number(days) + u'd';
    if (days < 60) return QString::number(days / 7) + u'w';
    if (days < 730) return QString::number(days / 30) + QStringLiteral("mo");
    return QString::number(days / 365) + u'y';
}

// A missing, unreadable or zero value gives nothing, and the card then leaves the amount out. The
// input is parsed with a point as decimal sign whatever the locale, while the output follows the
// locale: "1500.50" with "USD" becomes "1,500.5 USD" in US English.
std::optional<QString> CrmCardTexts::amount(const std::optional<QString>& value,
                                            const std::optional<QString>& currency) {
    if (!value) return std::nullopt;
    bool ok = false;
    const double number = value->trimmed().toDouble(&ok);
    if (!ok || number == 0) return std::nullopt;
    QString text = decimal(number);
    if (currency && !currency->isEmpty()) text += u' ' + *currency;
    return text;
}

QString CrmCardTexts::decimal(double number) {
    QString text = QLocale().toString(number, 'f', 3);
    // At most three decimals: the trailing zeros go, and a bare point.
    const QChar point = QLocale().decimalPoint().at(0);
    // The check for a point protects the zeros of a whole number. In US English 1200 is first
    // "1,200.000", loses its zeros down to "1,200." and then the point; the loop stops there, so
    // the zeros of 1,200 stay.
    if (text.contains(point)) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(point)) text.chop(1);
    }
    return text;
}

// Takes the first letter of at most two words, so "anna maria lee" gives "AM"; a blank name gives
// an empty string.
QString CrmCardTexts::initials(const QString& name) {
    const QStringList words = name.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QString out;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i) out += words[i].left(1).toUpper();
    return out;
}

// The colour depends on the id alone, so renaming an owner keeps it. Reordering or resizing the
// palette would give existing owners other colours.
QColor CrmCardTexts::ownerColor(const QString& ownerId) {
    static constexpr std::array<QColor, 6> palette{argb(0xFF1F7A63), argb(0xFF1D4FB8), argb(0xFF9D174D),
                                                   argb(0xFFB54708), argb(0xFF5B21B6), argb(0xFF0E7490)};
    return palette[shared::textHash(ownerId) % palette.size()];
}

void CrmCardTexts::paintOwner(QPainter& p, const QRectF& box, const QString& name, const QString& id,
                              const std::optional<QString>& photoUrl, qreal fontSize, shared::ChatPictures* pictures) {
    shared::mini_app_paint::paintAvatar(p, box,
                                        {.initials = initials(name),
                                         .color = ownerColor(id),
                                         .font = shared::TextStyles::black.builder(fontSize, Qt::white).font(),
                                         .photoUrl = photoUrl.value_or(QString())},
                                        pictures);
}

// The list is flat, so a valid parent has no children. The trailer counts as one row after the
// cards: with 5 cards it is row 5 and the count is 6.
int CrmPipelineCardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size()) + (m_trailer.isEmpty() ? 0 : 1);
}

// An empty label means no trailer row, so a change between empty and filled must be announced as
// an insert or a removal, and a change of wording only as new data. The early return also covers
// empty to empty, so the first branch always has a real label.
void CrmPipelineCardModel::setTrailer(const QString& label) {
    if (label == m_trailer) return;
    const int at = int(m_rows.size());
    if (m_trailer.isEmpty()) {
        beginInsertRows({}, at, at);
        m_trailer = label;
        endInsertRows();
    } else if (label.isEmpty()) {
        beginRemoveRows({}, at, at);
        m_trailer.clear();
        endRemoveRows();
    } else {
        m_trailer = label;
        emit dataChanged(index(at), index(at));
    }
}

QVariant CrmPipelineCardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The trailer is tested before the range check, because its row lies just past the end of
    // m_rows and would otherwise be rejected.
    if (isTrailer(index.row()))
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? QVariant(m_trailer) : QVariant();
    if (index.row() >= m_rows.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return m_rows[index.row()].name;
    return {};
}

void CrmPipelineCardModel::setStages(QHash<qint64, CrmStageEntity> stages) {
    m_stages = std::move(stages);
    m_showStages = true;
    // Only the cards show a stage, so the trailer is left out of the range. With no cards the last
    // index would be -1, hence the check.
    if (!m_rows.isEmpty()) emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

// Gives null for a card without a stage and for an id not in m_stages. The pointer leads into the
// hash, so it must not be kept across setStages().
const CrmStageEntity* CrmPipelineCardModel::stageOf(const CrmOpportunityEntity& row) const {
    if (!row.stageId) return nullptr;
    const auto it = m_stages.constFind(*row.stageId);
    return it == m_stages.constEnd() ? nullptr : &*it;
}

CrmPipelineCardDelegate::CrmPipelineCardDelegate(shared::ChatPictures* pictures, std::function<common::DateTime()> now,
                                                 QObject* parent)
    : QStyledItemDelegate(parent), m_pictures(pictures), m_now(std::move(now)) {}

qreal CrmPipelineCardDelegate::gap() { return units::h(8); }

// The extra 22 units are the line of contact and company that paintCard() adds under the same
// condition. Without it the card holds two lines of 22 and margins of 10 above and below, 64 of
// the 70 units.
qreal CrmPipelineCardDelegate::cardHeight(const CrmOpportunityEntity& row) {
    const bool people = row.contactName || row.companyName;
    return units::h(people ? 92 : 70);
}

qreal CrmPipelineCardDelegate::trailerHeight() { return units::h(36); }

QSize CrmPipelineCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CrmPipelineCardModel*>(index.model());
    if (!model) return {};
    // The trailer has no entry in m_rows, so it must be handled before at() is called. The width
    // of 1 is nominal: painting takes its width from option.rect.
    if (model->isTrailer(index.row())) return {1, qRound(trailerHeight())};
    return {1, qRound(cardHeight(model->at(index.row())) + gap())};
}

void CrmPipelineCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CrmPipelineCardModel*>(index.model());
    if (!model) return;
    if (model->isTrailer(index.row())) {
        paintTrailer(*p, option, model->trailer());
        return;
    }
    const CrmOpportunityEntity& row = model->at(index.row());
    // The gap counted in sizeHint() is taken off the bottom here, which leaves the space between
    // cards unpainted.
    const QRectF card = QRectF(option.rect).adjusted(0, 0, 0, -gap());
    p->save();
    // The card being dragged stays in its place, faded; the surrounding save and restore keep the
    // opacity from reaching the next item.
    if (model->dragging() == row.id) p->setOpacity(0.3);
    paintCard(*p, card, row, model->stageOf(row), model->showsStages());
    p->restore();
}

// Returns a reference into m_texts, and a later call may clear or regrow that hash. Use the
// result, or copy its width, before calling shown() again.
const CrmPipelineCardDelegate::ShownText& CrmPipelineCardDelegate::shown(const QFont& font, const QString& text,
                                                                         qreal room) const {
    // The room is part of the key because it decides where the text is cut. It is rounded to
    // quarter pixels, so 100.0 and 100.1 both give 400 and share an entry.
    const QString key = font.key() + u'\x1f' + QString::number(qRound(room * 4)) + u'\x1f' + text;
    if (const auto it = m_texts.constFind(key); it != m_texts.constEnd()) return *it;
    // The texts of the cards on screen and around: dropped all at once past a few thousand.
    if (m_texts.size() > 4096) m_texts.clear();
    const QFontMetricsF metrics(font);
    const QString elided = metrics.elidedText(text, Qt::ElideRight, room);
    ShownText out{QStaticText(elided), metrics.horizontalAdvance(elided), metrics.height()};
    // Plain text keeps a name that contains markup from being read as rich text.
    out.text.setTextFormat(Qt::PlainText);
    out.text.setPerformanceHint(QStaticText::AggressiveCaching);
    out.text.prepare(QTransform(), font);
    return *m_texts.insert(key, std::move(out));
}

// The pen is left to the caller. A static text is placed by its top left corner, not its baseline,
// so half the spare height centres it: a 16 high text in a line of 22 starts 3 lower. The returned
// width is that of the elided text, which lets callers place what follows.
qreal CrmPipelineCardDelegate::drawShown(QPainter& p, const QFont& font, const QString& text, qreal x, qreal top,
                                         qreal lineHeight, qreal room) const {
    const ShownText& t = shown(font, text, room);
    p.setFont(font);
    p.drawStaticText(QPointF(x, top + (lineHeight - t.height) / 2), t.text);
    return t.width;
}

void CrmPipelineCardDelegate::paintTrailer(QPainter& p, const QStyleOptionViewItem& option,
                                           const QString& label) const {
    // A text button in the accent colour, tinted under the pointer.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = shared::MiniAppText::small({.color = shared::MiniAppColors::accent, .weight = 700}).font();
    const qreal pad = units::w(12);
    const qreal icon = units::h(14);
    const qreal width = pad * 2 + icon + units::w(6) + QFontMetricsF(font).horizontalAdvance(label);
    // The button is as wide as its content, capped at the row's width; when the cap applies, the
    // label is elided below.
    const QRectF box(option.rect.left(), option.rect.top(), std::min<qreal>(width, option.rect.width()),
                     option.rect.height());
    if (option.state & QStyle::State_MouseOver) {
        p.setPen(Qt::NoPen);
        p.setBrush(shared::MiniAppColors::accentSoft);
        p.drawRoundedRect(box, units::r(8), units::r(8));
    }
    shared::AppIcons::plusIcon({.color = shared::MiniAppColors::accent, .width = icon})
        .paint(p, QRectF(box.left() + pad, box.center().y() - icon / 2, icon, icon));
    p.setFont(font);
    p.setPen(shared::MiniAppColors::accent);
    const QRectF text = box.adjusted(pad + icon + units::w(6), 0, -pad, 0);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font).elidedText(label, Qt::ElideRight, text.width()));
    p.restore();
}

void CrmPipelineCardDelegate::paintCard(QPainter& p, const QRectF& rect, const CrmOpportunityEntity& row,
                                        const CrmStageEntity* stage, bool showStage) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = units::h(12);
    p.setPen(QPen(shared::MiniAppColors::border, 1));
    p.setBrush(Qt::white);
    // The one pixel pen is centred on the outline, so the half pixel inset keeps the whole border
    // inside the rectangle.
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    const qreal pad = units::w(12);
    const QRectF inner = rect.adjusted(pad, units::h(10), -pad, -units::h(10));
    const QFont nameFont = shared::TextStyles::bold.builder(units::h(14), {}).font();
    const QFont amountFont = shared::TextStyles::bold.builder(units::h(13), {}).font();
    const QFont smallFont = shared::TextStyles::regular.builder(units::h(12), {}).font();
    const qreal lineH = units::h(22);
    // The name and the amount.
    qreal nameRight = inner.right();
    // The amount is measured and drawn first, at the right edge, and the name gets what is left.
    // The room of 1e6 is there so that the amount is not elided; a long name gives way instead.
    if (const auto amount = CrmCardTexts::amount(row.value, row.currency)) {
        const qreal w = shown(amountFont, *amount, 1e6).width;
        p.setPen(CrmColors::accent);
        drawShown(p, amountFont, *amount, inner.right() - w, inner.top(), lineH, 1e6);
        nameRight -= w + units::w(8);
    }
    p.setPen(shared::MiniAppColors::ink);
    const qreal nameRoom = std::max<qreal>(0, nameRight - inner.left());
    drawShown(p, nameFont, row.name, inner.left(), inner.top(), lineH, nameRoom);
    qreal y = inner.top() + lineH;
    const qreal icon = units::h(13);
    // Draws an icon with text after it and returns where the text ends. It captures y by
    // reference, so later calls follow when y moves down a line.
    const auto iconText = [&](qreal x, qreal maxRight, shared::IconBuilder glyph, const QString& text) {
        glyph({.color = shared::MiniAppColors::muted, .width = icon})
            .paint(p, QRectF(x, y + (lineH - icon) / 2, icon, icon));
        const qreal tx = x + icon + units::w(4);
        const qreal room = std::max<qreal>(0, maxRight - tx);
        p.setPen(shared::MiniAppColors::muted);
        return tx + drawShown(p, smallFont, text, tx, y, lineH, room);
    };
    if (row.contactName || row.companyName) {
        qreal x = inner.left();
        // With both names present the contact must end 6 units before the middle, and the company
        // starts at the middle or after the contact, whichever is further right. On a line from 0
        // to 200 at scale 1, a contact ending at 50 puts the company at 100, and one ending at 94
        // puts it at 106. A name on its own gets the full line.
        const qreal half = inner.left() + inner.width() / 2;
        if (row.contactName)
            x = iconText(x, row.companyName ? half - units::w(6) : inner.right(), shared::AppIcons::person,
                         *row.contactName) +
                units::w(12);
        if (row.companyName)
            iconText(row.contactName ? std::max(x, half) : x, inner.right(), shared::AppIcons::building4,
                     *row.companyName);
        y += lineH;
    }
    // The stage, the time in stage, the creation day and the owner.
    const qreal avatar = units::h(24);
    qreal right = inner.right();
    // The owner is placed first, from the right, because the texts on this line need the remaining
    // right edge. The avatar is 24 high on a line of 22, so it reaches one unit past it on both
    // sides.
    if (row.owner) {
        const QRectF box(right - avatar, y + (lineH - avatar) / 2, avatar, avatar);
        CrmCardTexts::paintOwner(p, box, row.owner->name, row.owner->id, row.owner->photoUrl, avatar * 0.4, m_pictures);
        right = box.left() - units::w(8);
    }
    qreal x = inner.left();
    if (showStage && stage) {
        const qreal sq = units::h(8);
        p.setPen(Qt::NoPen);
        // A stage colour that can't be read falls back to the faint one.
        p.setBrush(crmHexColor(stage->color).value_or(CrmColors::faint));
        p.drawRoundedRect(QRectF(x, y + (lineH - sq) / 2, sq, sq), 2, 2);
        x += sq + units::w(4);
        p.setFont(smallFont);
        p.setPen(shared::MiniAppColors::groupLabel);
        // The stage name may take at most a third of the room left, so that the age and creation
        // day still get space: with 150 free it is cut at 50.
        const qreal w = std::min(shown(smallFont, stage->name, 1e6).width, (right - x) / 3);
        drawShown(p, smallFont, stage->name, x, y, lineH, w);
        x += w + units::w(10);
    }
    // Without a clock passed to the constructor, the current time is used.
    if (const auto age = CrmCardTexts::age(row.stageEnteredAt, m_now ? m_now() : common::DateTime::now()))
        x = iconText(x, right, shared::AppIcons::clockIcon, *age + QStringLiteral(" in stage")) + units::w(10);
    if (row.createdAt) {
        const QString created =
            QStringLiteral("Created ") +
            QLocale().toString(row.createdAt->toLocal().toQDateTime().date(), QStringLiteral("d MMM"));
        // The creation day comes last and gets only what the others left; the room is held at zero
        // when they have used it all.
        const qreal room = std::max<qreal>(0, right - x);
        p.setFont(smallFont);
        p.setPen(shared::MiniAppColors::muted);
        drawShown(p, smallFont, created, x, y, lineH, room);
    }
    p.restore();
}

}  // namespace crm
