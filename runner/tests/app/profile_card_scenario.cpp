/*
 * Walks from the relationship manager's settings to the user's profile card, opens its QR pop-up
 * and shares the link, printing a line for what each stage shows. Each stage waits for the widget
 * it needs and for the windows to be still before it clicks or takes a picture. The stages build
 * on each other, so one that fails ends the scenario.
 */
#include "profile_card_scenario.h"

#include "relationship_settings_scenario.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "networking/pages/profile/profile_card_page.h"
#include "networking/pages/profile/qr_code_popup_widget.h"
#include "networking/pages/settings/settings_page.h"
#include "shared/framework/translations.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace runner_scenarios {

// The card and the pop-up are held in QPointer because they can close during any of the waits.
QCoro::Task<> shareTheProfileCard(ScenarioSteps steps) {
    const QPointer<networking::SettingsPage> settings = co_await openRelationshipSettings(steps);
    shared::RowItemWidget* account = settingsRow(settings, QStringLiteral("account_information"));
    if (!account) {
        steps.say(QStringLiteral("scenario: networking no account_information row"));
        co_return;
    }
    // The click goes to the row's inner bouncing() widget, since QTest delivers the event to the
    // very widget it is given.
    QTest::mouseClick(account->bouncing(), Qt::LeftButton);
    QPointer<networking::ProfileCardPage> card;
    QPointer<networking::CorporateInfoWidget> corporate;
    if (!co_await steps.until(
            [&] {
                card = shownWidget<networking::ProfileCardPage>();
                // The card can be on screen before its details are. The wait goes on until the
                // name has text, so the line below does not print an empty one.
                corporate = card ? card->findChild<networking::CorporateInfoWidget*>() : nullptr;
                return corporate && !corporate->nameLabel()->text().isEmpty();
            },
            20000)) {
        steps.say(QStringLiteral("scenario: networking no profile card"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    steps.say(QStringLiteral("scenario: networking profile card ") + corporate->nameLabel()->text());
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("profile_card"));

    auto* preview = card->findChild<shared::ButtonWidget*>(QStringLiteral("profileCardPreview"));
    if (!preview) co_return;
    QTest::mouseClick(preview->bouncing(), Qt::LeftButton);
    QPointer<networking::QrCodePopupWidget> popup;
    if (!co_await steps.until(
            [&] {
                popup = shownWidget<networking::QrCodePopupWidget>();
                // The code's widget must exist as well, because the steps below call it straight
                // from findChild.
                return popup && popup->findChild<networking::QrCodeWidget*>();
            },
            10000)) {
        steps.say(QStringLiteral("scenario: networking no qr pop-up"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    // The picture is the service's: it may come after the pop-up, as a person sees it.
    co_await steps.until([&] { return !popup || popup->findChild<networking::QrCodeWidget*>()->hasImage(); }, 15000);
    // Only a closed pop-up ends the scenario here. A picture that has not come in 15 seconds is
    // reported as "no" and the share is still tried.
    if (!popup) co_return;
    shared::ButtonWidget* share = popup->buttons()->confirmButton();
    // Both values go into one arg call, which fills the places together, so a percent sign in the
    // button's text is not taken for a place.
    steps.say(QStringLiteral("scenario: networking qr code image %1, %2")
                  .arg(popup->findChild<networking::QrCodeWidget*>()->hasImage() ? QStringLiteral("yes")
                                                                                 : QStringLiteral("no"),
                       share->shownText()));
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("qr_code"));

    // The code is read back into its link, which goes to the clipboard.
    QGuiApplication::clipboard()->clear();
    // The clipboard was emptied just before, so the wait below ends on text that arrived after
    // this tap and not on an older copy.
    QTest::mouseClick(share->bouncing(), Qt::LeftButton);
    if (!co_await steps.until([] { return !QGuiApplication::clipboard()->text().isEmpty(); }, 10000)) {
        steps.say(QStringLiteral("scenario: networking qr not shared"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: networking qr shared ") + QGuiApplication::clipboard()->text());
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("qr_code_shared"));
}

}  // namespace runner_scenarios
