/*
 * Shows a sheet in which the user searches companies or contacts, scrolls through pages of them
 * and picks one, or removes the current link. A config says how to read a page and how to turn a
 * record into a row; load fetches a page, appends it to CrmPickerRowsModel and calls refresh,
 * which derives the visible widgets and the list's footer from the loading, error and next-page
 * state. A new search starts from page 1, and a generation counter discards answers to older
 * requests. A pick or "Remove" closes the sheet with a Choice for the code awaiting it.
 */
#include "crm/widgets/crm_record_picker_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/service_locator.h"
#include "crm/theme/crm_theme.h"
#include "crm_domain/modules/contacts/usecases/get_crm_companies_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_contacts_use_case.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/images/network_image_loader.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmCompanyListItemEntity;
using crm_domain::CrmContactListItemEntity;
using crm_domain::CrmRecordsPageUseCaseParams;
using shared::MiniAppColors;

// ---- the rows ----

int CrmPickerRowsModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a row has no children. The footer counts as one more row after the
    // records: 20 records with a footer give 21.
    if (parent.isValid()) return 0;
    return int(m_rows.size()) + (m_footer == Footer::none ? 0 : 1);
}

QVariant CrmPickerRowsModel::data(const QModelIndex& index, int role) const {
    // The footer lies past the end of m_rows and has no text here; the delegate paints it by
    // itself.
    if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return m_rows[index.row()].title;
    return {};
}

// New records go in before the footer. With 20 records the footer is row 20; appending 20 more
// announces rows 20 to 39 and pushes the footer to 40.
void CrmPickerRowsModel::append(QList<CrmPickerRow> rows) {
    // An empty page would announce a range that ends before it starts, which beginInsertRows does
    // not accept.
    if (rows.isEmpty()) return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows.append(std::move(rows));
    endInsertRows();
}

// The footer goes in the same reset, so the view finds an entirely empty model.
void CrmPickerRowsModel::clear() {
    beginResetModel();
    m_rows.clear();
    m_footer = Footer::none;
    endResetModel();
}

// The footer's place is the index just after the last record. m_footer has to change between the
// begin and end calls, because rowCount reads it and the view expects the old count before and the
// new one after.
void CrmPickerRowsModel::setFooter(Footer footer) {
    if (footer == m_footer) return;
    const int at = int(m_rows.size());
    if (m_footer == Footer::none) {
        beginInsertRows({}, at, at);
        m_footer = footer;
        endInsertRows();
    } else if (footer == Footer::none) {
        beginRemoveRows({}, at, at);
        m_footer = footer;
        endRemoveRows();
    } else {
        // Switching between ring and retry keeps the row count, so a repaint of that row is
        // enough.
        m_footer = footer;
        emit dataChanged(index(at), index(at));
    }
}

namespace {

qreal rowHeight() { return units::h(60); }

// Paints the rows: badge, title (bold for the current record), subtitle and
// the check mark; the last entry as a ring or "try_again".
class PickerRowDelegate : public QStyledItemDelegate {
public:
    // Fonts, icons and the retry text are made once here and reused by each paint. The sheet is
    // the parent as well as the source of the photos, so the pointer to it stays valid as long as
    // the delegate exists.
    PickerRowDelegate(CrmRecordPickerSheet* sheet, std::optional<qint64> currentId)
        : QStyledItemDelegate(sheet), m_sheet(sheet), m_currentId(currentId) {
        m_title = shared::TextStyles::medium.builder(units::h(15), MiniAppColors::ink).font();
        m_bold = shared::TextStyles::bold.builder(units::h(15), MiniAppColors::ink).font();
        m_subtitle = shared::TextStyles::regular.builder(units::h(13), MiniAppColors::muted).font();
        m_initials = shared::TextStyles::bold.builder(12, Qt::white).font();
        m_retry = shared::TextStyles::bold.builder(units::h(14), MiniAppColors::accent).font();
        m_business = shared::AppIcons::building4({.color = CrmColors::grey.foreground, .width = units::h(20)});
        m_check = shared::AppIcons::simpleCheckMark({.color = CrmColors::accent, .width = units::h(18)});
        m_retryText = shared::tr(QStringLiteral("try_again"));
    }

    // The same height for records and footer; the list is set to uniform item sizes and depends on
    // that.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, qRound(rowHeight())}; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* model = static_cast<const CrmPickerRowsModel*>(index.model());
        const QRectF box = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // Has to come before the row is looked up: the footer's index is one past the last entry
        // of rows().
        if (model->isFooter(index.row())) {
            paintFooter(p, box, model->footer());
            p->restore();
            return;
        }
        const CrmPickerRow& row = model->rows()[index.row()];
        const bool current = m_currentId && row.id == *m_currentId;
        if (current) p->fillRect(box, MiniAppColors::selectedRow);
        // The badge is 36 in size and does not scale with the screen units; photo() keeps its
        // pictures at 72 to match.
        const qreal side = 36;
        const QRectF badge(box.left() + units::w(4), box.center().y() - side / 2, side, side);
        paintBadge(p, badge, row.avatar);
        qreal right = box.right() - units::w(8);
        if (current) {
            const QSizeF check = m_check.size();
            m_check.paint(*p, QRectF(right - check.width(), box.center().y() - check.height() / 2, check.width(),
                                     check.height()));
            // The check mark takes its width and a gap from the texts, so a long title is cut
            // before it rather than running beneath it.
            right -= check.width() + units::w(8);
        }
        const qreal left = badge.right() + units::w(12);
        const qreal width = std::max<qreal>(0, right - left);
        const Texts& texts = textsOf(row, current, width);
        const QSizeF title = texts.title.size();
        const QSizeF subtitle = row.subtitle ? texts.subtitle.size() : QSizeF();
        const qreal gap = row.subtitle ? units::h(2) : 0;
        // Centers the text block on the row: a title of 18, a gap of 2 and a subtitle of 16 make
        // 36, so the title starts 18 above the middle.
        const qreal y = box.center().y() - (title.height() + gap + subtitle.height()) / 2;
        // Must be the font the text was prepared with in textsOf, otherwise the static text is
        // laid out again while drawing.
        p->setFont(current ? m_bold : m_title);
        p->setPen(MiniAppColors::ink);
        p->drawStaticText(QPointF(left, y), texts.title);
        if (row.subtitle) {
            p->setFont(m_subtitle);
            p->setPen(MiniAppColors::muted);
            p->drawStaticText(QPointF(left, y + title.height() + gap), texts.subtitle);
        }
        p->restore();
    }

    // The turn of the footer's ring, in degrees.
    int turn = 0;

private:
    // A row's texts laid out once for the width they are cut to.
    struct Texts {
        QStaticText title;
        QStaticText subtitle;
    };
    // Returns the row's laid out texts from a cache keyed by record id. The bold or medium font
    // need not be part of the key, since m_currentId stays the same for the delegate's life. The
    // reference is good until the next call, which may clear the table or move its entries.
    const Texts& textsOf(const CrmPickerRow& row, bool current, qreal width) const {
        // One width holds for the whole cache, so another width empties it, as does growing past
        // 400 entries. Clearing happens before the insert, which keeps the returned entry alive.
        if (width != m_cachedWidth || m_texts.size() > 400) {
            m_texts.clear();
            m_cachedWidth = width;
        }
        auto found = m_texts.find(row.id);
        if (found != m_texts.end()) return *found;
        const QFontMetricsF title(current ? m_bold : m_title);
        Texts texts{QStaticText(title.elidedText(row.title, Qt::ElideRight, width)), {}};
        // Plain text shows a name with angle brackets as typed instead of reading it as markup.
        // The format is set before prepare, which does the layout.
        texts.title.setTextFormat(Qt::PlainText);
        texts.title.prepare(QTransform(), current ? m_bold : m_title);
        if (row.subtitle) {
            texts.subtitle = QStaticText(QFontMetricsF(m_subtitle).elidedText(*row.subtitle, Qt::ElideRight, width));
            texts.subtitle.setTextFormat(Qt::PlainText);
            texts.subtitle.prepare(QTransform(), m_subtitle);
        }
        return *m_texts.insert(row.id, std::move(texts));
    }

    void paintBadge(QPainter* p, const QRectF& badge, const CrmPickerAvatar& avatar) const {
        p->setPen(Qt::NoPen);
        // Businesses get an icon on a rounded square and no photo; the rest of the function is for
        // people.
        if (avatar.business) {
            p->setBrush(CrmColors::grey.background);
            p->drawRoundedRect(badge, 10, 10);
            const QSizeF icon = m_business.size();
            m_business.paint(*p, QRectF(badge.center() - QPointF(icon.width() / 2, icon.height() / 2), icon));
            return;
        }
        if (avatar.photoUrl) {
            // The first call for an address starts the download, so photos are fetched for rows
            // that are actually painted. Until one has arrived, and if it fails, the pixmap is
            // null and the initials are drawn instead.
            const QPixmap photo = m_sheet->photo(*avatar.photoUrl);
            if (!photo.isNull()) {
                QPainterPath circle;
                circle.addEllipse(badge);
                // The clip must be undone before the texts are painted, or they would be cut off
                // by the badge's circle.
                p->save();
                p->setClipPath(circle);
                // Cover: the shorter side fills the circle.
                const QSizeF scaled = QSizeF(photo.size()).scaled(badge.size(), Qt::KeepAspectRatioByExpanding);
                // A photo of 72 by 108 is scaled to 36 by 54 for the badge of 36 and centered, so
                // the clip hides 9 at the top and 9 at the bottom.
                p->drawPixmap(QRectF(badge.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), photo,
                              photo.rect());
                p->restore();
                return;
            }
        }
        p->setBrush(avatar.color);
        p->drawEllipse(badge);
        p->setFont(m_initials);
        p->setPen(Qt::white);
        p->drawText(badge, Qt::AlignCenter, avatar.initials);
    }

    void paintFooter(QPainter* p, const QRectF& box, CrmPickerRowsModel::Footer footer) const {
        if (footer == CrmPickerRowsModel::Footer::retry) {
            p->setFont(m_retry);
            p->setPen(MiniAppColors::accent);
            p->drawText(box, Qt::AlignCenter, m_retryText);
            return;
        }
        const qreal side = units::h(22);
        const QRectF ring(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        p->setPen(QPen(CrmColors::accent, 2.5, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree and counterclockwise, so the minus sign makes
        // the ring turn clockwise. The arc spans 270 degrees; a turn of 30 starts it at -480.
        p->drawArc(ring, -turn * 16, 270 * 16);
    }

    CrmRecordPickerSheet* m_sheet;
    std::optional<qint64> m_currentId;
    QFont m_title, m_bold, m_subtitle, m_initials, m_retry;
    shared::VectorIcon m_business, m_check;
    QString m_retryText;
    // Kept for the rows painted lately, at the width they were cut to.
    mutable QHash<qint64, Texts> m_texts;
    // Texts are never narrower than 0, so -1 differs from the first real width.
    mutable qreal m_cachedWidth = -1;
};

// Both arguments come by value, since the coroutine can still be suspended after the caller's
// variables are gone. The use case is held in a local for the same time. readContacts works the
// same way.
QCoro::Task<common::Result<crm_domain::CrmRecordsPageEntity<CrmCompanyListItemEntity>>> readCompanies(
    std::optional<QString> search, qint64 page) {
    auto useCase = common::ServiceLocator::instance().get<crm_domain::GetCrmCompaniesUseCase>();
    co_return co_await useCase->call(
        CrmRecordsPageUseCaseParams{std::move(search), page, CrmRecordPickerSheet::kPageSize});
}

QCoro::Task<common::Result<crm_domain::CrmRecordsPageEntity<CrmContactListItemEntity>>> readContacts(
    std::optional<QString> search, qint64 page) {
    auto useCase = common::ServiceLocator::instance().get<crm_domain::GetCrmContactsUseCase>();
    co_return co_await useCase->call(
        CrmRecordsPageUseCaseParams{std::move(search), page, CrmRecordPickerSheet::kPageSize});
}

}  // namespace

// ---- the two forms ----

std::optional<QString> CrmRecordPickerSheet::join(const QList<std::optional<QString>>& parts) {
    // Missing and blank parts are left out: Retail, nothing and Oslo give "Retail · Oslo". If no
    // part remains the result is nullopt rather than an empty string, so the row gets no subtitle.
    QStringList kept;
    for (const std::optional<QString>& part : parts)
        if (part && !part->trimmed().isEmpty()) kept << *part;
    if (kept.isEmpty()) return std::nullopt;
    return kept.join(QStringLiteral(" · "));
}

// Tells the generic picker how to read companies and how to show one as a row. The functions must
// stand on their own, without state from here, as the sheet calls them for later pages too.
CrmRecordPickerConfig<CrmCompanyListItemEntity> CrmRecordPickerSheet::companyConfig(std::optional<qint64> currentId) {
    return {.title = QStringLiteral("Company"),
            .currentId = currentId,
            .load = &readCompanies,
            .idOf = [](const CrmCompanyListItemEntity& c) { return c.id; },
            .titleOf = [](const CrmCompanyListItemEntity& c) { return c.name; },
            .subtitleOf =
                [](const CrmCompanyListItemEntity& c) {
                    return join({c.industry, c.city, c.country});
                },
            .avatarOf = [](const CrmCompanyListItemEntity&) { return CrmPickerAvatar{.business = true}; },
            .noun = QStringLiteral("companies")};
}

CrmRecordPickerConfig<CrmContactListItemEntity> CrmRecordPickerSheet::contactConfig(std::optional<qint64> currentId) {
    return {.title = QStringLiteral("Contact"),
            .currentId = currentId,
            .load = &readContacts,
            .idOf = [](const CrmContactListItemEntity& c) { return c.id; },
            .titleOf =
                [](const CrmContactListItemEntity& c) {
                    // A contact without a name is listed by its number, such as "#42", so the row
                    // still has a title.
                    const QString name = c.name();
                    return name.isEmpty() ? QStringLiteral("#") + QString::number(c.id) : name;
                },
            .subtitleOf = [](const CrmContactListItemEntity& c) -> std::optional<QString> {
                // The first that exists wins: job title and company, then the phone number, then
                // the email address.
                if (auto joined = join({c.jobTitle, c.companyName})) return joined;
                if (c.phone) return c.phone;
                return c.email;
            },
            .avatarOf =
                [](const CrmContactListItemEntity& c) {
                    const QString name = c.name();
                    // The color comes from the id, not the name, so renaming a contact leaves its
                    // badge color as it was. A nameless contact gets the initials of "?", not
                    // those of its number.
                    CrmPickerAvatar avatar{crmInitials(name.isEmpty() ? QStringLiteral("?") : name),
                                           crmAvatarColor(QString::number(c.id)), std::nullopt};
                    // An empty address counts as no photo, which spares a pointless download.
                    if (c.avatarUrl && !c.avatarUrl->isEmpty()) avatar.photoUrl = c.avatarUrl;
                    return avatar;
                },
            .noun = QStringLiteral("contacts")};
}

QCoro::Task<std::optional<CrmRecordPick<CrmCompanyListItemEntity>>> CrmRecordPickerSheet::company(
    std::optional<qint64> currentId) {
    return show(companyConfig(currentId));
}

QCoro::Task<std::optional<CrmRecordPick<CrmContactListItemEntity>>> CrmRecordPickerSheet::contact(
    std::optional<qint64> currentId) {
    return show(contactConfig(currentId));
}

// Starts reading the first page before the sheet is shown, so it opens with the spinner already
// on. The read is detached and runs beside the sheet; if the sheet closes first, load notices
// through its QPointer.
QCoro::Task<std::optional<CrmRecordPickerSheet::Choice>> CrmRecordPickerSheet::showSetup(Setup setup) {
    auto* sheet = new CrmRecordPickerSheet(std::move(setup));
    common::detach(sheet->load(), QStringLiteral("loading the picker's first page"));
    co_return co_await shared::AppRouter::showSheet<Choice>(sheet, {.barrierColor = MiniAppColors::sheetBarrier});
}

// ---- the sheet ----

CrmRecordPickerSheet::CrmRecordPickerSheet(Setup setup, QWidget* parent)
    : CrmSheetFrame(setup.title, parent), m_setup(std::move(setup)) {
    // The base class was given setup.title before m_setup took over the rest, because bases are
    // built before members. From here on m_setup is the one to read.
    setObjectName(QStringLiteral("crmRecordPickerSheet"));
    setHeightShare(0.85);
    // The title row: the title and, for a linked record, "Remove".
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    // The title is taken out of the column first, as a widget should sit in one layout at a time;
    // it then shares a row with "Remove".
    column()->removeWidget(title());
    titleRow->addWidget(title(), 1);
    // Without a linked record there is nothing to remove, so no button is made. Its tap closes the
    // sheet with a default Choice, whereas pick passes one built from a record.
    if (m_setup.currentId) {
        m_remove = shared::makeMiniAppTextButton(
            QStringLiteral("Remove"), [this] { shared::AppRouter::pop(this, Choice{}); }, this);
        m_remove->setObjectName(QStringLiteral("crmPickerRemove"));
        // Appended to the button's own style sheet, so the rest of its look stays; of two equal
        // rules the later one sets the color.
        m_remove->setStyleSheet(m_remove->styleSheet() +
                                QStringLiteral("QPushButton{color:%1;}").arg(CrmColors::alert.name()));
        titleRow->addWidget(m_remove);
    }
    column()->addLayout(titleRow);

    // The text passed in is ignored because load reads the field itself when a request starts.
    m_search =
        new shared::MiniAppSearchField(shared::tr(QStringLiteral("search")), [this](const QString&) { onSearch(); });
    m_search->setParent(this);
    column()->addWidget(m_search);

    m_searchTimer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the search waits its full 350 ms.
    m_searchTimer.setTimerType(Qt::PreciseTimer);
    m_searchTimer.setInterval(kSearchDelayMs);
    connect(&m_searchTimer, &QTimer::timeout, this, &CrmRecordPickerSheet::runSearch);

    m_model = new CrmPickerRowsModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("crmPickerList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // Lets the view measure one row and use that height for the others, which keeps a long list
    // quick to lay out.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    // setItemDelegate does not take ownership, so the delegate gets the sheet as its parent.
    auto* delegate = new PickerRowDelegate(this, m_setup.currentId);
    m_list->setItemDelegate(delegate);
    m_list->setModel(m_model);
    m_list->setMinimumHeight(listHeight());
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { pick(index.row()); });
    // From the keyboard: the arrows move the current row, Enter picks it.
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { pick(index.row()); });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &CrmRecordPickerSheet::onScrolled);
    // Dragging the list hides the keyboard.
    connect(m_list->verticalScrollBar(), &QScrollBar::sliderPressed, this, [this] { m_search->input()->clearFocus(); });
    column()->addWidget(m_list, 1);

    // The ring of the last entry turns while a page is read.
    m_turning.setInterval(60);
    // Each tick of 60 ms adds 30 degrees, so a full turn takes 12 ticks or 720 ms. The footer's
    // index equals the number of records, and just that row is repainted.
    connect(&m_turning, &QTimer::timeout, this, [this, delegate] {
        delegate->turn = (delegate->turn + 30) % 360;
        m_list->viewport()->update(rowRect(int(m_model->rows().size())));
    });

    // Shown instead of the list while it has no rows.
    m_empty = new QWidget(this);
    // The same minimum height as the list, so the sheet does not jump when one replaces the other.
    m_empty->setMinimumHeight(listHeight());
    auto* empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, qRound(units::h(24)), 0, qRound(units::h(24)));
    empty->setSpacing(qRound(units::h(8)));
    m_spinner = new shared::LoadingIndicatorWidget(24, CrmColors::accent, m_empty);
    empty->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_emptyText = new QLabel(m_empty);
    m_emptyText->setObjectName(QStringLiteral("crmPickerEmpty"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    shared::MiniAppText::body().applyTo(m_emptyText);
    empty->addWidget(m_emptyText);
    m_retry = shared::makeMiniAppTextButton(
        shared::tr(QStringLiteral("try_again")), [this] { retry(); }, m_empty);
    m_retry->setObjectName(QStringLiteral("crmPickerRetry"));
    empty->addWidget(m_retry, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    column()->addWidget(m_empty, 1);
    // Comes last because refresh touches the list, the spinner, the text and the retry button.
    refresh();
}

// The heights set in the constructor are computed again, as the view size may have changed by the
// time the sheet appears.
void CrmRecordPickerSheet::showEvent(QShowEvent* event) {
    CrmSheetFrame::showEvent(event);
    m_list->setMinimumHeight(listHeight());
    m_empty->setMinimumHeight(listHeight());
}

int CrmRecordPickerSheet::listHeight() {
    // A long list takes the room it may have: the sheet up to 85 % of the view.
    const qreal view = shared::ScreenScale::instance().viewSize().height();
    // What 85 % of the view leaves after 170 units for the rest of the sheet, kept between 240 and
    // 480. With units of one pixel, a view of 600 gives 510 - 170 = 340, and one of 800 gives 510,
    // which is cut to 480. Without a known view size it is 440.
    const qreal room = view > 0 ? view * 0.85 - units::h(170) : units::h(440);
    return qRound(std::clamp(room, units::h(240), units::h(480)));
}

// Reads the page in m_nextPage. It does nothing if no page is left or a read is running, so
// callers may call it freely, as scrolling does many times in a row.
QCoro::Task<> CrmRecordPickerSheet::load() {
    if (!m_nextPage || m_loading) co_return;
    // Numbers this request. A later one raises m_generation, by which this one can tell after the
    // wait that it has been overtaken.
    const qint64 generation = ++m_generation;
    const qint64 page = *m_nextPage;
    m_loading = true;
    m_error = false;
    refresh();
    const QString text = m_search->input()->text().trimmed();
    const std::optional<QString> search = text.isEmpty() ? std::nullopt : std::optional(text);
    // The sheet can be deleted during the wait, so self has to be checked before a member is
    // touched; the check below reads m_generation second for that reason.
    QPointer<CrmRecordPickerSheet> self(this);
    const common::Result<CrmPickerPage> answer = co_await m_setup.load(search, page);
    // Closed meanwhile, or a newer request started: the answer is dropped.
    if (!self || generation != m_generation) co_return;
    // Stands after the check on purpose: an overtaken request must not clear the flag that now
    // belongs to the newer one.
    m_loading = false;
    if (answer.isRight()) {
        // Moves on only after success. A failed read leaves m_nextPage as it was, so a retry asks
        // for the same page.
        m_nextPage = answer.right().nextPage;
        m_model->append(answer.right().rows);
    } else {
        m_error = true;
    }
    refresh();
}

// Brings the widgets in line with the rows, m_loading, m_error and m_nextPage. It keeps no state
// of its own, so call it after changing one of these.
void CrmRecordPickerSheet::refresh() {
    const bool rows = !m_model->rows().isEmpty();
    using Footer = CrmPickerRowsModel::Footer;
    // An error outranks the ring, and the ring shows whenever another page exists, even before its
    // read has started. Without rows the footer is left alone, since clear has already removed it
    // and the panel below shows the state.
    if (rows) m_model->setFooter(m_error ? Footer::retry : m_nextPage ? Footer::loading : Footer::none);
    if (m_model->footer() == Footer::loading)
        m_turning.start();
    else
        m_turning.stop();
    m_list->setVisible(rows);
    m_empty->setVisible(!rows);
    m_spinner->setVisible(!rows && m_loading);
    const QString search = m_search->input()->text().trimmed();
    QString text;
    // While loading the text stays empty. After that a failure comes first, then a search without
    // matches, then the plain case of no records.
    if (!m_loading) {
        if (m_error)
            text = QStringLiteral("Couldn't load the ") + m_setup.noun;
        else if (!search.isEmpty())
            text = QStringLiteral("Nothing matches “") + search + QStringLiteral("”");
        else
            text = QStringLiteral("No ") + m_setup.noun + QStringLiteral(" yet");
    }
    m_emptyText->setText(text);
    m_emptyText->setVisible(!rows && !m_loading);
    m_retry->setVisible(!rows && !m_loading && m_error);
}

// Starting a running timer sets it back, so fast typing leads to one search, after the last
// change.
void CrmRecordPickerSheet::onSearch() { m_searchTimer.start(); }

// Resets the paging before it calls load, which would return at once if m_nextPage were still
// empty from a finished list or m_loading still set by the old request.
void CrmRecordPickerSheet::runSearch() {
    m_model->clear();
    m_nextPage = 1;
    m_error = false;
    // A request still in flight is left to end; its answer no longer counts.
    m_loading = false;
    common::detach(load(), QStringLiteral("searching the picker"));
}

void CrmRecordPickerSheet::onScrolled() {
    if (!m_nextPage) return;
    const QScrollBar* bar = m_list->verticalScrollBar();
    // Compares the pixels left below the view: a maximum of 3000 at position 2900 leaves 100.
    // After a failed page, scrolling near the end asks for it again too, as load does not look at
    // m_error.
    if (std::max(0, bar->maximum() - bar->value()) < kPagingDistance)
        common::detach(load(), QStringLiteral("loading the picker's next page"));
}

void CrmRecordPickerSheet::retry() { common::detach(load(), QStringLiteral("loading the picker again")); }

// Handles clicks and Enter. The footer is tested first, because its index lies beyond the records:
// as "try_again" it reads the page again, as a ring it does nothing.
void CrmRecordPickerSheet::pick(int row) {
    if (m_model->isFooter(row)) {
        if (m_model->footer() == CrmPickerRowsModel::Footer::retry) retry();
        return;
    }
    if (row < 0 || row >= m_model->rows().size()) return;
    // Closes the sheet and hands the record to the code awaiting showSetup.
    shared::AppRouter::pop(this, Choice{m_model->rows()[row].record});
}

// Describes what stands in place of the list: empty while rows are shown, "loading" during the
// first read, and otherwise the message refresh has set.
QString CrmRecordPickerSheet::state() const {
    if (!m_model->rows().isEmpty()) return {};
    if (m_loading) return QStringLiteral("loading");
    return m_emptyText->text();
}

QStringList CrmRecordPickerSheet::titles() const {
    QStringList shown;
    for (const CrmPickerRow& row : m_model->rows()) shown << row.title;
    return shown;
}

// The title of the linked record, if it is among the rows read so far; it may sit on a later page
// or be left out by the search, and then the result is empty.
QString CrmRecordPickerSheet::marked() const {
    if (!m_setup.currentId) return {};
    for (const CrmPickerRow& row : m_model->rows())
        if (row.id == *m_setup.currentId) return row.title;
    return {};
}

// In the coordinates of the list's viewport. The footer's index is valid here too, which the
// turning ring relies on.
QRect CrmRecordPickerSheet::rowRect(int row) const { return m_list->visualRect(m_model->index(row)); }

// Returns the photo if it is there, and otherwise starts a download and returns a null pixmap for
// now.
QPixmap CrmRecordPickerSheet::photo(const QString& url) {
    const auto found = m_photos.constFind(url);
    if (found != m_photos.constEnd()) return *found;
    // The null entry marks the address as asked for, so repaints do not start the download again,
    // and after a failure it stays. It must be stored before load, or it could overwrite a picture
    // that arrives at once.
    m_photos.insert(url, QPixmap());
    shared::NetworkImageLoader::instance().load(url, std::nullopt, this, [this, url](std::optional<QByteArray> bytes) {
        QPixmap read;
        // Data that is missing or not a readable image leaves the null entry in place. A picture
        // of 300 by 200 is kept as 108 by 72, its shorter side at 72.
        if (bytes && read.loadFromData(*bytes)) {
            // Kept at twice the badge's size, for sharp screens.
            m_photos.insert(url, read.scaled(72, 72, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
            // Repaints the whole viewport, since the row that wanted the photo may have moved by
            // now.
            m_list->viewport()->update();
        }
    });
    return {};
}

}  // namespace crm
