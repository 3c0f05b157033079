#include "root_widget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app {

QWidget* buildRootWidget() {
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("appRoot"));
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor(0xF7, 0xF7, 0xFB));
    palette.setColor(QPalette::WindowText, QColor(0x1F, 0x23, 0x33));
    root->setPalette(palette);

    auto* layout = new QVBoxLayout(root);
    layout->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(QStringLiteral("Quorvel"), root);
    title->setObjectName(QStringLiteral("appTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSize(28);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    auto* subtitle = new QLabel(QObject::tr("Your workspace is getting ready."), root);
    subtitle->setObjectName(QStringLiteral("appSubtitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    return root;
}

}  // namespace app
