#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "common/stream.h"
#include "networking/pages/profile/qr_code_controller.h"
#include "networking/view_items/section_items.h"

class QLabel;
class QVBoxLayout;

namespace shared {
class TapArea;
class TwoButtonsRowWidget;
}  // namespace shared

namespace networking {

// The two-segment switch of the QR pop-up: the code (gallery icon) and the
// message (envelope). The chosen segment is filled with the teal gradient and
// its icon is white; a tap (or Enter on a focused segment) calls `onToggle`.
class CustomToggleButton : public QWidget {
    Q_OBJECT
public:
    CustomToggleButton(std::function<void(int)> onToggle, ToggleViewItem item, QWidget* parent = nullptr);

    void setItem(ToggleViewItem item);
    int selectedIndex() const { return m_item.selectedIndex; }
    shared::TapArea* segment(int index) const { return m_segments[index]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(int)> m_onToggle;
    ToggleViewItem m_item;
    shared::TapArea* m_segments[2] = {};
};

// The code's picture in a 220 square with a teal border, or the light grey
// placeholder while there is none.
class QrCodeWidget : public QWidget {
    Q_OBJECT
public:
    explicit QrCodeWidget(QrCodeViewItem item, QWidget* parent = nullptr);
    bool hasImage() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

// The personal card as a QR code, shared by its link or sent by e-mail.
class QrCodePopupWidget : public QWidget {
    Q_OBJECT
public:
    explicit QrCodePopupWidget(QString name, QWidget* parent = nullptr);
    ~QrCodePopupWidget() override;

    QRCodeController& controller() { return m_controller; }
    int tabIndex() const { return m_tabIndex; }
    // "share_qr_code" on the code tab, "send" on the message tab.
    QString rightTitleKey() const;
    void onToggle(int index);
    void onSave();

    CustomToggleButton* toggle() const { return m_toggle; }
    shared::TwoButtonsRowWidget* buttons() const { return m_buttons; }

private:
    void showRows(const QList<QrCodeRow>& rows);

    QString m_name;
    int m_tabIndex = 0;
    QByteArray m_shownImage;  // the share link's picture the code tab was made with
    QRCodeController m_controller;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    CustomToggleButton* m_toggle = nullptr;
    shared::TwoButtonsRowWidget* m_buttons = nullptr;
    std::vector<common::Subscription> m_subscriptions;
};

}  // namespace networking
