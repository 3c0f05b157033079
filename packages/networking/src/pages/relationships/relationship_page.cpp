/*
 * Shows one contact as a header with card, tiles, tags and groups above a set of tabs, and turns
 * taps into popups or controller calls. The constructor puts up a waiting view and starts the load
 * a moment later; the first success builds the content once, and later reloads only refill those
 * widgets. Data flows one way: popups and edits go to the controller, which reloads, and its
 * observables call showState and showTagsAndGroups. Widget pointers are null until the content is
 * built, so both check before use. Interaction rows are painted by a delegate that caches their
 * measured layout.
 */
#include "networking/pages/relationships/relationship_page.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextLayout>
#include <QVBoxLayout>

#include "networking/pages/relationships/lead_details_popup_widget.h"
#include "networking/pages/relationships/reminders/reminder_list_widget.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/view/groups/group_chip_widget.h"
#include "networking/view/layout_helpers.h"
#include "networking/view/tags/tags_widgets.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/popups/app_popup.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/scroll_away_header_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/images/user_avatar_widget.h"

namespace networking {

namespace units = shared::units;

namespace {

constexpr qreal kInteractionPad = 12;

// Rounded to whole pixels because it serves as a fixed widget size, for the avatar and for the box
// around it.
int avatarSize() { return int(std::round(units::h(56))); }
constexpr qreal kInteractionIcon = 36;

// The switch has no default, so a compiler can warn when a new enumerator is not handled. The
// return after it covers a value outside the enumeration.
QString interactionTitleKeyOf(InteractionType type) {
    switch (type) {
        case InteractionType::contacted: return QStringLiteral("contacted");
        case InteractionType::emailed: return QStringLiteral("emailed");
        case InteractionType::messaged: return QStringLiteral("messaged");
        case InteractionType::called: return QStringLiteral("called");
        case InteractionType::inPerson: return QStringLiteral("met_in_person");
    }
    return QStringLiteral("contacted");
}

QString tileCaptionKeyOf(InteractionActionType type) {
    switch (type) {
        case InteractionActionType::frequency: return QStringLiteral("select_recurrence");
        case InteractionActionType::nextReminder: return QStringLiteral("one_time_reminder");
        case InteractionActionType::lastInteraction: return QStringLiteral("last_interaction");
        default: return {};
    }
}

// These three styles serve both layoutOf, which measures a row, and paint, which draws it. Using a
// different font in one place would make the text overrun the row height or leave a gap.
shared::TextStyle interactionTitleStyle() { return shared::TextStyles::bold.style(relationship_colors::ink, 16); }
shared::TextStyle interactionDateStyle() { return shared::TextStyles::regular.style(relationship_colors::grey, 13); }
shared::TextStyle interactionMessageStyle() { return shared::TextStyles::regular.style(relationship_colors::ink, 14); }

// Splits text into the lines that fit the width, so the delegate can cache them and paint them
// without wrapping again. Where "see you" fits but "see you soon" doesn't, the result is "see you"
// and "soon"; trimming removes the space left at the break.
QStringList wrappedLines(const QString& text, const QFont& font, qreal width) {
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the line's length is read, since it decides how many
        // characters the line takes and where the next one starts.
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// One summary tile: the kind's icon and caption over the value, or the
// placeholder's text in grey.
class TileWidget : public QWidget {
public:
    explicit TileWidget(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("summaryTile"));
        setMinimumHeight(int(units::h(76)));
        // Fixed in height, the tile stays at the height from sizeHint; expanding in width, it lets
        // the tiles of a row share the space.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setItem(const InteractionsInfoViewItem& item) {
        m_item = item;
        // The texts are painted, not held in child labels, so they are handed to assistive tools
        // here and must be renewed with each item.
        setAccessibleName(shared::tr(tileCaptionKeyOf(item.actionType)));
        setAccessibleDescription(shownValue());
        update();
    }
    // The text arrives ready to show, while the placeholder is a translation key. A frequency tile
    // without text thus shows the translation of "weekly".
    QString shownValue() const { return m_item.text.value_or(shared::tr(m_item.placeholder)); }
    QSize sizeHint() const override { return QSize(int(units::w(100)), int(units::h(76))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel is taken off each side so that the one-pixel outline, which is centred on
        // its path, stays inside the widget: a width of 100 gives a path from 0.5 to 99.5.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(relationship_colors::divider, 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, units::r(12), units::r(12));
        const qreal pad = units::w(10);
        const shared::VectorIcon icon = getIcon(m_item.actionType, relationship_colors::secondary).make();
        const qreal size = units::w(18);
        icon.paint(painter, QRectF(box.left() + pad, box.top() + pad, size, size));
        const shared::TextStyle caption = shared::TextStyles::regular.style(relationship_colors::grey, 12);
        painter.setFont(caption.font());
        painter.setPen(caption.color);
        // The caption sits below the icon and the value below the caption, each offset from the
        // box above it. Heights come from the font metrics, so a larger font moves what follows
        // down.
        const QRectF captionBox(box.left() + pad, box.top() + pad + size + units::h(4), box.width() - 2 * pad,
                                QFontMetricsF(caption.font()).height());
        painter.drawText(
            captionBox, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(caption.font())
                .elidedText(shared::tr(tileCaptionKeyOf(m_item.actionType)), Qt::ElideRight, captionBox.width()));
        // Tests the same condition as shownValue, so a real value is bold and dark and a
        // placeholder is grey.
        const shared::TextStyle value = m_item.text ? shared::TextStyles::bold.style(relationship_colors::ink, 14)
                                                    : shared::TextStyles::medium.style(relationship_colors::grey, 14);
        painter.setFont(value.font());
        painter.setPen(value.color);
        const QRectF valueBox(captionBox.left(), captionBox.bottom() + units::h(2), captionBox.width(),
                              QFontMetricsF(value.font()).height());
        painter.drawText(valueBox, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(value.font()).elidedText(shownValue(), Qt::ElideRight, valueBox.width()));
    }

private:
    InteractionsInfoViewItem m_item;
};

}  // namespace

// Measures a row once and reuses the result until its width or revision changes, because sizeHint
// and paint both ask for it, often repeatedly. Entries are keyed by the record's address. The
// returned reference points into the cache, so use it before asking for another row's layout.
const InteractionRowDelegate::Layout& InteractionRowDelegate::layoutOf(const QModelIndex& index, int width) const {
    const InteractionViewItem* item = InteractionListModel::recordOf(index);
    const quintptr key = quintptr(item);
    const quint64 revision = index.data(InteractionListModel::kRevisionRole).value<quint64>();
    Layout& layout = m_cache[key];
    if (layout.width == width && layout.revision == revision) return layout;
    // Starts from an empty layout so that a message since removed from the record doesn't leave
    // its old lines behind.
    layout = Layout{};
    layout.width = width;
    layout.revision = revision;
    if (!item) return layout;
    layout.title = shared::tr(interactionTitleKeyOf(item->interactionType));
    // What is left after both side pads, the icon and the gap beside it: with a scale of 1, a
    // width of 360 gives 360 - 24 - 36 - 10 = 290. A very narrow list could make this negative, so
    // wrapping uses at least 40.
    const qreal textWidth = width - 2 * units::w(kInteractionPad) - units::w(kInteractionIcon) - units::w(10);
    if (item->message && !item->message->isEmpty())
        layout.message = wrappedLines(*item->message, interactionMessageStyle().font(), std::max<qreal>(textWidth, 40));
    const qreal lines = QFontMetricsF(interactionTitleStyle().font()).height() +
                        QFontMetricsF(interactionDateStyle().font()).height() +
                        layout.message.size() * QFontMetricsF(interactionMessageStyle().font()).lineSpacing();
    // The row is as tall as the text or the icon, whichever is taller, plus the pads above and
    // below and the gap to the next card. With a scale of 1 and 35 pixels of text the icon's 36
    // wins, giving 36 + 24 + 8 = 68; 72 pixels of text give 104.
    layout.height = int(
        std::ceil(std::max<qreal>(lines, units::h(kInteractionIcon)) + 2 * units::h(kInteractionPad) + units::h(8)));
    return layout;
}

QSize InteractionRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The view may ask for a size before it has given the row a rectangle. A scaled width of 360
    // then stands in, and the row is measured again once the real width is known.
    const int width = option.rect.width() > 0 ? option.rect.width() : int(units::w(360));
    return QSize(width, layoutOf(index, width).height);
}

void InteractionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const InteractionViewItem* item = InteractionListModel::recordOf(index);
    // Returns before the painter is touched, so no save is left without its restore.
    if (!item) return;
    const Layout& layout = layoutOf(index, option.rect.width());
    // The view passes the same painter on to other rows, so pen, brush, font and render hints have
    // to be put back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The bottom stops short by the gap that layoutOf added to the height, which leaves the space
    // between two cards.
    const QRectF box = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -units::h(8));
    painter->setPen(QPen(relationship_colors::divider, 1));
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(box, units::r(12), units::r(12));
    const qreal pad = units::w(kInteractionPad);
    const QRectF circle(box.left() + pad, box.top() + units::h(kInteractionPad), units::w(kInteractionIcon),
                        units::w(kInteractionIcon));
    QColor tint = relationship_colors::secondary;
    tint.setAlphaF(0.12);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawEllipse(circle);
    const qreal iconSize = units::w(18);
    // Shifting by half the icon size centres it in the circle: with a scale of 1, an icon of 18 in
    // a circle of 36 has 9 on each side.
    icon(item->interactionType, relationship_colors::secondary)
        .make()
        .paint(*painter, QRectF(circle.center() - QPointF(iconSize / 2, iconSize / 2), QSizeF(iconSize, iconSize)));
    const qreal left = circle.right() + units::w(10);
    const qreal right = box.right() - pad;
    // y is the running top edge: title, date and message lines each draw at it and then move it
    // down by their own height.
    qreal y = circle.top();
    const shared::TextStyle title = interactionTitleStyle();
    painter->setFont(title.font());
    painter->setPen(title.color);
    const qreal titleHeight = QFontMetricsF(title.font()).height();
    painter->drawText(QRectF(left, y, right - left, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, layout.title);
    y += titleHeight;
    const shared::TextStyle date = interactionDateStyle();
    painter->setFont(date.font());
    painter->setPen(date.color);
    const qreal dateHeight = QFontMetricsF(date.font()).height();
    painter->drawText(QRectF(left, y, right - left, dateHeight), Qt::AlignLeft | Qt::AlignVCenter, item->dateText);
    y += dateHeight;
    const shared::TextStyle message = interactionMessageStyle();
    painter->setFont(message.font());
    painter->setPen(message.color);
    // Uses line spacing, as layoutOf does when it counts message lines, so that the drawn lines
    // take up the height reserved for them.
    const qreal lineHeight = QFontMetricsF(message.font()).lineSpacing();
    for (const QString& line : layout.message) {
        painter->drawText(QRectF(left, y, right - left, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
    painter->restore();
}

InteractionListWidget::InteractionListWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("interactionList"));
    m_stack = new QStackedLayout(this);
    // The first function gives a record its identity. A record without an id uses its negated
    // time, which for dates after 1970 can't meet a positive id: one second past the epoch gives
    // -1000000. The second tells whether two records show the same content, so a field newly
    // painted by the delegate belongs in that comparison too.
    m_model = new InteractionListModel(
        [](const InteractionViewItem& i) { return i.id.value_or(-i.datetime.microsecondsSinceEpoch()); },
        [](const InteractionViewItem& a, const InteractionViewItem& b) {
            return a.dateText == b.dateText && a.message == b.message && a.interactionType == b.interactionType &&
                   a.datetime == b.datetime;
        },
        this);
    m_delegate = new InteractionRowDelegate(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("interactionListView"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    // Rows differ in height with their messages, so scrolling by pixel avoids jumps of a whole
    // row.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Lays the rows out again when the list is resized, which makes the view ask for heights that
    // fit the new wrapping width.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_empty = new QLabel(shared::tr(QStringLiteral("empty_interactions")), this);
    m_empty->setObjectName(QStringLiteral("emptyInteractions"));
    m_empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_empty->setContentsMargins(0, int(units::h(32)), 0, 0);
    shared::TextStyles::medium.style(relationship_colors::grey, 16).applyTo(m_empty);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_empty);
    // Puts the empty text up front until the first records arrive.
    setInteractions({});
}

void InteractionListWidget::setInteractions(const QList<InteractionViewItem>& interactions) {
    m_model->setRecords(interactions);
    // The cast gives both branches one type, since a QLabel pointer and a QListView pointer have
    // no common type by themselves.
    m_stack->setCurrentWidget(interactions.isEmpty() ? static_cast<QWidget*>(m_empty) : m_list);
}

bool InteractionListWidget::showsEmpty() const { return m_stack->currentWidget() == m_empty; }

// Holds the detail rows and the notes field, and reports a notes text once typing has paused for
// kNotesWaitMs. The callback may be empty, in which case nothing is reported.
ContactDetailsTabPage::ContactDetailsTabPage(std::function<void(const QString&, const QString&)> onChanged,
                                             QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("contactDetailsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(units::w(16)), int(units::h(8)), int(units::w(16)), int(units::h(16)));
    column->setSpacing(int(units::h(8)));
    // The rows have a container of their own, so setItems can clear them all without touching the
    // notes field next to it.
    auto* rows = new QWidget(this);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(int(units::h(8)));
    column->addWidget(rows);
    // A single shot that each keystroke restarts: when it fires, m_key and m_text hold the last
    // text typed, and the texts before it are never reported.
    m_wait.setSingleShot(true);
    m_wait.setInterval(kNotesWaitMs);
    connect(&m_wait, &QTimer::timeout, this, [this] {
        if (m_onChanged) m_onChanged(m_key, m_text);
    });
    column->addStretch(1);
}

// Rebuilds the rows from scratch on each call but creates the notes field just once, since
// replacing it would take away the cursor and what is being typed.
void ContactDetailsTabPage::setItems(const ContactInfoItems& items) {
    clearLayout(m_rowsLayout);
    m_rows.clear();
    for (const ContactInfoViewItem& info : items.rows) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("contactDetailsRow"));
        row->setAccessibleName(info.labelKey);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(int(units::w(12)), int(units::h(8)), int(units::w(12)), int(units::h(8)));
        auto* texts = new QVBoxLayout;
        auto* label = new QLabel(shared::tr(info.labelKey));
        shared::TextStyles::regular.style(relationship_colors::grey, 12).applyTo(label);
        auto* value = new QLabel(info.value);
        value->setObjectName(QStringLiteral("contactDetailsValue"));
        value->setWordWrap(true);
        shared::TextStyles::medium.style(relationship_colors::ink, 14).applyTo(value);
        texts->addWidget(label);
        texts->addWidget(value);
        line->addLayout(texts, 1);
        line->addWidget(new shared::VectorIconWidget(
            shared::AppIcons::copy({.color = relationship_colors::grey, .width = units::w(18)})));
        // The selector names the row, so the border and background don't spread to the labels
        // inside it.
        row->setStyleSheet(QStringLiteral("QWidget#contactDetailsRow { background: white; border: 1px solid %1; "
                                          "border-radius: %2px; }")
                               .arg(relationship_colors::divider.name())
                               .arg(int(units::r(12))));
        // A tap copies the value to the clipboard. The closure keeps its own copy of the text
        // because the items passed in may be gone by the time of the tap.
        auto* tap = new shared::BouncingWidget(row, [text = info.value] { QApplication::clipboard()->setText(text); });
        m_rows.append(tap);
        m_rowsLayout->addWidget(tap);
    }
    // The field is given a raw pointer to the notes record, which must outlive it. The controller
    // holds that record and reuses it on each reload, so later calls need no new binding.
    if (!m_notes && items.notes) {
        m_notes = new shared::EditTextRoundedWidget(
            items.notes.get(), {.onChanged = [this](const QString& text, const std::optional<QString>& key) {
                // A change without a key is ignored, as the receiver would have no way to tell
                // which field it belongs to.
                if (!key) return;
                // A newer text starts the wait again: the settled text goes once.
                m_key = *key;
                m_text = text;
                m_wait.start();
            }});
        m_notes->setObjectName(QStringLiteral("generalNotes"));
        // Index 1 lies between the rows container at 0 and the stretch at the end, so the notes
        // stay directly below the rows.
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_notes);
    } else if (m_notes && !m_notes->isFocused() && !m_wait.isActive()) {
        // Reached only while the field has no focus and no text is waiting to be reported.
        // Refreshing at other times could replace what the user is typing with the stored text a
        // reload has just brought in.
        m_notes->refresh();
    }
}

// Sets up the waiting view only; the tabs and content need a loaded contact and are built in
// onLoaded.
RelationshipPage::RelationshipPage(std::optional<qint64> contactId, std::optional<qint64> crmId,
                                   std::optional<ContactViewItem> model, QWidget* parent)
    : QWidget(parent), m_contactId(contactId), m_crmId(crmId), m_model(std::move(model)) {
    setObjectName(QStringLiteral("relationshipPage"));
    m_tabs = {QStringLiteral("contact_details"), QStringLiteral("all_interactions"), QStringLiteral("all_reminders")};
    m_stack = new QStackedLayout(this);
    m_waiting = new QWidget(this);
    auto* waitingLayout = new QVBoxLayout(m_waiting);
    auto* spinner = new shared::LoadingIndicatorWidget();
    waitingLayout->addStretch(1);
    waitingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    waitingLayout->addStretch(1);
    m_stack->addWidget(m_waiting);
    setMinimumHeight(int(units::h(560)));
    m_subscriptions.push_back(
        m_controller.isLoading.listen([spinner](const bool& loading) { spinner->setVisible(loading); }, this));
    // A listener hears later changes, so the state at this moment is applied by hand.
    spinner->setVisible(m_controller.isLoading.value());
    QPointer<RelationshipPage> self(this);
    // A zero timer puts the load off until control is back in the event loop. The constructor has
    // then finished, so a load that completes at once doesn't call back into a half-built page.
    QTimer::singleShot(0, this, [self] {
        if (self) self->start();
    });
}

// Closes the controller while it still exists as a member, which ends its subscription to the root
// controller's pending ids.
RelationshipPage::~RelationshipPage() { m_controller.onClose(); }

// On failure a message appears and the waiting view stays, because no content is built. On success
// onLoaded runs; later reloads pass no callbacks, so it runs just once per page.
void RelationshipPage::start() {
    QPointer<RelationshipPage> self(this);
    m_controller.initContact(
        m_model, m_contactId,
        [self] {
            if (self) shared::AppRouter::showSnackBar(self, QStringLiteral("contact_not_found"), true);
        },
        [self] {
            if (self) self->onLoaded();
        });
}

void RelationshipPage::onLoaded() {
    const std::optional<ContactViewItem>& contact = m_controller.contact.value();
    // Has to happen before buildContent, which makes tabs and tab pages from m_tabs. With a CRM id
    // the order becomes contact_details, crm, all_interactions, all_reminders.
    if (contact && contact->crmId) m_tabs.insert(1, QStringLiteral("crm"));
    buildContent();
    // The controller derives its items right after this method returns, so subscribing here is
    // what brings them onto the page. The contact has a separate listener because its group chips
    // can arrive later, without new items.
    m_subscriptions.push_back(
        m_controller.interactionItems.listen([this](const RelationshipItems&) { showState(); }, this));
    m_subscriptions.push_back(
        m_controller.contact.listen([this](const std::optional<ContactViewItem>&) { showTagsAndGroups(); }, this));
}

// Builds the widgets once, empty, and leaves filling them to the show methods at the end. The
// header and the tab pages go into the scroll-away widget, while the two buttons sit below it and
// stay in view.
void RelationshipPage::buildContent() {
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("relationshipHeader"));
    auto* headerLayout = new QVBoxLayout(header);
    const int side = int(units::w(16));
    headerLayout->setContentsMargins(side, int(units::h(8)), side, 0);
    headerLayout->setSpacing(int(units::h(8)));
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("personalCard"));
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(0, 0, 0, 0);
    m_avatarBox = new QWidget;
    // The box keeps its size while showCard replaces the avatar in it, so the names beside it
    // don't shift.
    m_avatarBox->setFixedSize(avatarSize(), avatarSize());
    new QHBoxLayout(m_avatarBox);
    m_avatarBox->layout()->setContentsMargins(0, 0, 0, 0);
    cardRow->addWidget(m_avatarBox);
    auto* names = new QVBoxLayout;
    m_name = new QLabel;
    m_name->setObjectName(QStringLiteral("relationshipName"));
    shared::TextStyles::bold.style(relationship_colors::ink, 20).applyTo(m_name);
    m_company = new QLabel;
    shared::TextStyles::regular.style(relationship_colors::grey, 14).applyTo(m_company);
    names->addWidget(m_name);
    names->addWidget(m_company);
    cardRow->addLayout(names, 1);
    headerLayout->addWidget(card);

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(int(units::w(8)));
    for (int i = 0; i < 3; ++i) {
        auto* tile = new TileWidget;
        // The closure holds the index and looks the item up at the time of the tap, so it gets the
        // latest values. The bounds check covers taps made before the items have been derived.
        auto* tap = new shared::BouncingWidget(tile, [this, i] {
            const auto& items = m_controller.interactionItems.value().info.items;
            if (i < items.size()) selectInteractionType(items.at(i));
        });
        m_tiles.append(tap);
        tiles->addWidget(tap, 1);
    }
    headerLayout->addLayout(tiles);
    m_tagRow = new HorizontalTagListWidget({}, [this](const QList<ChipViewItem>& chips) {
        QList<qint64> ids;
        for (const ChipViewItem& chip : chips) ids.append(chip.id);
        m_controller.addTags(ids);
    });
    headerLayout->addWidget(m_tagRow);
    // The popup is closed whatever the answer, even if this page is gone by then. Groups are sent
    // only when chips came back; an empty choice differs from none and is sent as well.
    m_groupRow = new HorizontalGroupListWidget({}, [this] {
        QPointer<RelationshipPage> self(this);
        AppPopup::openGroupPopupWidget(m_controller.getGroups(),
                                       [self](const std::optional<QList<GroupChipViewItem>>& chips, QWidget* popup) {
                                           if (popup) shared::AppRouter::pop(popup);
                                           if (self && chips) self->m_controller.addGroups(*chips);
                                       });
    });
    headerLayout->addWidget(m_groupRow);
    m_tabBar = new QTabBar;
    m_tabBar->setObjectName(QStringLiteral("relationshipTabs"));
    m_tabBar->setExpanding(false);
    m_tabBar->setDrawBase(false);
    m_tabBar->setUsesScrollButtons(true);
    for (const QString& label : m_tabs) m_tabBar->addTab(shared::tr(label));
    headerLayout->addWidget(m_tabBar);

    m_body = new QStackedWidget;
    // Walks m_tabs in the same order as the tab bar did, so that tab i and page i belong together.
    // The connection below passes on the bare index and relies on this.
    for (const QString& label : m_tabs) {
        if (label == QLatin1String("contact_details")) {
            m_details = new ContactDetailsTabPage(
                [this](const QString& key, const QString& text) { m_controller.updateNotes(key, text); });
            m_body->addWidget(verticalScroll(m_details));
        } else if (label == QLatin1String("crm")) {
            m_crm = new CrmOptionsWidget({}, [this] { m_controller.reload(); });
            m_body->addWidget(verticalScroll(m_crm));
        } else if (label == QLatin1String("all_interactions")) {
            // This tab gets no scroll wrapper because its list view scrolls by itself and creates
            // no widget for each row.
            m_interactions = new InteractionListWidget;
            m_interactions->setContentsMargins(side, int(units::h(8)), side, 0);
            m_body->addWidget(m_interactions);
        } else {
            m_reminders = new ReminderListWidget({}, [this] { m_controller.reload(); });
            m_reminders->setContentsMargins(side, int(units::h(8)), side, 0);
            m_body->addWidget(verticalScroll(m_reminders));
        }
    }
    connect(m_tabBar, &QTabBar::currentChanged, m_body, &QStackedWidget::setCurrentIndex);
    m_scrollAway = new shared::ScrollAwayHeaderWidget(header, m_body);
    column->addWidget(m_scrollAway, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(side, int(units::h(8)), side, int(units::h(12)));
    buttons->setSpacing(int(units::w(8)));
    m_getInTouch = new shared::ButtonWidget({.onPressed =
                                                 [this] {
                                                     const auto& c = m_controller.contact.value();
                                                     AppPopup::openMenuPopupWidget(
                                                         getInTouchItems(), c, [this] { m_controller.reload(); },
                                                         c ? c->phone : QString());
                                                 },
                                             .text = QStringLiteral("get_in_touch"),
                                             .color = Qt::white,
                                             .borderColor = relationship_colors::secondary,
                                             .textColor = relationship_colors::secondary});
    m_getInTouch->setObjectName(QStringLiteral("getInTouch"));
    m_markContacted =
        new shared::ButtonWidget({.onPressed =
                                      [this] {
                                          const auto& c = m_controller.contact.value();
                                          // An id of 0 counts as no id, so nothing opens for a
                                          // contact that isn't stored.
                                          if (!c || c->id.value_or(0) == 0) return;
                                          AppPopup::openMarkAsContactedPopUp(*c->id, [this] { m_controller.reload(); });
                                      },
                                  .text = QStringLiteral("mark_as_contacted")});
    m_markContacted->setObjectName(QStringLiteral("markAsContacted"));
    buttons->addWidget(m_getInTouch, 1);
    buttons->addWidget(m_markContacted, 1);
    column->addLayout(buttons);

    m_stack->addWidget(m_content);
    m_stack->setCurrentWidget(m_content);
    m_tabsCreated = true;
    // Called once all tab pages are in place, so that their scrollable areas are there to be
    // watched.
    m_scrollAway->watchScrollables();
    // Fills the new widgets from what the controller holds now. On the first load the items aren't
    // derived yet; the listener added in onLoaded calls this again when they are.
    showState();
    showTagsAndGroups();
}

// Pushes the controller's values into the card, tiles and tabs, on the first build and on each
// change of the items. The check on m_crm matters since that tab is missing for a contact without
// a CRM id. The reminder list is computed anew on each call, so reminders that have passed in the
// meantime drop out.
void RelationshipPage::showState() {
    if (!m_content) return;
    showCard();
    showTiles();
    const std::optional<ContactViewItem>& c = m_controller.contact.value();
    if (m_details) m_details->setItems(m_controller.contactInfoItems.value());
    if (m_crm) m_crm->setLeads(c ? c->leadViewItems : QList<LeadViewItem>{});
    if (m_interactions) m_interactions->setInteractions(m_controller.getInteractionList());
    if (m_reminders) m_reminders->setReminders(m_controller.getReminderList());
}

void RelationshipPage::showCard() {
    const std::optional<CurrentUserItem>& card = m_controller.contactCard.value();
    if (!card) return;
    // Trimming removes the joining space when the first or last name is empty.
    const QString fullName = (card->firstName + u' ' + card->lastName).trimmed();
    m_name->setText(fullName);
    QStringList company;
    if (!card->company.jobTitle.isEmpty()) company << card->company.jobTitle;
    if (!card->company.companyName.isEmpty()) company << card->company.companyName;
    m_company->setText(company.join(QStringLiteral(" · ")));
    // With neither job title nor company name the label is hidden, so it takes no room in the
    // card.
    m_company->setVisible(!company.isEmpty());
    // The avatar is built anew only when the name or photo changes, so a reload that leaves both
    // alone keeps the widget already shown. The line break separates the parts: without it "ab"
    // with "c" and "a" with "bc" would give the same key.
    const QString avatarKey = fullName + u'\n' + card->photoUrl;
    if (avatarKey == m_avatarKey) return;
    m_avatarKey = avatarKey;
    QLayout* box = m_avatarBox->layout();
    clearLayout(box);
    auto* avatar = new shared::UserAvatarWidget(fullName, card->photoUrl, avatarSize(), 18);
    avatar->setObjectName(QStringLiteral("relationshipAvatar"));
    box->addWidget(avatar);
}

// Fills tile i from item i and stops at the shorter list, so it does nothing while the items are
// empty. The casts rely on buildContent putting a BouncingWidget around a TileWidget for each
// entry of m_tiles.
void RelationshipPage::showTiles() {
    const auto& items = m_controller.interactionItems.value().info.items;
    for (int i = 0; i < m_tiles.size() && i < items.size(); ++i)
        static_cast<TileWidget*>(static_cast<shared::BouncingWidget*>(m_tiles.at(i))->child())->setItem(items.at(i));
}

void RelationshipPage::showTagsAndGroups() {
    // Both rows are created together in buildContent, so checking one is enough.
    if (!m_tagRow) return;
    const std::optional<ContactViewItem>& c = m_controller.contact.value();
    m_tagRow->setTags(c ? c->tags : QList<ChipViewItem>{});
    const QList<GroupChipViewItem> groups = m_controller.getGroups();
    m_groupRow->setGroups(groups);
    // The row takes no space when the contact is in no group, and comes back when a reload or a
    // late callback brings chips.
    m_groupRow->setVisible(!groups.isEmpty());
}

QList<MenuItemType> RelationshipPage::getInTouchItems() {
    return {MenuItemType::call, MenuItemType::email, MenuItemType::setReminder, MenuItemType::message,
            MenuItemType::whatsApp};
}

// The entry for internal relationships appears only with a CRM id and goes in before remove, which
// stays last.
QList<MenuItemType> RelationshipPage::contactMenuItems() const {
    QList<MenuItemType> items{MenuItemType::editContact, MenuItemType::share};
    const auto& c = m_controller.contact.value();
    if (c && c->crmId) items.append(MenuItemType::internalRelationships);
    items.append(MenuItemType::remove);
    return items;
}

void RelationshipPage::detailsCallBack() {
    const auto& c = m_controller.contact.value();
    AppPopup::openMenuPopupWidget(
        contactMenuItems(), c, [this] { m_controller.reload(); }, c ? c->phone : QString());
}

// Prepares the interaction popup. If an interaction falls on the date of the last contact, its id,
// date, message and type are filled in; otherwise the item carries just the page type and the
// contact id.
IntentViewItem RelationshipPage::getViewItem() const {
    IntentViewItem item;
    item.pageType = InteractionPageType::interaction;
    const auto& c = m_controller.contact.value();
    item.contactId = c ? c->id.value_or(0) : 0;
    if (const auto current = m_controller.getCurrentInteraction()) {
        item.id = current->id;
        item.date = current->datetime;
        item.message = current->message.value_or(QString());
        item.interactionType = current->interactionType;
    }
    return item;
}

void RelationshipPage::selectInteractionType(const InteractionsInfoViewItem& tile) {
    const auto& c = m_controller.contact.value();
    switch (tile.actionType) {
        case InteractionActionType::frequency: {
            if (c) {
                // The first recurring reminder in the contact's list supplies the rule the popup
                // opens with. Without one, initReminder isn't called and recurrence is passed on
                // as it stands.
                const auto recurring =
                    std::find_if(c->reminders.cbegin(), c->reminders.cend(),
                                 [](const ReminderViewItem& r) { return r.repetitionFreq.has_value(); });
                if (recurring != c->reminders.cend()) m_controller.initReminder(*recurring);
            }
            // A saved rule shows on the tile at once; the reload then replaces the tiles.
            QPointer<RelationshipPage> self(this);
            AppPopup::openCustomReminderPopupWidget(
                c ? c->id.value_or(0) : 0, m_controller.recurrence.value(), [self](const ReminderViewModel& saved) {
                    // A reminder saved without a repetition has no text for this tile, so neither
                    // the tile nor the contact is refreshed. A missing interval counts as 1.
                    if (!self || !saved.repetitionFreq) return;
                    const QString text = getRecurrenceFreq(*saved.repetitionFreq, saved.repetitionInterval.value_or(1));
                    self->m_controller.interactionItems.update([&text](RelationshipItems& items) {
                        for (InteractionsInfoViewItem& tile : items.info.items)
                            if (tile.actionType == InteractionActionType::frequency) tile.text = text;
                    });
                    self->m_controller.reload();
                });
            return;
        }
        case InteractionActionType::nextReminder: {
            QPointer<RelationshipPage> self(this);
            std::optional<common::DateTime> next;
            // The calendar opens on the next reminder if one is known. The first date picked
            // becomes a new reminder through updateReminderStart, and an empty choice does
            // nothing.
            if (c && c->relationship) next = c->relationship->nextReminder;
            shared::AppPopup::openCalendarWidgetPopUp(
                true,
                [self](const QList<common::DateTime>& dates) {
                    if (self && !dates.isEmpty()) self->m_controller.updateReminderStart(dates.first());
                },
                {.initDate = next, .showTime = true, .titleKey = QStringLiteral("select_next_reminder")});
            return;
        }
        case InteractionActionType::lastInteraction:
            // An interaction needs a stored contact to belong to, so without an id no popup opens.
            if (!c || c->id.value_or(0) == 0) return;
            AppPopup::newInteractionPopUpWidget(
                false, getViewItem(),
                [this](std::optional<QString>, std::optional<QString>, std::optional<qint64>, const common::DateTime&) {
                    // The values the popup reports aren't used; the reload brings the saved
                    // interaction back with the contact.
                    m_controller.reload();
                });
            return;
        default: return;
    }
}

}  // namespace networking
