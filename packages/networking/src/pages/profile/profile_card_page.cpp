/*
 * Builds the page where the current user looks at their own card and edits, shares or previews it.
 * The page's constructor starts the controller first, then reads its user, social cards and info
 * items once and hands them to the widgets, which lay themselves out in a scrolling column. After
 * that, the name on the card is kept current by a subscription to the app user. The buttons lead
 * to pop-ups or to work that finishes later, so the share callback holds a guarded pointer to the
 * page instead of relying on it still being open.
 */
#include "networking/pages/profile/profile_card_page.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "code_scanner/share_utils.h"
#include "common/detach.h"
#include "common/logger.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/routing/app_popup.h"
#include "networking/routing/networking_app_router.h"
#include "networking/util/enums_icons.h"
#include "networking/view/layout_helpers.h"
#include "networking/view/section_header_widget.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "shared/widgets/tap_area.h"

namespace networking {

namespace units = shared::units;

namespace {

const QColor kInfoCardBox(0xF2, 0xF4, 0xF7);
const QColor kSocialTileBorder(0xD5, 0xDD, 0xE6);

// The label belongs to parent at once, but the row belongs to nobody until the caller adds it to a
// layout. Each caller must therefore take rowOut and add it straight away.
QLabel* corporateLine(const shared::VectorIcon& icon, const QString& text, QWidget* parent, QHBoxLayout** rowOut) {
    auto* row = new QHBoxLayout;
    row->setSpacing(int(units::w(6)));
    // Top alignment keeps the icon beside the first line when the text wraps to two or three
    // lines.
    row->addWidget(icon.widget(parent), 0, Qt::AlignTop);
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // The style goes on before the height limit is worked out, because the limit is measured with
    // the label's own font. A line spacing of 18 pixels, for instance, gives a limit of 54.
    shared::TextStyles::regular.style(relationship_colors::grey, 13).applyTo(label);
    // At most three lines.
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * 3);
    row->addWidget(label, 1);
    *rowOut = row;
    return label;
}

// The enum's number is used as an index, so this list must stay in the order in which
// SocialCardType counts from 0. A number outside the list gives an empty name rather than a crash,
// as QStringList::value checks the range.
QString socialCardName(SocialCardType type) {
    static const QStringList names{QStringLiteral("linkedin"), QStringLiteral("whatsapp"), QStringLiteral("telegram"),
                                   QStringLiteral("x")};
    return names.value(int(type));
}

// There is no default case, so a compiler that warns about unhandled enumerators can point here
// when a new type is added. A number that matches no case falls through to the return at the end.
shared::SocialCardType launcherType(SocialCardType type) {
    switch (type) {
        case SocialCardType::linkedin: return shared::SocialCardType::linkedin;
        case SocialCardType::whatsapp: return shared::SocialCardType::whatsapp;
        case SocialCardType::telegram: return shared::SocialCardType::telegram;
        case SocialCardType::x: return shared::SocialCardType::x;
    }
    return shared::SocialCardType::linkedin;
}

}  // namespace

// The fixed size is the photo plus the space on both sides: at a scale of 1, a width of 100 with a
// space of 10 gives 120 by 120. Without a height the photo is square, and the already scaled side
// is reused so that it is not scaled twice. A photo file takes precedence over a photo URL.
ProfileCardPhotoWidget::ProfileCardPhotoWidget(Args args, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("profileCardPhoto"));
    const qreal side = units::w(args.width);
    const qreal height = args.height ? units::w(*args.height) : side;
    const int space = int(units::w(args.space));
    setFixedSize(int(side) + 2 * space, int(height) + 2 * space);
    auto* avatar = new shared::UserAvatarWidget(args.name, args.photoFile.isEmpty() ? args.photoUrl : args.photoFile,
                                                side, side / 4, this);
    avatar->setGeometry(space, space, int(side), int(height));
    if (args.border) {
        avatar->setStyleSheet(QStringLiteral("border: 1px solid #E4E7EC; border-radius: %1px;").arg(int(side / 2)));
    }
    if (!args.companyLogo.isEmpty()) {
        // The company's square at the photo's lower left corner.
        auto* logo = new QWidget(this);
        logo->setObjectName(QStringLiteral("profileCardLogo"));
        logo->setAttribute(Qt::WA_StyledBackground);
        // The selector names this widget's id, so the white background and the rounding do not
        // spread to the icon placed inside it.
        logo->setStyleSheet(
            QStringLiteral("#profileCardLogo { background: white; border-radius: %1px; }").arg(int(units::r(8))));
        const int logoSide = int(units::w(42));
        // The square reaches 4 units past the photo on the left and at the bottom. At a scale of
        // 1, with a space of 10 and a height of 120, it starts at x 6 and y 92 and ends at y 134,
        // inside a widget 140 high. The surrounding space is what holds this overhang, since Qt
        // clips a child to its parent.
        logo->setGeometry(space - int(units::w(4)), space + int(height) - logoSide + int(units::w(4)), logoSide,
                          logoSide);
        centreIn(logo,
                 shared::AppIcons::tileNetworking({.color = relationship_colors::secondary, .width = units::w(22)})
                     .widget(logo));
    }
}

// An empty company or position leaves out its whole row, so no icon stands without text and no
// spacing is spent on it.
CorporateInfoWidget::CorporateInfoWidget(const QString& name, const QString& companyName, const QString& position,
                                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("corporateInfo"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(units::h(6)));
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("corporateName"));
    // Ignoring the label's own width hint stops a long name from widening the card; the label
    // takes whatever width the layout has left.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    shared::TextStyles::bold.style(relationship_colors::ink, 18).applyTo(m_name);
    column->addWidget(m_name);
    setName(name);
    // Both lines share this pointer, and each corporateLine() call overwrites it. The company row
    // must be in the column before the position row is made.
    QHBoxLayout* row = nullptr;
    if (!companyName.isEmpty()) {
        corporateLine(shared::AppIcons::building4({.color = relationship_colors::grey, .width = units::w(14)}),
                      companyName, this, &row)
            ->setObjectName(QStringLiteral("corporateCompany"));
        column->addLayout(row);
    }
    if (!position.isEmpty()) {
        corporateLine(shared::AppIcons::briefcase({.color = relationship_colors::grey, .width = units::w(14)}),
                      position, this, &row)
            ->setObjectName(QStringLiteral("corporatePosition"));
        column->addLayout(row);
    }
}

void CorporateInfoWidget::setName(const QString& name) {
    // One line, cut with an ellipsis by the width it gets.
    m_name->setText(name);
    // The tooltip keeps the full name within reach when the label is narrower than its text.
    m_name->setToolTip(name);
}

// Without a user the constructor stops early and leaves only a painted box. The corporate part is
// created past that check, so code that uses corporate() has to test it for null.
PersonalCardWidget::PersonalCardWidget(Args args, QWidget* parent) : QWidget(parent), m_background(args.background) {
    setObjectName(QStringLiteral("personalCard"));
    auto* row = new QHBoxLayout(this);
    const int pad = int(units::w(12));
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(int(units::w(8)));
    // This gives a card without a user some visible height, as its row would otherwise be nothing
    // but margins. At a scale of 1, a photo size of 120 makes the minimum 60.
    setMinimumHeight(int(units::w(args.photoSize)) / 2);
    if (!args.user) return;
    const CurrentUserItem& user = *args.user;
    common::consoleLog(QStringLiteral("get company position ") + user.company.jobTitle);
    const QString name = user.firstName + u' ' + user.lastName;
    row->addWidget(new ProfileCardPhotoWidget({.companyLogo = user.company.logoUrl,
                                               .photoUrl = user.photoUrl,
                                               .name = name,
                                               .width = args.photoSize,
                                               .space = args.space,
                                               .border = args.photoBorder},
                                              this));
    m_corporate = new CorporateInfoWidget(name, user.company.companyName, user.company.jobTitle, this);
    // The stretch gives the text all the width the photo leaves over, which the name label needs
    // because it asks for none itself.
    row->addWidget(m_corporate, 1, Qt::AlignVCenter);
}

// Qt paints a parent before its children, so this box lies behind the photo and the text. The pen
// is off to keep an outline from being drawn around it.
void PersonalCardWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(QRectF(rect()), units::r(20), units::r(20));
}

// The title is a translation key, while the value is shown and copied exactly as it came.
InfoCardWidget::InfoCardWidget(InfoCardViewItem item, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("infoCard_") + item.titleKey);
    auto* row = new QHBoxLayout(this);
    const int pad = int(units::w(14));
    row->setContentsMargins(pad, int(units::h(10)), pad, int(units::h(10)));
    auto* column = new QVBoxLayout;
    column->setSpacing(int(units::h(2)));
    auto* label = new QLabel(shared::tr(item.titleKey), this);
    label->setObjectName(QStringLiteral("infoCardLabel"));
    shared::TextStyles::regular.style(relationship_colors::grey, 12).applyTo(label);
    auto* value = new QLabel(item.value, this);
    value->setObjectName(QStringLiteral("infoCardValue"));
    // Plain text stops Qt from guessing the format: a value such as <b>Ann</b> appears with its
    // brackets and is not read as markup.
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shared::TextStyles::medium.style(relationship_colors::ink, 15).applyTo(value);
    column->addWidget(label);
    column->addWidget(value);
    row->addLayout(column, 1);
    // The tap action runs long after this constructor has returned and its item parameter is gone,
    // so it carries its own copy of the value.
    const QString copied = item.value;
    m_copy = new shared::TapArea([copied] { QGuiApplication::clipboard()->setText(copied); }, this);
    m_copy->setObjectName(QStringLiteral("infoCardCopy"));
    m_copy->setAccessibleName(shared::tr(QStringLiteral("copy")));
    const int side = int(units::w(32));
    m_copy->setFixedSize(side, side);
    centreIn(m_copy,
             shared::AppIcons::copy({.color = relationship_colors::grey, .width = units::w(18)}).widget(m_copy));
    row->addWidget(m_copy, 0, Qt::AlignVCenter);
}

void InfoCardWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInfoCardBox);
    painter.drawRoundedRect(QRectF(rect()), units::r(14), units::r(14));
}

// Every card in the list gets a tile, active or not, and the equal stretch shares the width among
// them: four cards take about a quarter each, less the spacing.
SocialCardsWidget::SocialCardsWidget(QList<SocialCardViewItem> cards, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("socialCards"));
    setFixedHeight(int(units::h(60)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(units::w(8)));
    for (const SocialCardViewItem& card : cards) {
        // For an inactive card the action stays an empty function, so its tile is given nothing to
        // run.
        std::function<void()> action;
        if (card.isActive) {
            const auto run = shared::SocialCardTypeAction::function(launcherType(card.type));
            // The value is copied into the action because card refers to an element of the
            // constructor's own list, which does not outlive the constructor.
            action = [run, value = card.value] { run(value); };
        }
        auto* tile = new shared::TapArea(action, this);
        tile->setObjectName(QStringLiteral("socialCard_") + socialCardName(card.type));
        tile->setAccessibleName(socialCardName(card.type));
        tile->setFixedHeight(int(units::h(56)));
        // A QWidget subclass does not paint a style sheet's background and border on its own; this
        // attribute asks Qt to do so.
        tile->setAttribute(Qt::WA_StyledBackground);
        QColor border = card.isActive ? relationship_colors::secondary : kSocialTileBorder;
        // Half opacity softens the border of an active tile. It survives only because the colour
        // is written below as HexArgb, with the alpha first: 0.5 becomes 80, while an inactive
        // tile's border reads #ffd5dde6. The default name() would drop the alpha.
        if (card.isActive) border.setAlphaF(0.5);
        tile->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid %2; border-radius: %3px; }")
                                .arg(tile->objectName(), border.name(QColor::HexArgb))
                                .arg(int(units::r(14))));
        auto* inner = new QHBoxLayout(tile);
        // A card without an icon still keeps its tile and its share of the row.
        if (card.icon) inner->addWidget(card.icon->widget(tile), 0, Qt::AlignCenter);
        row->addWidget(tile, 1);
        m_tiles << tile;
    }
}

// The arguments are built before the base class exists, so the lambda may store this for the back
// button's later use but must not touch the page's members or widgets.
ProfileCardPage::ProfileCardPage(QWidget* parent)
    : BasePage(
          [this] {
              shared::BasePageArgs args;
              args.appBar = networkingPageNavBarWidget([this] { shared::AppRouter::pop(this); });
              args.pendingIds = {QStringLiteral("getSharableLink")};
              args.roundedTop = true;
              args.backgroundColor = relationship_colors::page;
              args.bodyColor = relationship_colors::page;
              args.body = [](QWidget* context) { return new QWidget(context); };
              return args;
          }(),
          parent),
      m_controller(new ProfileCardController(this)) {
    setObjectName(QStringLiteral("profileCardPage"));
    // Both calls come before any widget is built, because the widgets below take userItem,
    // socialCards and items as they stand at that moment.
    m_controller->onInit();
    m_controller->initItem();

    QVBoxLayout* column =
        scrollingColumn(body(), QStringLiteral("profileCardScroll"), int(units::h(16)), int(units::h(24)));
    // The layout's parent widget is the one that scrolls. Widgets made for the column take it as
    // their parent so that they move along with it.
    QWidget* content = column->parentWidget();

    auto* header = new SectionHeaderWidget([this] { editProfile(); }, {}, 0, content);
    SectionHeaderViewItem headerItem;
    headerItem.titleKey = QStringLiteral("account_information");
    headerItem.actionText = QStringLiteral("edit");
    headerItem.actionIcon = shared::AppIcons::edit2({.color = Qt::white, .width = units::w(16)});
    headerItem.hideAddMore = true;
    header->setItem(headerItem);
    header->setObjectName(QStringLiteral("profileCardHeader"));
    column->addWidget(header);

    auto* card =
        new PersonalCardWidget({.user = m_controller->userItem, .photoSize = 120, .photoBorder = false}, content);
    column->addWidget(card);
    // This is null when the card was built without a user, and then there is no name label to keep
    // up to date.
    if (CorporateInfoWidget* corporate = card->corporate()) {
        // The card's name follows the current user.
        m_subscriptions.push_back(appUserController().user.listen(
            [corporate](const std::optional<AppUserViewModel>&) {
                corporate->setName(ProfileCardController::cardName());
            },
            corporate));
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(int(units::w(8)));
    auto* share = new shared::ButtonWidget({.onPressed = [this] { shareCard(); },
                                            .text = QStringLiteral("share_card"),
                                            .color = Qt::transparent,
                                            .borderColor = relationship_colors::divider},
                                           content);
    share->setObjectName(QStringLiteral("profileCardShare"));
    auto* preview = new shared::ButtonWidget(
        {.onPressed = [this] { previewCard(); }, .text = QStringLiteral("preview_card"), .gradient = true}, content);
    preview->setObjectName(QStringLiteral("profileCardPreview"));
    buttons->addWidget(share, 1);
    buttons->addWidget(preview, 1);
    column->addLayout(buttons);

    column->addWidget(new SocialCardsWidget(m_controller->socialCards, content));

    m_infoRows = new QVBoxLayout;
    m_infoRows->setSpacing(int(units::h(8)));
    column->addLayout(m_infoRows);
    for (const InfoCardViewItem& item : m_controller->items.value())
        m_infoRows->addWidget(new InfoCardWidget(item, content));
    // The stretch at the end takes up spare height, which keeps the rows together at the top of a
    // tall window.
    column->addStretch(1);
}

// Pairs with the onInit() call in the constructor.
ProfileCardPage::~ProfileCardPage() { m_controller->onClose(); }

// The save action captures nothing from the page, so it does not matter whether the page is still
// open when it runs. Once the sync updates the app user, the listener set up in the constructor
// renames the card.
void ProfileCardPage::editProfile() {
    AppPopup::openAddEditContactWidgetPopUp(
        {.contactId = 0,
         .editMode = true,
         .onSave = [] { common::detach(appUserController().syncAppUser(), QStringLiteral("syncing the user")); },
         .updateProfile = true});
}

void ProfileCardPage::shareCard() {
    // The link arrives through a callback, and the page may be closed by then. The guarded pointer
    // turns null in that case and the callback returns without touching the page. The name is
    // taken now, so the shared card carries the name as it was when the button was pressed.
    const QPointer<ProfileCardPage> self(this);
    const QString name = ProfileCardController::cardName();
    contactsController().getContactShareLink([self, name](std::optional<QByteArray> image, bool) {
        if (!self) return;
        if (!image) {
            shared::AppRouter::showSnackBar(self, QStringLiteral("error_qr_code"), true);
            return;
        }
        // Sharing goes on after this callback has returned, so it receives a guarded pointer of
        // its own instead of a bare one.
        common::detach(code_scanner::ShareUtils::shareQrCode(*image, name, QPointer<QWidget>(self.data())),
                       QStringLiteral("sharing the card"));
    });
}

void ProfileCardPage::previewCard() { AppPopup::openQrPopupWidget(ProfileCardController::cardName()); }

}  // namespace networking
