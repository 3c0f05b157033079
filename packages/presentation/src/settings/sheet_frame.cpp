/*
 * Gives a settings sheet its common frame, with a styled background, an optional handle and a
 * header with title and close button, and returns the column to which the caller adds its own
 * content. It installs a layout on the sheet, so the sheet must not have one yet.
 */
#include "presentation/settings/sheet_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/theme/text_styles.h"

namespace presentation {

QVBoxLayout* buildSheetFrame(QWidget* sheet, const QString& objectName, const QString& titleKey,
                             QPushButton** closeButton) {
    using namespace shared;
    sheet->setObjectName(objectName);
    sheet->setAttribute(Qt::WA_StyledBackground);
    // The object name goes into the selector, so the background and corners apply to the sheet
    // alone and not to its children.
    sheet->setStyleSheet(QStringLiteral("#%1{background:#F4F6F8;border-top-left-radius:16px;"
                                        "border-top-right-radius:16px;}")
                             .arg(objectName));
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(0);
    // The handle is left out when the sheet is shown in a desktop dialog.
    if (!DesktopSheetDialog::isShown(sheet)) {
        auto* handle = new QWidget(sheet);
        handle->setFixedSize(36, 5);
        handle->setStyleSheet(QStringLiteral("background:#C9CED6;border-radius:2px;"));
        column->addWidget(handle, 0, Qt::AlignHCenter);
    }
    auto* header = new QWidget(sheet);
    header->setFixedHeight(48);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(header);
    TextStyles::black.builder(18, QColor::fromRgba(0xFF111827)).applyTo(title);
    // titleKey is copied into the closure, which can outlive the caller's string.
    onLanguage(title, [title, titleKey] { title->setText(shared::tr(titleKey)); });
    headerRow->addWidget(title, 1);
    auto* close = new QPushButton(header);
    close->setObjectName(QStringLiteral("sheetClose"));
    close->setFixedSize(44, 44);
    close->setCursor(Qt::PointingHandCursor);
    close->setIcon(AppIcons::closeThin({.color = QColor::fromRgba(0xFF3D4550), .width = 16}).icon());
    close->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    // With the sheet as context object the connection ends when the sheet is destroyed.
    QObject::connect(close, &QPushButton::clicked, sheet, [sheet] { AppRouter::pop(sheet); });
    headerRow->addWidget(close);
    column->addWidget(header);
    // Optional output: null is accepted, and OrganizationsSheet omits it.
    if (closeButton) *closeButton = close;
    return column;
}

}  // namespace presentation
