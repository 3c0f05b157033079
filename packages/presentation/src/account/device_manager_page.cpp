/*
 * Shows the account's sessions, ends them one by one or all together, and pairs a new device from
 * a scanned code. The constructor subscribes to the controller's values before it asks for the
 * sessions, and from then on those values drive the screen. User actions go to the controller; no
 * handler here removes a row itself. The page also runs as a dialog, which has its own header and
 * leaves out the scanner section. A table at the top maps sign-in methods to their texts.
 */
#include "presentation/account/device_manager_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/detach.h"
#include "presentation/account/account_widgets.h"
#include "presentation/account/animated_rows_column.h"
#include "presentation/account/app_popup.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/popups/app_popup.h"
#include "shared/screens/base_page.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"

namespace presentation {

using namespace shared;

// ---- sign-in methods ----

namespace {

// Ties one sign-in method to its three texts: the one exchanged as data, the enumerator's name
// used by toString, and the translation key of its label.
struct MethodRow {
    SessionAuthMethodType type;
    const char* wire;
    const char* name;
    const char* labelKey;
};
// The row for unknown must stay fifth, because rowOf falls back to index 4. A new method goes
// before it only if that index is changed too.
constexpr MethodRow kMethods[] = {
    {SessionAuthMethodType::qrLogin, "qr_login", "qrLogin", "auth_method_qr_login"},
    {SessionAuthMethodType::password, "password", "password", "auth_method_password"},
    {SessionAuthMethodType::google, "google", "google", "auth_method_google"},
    {SessionAuthMethodType::passkey, "passkey", "passkey", "auth_method_passkey"},
    {SessionAuthMethodType::unknown, "unknown", "unknown", "auth_method_unknown"},
};

// Returns a reference into the constant table, so the result stays valid for the whole run.
const MethodRow& rowOf(SessionAuthMethodType type) {
    for (const MethodRow& row : kMethods)
        if (row.type == type) return row;
    // Reached only for a value that has no row in the table; it is then treated as unknown.
    return kMethods[4];
}

// A rounded panel with a fill and an optional outline.
class Panel : public QWidget {
public:
    Panel(QColor fill, QColor outline, qreal radius, bool dotted = false)
        : m_fill(fill), m_outline(outline), m_radius(radius), m_dotted(dotted) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The dotted variant uses a wider, dashed pen, as the frame of the empty state does.
        QPen pen(m_outline, m_dotted ? 1.5 : 1);
        if (m_dotted) pen.setStyle(Qt::DashLine);
        painter.setPen(m_outline.alpha() ? pen : QPen(Qt::NoPen));
        painter.setBrush(m_fill);
        // The pen is centred on the path, so the wider one reaches 1.5 / 2 = 0.75 px outwards. An
        // inset of 1 px keeps both widths inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_radius, m_radius);
    }

private:
    QColor m_fill, m_outline;
    qreal m_radius;
    bool m_dotted;
};

// Takes finished text, so callers translate keys first. Names and addresses of a session can be
// passed as they are.
QLabel* styledLabel(const QString& value, const TextStyle& style, bool wrap = true) {
    auto* label = new QLabel(value);
    label->setWordWrap(wrap);
    style.applyTo(label);
    return label;
}

// Returned without a parent; the layout it is added to takes it over. The page creates it once and
// afterwards only shows or hides it.
QWidget* emptySessionsWidget() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("emptySessions"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, qRound(units::h(24)), 0, qRound(units::h(24)));
    layout->setSpacing(qRound(units::h(8)));
    auto* frame = new Panel(Qt::transparent, AppColors::border.s1, units::r(16), true);
    frame->setFixedSize(qRound(units::h(72)), qRound(units::h(72)));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(AppIcons::deviceShareIcon({.width = units::h(32)}).widget(), 0, Qt::AlignCenter);
    layout->addWidget(frame, 0, Qt::AlignHCenter);
    auto* title = styledLabel(shared::tr(QStringLiteral("no_devices_yet")),
                              TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 17}));
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    auto* description = styledLabel(shared::tr(QStringLiteral("no_devices_description")),
                                    TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 14}));
    description->setAlignment(Qt::AlignHCenter);
    layout->addWidget(description);
    return box;
}

}  // namespace

// The match is exact and case-sensitive: "qr_login" gives qrLogin, while "QR_LOGIN" or an empty
// text ends at unknown. The table's own unknown row is skipped, as the fallback gives the same
// result.
SessionAuthMethodType SessionAuthMethodTypes::fromString(const QString& text) {
    for (const MethodRow& row : kMethods)
        if (row.type != SessionAuthMethodType::unknown && text == QLatin1String(row.wire)) return row.type;
    return SessionAuthMethodType::unknown;
}

// The reverse of fromString for each method in the table: qrLogin gives "qr_login", which reads
// back as qrLogin.
QString SessionAuthMethodTypes::wireText(SessionAuthMethodType type) { return QLatin1String(rowOf(type).wire); }

// Uses the enumerator's name and not the wire text, so qrLogin gives
// "SessionAuthMethodType.qrLogin".
QString SessionAuthMethodTypes::toString(SessionAuthMethodType type) {
    return QStringLiteral("SessionAuthMethodType.") + QLatin1String(rowOf(type).name);
}

// The label is translated at the time of the call, so a text already put in a widget does not
// follow a later change of language.
QString SessionAuthMethodTypes::label(SessionAuthMethodType type) {
    return shared::tr(QLatin1String(rowOf(type).labelKey));
}

// ---- one session ----

SessionItemWidget::SessionItemWidget(const AccountSessionViewItem& item, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    // The card is built first and placed in this widget at the very end, either directly or inside
    // a tap area, depending on whether the session is the current one.
    auto* card = new Panel(AppColors::white.s1, AppColors::border.s2, units::r(14));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(qRound(units::w(12)), qRound(units::h(12)), qRound(units::w(12)), qRound(units::h(12)));
    row->setSpacing(qRound(units::w(12)));
    auto* tile = new Panel(AppColors::secondary.s5, Qt::transparent, units::r(12));
    tile->setFixedSize(qRound(units::h(44)), qRound(units::h(44)));
    auto* tileLayout = new QVBoxLayout(tile);
    const IconArgs iconArgs{.color = AppColors::secondary.s2, .width = units::h(22)};
    tileLayout->addWidget(
        (item.isMobile ? AppIcons::mobileDeviceIcon(iconArgs) : AppIcons::desktopDeviceIcon(iconArgs)).widget(), 0,
        Qt::AlignCenter);
    row->addWidget(tile, 0, Qt::AlignTop);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(qRound(units::h(4)));
    auto* first = new QHBoxLayout;
    auto* name =
        styledLabel(item.displayName, TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 15}), false);
    name->setObjectName(QStringLiteral("sessionName"));
    // Ignoring the label's width hint keeps a long name from pushing the tag out of the row; the
    // name takes whatever width is left.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The cut is measured against a fixed 260 units and made once, after the style is applied,
    // because the font decides how many letters fit. It is not repeated when the row is resized.
    name->setText(name->fontMetrics().elidedText(item.displayName, Qt::ElideRight, qRound(units::w(260))));
    first->addWidget(name, 1);
    // This device cannot be revoked from here: a tag says which it is.
    const QColor tagColor = item.isCurrent ? AppColors::success.s2 : AppColors::danger.s1;
    // The tag is a plain label without a click of its own. For another device the whole card takes
    // the tap.
    auto* revoke = new QLabel(shared::tr(item.isCurrent ? QStringLiteral("this_device") : QStringLiteral("revoke")));
    revoke->setObjectName(item.isCurrent ? QStringLiteral("thisDeviceTag") : QStringLiteral("revokeTag"));
    TextStyles::medium.style({.color = tagColor, .size = 12}).applyTo(revoke);
    revoke->setContentsMargins(8, 2, 8, 2);
    revoke->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 8px;").arg(tagColor.name()));
    first->addWidget(revoke, 0, Qt::AlignTop);
    lines->addLayout(first);
    m_secondLine = item.ipAddress;
    // An address A with the creation text B reads "A / B". With a missing or empty creation text
    // the line is just "A", without a trailing separator.
    if (item.createdAt && !item.createdAt->isEmpty()) m_secondLine += QStringLiteral(" / ") + *item.createdAt;
    lines->addWidget(
        styledLabel(m_secondLine, TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 13})));
    // A session without a method gets no chip. One whose method text is not in the table still
    // gets a chip, labelled as unknown.
    if (item.authMethod) {
        m_chip = SessionAuthMethodTypes::label(SessionAuthMethodTypes::fromString(*item.authMethod));
        auto* chip = new QLabel(m_chip);
        chip->setObjectName(QStringLiteral("authMethodChip"));
        TextStyles::medium.style({.color = AppColors::success.s2, .size = 12}).applyTo(chip);
        chip->setContentsMargins(8, 2, 8, 2);
        chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(AppColors::primary.s2.name()));
        lines->addWidget(chip, 0, Qt::AlignLeft);
    }
    row->addLayout(lines, 1);

    // The current session's card is added without a tap area, so onTap is dropped and a tap on the
    // card does nothing.
    if (item.isCurrent) {
        column(this)->addWidget(card);
        return;
    }
    auto* tap = new BouncingWidget(card, std::move(onTap));
    // The same radius as the card's corners, so the focus shape follows its outline.
    tap->setFocusRadius(units::r(14));
    m_tap = tap;
    column(this)->addWidget(tap);
}

QString SessionItemWidget::secondLine() const { return m_secondLine; }
QString SessionItemWidget::chipText() const { return m_chip; }

// ---- page ----

DeviceManagerPage::DeviceManagerPage(bool isDialog, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<DeviceManagerController>(); }), m_isDialog(isDialog) {
    // Has to come before the first use of controller() on the next line; the factory given to
    // BaseState makes the controller.
    initState();
    auto* c = controller();
    QWidget* bar = nullptr;
    // The dialog gets no bar, because buildContent gives it a header with its own close button.
    if (!m_isDialog) bar = new SimpleNavBarWidget({.titleKey = QStringLiteral("your_connected_devices")});
    // The body callback fills m_list, m_empty and m_refresher. The listeners set up below use
    // these without a null check, so the body must exist before a value reaches them.
    auto* page =
        new BasePage({.body =
                          [this](QWidget* context) {
                              QWidget* content = buildContent();
                              content->setParent(context);
                              return content;
                          },
                      .pendingIds = {QString::fromLatin1(kScanPendingId), QString::fromLatin1(kRevokePendingId)},
                      .appBar = bar,
                      .bodyColor = QColor::fromRgba(0xFFEAEEF2)},
                     this);
    column(this)->addWidget(page);

    shared::bind<QList<AccountSessionViewItem>>(c->sessions, this,
                                                [this](const QList<AccountSessionViewItem>& s) { showSessions(s); });
    auto* holder = new BindingHolder(this);
    // A pull to refresh is started by the refresher but finished here: only completed and failed
    // end it, and other states are left alone.
    holder->keep(c->sessionsLoader.refreshController.refreshState.listen(
        [this](const RefreshController::RefreshState& state) {
            if (state == RefreshController::RefreshState::completed)
                m_refresher->refreshCompleted();
            else if (state == RefreshController::RefreshState::failed)
                m_refresher->refreshFailed();
        },
        this));
    // The list of pending ids changes when any action starts or ends. showRevokeAll picks out its
    // own id and returns early if nothing it shows has changed.
    holder->keep(c->pendingIds.listen([this](const QList<QString>&) { showRevokeAll(); }, this));
    shared::bind<std::optional<AccountSessionViewItem>>(
        c->thisDevice, this, [this](const std::optional<AccountSessionViewItem>& item) { showThisDevice(item); });
    // Asked for last, so that the listeners above are already in place when the first result
    // arrives.
    c->getSessions();
}

// Called in this destructor, while the page's own members still exist; by the time the base
// destructors run they are gone.
DeviceManagerPage::~DeviceManagerPage() { dispose(); }

// Creates the widgets that the show functions later fill or toggle, and returns the refresher that
// wraps them all. The sections that change get an empty slot here, so their place in the layout
// stays fixed however often their content is replaced.
QWidget* DeviceManagerPage::buildContent() {
    auto* c = controller();
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    const int side = qRound(units::w(16));
    layout->setContentsMargins(side, qRound(units::h(m_isDialog ? 20 : 12)), side, qRound(units::h(16)));
    layout->setSpacing(qRound(units::h(14)));

    // Only the dialog sets m_close; the full page is left through its navigation bar.
    if (m_isDialog) {
        auto* header = new QHBoxLayout;
        header->addWidget(styledLabel(shared::tr(QStringLiteral("your_connected_devices")),
                                      TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 20})),
                          1);
        auto* close = new BouncingWidget(
            AppIcons::closeCircleFilled({.color = AppColors::foreground.s4, .width = units::h(26)}).widget(),
            [this] { AppRouter::pop(this); });
        close->setToolTip(QStringLiteral("Close"));
        close->setObjectName(QStringLiteral("dialogClose"));
        m_close = close;
        header->addWidget(close, 0, Qt::AlignTop);
        layout->addLayout(header);
    }
    layout->addWidget(styledLabel(shared::tr(QStringLiteral("your_connected_devices_description")),
                                  TextStyles::regular.style({.color = AppColors::foreground.s2, .size = 15})));

    // Pairing by scanner is offered on the full page only, so m_addSection is set only there.
    if (!m_isDialog) {
        auto* section = new Panel(AppColors::white.s1, AppColors::border.s2, units::r(16));
        section->setObjectName(QStringLiteral("addSessionSection"));
        auto* sectionLayout = new QVBoxLayout(section);
        sectionLayout->setContentsMargins(16, 16, 16, 16);
        sectionLayout->setSpacing(qRound(units::h(8)));
        auto* plus = new Panel(AppColors::secondary.s5, Qt::transparent, units::r(12));
        plus->setFixedSize(qRound(units::h(40)), qRound(units::h(40)));
        (new QVBoxLayout(plus))
            ->addWidget(AppIcons::plusIcon({.color = AppColors::secondary.s2, .width = units::h(18)}).widget(), 0,
                        Qt::AlignCenter);
        sectionLayout->addWidget(plus);
        sectionLayout->addWidget(styledLabel(shared::tr(QStringLiteral("add_a_new_device")),
                                             TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 16})));
        sectionLayout->addWidget(
            styledLabel(shared::tr(QStringLiteral("add_device_description")),
                        TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 14})));
        // A button handler cannot wait for a coroutine, so the scanner's task is detached and the
        // result comes back through onScanned.
        sectionLayout->addWidget(new ButtonWidget(
            {.onPressed =
                 [this] {
                     common::detach(
                         AppPopup::openScanCardWidgetPopUp([this](std::optional<QString> code) { onScanned(code); }),
                         QStringLiteral("open the code scanner"));
                 },
             .icon = AppIcons::scanIcon({.color = AppColors::white.s1, .width = units::h(18)}),
             .text = QStringLiteral("open_scanner")}));
        m_addSection = section;
        layout->addWidget(section);
        auto* divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.s1.name()));
        layout->addWidget(divider);
    }

    auto* paired = new QHBoxLayout;
    paired->addWidget(styledLabel(shared::tr(QStringLiteral("paired_devices")),
                                  TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 16})),
                      1);
    // Holds either the revoke-all action or its loading indicator; showRevokeAll swaps them inside
    // this slot.
    m_revokeAllSlot = new QWidget;
    column(m_revokeAllSlot);
    paired->addWidget(m_revokeAllSlot);
    layout->addLayout(paired);

    m_thisDeviceSlot = new QWidget;
    column(m_thisDeviceSlot);
    // Stays hidden until showThisDevice has a card to put in it, so that an empty slot adds no
    // extra gap to the layout.
    m_thisDeviceSlot->hide();
    layout->addWidget(m_thisDeviceSlot);
    m_empty = emptySessionsWidget();
    layout->addWidget(m_empty);
    m_list = new AnimatedRowsColumn(qRound(units::h(10)));
    layout->addWidget(m_list);
    layout->addStretch(1);
    Q_UNUSED(c);

    m_scroll = verticalScroll(content);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The handler only starts the sync. The end of the refresh is reported through the state
    // listener in the constructor.
    m_refresher = new SmartRefresher(m_scroll, {.onRefresh = [this] { controller()->syncSessions(); }});
    // Fills the slot at once, so the action is there, greyed when there are no sessions, before
    // the first delivery.
    showRevokeAll();
    return m_refresher;
}

// The cast leaves out anything that is not a session row, such as the blank widget the builder in
// showSessions falls back to.
QList<SessionItemWidget*> DeviceManagerPage::rows() const {
    QList<SessionItemWidget*> shown;
    for (QWidget* row : m_list->rows())
        if (auto* item = qobject_cast<SessionItemWidget*>(row)) shown.append(item);
    return shown;
}

// Rebuilds the list from one delivery. Sessions are not matched by id, so even an unchanged
// session leaves and enters again as a new row.
void DeviceManagerPage::showSessions(const QList<AccountSessionViewItem>& sessions) {
    // Each delivery brings new rows: they replace the shown ones with the transition.
    QList<std::shared_ptr<AccountSessionViewItem>> next;
    QList<const void*> keys;
    for (const auto& session : sessions) {
        // The address of this fresh copy serves as the row's key. The previous copies are still
        // held in m_rows at this point, so no new key can equal an old one.
        next.append(std::make_shared<AccountSessionViewItem>(session));
        keys.append(next.last().get());
    }
    // The builder refers to the local list, which is fine because setRows calls it only before
    // returning and does not store it.
    m_list->setRows(keys, [this, &next](const void* key, QWidget* parent) -> QWidget* {
        for (const auto& row : next) {
            if (row.get() != key) continue;
            // The tap handler lives as long as the row widget, so it keeps its own copy of the id
            // and not a pointer into the session data.
            const QString id = row->id;
            return new SessionItemWidget(
                *row, [this, id] { revoke(id); }, parent);
        }
        return new QWidget(parent);
    });
    // Must follow setRows. If the old copies were freed before the new ones were made, a new one
    // could get an old address, and the column would keep the old widget with outdated data.
    m_rows = std::move(next);
    // The empty state shows only when there is neither another session nor a card for this device.
    // With no sessions but this device known, it stays hidden.
    m_empty->setVisible(sessions.isEmpty() && !m_thisDevice);
    showRevokeAll();
}

void DeviceManagerPage::showThisDevice(const std::optional<AccountSessionViewItem>& item) {
    if (!m_thisDeviceSlot) return;
    // The old card is removed before a new one is made, so the slot holds at most one. Deleting a
    // null pointer does nothing, which covers the first call.
    delete m_thisDevice;
    // Without an item the card becomes null and the slot is hidden below. The tap callback is left
    // empty, as this device is not revoked from its own card.
    m_thisDevice = item ? new SessionItemWidget(*item, {}, m_thisDeviceSlot) : nullptr;
    if (m_thisDevice) {
        m_thisDevice->setObjectName(QStringLiteral("thisDevice"));
        m_thisDeviceSlot->layout()->addWidget(m_thisDevice);
    }
    m_thisDeviceSlot->setVisible(m_thisDevice != nullptr);
    // The same condition as in showSessions, read from the stored rows, so the result is right
    // whichever of the two values arrives last.
    m_empty->setVisible(m_rows.isEmpty() && !m_thisDevice);
}

// Called when the content is built, when sessions arrive and when pending ids change. It works out
// the state anew each time, so callers need not know what changed.
void DeviceManagerPage::showRevokeAll() {
    if (!m_revokeAllSlot) return;
    const bool busy = controller()->containPendingKey(QString::fromLatin1(kRevokeAllPendingId));
    // Nothing to revoke: the action shows, greyed, and takes no click.
    const bool any = !controller()->sessions.isEmpty();
    // Keeps the widget when neither state differs. Going from one session to two leaves busy false
    // and any true, so nothing is rebuilt; going from one to none turns any false and brings the
    // greyed action.
    if (m_revokeAll && m_revokeAll->property("busy").toBool() == busy && m_revokeAll->isEnabled() == any) return;
    delete m_revokeAll;
    if (busy) {
        m_revokeAll = new LoadingIndicatorWidget(units::h(18), AppColors::danger.s1);
    } else {
        auto* label = styledLabel(
            shared::tr(QStringLiteral("revoke_all")),
            TextStyles::bold.style({.color = any ? AppColors::danger.s1 : AppColors::foreground.s4, .size = 14}),
            false);
        m_revokeAll = new BouncingWidget(label, [this] {
            // Asked again at the tap, because the widget reflects the sessions as they were when
            // it was built.
            if (controller()->sessions.isEmpty()) return;
            controller()->revokeAllSessions(
                [] { AppRouter::showSnackBar(AppRouter::currentContext(), QStringLiteral("all_done_revoked")); });
        });
        m_revokeAll->setEnabled(any);
    }
    m_revokeAll->setObjectName(QStringLiteral("revokeAll"));
    // Stored on the widget for the comparison at the top of this function; without it the
    // indicator and the action could not be told apart there.
    m_revokeAll->setProperty("busy", busy);
    m_revokeAllSlot->layout()->addWidget(m_revokeAll);
}

// Only opens the confirmation. The session is ended from the pop-up's button, and the row goes
// when the controller delivers a new list.
void DeviceManagerPage::revoke(const QString& id) {
    // The pop-up may still be open after the page is gone, so its handler holds a guarded pointer
    // and checks it before reaching the controller.
    QPointer<DeviceManagerPage> self(this);
    shared::AppPopup::openMessagePopupWidget(
        QStringLiteral("revoke_session"),
        [self, id] {
            if (!self) return;
            // This callback runs on success and first closes the confirmation, then shows the
            // message, so the message is not tied to a pop-up that is going away.
            self->controller()->revokeSession(
                [] {
                    // The confirmation closes only once the session has ended.
                    AppRouter::pop(AppRouter::currentContext());
                    AppRouter::showSnackBar(AppRouter::currentContext(), QStringLiteral("revoke_session_success"));
                },
                id);
        },
        {.description = QStringLiteral("revoke_session_description"),
         .buttonText = QStringLiteral("ok"),
         .icon = AppIcons::unplugIcon({.width = units::h(48)}).widget()});
}

void DeviceManagerPage::onScanned(const std::optional<QString>& text) {
    // The scanner sheet is on top when a result arrives and does not close itself here. It goes
    // first, so the pairing pop-up does not open above it.
    AppRouter::pop(AppRouter::currentContext());
    QPointer<DeviceManagerPage> self(this);
    // The text is passed on even when the scan gave none; the controller decides what to do with
    // it. The page may be gone when the answer comes, hence the guarded pointer.
    controller()->deepLinkFromQrCode(text, [self](const super_domain::ScanQrAuthResultEntity&) {
        if (!self) return;
        auto* c = self->controller();
        // The device to pair is read from the controller, not from the result passed in. Without
        // one no pop-up opens.
        const auto device = c->pendingDevice();
        if (!device) return;
        // Copied because the two handlers below run after this function has returned and its local
        // device is gone.
        const QString sid = device->sid;
        // Each handler checks the page again, since it can close between the opening of the pop-up
        // and the user's answer.
        const auto accept = [self, sid] {
            if (self)
                self->controller()->acceptConnect(sid, [] {
                    AppRouter::showSnackBar(AppRouter::currentContext(), QStringLiteral("device_pair_success"));
                });
        };
        const auto deny = [self, sid] {
            if (self)
                self->controller()->denyConnect(sid, [] {
                    AppRouter::showSnackBar(AppRouter::currentContext(), QStringLiteral("device_pair_decline"));
                });
        };
        // The pop-up's task is detached because this callback is not a coroutine; the answer
        // arrives through accept or deny.
        common::detach(
            AppPopup::openDeviceParingPopupWidget(AppIcons::pairDevicesIcon(), accept, deny, {.item = *device}),
            QStringLiteral("open the pairing pop-up"));
    });
}

}  // namespace presentation
