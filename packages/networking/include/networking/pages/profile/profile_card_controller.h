#pragma once

#include <optional>

#include <QList>

#include "networking/view_items/section_items.h"
#include "networking/view_items/view_items.h"
#include "networking/view_models/view_models.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace networking {

// The user's own card: who they are, how to reach them and their social
// tiles, all read from the current relationship user.
class ProfileCardController : public shared::BaseGetXController {
    Q_OBJECT
public:
    // Takes the user's card and social tiles as they are now.
    explicit ProfileCardController(QObject* parent = nullptr);

    std::optional<CurrentUserItem> userItem;  // none without a current user
    shared::RxList<InfoCardViewItem> items;
    QList<SocialCardViewItem> socialCards;

    // The current user as a contact, read again on every call.
    static std::optional<ContactViewItem> currentContactUser();
    // The first and the last name of the current user, joined by a blank.
    static QString cardName();
    // The info rows: e-mail, mobile, website, birthday and the work address.
    void initItem();
    bool validateAddress() const;

    // One tile per kind with the current user's value; a tile without one is inactive.
    static QList<SocialCardViewItem> currentSocialCards();
    // The current relationship user; none before the relationship manager started.
    static std::optional<AppUserViewModel> currentUser();
};

struct SocialCardTypeAction {
    // The current relationship user's value for a social tile: the linkedin
    // address, the core user's phone for WhatsApp and Telegram, the website
    // for X; none without a user, and none for a missing or empty value.
    static std::optional<QString> textValue(SocialCardType type);
};

}  // namespace networking
