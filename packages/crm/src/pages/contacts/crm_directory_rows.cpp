/*
 * Turns people, companies and leads into uniform directory entries, lays these out as rows with
 * optional letter headers, and paints them as one continuous card with avatar, chip and quick
 * actions. The model keeps the entries in arrival order and a separate row list that points into
 * them, so a new page can slot names under an existing letter without moving entries. Delegate and
 * list view work out the action boxes with the same function, so a tap is matched against what was
 * drawn. A tap on an action runs it, while elsewhere on the row it opens the entry through the
 * callback given to the list.
 */
#include "crm/pages/contacts/crm_directory_rows.h"

#include <utility>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include "common/detach.h"
#include "crm/pages/pipeline/crm_pipelines_controller.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_photo_avatar.h"
#include "shared/framework/url_launcher.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/scaffolds/mini_app_painted.h"

namespace crm {

namespace units = shared::units;
using shared::argb;

namespace {

// The texts that are there and not blank, joined by `separator`.
QString joinedTexts(std::initializer_list<std::optional<QString>> parts, const QString& separator) {
    QStringList kept;
    // Blankness is tested on a trimmed copy, but the text goes in as it came. "Owner", a missing
    // text and "  " give "Owner" with no separator.
    for (const std::optional<QString>& part : parts)
        if (part && !part->trimmed().isEmpty()) kept << *part;
    return kept.join(separator);
}

const QString kDirectoryDot = QStringLiteral(" \u00B7 ");

}  // namespace

QString CrmDirectoryRows::letterOf(const QString& name) {
    // Leading blanks do not count: "  bob" goes under B. A name that is empty or all blanks goes
    // under "#".
    qsizetype from = 0;
    while (from < name.size() && name[from].isSpace()) ++from;
    if (from == name.size()) return QStringLiteral("#");
    // Most names start with a plain letter or digit that nothing joins.
    const QChar first = name[from];
    // Combining marks start at U+0300. A plain letter followed by anything below that stands
    // alone, so "anna" gives A without a boundary search; an "e" followed by U+0301 takes the path
    // below and keeps its accent.
    if (first.unicode() < 0x80 && (from + 1 == name.size() || name[from + 1].unicode() < 0x300))
        return QString(first.toUpper());
    const QString rest = name.mid(from);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, rest);
    // Takes the whole first grapheme, so a surrogate pair or a letter with its marks is not cut in
    // two.
    const qsizetype end = graphemes.toNextBoundary();
    return rest.left(end > 0 ? end : rest.size()).toUpper();
}

QList<CrmQuickAction> CrmDirectoryRows::reach(const std::optional<QString>& phone, const std::optional<QString>& email,
                                              bool whatsApp) {
    // The result has two actions, with or without values. A missing phone or e-mail keeps its
    // place with an empty value, which run ignores, so the boxes line up from row to row.
    QList<CrmQuickAction> actions{{CrmQuickActionKind::call, phone}};
    if (whatsApp)
        actions << CrmQuickAction{CrmQuickActionKind::whatsApp,
                                  phone ? std::optional(QString(*phone).remove(u'+')) : std::nullopt};
    else
        actions << CrmQuickAction{CrmQuickActionKind::email, email};
    return actions;
}

void CrmDirectoryRows::run(const CrmQuickAction& action) {
    if (!action.value) return;
    switch (action.kind) {
        case CrmQuickActionKind::call:
            common::detach(shared::UrlLauncherUtils::launchCall(*action.value), QStringLiteral("calling from the CRM"));
            break;
        case CrmQuickActionKind::whatsApp:
            common::detach(shared::UrlLauncherUtils::launchWhatsApp(*action.value),
                           QStringLiteral("opening a WhatsApp chat from the CRM"));
            break;
        case CrmQuickActionKind::email:
            common::detach(shared::UrlLauncherUtils::sendEmail(*action.value),
                           QStringLiteral("writing an e-mail from the CRM"));
            break;
    }
}

shared::MiniAppTint CrmDirectoryRows::statusTint(const std::optional<QString>& color) {
    // A colour that is missing or cannot be read gives a neutral pair. Otherwise the one colour
    // serves twice, at 14 percent opacity for the ground and in full as the second colour.
    const std::optional<QColor> read = crmHexColor(color);
    if (!read) return {argb(0xFFF1F3F5), argb(0xFF3D4550)};
    QColor ground = *read;
    ground.setAlphaF(0.14f);
    return {ground, *read};
}

CrmDirectoryEntry CrmDirectoryRows::person(const crm_domain::CrmContactListItemEntity& c) {
    CrmDirectoryEntry e;
    e.id = c.id;
    const QString name = c.name();
    // A contact without a name, say id 17, is titled "#17", while groupName stays empty, so
    // letterOf puts it under "#".
    e.title = name.isEmpty() ? QStringLiteral("#") + QString::number(c.id) : name;
    e.groupName = name;
    e.subtitle = joinedTexts({c.jobTitle, c.companyName}, kDirectoryDot);
    // The e-mail stands in when job and company are both blank, and the phone when the e-mail is
    // blank too. joinedTexts serves here for its blank test.
    if (e.subtitle.isEmpty()) e.subtitle = joinedTexts({c.email}, {});
    if (e.subtitle.isEmpty()) e.subtitle = joinedTexts({c.phone}, {});
    e.avatarName = e.title;
    e.avatarSeed = QString::number(c.id);
    e.photoUrl = c.avatarUrl;
    if (c.isClient) {
        e.chip = QStringLiteral("Client");
        e.chipTint = CrmColors::green;
    }
    e.actions = reach(c.phone, std::nullopt, true);
    return e;
}

CrmDirectoryEntry CrmDirectoryRows::company(const crm_domain::CrmCompanyListItemEntity& c) {
    CrmDirectoryEntry e;
    e.id = c.id;
    e.title = c.name;
    e.groupName = c.name;
    // City and country are joined first so that they count as one part: "Retail · Berlin,
    // Germany", or just "Retail" when both are missing.
    const QString place = joinedTexts({c.city, c.country}, QStringLiteral(", "));
    e.subtitle = joinedTexts({c.industry, place}, kDirectoryDot);
    e.avatarName = c.name;
    e.avatarSeed = QStringLiteral("company:") + QString::number(c.id);
    e.squareAvatar = true;
    if (c.isClient) {
        e.chip = QStringLiteral("Client");
        e.chipTint = CrmColors::green;
    }
    e.actions = reach(c.phone, c.email);
    return e;
}

CrmDirectoryEntry CrmDirectoryRows::lead(const crm_domain::CrmLeadListItemEntity& l) {
    CrmDirectoryEntry e;
    e.id = l.id;
    e.title = l.name;
    e.groupName = l.name;
    // Drops a text that repeats the lead's name, compared without outer blanks. A lead "Anna Lee"
    // with that contact, no company and the source "Web" gets just "Web".
    const auto unlessName = [&l](const std::optional<QString>& text) {
        return text && text->trimmed() != l.name.trimmed() ? text : std::nullopt;
    };
    e.subtitle =
        joinedTexts({unlessName(l.contactName), unlessName(l.companyName), unlessName(l.sourceName)}, kDirectoryDot);
    e.avatarName = l.name;
    e.avatarSeed = QStringLiteral("lead:") + QString::number(l.id);
    if (l.statusName) {
        e.chip = *l.statusName;
        e.chipTint = statusTint(l.statusColor);
    }
    e.actions = reach(l.phone, std::nullopt, true);
    return e;
}

// The model.

CrmDirectoryModel::CrmDirectoryModel(bool grouped, QObject* parent) : QAbstractListModel(parent), m_grouped(grouped) {}

int CrmDirectoryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant CrmDirectoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole) return {};
    return isHeader(index.row()) ? headerAt(index.row()) : entryAt(index.row()).title;
}

QStringList CrmDirectoryModel::lines() const {
    QStringList out;
    for (int i = 0; i < m_rows.size(); ++i)
        out << (isHeader(i) ? headerAt(i) : QStringLiteral("  ") + entryAt(i).title);
    return out;
}

void CrmDirectoryModel::setEntries(QList<CrmDirectoryEntry> entries) {
    // New entries that begin with the ones already shown need no reset: just the tail is appended,
    // and nothing at all when the lists match. Sameness is judged by id, title, subtitle and chip.
    // An empty model goes the reset way.
    bool extends = entries.size() >= m_entries.size();
    for (qsizetype i = 0; extends && i < m_entries.size(); ++i)
        extends = entries[i].id == m_entries[i].id && entries[i].title == m_entries[i].title &&
                  entries[i].subtitle == m_entries[i].subtitle && entries[i].chip == m_entries[i].chip;
    if (extends && !m_entries.isEmpty()) {
        append(entries.mid(m_entries.size()));
        return;
    }
    // Laid out anew in one pass: each entry's letter once, then the groups
    // in the order of their first entry, each header before its entries.
    beginResetModel();
    // m_rows points into m_entries by index, with -1 for a header. m_groupOf maps a letter to its
    // group number, and m_groupEnd holds the row just past each group; append relies on both.
    m_entries = std::move(entries);
    m_rows.clear();
    m_groupOf.clear();
    m_groupEnd.clear();
    if (!m_grouped) {
        m_rows.reserve(m_entries.size());
        for (int i = 0; i < m_entries.size(); ++i) m_rows << Row{i, {}};
        endResetModel();
        return;
    }
    // For Ann, Bob, Al the keys are A, B and the members [0, 2], [1]. The rows become header A, 0,
    // 2, header B, 1, and m_groupEnd is 3, 5.
    QList<QString> keys;
    QList<QList<int>> members;
    for (int i = 0; i < m_entries.size(); ++i) {
        QString key = CrmDirectoryRows::letterOf(m_entries[i].groupName);
        auto found = m_groupOf.constFind(key);
        if (found == m_groupOf.constEnd()) {
            found = m_groupOf.insert(key, int(keys.size()));
            keys << std::move(key);
            members.emplace_back();
        }
        members[*found] << i;
    }
    m_rows.reserve(m_entries.size() + keys.size());
    m_groupEnd.reserve(keys.size());
    for (qsizetype g = 0; g < keys.size(); ++g) {
        m_rows << Row{-1, keys[g]};
        for (const int entry : members[g]) m_rows << Row{entry, {}};
        m_groupEnd << int(m_rows.size());
    }
    endResetModel();
}

void CrmDirectoryModel::append(QList<CrmDirectoryEntry> added) {
    // Rows that go in one after the other (the next names of a letter, or
    // new letters at the end) are gathered and inserted together.
    int runAt = 0;
    // Row positions in here count the rows still waiting in `run` as if they were in already.
    // Following on from Ann, Bob, Al, the names Amy and Cid give Amy position 3 under A, then Cid
    // a header at 6 and an entry at 7; as 6 does not follow on 3, the view gets two insertions.
    QList<Row> run;
    const auto flush = [&] {
        if (run.isEmpty()) return;
        // The last row is inclusive, hence the minus one. Blank rows open the gap once, and the
        // gathered ones are moved into it.
        beginInsertRows({}, runAt, runAt + int(run.size()) - 1);
        m_rows.insert(runAt, run.size(), Row{});
        std::move(run.begin(), run.end(), m_rows.begin() + runAt);
        run.clear();
        endInsertRows();
    };
    const auto put = [&](int at, std::initializer_list<Row> rows) {
        // A run grows while the new rows start right where it ends. Otherwise it goes in first,
        // which makes `at` a true index into m_rows.
        if (run.isEmpty() || at != runAt + run.size()) {
            flush();
            runAt = at;
        }
        run.append(rows);
    };
    if (m_entries.isEmpty()) m_entries.reserve(added.size());
    for (CrmDirectoryEntry& entry : added) {
        const int index = int(m_entries.size());
        // The letter is read before the entry is moved away.
        const QString key = m_grouped ? CrmDirectoryRows::letterOf(entry.groupName) : QString();
        m_entries << std::move(entry);
        const int end = int(m_rows.size() + run.size());
        if (!m_grouped) {
            put(end, {Row{index, {}}});
            continue;
        }
        const auto found = m_groupOf.constFind(key);
        if (found == m_groupOf.constEnd()) {
            m_groupOf.insert(key, int(m_groupEnd.size()));
            m_groupEnd << end + 2;
            put(end, {Row{-1, key}, Row{index, {}}});
            continue;
        }
        const int group = *found;
        // The new entry goes where its group ended until now. That group and the later ones, which
        // lie below it in row order, then end one row further down.
        const int at = m_groupEnd[group];
        for (int g = group; g < m_groupEnd.size(); ++g) ++m_groupEnd[g];
        put(at, {Row{index, {}}});
    }
    // The last run is still waiting; without this its rows would stay out of the model.
    flush();
}

// The painting.

CrmDirectoryDelegate::CrmDirectoryDelegate(shared::ChatPictures* pictures, QObject* parent)
    : QStyledItemDelegate(parent), m_pictures(pictures) {}

qreal CrmDirectoryDelegate::rowHeight() { return units::h(66); }
qreal CrmDirectoryDelegate::headerHeight() { return units::h(30); }
qreal CrmDirectoryDelegate::margin() { return units::w(16); }

QSize CrmDirectoryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CrmDirectoryModel*>(index.model());
    const bool header = model && index.row() < model->rowCount() && model->isHeader(index.row());
    return {1, qRound(header ? headerHeight() : rowHeight())};
}

QList<QRectF> CrmDirectoryDelegate::actionRects(const QRect& row, qsizetype count) {
    QList<QRectF> rects;
    const qreal side = units::h(40);
    // QRect::right() is one less than the true edge, hence the + 1. The boxes are placed from the
    // right but prepended, so rects[i] belongs to actions[i]. If the units were pixels, a row 400
    // wide at 0 would give right 370 and, for two actions, boxes at 280 to 320 and 330 to 370.
    qreal right = row.right() + 1 - margin() - units::w(14);
    for (qsizetype i = 0; i < count; ++i) {
        rects.prepend(QRectF(right - side, row.top() + (row.height() - side) / 2, side, side));
        right -= side + units::w(10);
    }
    return rects;
}

namespace {
shared::IconBuilder quickActionIcon(CrmQuickActionKind kind) {
    switch (kind) {
        case CrmQuickActionKind::call: return shared::AppIcons::phoneIcon;
        case CrmQuickActionKind::whatsApp: return shared::AppIcons::whatsApp;
        case CrmQuickActionKind::email: return shared::AppIcons::mailIcon;
    }
    return shared::AppIcons::phoneIcon;
}
}  // namespace

void CrmDirectoryDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CrmDirectoryModel*>(index.model());
    if (!model || index.row() >= model->rowCount()) return;
    const int row = index.row();
    const QRect r = option.rect;
    const QRectF card(r.left() + margin(), r.top(), r.width() - 2 * margin(), r.height());
    const bool first = row == 0;
    const bool last = row + 1 == model->rowCount();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->fillRect(r, CrmColors::page);
    // The rows make one card: its corners round on the first and the last.
    const qreal radius = units::r(16);
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    // A rectangle over the top half squares the upper corners, one over the lower half the bottom
    // ones. A middle row gets both; a single row gets neither and keeps four round corners.
    if (!first) shape.addRect(card.adjusted(0, 0, 0, -card.height() / 2));
    if (!last) shape.addRect(card.adjusted(0, card.height() / 2, 0, 0));
    // The halves overlap the rounded shape; with the default odd-even rule the overlap would be
    // left unpainted.
    shape.setFillRule(Qt::WindingFill);
    const bool header = model->isHeader(row);
    const QColor ground = header                                   ? argb(0xFFF8F9FA)
                          : option.state & QStyle::State_MouseOver ? shared::MiniAppColors::selectedRow
                                                                   : QColor(Qt::white);
    p->fillPath(shape.simplified(), ground);
    if (header) {
        p->fillRect(QRectF(card.left(), card.bottom() - 1, card.width(), 1), shared::MiniAppColors::border);
        p->setFont(shared::MiniAppText::groupLabel().font());
        p->setPen(shared::MiniAppColors::groupLabel);
        p->drawText(card.adjusted(units::h(14), 0, -units::h(14), 0), Qt::AlignLeft | Qt::AlignVCenter,
                    model->headerAt(row));
        p->restore();
        return;
    }
    const CrmDirectoryEntry& e = model->entryAt(row);
    if (!last && !model->isHeader(row + 1))
        p->fillRect(QRectF(card.left() + units::w(14), card.bottom(), card.width() - units::w(28), 1),
                    shared::MiniAppColors::rowDivider);
    const qreal pad = units::w(14);
    const qreal side = units::h(42);
    const QRectF avatar(card.left() + pad, r.top() + (r.height() - side) / 2, side, side);
    // The seed is made from the record's id, so a new name leaves it as it is. A square avatar is
    // given no photo.
    shared::mini_app_paint::paintAvatar(
        *p, avatar,
        {.initials = CrmPhotoAvatar::initialsOf(e.avatarName),
         .color = CrmPhotoAvatar::colorOf(e.avatarSeed),
         .font = shared::TextStyles::bold.builder(CrmPhotoAvatar::textSizeOf(side), Qt::white).font(),
         .photoUrl = e.squareAvatar ? QString() : e.photoUrl.value_or(QString()),
         .square = e.squareAvatar},
        m_pictures);
    const QList<QRectF> actions = actionRects(r, e.actions.size());
    // `right` is the edge the remaining content may reach: first up to the actions, then less the
    // chip and its gap, and the title and subtitle get what is left.
    qreal right = actions.isEmpty() ? card.right() - pad : actions.first().left() - units::w(10);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const QRectF box = actions[i];
        p->setPen(Qt::NoPen);
        p->setBrush(argb(0xFFF1F3F5));
        p->drawRoundedRect(box, units::r(12), units::r(12));
        const qreal icon = units::h(19);
        quickActionIcon(e.actions[i].kind)(
            {.color = e.actions[i].enabled() ? argb(0xFF0B5E48) : argb(0xFF5B6470), .width = icon})
            .paint(*p, QRectF(box.center().x() - icon / 2, box.center().y() - icon / 2, icon, icon));
    }
    const qreal left = avatar.right() + units::w(12);
    if (e.chip) {
        const shared::MiniAppChipPaint chip{*e.chip, e.chipTint};
        // The chip is offered at most half the space left beside the avatar: with left 70 and
        // right 270 that is 100. This keeps room for the title.
        const qreal width = shared::mini_app_paint::chipWidth(chip, std::max<qreal>(0, (right - left) / 2));
        const qreal height = shared::mini_app_paint::chipHeight();
        shared::mini_app_paint::paintChip(*p, QRectF(right - width, r.top() + (r.height() - height) / 2, width, height),
                                          chip);
        right -= width + units::w(10);
    }
    const qreal room = std::max<qreal>(0, right - left);
    const QFont titleFont = shared::MiniAppText::rowTitle().font();
    const QFont subtitleFont = shared::MiniAppText::small().font();
    const qreal titleHeight = QFontMetricsF(titleFont).height();
    // The gap of 2 is counted into subtitleHeight for centring and taken off again when drawing.
    // In a row 66 high at 0, a title of 20 and a subtitle of 16 + 2 start at (66 - 20 - 18) / 2 =
    // 14.
    const qreal subtitleHeight = e.subtitle.isEmpty() ? 0 : QFontMetricsF(subtitleFont).height() + units::h(2);
    const qreal top = r.top() + (r.height() - titleHeight - subtitleHeight) / 2;
    p->setFont(titleFont);
    p->setPen(shared::MiniAppColors::ink);
    p->drawText(QRectF(left, top, room, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetricsF(titleFont).elidedText(e.title, Qt::ElideRight, room));
    if (!e.subtitle.isEmpty()) {
        p->setFont(subtitleFont);
        p->setPen(shared::MiniAppColors::muted);
        p->drawText(QRectF(left, top + titleHeight + units::h(2), room, subtitleHeight - units::h(2)),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetricsF(subtitleFont).elidedText(e.subtitle, Qt::ElideRight, room));
    }
    p->restore();
}

// The list.

CrmDirectoryList::CrmDirectoryList(bool grouped, std::function<void(const CrmDirectoryEntry&)> onOpen, QWidget* parent)
    : shared::MeasuredListView(parent), m_onOpen(std::move(onOpen)) {
    setObjectName(QStringLiteral("crmDirectoryList"));
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    // Rows and headers have heights of their own kind.
    setHeightsFollowWidth(false);
    viewport()->setAutoFillBackground(true);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, CrmColors::page);
    viewport()->setPalette(palette);
    m_model = new CrmDirectoryModel(grouped, this);
    setModel(m_model);
    // The list keeps decoded the photos of the rows it shows.
    m_pictures = new shared::ChatPictures(this);
    m_pictures->endFramesWith(viewport());
    setItemDelegate(new CrmDirectoryDelegate(m_pictures, this));
    connect(m_pictures, &shared::ChatPictures::pictureReady, viewport(), qOverload<>(&QWidget::update));
}

int CrmDirectoryList::rowOf(qint64 id) const {
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (!m_model->isHeader(row) && m_model->entryAt(row).id == id) return row;
    return -1;
}

void CrmDirectoryList::mousePressEvent(QMouseEvent* event) {
    shared::MeasuredListView::mousePressEvent(event);
    m_pressedRow = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()).row() : -1;
}

void CrmDirectoryList::mouseReleaseEvent(QMouseEvent* event) {
    shared::MeasuredListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // Taking the pressed row resets it, so one press opens at most once. The release counts when
    // it falls on the same entry row as the press.
    const int pressed = std::exchange(m_pressedRow, -1);
    if (!index.isValid() || index.row() != pressed || m_model->isHeader(index.row())) return;
    // A copy, so that the callback's reference stays good even if the rows change while it runs.
    const CrmDirectoryEntry entry = m_model->entryAt(index.row());
    const QList<QRectF> actions = CrmDirectoryDelegate::actionRects(visualRect(index), entry.actions.size());
    for (qsizetype i = 0; i < actions.size(); ++i)
        if (actions[i].contains(event->position())) {
            // A tap on an action ends here even when it has no value, so it does not open the
            // entry instead.
            CrmDirectoryRows::run(entry.actions[i]);
            return;
        }
    if (m_onOpen) m_onOpen(entry);
}

void CrmDirectoryList::keyPressEvent(QKeyEvent* event) {
    const QModelIndex index = currentIndex();
    // On a header or without a current row the key goes on to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && index.isValid() &&
        !m_model->isHeader(index.row())) {
        if (m_onOpen) m_onOpen(m_model->entryAt(index.row()));
        return;
    }
    shared::MeasuredListView::keyPressEvent(event);
}

}  // namespace crm
