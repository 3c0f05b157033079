#pragma once

#include <functional>

#include <QList>

#include "networking/view_items/view_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace networking {

// The contacts an "add contact" or "sync contact" link named by id, loaded
// from the relationship service. Constructing it loads nothing.
class CrmController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using BaseGetXController::BaseGetXController;

    // While not empty, the relationship contacts list shows it in place of its own.
    shared::RxList<ContactViewItem> importedContacts;

    // Loads the contacts of `ids` under "getContacts"; on success they
    // replace the list and `onDone` runs; a failure is shown and keeps the
    // list as it was.
    void getCrmSelectedContacts(QList<qint64> ids, std::function<void()> onDone);

    // Back to the constructed state (an empty list), at sign-out and when
    // the organisation changes.
    void reset();
};

}  // namespace networking
