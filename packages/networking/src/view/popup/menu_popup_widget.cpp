/*
 * Provides pill-shaped menu rows, two menus built from them and a dialog for sharing a contact's
 * code image. A row draws itself entirely from a look value holding its icon, texts and colours,
 * so a menu changes a row by giving it a new look. One menu maps action types straight to
 * handlers. The other keeps selection state, closes itself on a tap and reports the chosen item
 * afterwards. Both menus keep their rows in the same order as their items, and they find one from
 * the other by position.
 */
#include "networking/view/popup/menu_popup_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

#include "networking/util/method_utils.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace networking {

namespace units = shared::units;

namespace {
const QColor kLightBorder(0xE2, 0xE4, 0xE2);
const QColor kSelectedFill(0xDF, 0xE0, 0xE4);
const QColor kRemoveTitle(0xCF, 0x2A, 0x2A);
constexpr qreal kIconBox = 22;

QVBoxLayout* menuColumn(QWidget* menu) {
    auto* column = new QVBoxLayout(menu);
    column->setContentsMargins(0, int(units::h(8)), 0, int(units::h(8)));
    column->setSpacing(int(units::h(8)));
    return column;
}
}  // namespace

// Returns a translation key, not display text, so callers pass the result through shared::tr. The
// two edit types share one key. A value outside the enumeration falls through to an empty string.
QString titleKey(MenuItemType type) {
    switch (type) {
        case MenuItemType::call: return QStringLiteral("call");
        case MenuItemType::markAsContacted: return QStringLiteral("mark_contacted");
        case MenuItemType::setReminder: return QStringLiteral("set_reminder");
        case MenuItemType::message: return QStringLiteral("message");
        case MenuItemType::whatsApp: return QStringLiteral("whatsapp");
        case MenuItemType::dismiss: return QStringLiteral("dismiss");
        case MenuItemType::dismissAll: return QStringLiteral("dismiss_all");
        case MenuItemType::editContact:
        case MenuItemType::editReminder: return QStringLiteral("edit");
        case MenuItemType::editGroup: return QStringLiteral("edit_group");
        case MenuItemType::share: return QStringLiteral("share");
        case MenuItemType::remove: return QStringLiteral("remove");
        case MenuItemType::addContact: return QStringLiteral("add_a_new_contact");
        case MenuItemType::manage: return QStringLiteral("manage_contacts");
        case MenuItemType::internalRelationships: return QStringLiteral("internal_relationships");
        case MenuItemType::scanCard: return QStringLiteral("scan_card");
        case MenuItemType::email: return QStringLiteral("email");
    }
    return {};
}

// The title is also set as the button's text. Painting reads it from the look, but the text gives
// accessibility tools a name for the row.
MenuPillRow::MenuPillRow(Look look, QWidget* parent) : QAbstractButton(parent), m_look(std::move(look)) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(m_look.title);
}

void MenuPillRow::setLook(Look look) {
    m_look = std::move(look);
    setText(m_look.title);
    // The height hint depends on whether there is a description, so a new look may need a new
    // layout as well as a repaint.
    updateGeometry();
    update();
}

// Heights are in design units before scaling: 48 for a title alone and 64 when a description goes
// below it.
QSize MenuPillRow::sizeHint() const { return {int(units::w(240)), int(units::h(m_look.description ? 64 : 48))}; }

void MenuPillRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel border on whole pixels and keeps it inside the
    // widget. A row 48 high gives a box of 47 and a radius of 23.5, which makes the ends full half
    // circles.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    // A fully transparent colour means the part is not drawn, and this goes for fill and border
    // alike. A row with neither gets no pressed effect.
    if (m_look.fill.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? m_look.fill.darker(104) : m_look.fill);
        p.drawRoundedRect(box, radius, radius);
    }
    if (m_look.border.alpha() > 0) {
        p.setPen(QPen(m_look.border, 1));
        // The pressed tint is a faint black laid over whatever is already there, so it also shows
        // on rows without a fill.
        p.setBrush(isDown() ? QColor(0, 0, 0, 10) : QColor(Qt::transparent));
        p.drawRoundedRect(box, radius, radius);
    }
    // x moves along as parts are placed. At a scale of 1 an icon takes 20 to 42 and the text
    // starts at 54, so a row 240 wide leaves 240 - 54 - 20 = 166 for text. Without an icon the
    // text starts at 20.
    qreal x = units::w(20);
    if (m_look.icon) {
        const qreal side = units::w(kIconBox);
        m_look.icon->make().paint(p, QRectF(x, (height() - side) / 2, side, side));
        x += side + units::w(12);
    }
    const QRectF textBox(x, 0, width() - x - units::w(20), height());
    const shared::TextStyle title = shared::TextStyles::medium.style(m_look.titleColor, 16);
    p.setFont(title.font());
    p.setPen(m_look.titleColor);
    if (!m_look.description) {
        // A title too long for the box ends in an ellipsis. The painter's metrics fit here because
        // the title font was set just before.
        p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m_look.title, Qt::ElideRight, int(textBox.width())));
        return;
    }
    const QFontMetricsF titleMetrics(title.font());
    const shared::TextStyle below = shared::TextStyles::medium.style(relationship_colors::grey, 14);
    const QFontMetricsF belowMetrics(below.font());
    // Centres both lines as one block with a gap of 2 between them. In a row 64 high with line
    // heights of 20 and 18, top is (64 - 20 - 18 - 2) / 2 = 12, and 12 is left below as well.
    const qreal top = (height() - titleMetrics.height() - belowMetrics.height() - units::h(2)) / 2;
    p.drawText(QRectF(textBox.left(), top, textBox.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(m_look.title, Qt::ElideRight, textBox.width()));
    p.setFont(below.font());
    p.setPen(below.color);
    p.drawText(
        QRectF(textBox.left(), top + titleMetrics.height() + units::h(2), textBox.width(), belowMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        belowMetrics.elidedText(*m_look.description, Qt::ElideRight, textBox.width()));
}

MenuPopupWidget::MenuPopupWidget(QList<MenuItemType> items, std::optional<ContactViewItem> contact,
                                 std::optional<QString> phoneNumber, std::function<void()> onSave, QWidget* parent)
    : QWidget(parent), m_items(std::move(items)) {
    setObjectName(QStringLiteral("contactMenu"));
    auto* column = menuColumn(this);
    for (const MenuItemType type : m_items) {
        const bool dismiss = type == MenuItemType::dismiss;
        auto* row = new MenuPillRow({.icon = icon(type),
                                     .title = shared::tr(titleKey(type)),
                                     .description = std::nullopt,
                                     .titleColor = dismiss ? relationship_colors::red : relationship_colors::ink,
                                     .border = dismiss ? relationship_colors::red : kLightBorder,
                                     .fill = Qt::transparent},
                                    this);
        row->setObjectName(QStringLiteral("contactMenu_") + textForm(type));
        // The contact, phone number and save callback are captured by value, because the click
        // comes long after the constructor's arguments are gone. The handler is looked up by type
        // at click time and receives this menu, so any closing is left to it.
        connect(row, &QAbstractButton::clicked, this, [this, type, contact, phoneNumber, onSave] {
            MapMenuItemTypeIcon::function(type)(phoneNumber, {.contact = contact,
                                                              .customReminderId = std::nullopt,
                                                              .onSave = onSave,
                                                              .reminderViewItem = std::nullopt,
                                                              .menu = this});
        });
        m_rows << row;
        column->addWidget(row);
    }
}

// Relies on the constructor adding one row per item in order. Returns null for a type that is not
// in the menu, and the first row if a type occurs twice.
MenuPillRow* MenuPopupWidget::rowOf(MenuItemType type) const {
    const qsizetype at = m_items.indexOf(type);
    return at < 0 ? nullptr : m_rows.at(at);
}

MenuPillRow::Look SimpleMenuPopupWidget::lookOf(const SimpleMenuItemViewItem& item) {
    // The pointer form of any_cast gives null, not an exception, when the item carries some other
    // type. Such an item gets the neutral colours, no icon and no description.
    const MenuItemType* type = std::any_cast<MenuItemType>(&item.type);
    const bool remove = type && *type == MenuItemType::remove;
    // Removal takes precedence over selection for the border: a selected remove row keeps its red
    // outline, while other selected rows trade their outline for the fill.
    MenuPillRow::Look look{
        .icon = std::nullopt,
        .title = shared::tr(item.title),
        .description = std::nullopt,
        .titleColor = remove ? kRemoveTitle : relationship_colors::ink,
        .border = remove ? relationship_colors::red : (item.isSelected ? QColor(Qt::transparent) : kLightBorder),
        .fill = item.isSelected ? kSelectedFill : QColor(Qt::transparent)};
    if (!type) return look;
    look.icon = icon(*type, remove ? relationship_colors::red : relationship_colors::grey);
    // Just these four types have an explanatory second line, and setting it is what makes the row
    // taller.
    switch (*type) {
        case MenuItemType::dismiss: look.description = shared::tr(QStringLiteral("dismiss_description")); break;
        case MenuItemType::dismissAll: look.description = shared::tr(QStringLiteral("dismiss_all_description")); break;
        case MenuItemType::editContact: look.description = shared::tr(QStringLiteral("update_contact_details")); break;
        case MenuItemType::editReminder: look.description = shared::tr(QStringLiteral("update_reminder")); break;
        default: break;
    }
    return look;
}

SimpleMenuPopupWidget::SimpleMenuPopupWidget(QList<SimpleMenuItemViewItem> items,
                                             std::function<void(const SimpleMenuItemViewItem&)> onChoose,
                                             QWidget* parent)
    : QWidget(parent), m_items(std::move(items)), m_onChoose(std::move(onChoose)) {
    setObjectName(QStringLiteral("simpleMenu"));
    auto* column = menuColumn(this);
    for (int i = 0; i < m_items.size(); ++i) {
        auto* row = new MenuPillRow(lookOf(m_items.at(i)), this);
        row->setObjectName(QStringLiteral("simpleMenu_%1").arg(i));
        // The handler captures the position, not the item, so choose() works on the current state
        // in m_items.
        connect(row, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        m_rows << row;
        column->addWidget(row);
    }
}

// A tap toggles the row. Turning it on selects every item with the same index value and clears the
// others. With indexes 1, 2, 3 and the second selected, tapping the first leaves just the first
// selected, and tapping it again leaves none.
void SimpleMenuPopupWidget::choose(int row) {
    SimpleMenuItemViewItem& tapped = m_items[row];
    tapped.isSelected = !tapped.isSelected;
    if (tapped.isSelected) {
        const int id = tapped.index;
        for (SimpleMenuItemViewItem& item : m_items) item.isSelected = item.index == id;
    }
    m_chosen = m_items.at(row);
    for (int i = 0; i < m_rows.size(); ++i) m_rows.at(i)->setLook(lookOf(m_items.at(i)));
    // The item and the callback are copied to locals because pop() may end this widget's life, so
    // nothing after it touches a member. The callback thus runs once the menu has been told to
    // close, and isSelected in its argument tells whether the tap turned the item on or off.
    const SimpleMenuItemViewItem chosen = *m_chosen;
    const auto onChoose = m_onChoose;
    shared::AppRouter::pop(this);
    if (onChoose) onChoose(chosen);
}

ShareContactPopUpWidget::ShareContactPopUpWidget(QByteArray image, std::function<void()> onShare, QWidget* parent)
    : QWidget(parent) {
    // The card in the middle of whatever width the dialog gives.
    auto* centre = new QHBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* card = new QWidget(this);
    centre->addWidget(card, 0, Qt::AlignHCenter);
    card->setObjectName(QStringLiteral("shareContact"));
    // A plain QWidget needs this attribute to have its style sheet background painted. The id
    // selector keeps the white fill and rounding from spreading to the child widgets.
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#shareContact { background: white; border-radius: %1px; }").arg(int(units::r(24))));
    card->setFixedWidth(int(units::w(340)));
    auto* column = new QVBoxLayout(card);
    const int pad = int(units::w(24));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(int(units::h(12)));
    auto* picture = new QLabel(card);
    picture->setObjectName(QStringLiteral("shareContactCode"));
    picture->setAlignment(Qt::AlignCenter);
    QPixmap code;
    code.loadFromData(image);
    const int side = int(units::w(220));
    // Image data that cannot be decoded leaves the pixmap null and the label blank. The minimum
    // height below keeps the space, so the dialog has the same layout either way.
    if (!code.isNull()) picture->setPixmap(code.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setMinimumHeight(side);
    column->addWidget(picture);
    auto* title = new QLabel(shared::tr(QStringLiteral("share_contact")), card);
    title->setObjectName(QStringLiteral("shareContactTitle"));
    title->setAlignment(Qt::AlignCenter);
    shared::TextStyles::bold.style(relationship_colors::ink, 20).applyTo(title);
    column->addWidget(title);
    // Sharing runs the caller's callback and nothing else here, so the dialog is closed by the
    // other button or by the caller.
    auto* share =
        new shared::ButtonWidget({.onPressed = std::move(onShare),
                                  .icon = shared::AppIcons::viber({.color = Qt::white, .width = units::w(16)}),
                                  .text = QStringLiteral("share_qr_code")},
                                 card);
    share->setObjectName(QStringLiteral("shareContact_share"));
    column->addWidget(share);
    auto* close = new shared::ButtonWidget({.onPressed = [this] { shared::AppRouter::pop(this); },
                                            .text = QStringLiteral("close"),
                                            .color = Qt::transparent,
                                            .borderColor = kLightBorder,
                                            .textColor = relationship_colors::ink},
                                           card);
    close->setObjectName(QStringLiteral("shareContact_close"));
    column->addWidget(close);
}

}  // namespace networking
