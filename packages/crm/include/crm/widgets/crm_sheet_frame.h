#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace crm {

// The frame of the CRM's pickers: a white panel with rounded top corners, the
// drag handle (left out inside the desktop sheet dialog) and the title.
class CrmSheetFrame : public QWidget {
    Q_OBJECT
public:
    CrmSheetFrame(const QString& title, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return m_column; }
    QWidget* handle() const { return m_handle; }
    QLabel* title() const { return m_title; }
    // The panel's height at most this share of the window's.
    void setHeightShare(qreal share);
    qreal heightShare() const { return m_share; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
    QWidget* m_handle;
    QLabel* m_title;
    qreal m_share = 0.8;
};

}  // namespace crm
