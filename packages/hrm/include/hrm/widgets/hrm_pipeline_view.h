#pragma once

#include <QList>
#include <QWidget>

#include "hrm_domain/entities/hrm_candidate_entity.h"

namespace hrm {

// The hiring flow of an application as one painted row of columns, 92 wide
// each: a connector line on each side of a numbered step, the stage's name
// under it. The path is dark up to the current stage and grey after it;
// steps before it show a check mark, the current one is filled. Without a
// current stage every step is grey.
class HrmPipelineView : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kColumnWidth = 92;

    enum class Step { done, current, later };
    enum class Line { none, dark, grey };
    // How one stage is drawn.
    struct StageLook {
        Step step;
        Line left;
        Line right;
        bool bold;  // the current stage's name
        bool greyName;
        bool operator==(const StageLook&) const = default;
    };
    static StageLook lookOf(int index, int count, int current);

    explicit HrmPipelineView(QWidget* parent = nullptr);

    void setStages(QList<hrm_domain::HrmLabelEntity> stages, int current);
    const QList<hrm_domain::HrmLabelEntity>& stages() const { return m_stages; }
    int current() const { return m_current; }
    // The step circle of a stage, in the widget's coordinates.
    QRectF stepRect(int index) const;
    // The stage's name as painted: at most two lines, the last cut.
    QStringList nameLines(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<hrm_domain::HrmLabelEntity> m_stages;
    int m_current = -1;
};

}  // namespace hrm
