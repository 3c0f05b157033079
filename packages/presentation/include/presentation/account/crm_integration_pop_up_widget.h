#pragma once

#include <functional>
#include <optional>

#include <QWidget>

namespace shared {
class TwoButtonsRowWidget;
}

namespace presentation {

// Offers the download of the companion call recorder: what it does, the
// access it asks for, and cancel or confirm. Confirm closes the pop-up
// first, then runs `onConfirm`.
class CrmIntegrationPopUpWidget : public QWidget {
    Q_OBJECT
public:
    CrmIntegrationPopUpWidget(std::function<void()> onConfirm, std::optional<QString> version,
                              QWidget* parent = nullptr);

    QWidget* versionPill() const { return m_versionPill; }
    shared::TwoButtonsRowWidget* buttons() const { return m_buttons; }

private:
    QWidget* m_versionPill = nullptr;
    shared::TwoButtonsRowWidget* m_buttons = nullptr;
};

}  // namespace presentation
