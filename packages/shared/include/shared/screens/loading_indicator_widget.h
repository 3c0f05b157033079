#pragma once

#include <optional>

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

namespace shared {

// The busy spinner: a turning arc `size` logical pixels across, in `color`
// (the application's progress colour when none).
class LoadingIndicatorWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kDefaultSize = 30;

    explicit LoadingIndicatorWidget(qreal size = kDefaultSize, std::optional<QColor> color = std::nullopt,
                                    QWidget* parent = nullptr);

    qreal indicatorSize() const { return m_size; }
    QColor color() const { return m_color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    qreal m_size;
    QColor m_color;
    QVariantAnimation m_turn;
};

}  // namespace shared
