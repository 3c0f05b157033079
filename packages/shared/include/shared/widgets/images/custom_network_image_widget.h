#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QImage>
#include <QString>
#include <QWidget>

class QSvgRenderer;
class QTimer;

namespace shared {

enum class ImageFit {
    Cover,    // fills the box, what overflows is cut off
    Contain,  // wholly inside the box
    Fill,     // stretched to the box
};

// What a CustomNetworkImageWidget shows.
struct NetworkImageViewItem {
    // A web address, an absolute local file path, or the path of an asset.
    std::optional<QString> url;
    // Builds the widget shown when there is nothing to load or loading fails.
    std::function<QWidget*(QWidget* parent)> placeholder;
    std::optional<ImageFit> fit;  // default cover (fill for vector pictures)
    // An image the caller already has; used instead of `url` except for
    // vector pictures.
    std::optional<QImage> provider;
    std::optional<qreal> width;   // default 128h
    std::optional<qreal> height;  // default 128h
};

// Shows an image from the network (through the loader's caches, with
// retries), a local file, an asset or the caller's own image, clipped to its
// box: a tinted box with a spinner while it loads, the placeholder when there
// is nothing to show or it failed.
class CustomNetworkImageWidget : public QWidget {
    Q_OBJECT
public:
    enum class State { Empty, Loading, Loaded, Failed };

    explicit CustomNetworkImageWidget(NetworkImageViewItem item, QWidget* parent = nullptr);
    ~CustomNetworkImageWidget() override;

    State state() const { return m_state; }
    bool isVector() const { return m_vector; }
    const NetworkImageViewItem& item() const { return m_item; }
    QSize sizeHint() const override;

signals:
    void stateChanged(shared::CustomNetworkImageWidget::State state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void start();
    void setState(State state);
    void showBytes(std::optional<QByteArray> bytes);
    void placeFallback();
    void paintLoading(QPainter& painter);

    NetworkImageViewItem m_item;
    QSizeF m_boxSize;
    State m_state = State::Empty;
    bool m_vector = false;
    QImage m_image;
    std::unique_ptr<QSvgRenderer> m_svg;
    QWidget* m_fallback = nullptr;  // placeholder or default icon, child
    QTimer* m_spin = nullptr;
    int m_spinAngle = 0;
};

}  // namespace shared
