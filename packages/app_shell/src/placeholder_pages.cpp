/*
 * Builds the page that takes the root's place when start-up fails: a heading over centred lines of
 * text, made from plain labels so that it needs no service from the locator.
 */
#include "app_shell/placeholder_pages.h"

#include <QLabel>
#include <QVBoxLayout>

#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"

namespace app_shell {

using shared::AppColors;
using shared::TextStyles;

namespace {

QWidget* centredPage(const QString& objectName, const QString& title, const QStringList& lines,
                     const QColor& titleColor) {
    // Made without a parent, so the caller owns the page until a layout or parent widget takes it.
    auto* page = new QWidget;
    page->setObjectName(objectName);
    // A child widget leaves its background unpainted by default; without this the palette's Window
    // colour set below would not show.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, AppColors::surface.s3);
    page->setPalette(palette);
    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(12);
    auto* heading = new QLabel(title, page);
    // For startupFailurePage the heading is named startupFailurePageTitle.
    heading->setObjectName(objectName + QStringLiteral("Title"));
    heading->setAlignment(Qt::AlignCenter);
    TextStyles::bold.style(titleColor, 36).applyTo(heading);
    layout->addWidget(heading);
    for (const QString& line : lines) {
        auto* text = new QLabel(line, page);
        text->setAlignment(Qt::AlignCenter);
        // A long exception text wraps instead of widening the window, and can be selected for
        // copying.
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        TextStyles::regular.style(AppColors::foreground.s3, 16).applyTo(text);
        layout->addWidget(text);
    }
    return page;
}

}  // namespace

QWidget* buildStartupFailurePage(const QString& message) {
    return centredPage(QStringLiteral("startupFailurePage"), QObject::tr("Quorvel could not start"),
                       {QObject::tr("Something went wrong while the program was starting:"), message,
                        QObject::tr("Close this window and start Quorvel again.")},
                       AppColors::foreground.s1);
}

}  // namespace app_shell
