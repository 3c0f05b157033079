#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QWidget>

#include "shared/icons/vector_icon.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

// The sheet of the bottom bar's create button: six tiles and two
// quick-capture rows. Every tile and row closes the sheet first; "Task",
// "Meeting", "Deal" and "Lead" then open their page.
class CrmCreateSheet : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString label;
        shared::IconBuilder icon = nullptr;
        shared::MiniAppTint tint;
    };
    static QList<Item> items();

    explicit CrmCreateSheet(QWidget* parent = nullptr);
    // Shows the sheet (a dialog at desktop width, else a bottom sheet) and
    // completes when it closes.
    static QCoro::Task<> show();

    QWidget* tile(const QString& label) const;
    QWidget* quickCapture(int index) const;
    QWidget* closeButton() const { return m_close; }
    QWidget* dragHandle() const { return m_handle; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void close();
    void open(const QString& label);

    QWidget* m_close = nullptr;
    QWidget* m_handle = nullptr;
};

}  // namespace crm
