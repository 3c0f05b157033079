#include "shared/theme/text_styles.h"

#include <mutex>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <QtConcurrent>

#include "common/assets.h"
#include "common/logger.h"

namespace shared {

namespace {

constexpr qreal kDesignToLogical = 0.8;
constexpr qreal kDefaultTextDesignSize = 14;

QString fontFileFor(int weight, const QString& family) {
    const QString stem =
        family == AppFonts::mailFamily ? QStringLiteral("fonts/InterMail-") : QStringLiteral("fonts/Inter-");
    switch (weight) {
        case 400: return stem + QStringLiteral("Regular.otf");
        case 500: return stem + QStringLiteral("Medium.otf");
        case 600: return stem + QStringLiteral("SemiBold.otf");
        case 700: return stem + QStringLiteral("Bold.otf");
        default: return {};
    }
}

bool ensureFamilyLoaded(int weight, const QString& family) {
    // The start-up worker registers the program's faces while the UI thread
    // may ask for one: a face asked for twice is added once, and the second
    // asker waits for it.
    static std::mutex mutex;
    static QHash<QString, bool> loaded;
    const QString relative = fontFileFor(weight, family);
    if (relative.isEmpty()) return false;
    std::lock_guard lock(mutex);
    if (loaded.value(relative)) return true;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    const int id = QFontDatabase::addApplicationFont(common::assetPath(relative));
    if (id < 0) {
        common::consoleLog(QStringLiteral("font: could not load %1").arg(relative));
        return false;
    }
    loaded.insert(relative, true);
    return true;
}

qreal logicalDpi() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->logicalDotsPerInchY();
    return 96.0;
}

}  // namespace

bool AppFonts::ensureLoaded(int weight) { return ensureFamilyLoaded(weight, family); }

bool AppFonts::ensureMailLoaded(int weight) { return ensureFamilyLoaded(weight, mailFamily); }

void AppFonts::warmUp() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // The font database guards itself: a screen that needs it sooner waits
    // for the worker. The program's own faces are read there too, where each
    // file would cost the first screen that names its weight.
    (void)QtConcurrent::run([] {
        (void)QFontDatabase::families();
        for (const int weight : {400, 500, 600, 700}) AppFonts::ensureLoaded(weight);
    });
}

QFont TextStyle::font() const {
    QFont result(fontFamily);
    result.setWeight(QFont::Weight(fontWeight));
    // Point sizes are converted back through the screen's logical DPI, so the
    // font keeps its size in logical pixels (with fractions) whatever the
    // desktop's text-scale setting.
    result.setPointSizeF(fontSize * 72.0 / logicalDpi());
    return result;
}

void TextStyle::applyTo(QWidget* widget) const {
    if (!widget) return;
    widget->setFont(font());
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

TextStyle FontFamily::builder(qreal fontSize, const QColor& color) const {
    AppFonts::ensureLoaded(m_weight);
    return TextStyle{AppFonts::family, m_weight, fontSize, color};
}

TextStyle FontFamily::style(const Args& args) const {
    const qreal size = args.size.value_or(kDefaultTextDesignSize) * kDesignToLogical;
    return builder(size, args.color.value_or(AppColors::foreground.s1));
}

}  // namespace shared
