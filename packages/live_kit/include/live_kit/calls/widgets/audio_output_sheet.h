#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QWidget>

#include "live_kit/calls/audio_output.h"

class QVBoxLayout;

namespace live_kit {

// The sheet that lists the audio route's outputs, the current one marked.
// The lists come from the call; `onClose` runs for the close button.
class AudioOutputSheet : public QWidget {
    Q_OBJECT
public:
    AudioOutputSheet(QList<AudioOutput> outputs, std::optional<AudioOutput> current, std::function<void()> onClose,
                     QWidget* parent = nullptr);

    // The sheet follows the call's outputs in place.
    void setOutputs(QList<AudioOutput> outputs, std::optional<AudioOutput> current);
    // The rows shown: one per output in list order, each knowing whether it is current.
    QList<QWidget*> rows() const { return m_rows; }
    QWidget* handle() const { return m_handle; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildRows();

    QList<AudioOutput> m_outputs;
    std::optional<AudioOutput> m_current;
    std::function<void()> m_onClose;
    QWidget* m_handle = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<QWidget*> m_rows;
};

}  // namespace live_kit
