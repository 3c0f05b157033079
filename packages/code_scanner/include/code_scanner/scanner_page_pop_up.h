#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "code_scanner/scanner_controller.h"
#include "shared/screens/base_state.h"

namespace code_scanner {

class CodeScannerWidget;
class FrameSource;

// The shared camera scanner page that features open in a sheet: a title with
// a close icon, the camera view and two lines of guidance. Every delivered
// code goes to `onResult`. It shows the busy overlay while the QR approval
// ("scanQrAuthPendingId") runs.
class ScannerPagePopUp : public QWidget, public shared::BaseState<ScannerController> {
    Q_OBJECT
public:
    static constexpr const char* kPendingId = "scanQrAuthPendingId";
    using SourceFactory = std::function<FrameSource*()>;

    // `source` gives the pictures to read; none: the default camera.
    explicit ScannerPagePopUp(std::function<void(std::optional<QString>)> onResult = {}, SourceFactory source = {},
                              QWidget* parent = nullptr);
    ~ScannerPagePopUp() override;

    CodeScannerWidget* scanner() const { return m_scanner; }

private:
    std::function<void(std::optional<QString>)> m_onResult;
    CodeScannerWidget* m_scanner = nullptr;
};

}  // namespace code_scanner
