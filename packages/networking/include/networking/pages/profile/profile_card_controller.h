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

    // A social tile's value for `user`: the linkedin address, the phone for
    // WhatsApp and Telegram, the website for X; none when missing or empty.
    static std::optional<QString> textValue(SocialCardType type, const std::optional<AppUserViewModel>& user);
    static QList<SocialCardViewItem> socialCardsOf(const std::optional<AppUserViewModel>& user);

private:
    static std::optional<AppUserViewModel> currentUser();
};

}  // namespace networking
