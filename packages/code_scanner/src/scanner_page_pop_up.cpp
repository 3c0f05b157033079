/*
 * Builds the scanner page and links the camera view to the page's controller. A confirmed code
 * travels from CodeScannerWidget into initResults, then through showResult to the caller's
 * m_onResult. The controller comes from the BaseState factory, and initState runs before the view
 * that uses it is built.
 */
#include "code_scanner/scanner_page_pop_up.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "code_scanner/frame_source.h"
#include "code_scanner/scanner_widgets.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/base_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace code_scanner {

using namespace shared;

namespace {

// A button that paints nothing but its icon: 26 pixels in a 32 pixel square leave (32 - 26) / 2 =
// 3 at each side, so a click just beside the icon still counts.
class CloseIcon : public QAbstractButton {
public:
    explicit CloseIcon(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("scannerClose"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isDown()) p.setOpacity(0.6);
        AppIcons::closeSquare({.color = AppColors::foreground.s1, .width = 26}).paint(p, QRectF(3, 3, 26, 26));
    }
};

QLabel* centred(const QString& text, const TextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}

}  // namespace

ScannerPagePopUp::ScannerPagePopUp(std::function<void(std::optional<QString>)> onResult, SourceFactory source,
                                   QWidget* parent)
    : QWidget(parent),
      BaseState([] { return std::make_unique<ScannerController>(); }),
      m_onResult(std::move(onResult)) {
    setObjectName(QStringLiteral("scannerPage"));
    initState();
    // The source has no parent yet; the QrScannerWidget inside CodeScannerWidget adopts and starts
    // it. A factory must therefore return a heap object that its caller does not delete.
    FrameSource* frames = source ? source() : new CameraFrameSource;

    auto* view = new BaseView(
        [this, frames](QWidget* context) {
            auto* content = new QWidget(context);
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(16, 16, 16, 24);
            column->setSpacing(0);

            auto* header = new QHBoxLayout;
            auto* title = new QLabel(shared::tr(QStringLiteral("scan_qr_code")), content);
            TextStyles::bold.style(AppColors::foreground.s1, 22).applyTo(title);
            header->addWidget(title, 1);
            auto* close = new CloseIcon(content);
            connect(close, &QAbstractButton::clicked, this, [] {
                if (auto* nav = AppRouter::navigator()) nav->pop();
            });
            header->addWidget(close);
            column->addLayout(header);
            column->addSpacing(16);

            m_scanner = new CodeScannerWidget(
                frames,
                [this](const QString& code) {
                    // initResults comes first because showResult reads what it stored. If
                    // m_onResult throws, showResult runs the inner callback again without a value,
                    // so m_onResult can be called twice for one code.
                    ScannerController* c = controller();
                    c->initResults(code);
                    c->showResult([this](std::optional<QString> text) {
                        if (m_onResult) m_onResult(std::move(text));
                    });
                },
                content);
            // The stretch of 1 gives the camera view the height left over by the header, the
            // spacings and the guidance.
            column->addWidget(m_scanner, 1);
            column->addSpacing(18);
            column->addWidget(centred(shared::tr(QStringLiteral("scan_qr_step_1")),
                                      TextStyles::medium.style(AppColors::foreground.s1, 18), content));
            auto* step2 = centred(shared::tr(QStringLiteral("scan_qr_step_2")),
                                  TextStyles::regular.style(AppColors::grey.s500, 16), content);
            // Reserves two lines, so a translation that fits on one line takes the same height as
            // one that wraps once.
            step2->setMinimumHeight(step2->fontMetrics().height() * 2);
            column->addWidget(step2);
            return content;
        },
        {QString::fromLatin1(kPendingId)}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
}

ScannerPagePopUp::~ScannerPagePopUp() { dispose(); }

}  // namespace code_scanner
