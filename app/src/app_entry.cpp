// The entry of the application library.
#include <QString>

#include "engine/app_entry.h"
#include "root_widget.h"
#include "tessival/multi_app.h"

namespace {

tessival::WindowOptions mainWindowOptions() {
    tessival::WindowOptions options;
    options.size = QSizeF(1280, 820);
    options.minimumSize = QSizeF(900, 640);
    options.titleBarStyle = QStringLiteral("normal");
    options.windowButtonVisibility = true;
    options.title = QStringLiteral("Quorvel");
    return options;
}

}  // namespace

QUORVEL_APP_ENTRY(int argc, const char* const* argv) {
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    tessival::runMultiApp(tessival::MultiAppConfig(mainWindowOptions()), [](qint64) { return app::buildRootWidget(); });
}
