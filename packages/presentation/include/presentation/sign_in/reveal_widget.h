#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace presentation {

struct RevealWidgetArgs {
    int heightMs = 300;  // growing or shrinking from the top edge
    int fadeMs = 300;    // the child's opacity
};

// Shows its child or nothing, and animates each change: the child grows or
// shrinks from the top edge (ease in and out, clipped) while it fades in or
// out. Hidden, it takes no room, no pointer input and no focus. The child is
// built once and kept; only what is shown changes. Durations follow the
// design system's motion scale.
class RevealWidget : public QWidget {
    Q_OBJECT
public:
    using Args = RevealWidgetArgs;
    RevealWidget(QWidget* child, bool shown, Args args = {}, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    // The target state: shown, or on the way to it.
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    // How much of the child's height shows now, 0..1.
    qreal heightFactor() const { return m_factor; }
    qreal opacity() const { return m_opacity; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int childHeight(int width) const;
    void placeChild();
    void applyOpacity(qreal opacity);
    void settle();

    QWidget* m_child;
    Args m_args;
    bool m_shown;
    qreal m_factor;
    qreal m_opacity;
    QVariantAnimation m_height;
    QVariantAnimation m_fade;
};

}  // namespace presentation
