/*
 * Builds the page of a picker in its dialog or pushed form, prepares the arguments for picking
 * several colleagues, and closes a picker's route if it is the top one.
 */
#include "pickers/picker_screen.h"

#include <QVBoxLayout>

#include "conversation_screens/pickers/picker_frame.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/screens/base_page.h"

namespace conversation {

namespace {
constexpr QRgb kPickerPageGrey = 0xFFF4F6F8;
}  // namespace

void buildPickerScreen(QWidget* page, PickerScreenArgs args) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    shared::BasePageArgs base;
    base.pendingIds = args.pendingIds;
    const QColor background = args.inDialog ? QColor(Qt::white) : QColor::fromRgba(kPickerPageGrey);
    base.backgroundColor = background;
    base.bodyColor = background;
    // Holds its own copy of args, since the builder is handed on inside base. The body and the
    // action are existing widgets that move into the frame, so one set of args serves for one
    // build.
    base.body = [args](QWidget* context) -> QWidget* {
        if (args.inDialog) return new PickerDialogLayout(args.title, args.body, args.action, context);
        auto* column = new QWidget(context);
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(new PickerHeader(args.title, args.action, column));
        layout->addWidget(args.body, 1);
        return column;
    };
    outer->addWidget(new shared::BasePage(std::move(base), page));
}

ColleaguePickerBodyArgs pickSeveralArgs(ColleaguePickerController* controller,
                                        std::function<bool(const ColleagueViewItem&)> listedOnly,
                                        const QString& statusKey) {
    ColleaguePickerBodyArgs args;
    args.controller = controller;
    args.multiSelect = true;
    // Keeps the bare pointer, so the controller must outlive the returned arguments.
    args.onTap = [controller](const ColleagueViewItem& item) { controller->toggle(item); };
    args.autofocus = true;
    args.statusLabel = [listedOnly = std::move(listedOnly),
                        statusKey](const ColleagueViewItem& item) -> std::optional<QString> {
        // Called for each row asked about, so listedOnly must not be empty: calling an empty
        // std::function throws.
        if (listedOnly(item)) return shared::tr(statusKey);
        return std::nullopt;
    };
    return args;
}

bool isShownOnTop(const QWidget* screen) {
    shared::Navigator* navigator = screen ? shared::Navigator::of(screen) : nullptr;
    const shared::Route* top = navigator ? navigator->topRoute() : nullptr;
    // The route may hold the screen itself or a page wrapped around it, and both count.
    return top && top->widget() && (top->widget() == screen || top->widget()->isAncestorOf(screen));
}

bool closeScreen(QWidget* screen, std::any result) {
    // Also covers a null screen and one without a navigator, which makes the dereference below
    // valid.
    if (!isShownOnTop(screen)) return false;
    return shared::Navigator::of(screen)->pop(std::move(result));
}

}  // namespace conversation
