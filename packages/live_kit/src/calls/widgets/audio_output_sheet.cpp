/*
 * Shows the audio outputs as a white sheet with a drag handle, a translated title, a close button
 * and one row per output, the current one in bold teal. The constructor builds the fixed parts and
 * an empty rows layout, and rebuildRows fills it from m_outputs and m_current. setOutputs replaces
 * these two and rebuilds the rows when something changed. The sheet does not close itself: the
 * close button calls the onClose it was given.
 */
#include "live_kit/calls/widgets/audio_output_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"

namespace live_kit {

namespace audio_output_sheet_parts {

constexpr QRgb kPanel = 0xFFFFFFFF;
constexpr QRgb kHandle = 0xFFD0D5DD;
constexpr QRgb kText = 0xFF101828;
const QRgb kTeal = shared::AppColors::secondary.s2.rgba();

QString kindName(AudioOutputKind kind) {
    switch (kind) {
        case AudioOutputKind::bluetooth: return QStringLiteral("Bluetooth");
        case AudioOutputKind::earpiece: return QStringLiteral("Earpiece");
        case AudioOutputKind::speaker: return QStringLiteral("Speaker");
    }
    return {};
}

}  // namespace audio_output_sheet_parts

AudioOutputSheet::AudioOutputSheet(QList<AudioOutput> outputs, std::optional<AudioOutput> current,
                                   std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_outputs(std::move(outputs)), m_current(std::move(current)), m_onClose(std::move(onClose)) {
    using namespace audio_output_sheet_parts;
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(8);

    m_handle = new QWidget(this);
    m_handle->setObjectName(QStringLiteral("audioOutputHandle"));
    m_handle->setFixedSize(40, 4);
    // name() gives the colour as #rrggbb without its alpha, which loses nothing here because the
    // colour is opaque.
    m_handle->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 2px;").arg(QColor::fromRgba(kHandle).name()));
    column->addWidget(m_handle, 0, Qt::AlignHCenter);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("audioOutputTitle"));
    QFont bold = title->font();
    bold.setPixelSize(17);
    bold.setBold(true);
    title->setFont(bold);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(kText).name()));
    shared::onLanguage(title, [title] { title->setText(shared::tr(QStringLiteral("call_audio_output"))); });
    header->addWidget(title, 1);
    auto* close = new shared::BouncingWidget(
        shared::AppIcons::closeThin({.color = QColor::fromRgba(kText), .width = shared::units::h(20)}).widget(),
        [this] {
            // The callback may be empty, and calling an empty std::function would throw.
            if (m_onClose) m_onClose();
        },
        true, this);
    close->setObjectName(QStringLiteral("audioOutputClose"));
    header->addWidget(close);
    column->addLayout(header);

    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(4);
    column->addLayout(m_rowsLayout);
    rebuildRows();
}

void AudioOutputSheet::setOutputs(QList<AudioOutput> outputs, std::optional<AudioOutput> current) {
    // The sizes are compared first because std::equal reads as many items from m_outputs as the
    // new list holds. The order counts too: the same outputs in another order rebuild the rows.
    if (outputs.size() == m_outputs.size() &&
        std::equal(outputs.begin(), outputs.end(), m_outputs.begin(),
                   [](const AudioOutput& a, const AudioOutput& b) { return a.id == b.id && a.kind == b.kind; }) &&
        current == m_current)
        return;
    m_outputs = std::move(outputs);
    m_current = std::move(current);
    rebuildRows();
}

void AudioOutputSheet::rebuildRows() {
    using namespace audio_output_sheet_parts;
    // The rows are plain labels with no input of their own: replacing them
    // loses no focus or selection.
    for (auto* row : m_rows) delete row;
    // The labels are already deleted, so the list must be emptied before new rows are appended, or
    // the next rebuild would delete them again. Deleting a label also takes it out of the layout.
    m_rows.clear();
    for (const auto& output : m_outputs) {
        // Without a current output no row is marked. The mark is also kept as the property
        // "current" on the row.
        const bool selected = m_current && *m_current == output;
        auto* row = new QLabel(kindName(output.kind) + QStringLiteral("  ·  ") + output.id, this);
        row->setObjectName(QStringLiteral("audioOutputRow"));
        row->setProperty("current", selected);
        row->setStyleSheet(QStringLiteral("color: %1; padding: 10px 4px; %2")
                               .arg(QColor::fromRgba(selected ? kTeal : kText).name(),
                                    selected ? QStringLiteral("font-weight: bold;") : QString()));
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
}

void AudioOutputSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The handle is hidden when the sheet is shown in a desktop dialog. This is asked at each show
    // and not in the constructor, as the sheet may be put into its dialog later.
    m_handle->setVisible(!shared::DesktopSheetDialog::isShown(this));
}

void AudioOutputSheet::paintEvent(QPaintEvent*) {
    using namespace audio_output_sheet_parts;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = 20;
    QPainterPath panel;
    // The shape reaches one radius below the widget and the clip cuts that part off, so only the
    // top corners look round. In a sheet 300 high the shape ends at 320, and its lower curves lie
    // between 300 and 320, out of view.
    panel.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
    painter.setClipRect(rect());
    painter.fillPath(panel, QColor::fromRgba(kPanel));
}

}  // namespace live_kit
