#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include "common/stream.h"
#include "crm/pages/pipeline/crm_opportunity_filter.h"
#include "crm/pages/pipeline/crm_opportunity_filter_controller.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "crm/widgets/crm_sheet_frame.h"
#include "crm_domain/modules/lifecycle/entities/crm_lifecycle_entities.h"
#include "shared/framework/rx.h"
#include "shared/widgets/scaffolds/mini_app_painted.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace crm {

class CrmIconButton;
class CrmSmallButton;

// What the filter page closes with when Apply changed something.
struct CrmFilterChoice {
    CrmOpportunityFilterPtr filter;
    crm_domain::CrmPipelineEntity pipeline;
};

// The summary of picked entries: nothing for none, one or two joined by
// ", ", else the first two and " +" with the number of the others.
QString crmFilterSummary(const QStringList& names);
// The wide buttons of a page's or a sheet's action bar: green and filled
// (`primary`), else white and outlined.
QPushButton* crmActionButton(const QString& text, bool primary, QWidget* parent);
// A hairline across a column, in `color`.
QWidget* crmDivider(QColor color, QWidget* parent);
// A value of the slider as the page writes it: whole, grouped the Romanian
// way in every language (1.000.000).
QString crmSliderNumber(double value);

// A caption over a white box with a chevron that shows a value in dark, or
// in grey its placeholder (else the caption) when there is none. A click,
// Enter or Space taps it.
class CrmFilterField : public QAbstractButton {
    Q_OBJECT
public:
    CrmFilterField(QString caption, QWidget* parent = nullptr);
    const QString& caption() const { return m_caption; }
    // The value, or none to show the placeholder.
    void setValue(const std::optional<QString>& value, const QString& placeholder = {});
    QString shownText() const;
    bool showsValue() const { return m_value.has_value(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF boxRect() const;

    QString m_caption;
    std::optional<QString> m_value;
    QString m_placeholder;
};

// A range slider over [0, 1,000,000] in 100 steps of 10,000 with a handle
// for each end. Dragging a handle, or the arrow keys on the one last
// touched, reports both ends.
class CrmValueSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMax = 1000000;
    static constexpr int kSteps = 100;

    explicit CrmValueSlider(std::function<void(double start, double end)> onChange, QWidget* parent = nullptr);
    void setRange(double start, double end);
    double start() const { return m_start; }
    double end() const { return m_end; }
    // Where a value stands along the track, in the widget's coordinates.
    QPointF pointOf(double value) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double valueAt(qreal x) const;
    void moveHandle(bool upper, double value);
    qreal inset() const;

    std::function<void(double, double)> m_onChange;
    double m_start = 0;
    double m_end = kMax;
    std::optional<bool> m_dragging;  // true: the upper handle
    bool m_upperFocused = false;
};

// The saved views as a wrapping row of chips; a click on a chip taps it.
// The row takes Tab focus one chip at a time (Tab and Shift+Tab walk the
// chips before leaving the row), rings the focused chip as every control of
// the design system does, and Enter or Space taps it.
class CrmViewChips : public shared::MiniAppChipFlow {
    Q_OBJECT
public:
    explicit CrmViewChips(std::function<void(int)> onTap, QWidget* parent = nullptr);
    void setChips(QList<shared::MiniAppChipPaint> chips);
    QRectF boxOf(int index) const { return chipBoxes().value(index); }
    // The chip the keyboard is on while the row has focus; -1 without focus.
    int focusedChip() const { return hasFocus() ? m_focused : -1; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void tap(int index);

    std::function<void(int)> m_onTap;
    int m_focused = 0;
};

// Asks for a view's name: the trimmed text, or none when dismissed. "Save"
// and Enter take a name that is not blank.
class CrmViewNameSheet : public CrmSheetFrame {
    Q_OBJECT
public:
    explicit CrmViewNameSheet(QWidget* parent = nullptr);
    static QCoro::Task<std::optional<QString>> show();
    QLineEdit* input() const { return m_input; }
    QPushButton* saveButton() const { return m_save; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void submit();
    void refreshSave();

    QLineEdit* m_input = nullptr;
    QPushButton* m_save = nullptr;
};

// The filter of the pipeline page on a page of its own: a working copy of
// the filter and of the pipeline that Apply hands back when either changed,
// the saved views to apply, and the saving of the working filter as a view.
// Its controller ("crm_opportunity_filter_" and the page's identity) loads
// the option lists, the acquisition pages and the views for the page's life.
// The lifecycle domains are the pipeline page's own list, followed while the
// page is open: views, the picker and the scope of a saved view read them as
// they stand when used.
class CrmOpportunityFilterPage : public QWidget {
    Q_OBJECT
public:
    CrmOpportunityFilterPage(const shared::RxList<crm_domain::CrmLifecycleDomainEntity>& domains,
                             CrmOpportunityFilterPtr filter, crm_domain::CrmPipelineEntity pipeline,
                             QWidget* parent = nullptr);
    ~CrmOpportunityFilterPage() override;

    // Pushes the page and waits for it to close: the new filter and pipeline
    // after an Apply that changed something, else none.
    static QCoro::Task<std::optional<CrmFilterChoice>> show(
        const shared::RxList<crm_domain::CrmLifecycleDomainEntity>& domains, CrmOpportunityFilterPtr filter,
        crm_domain::CrmPipelineEntity pipeline);

    QString tag() const { return m_tag; }
    CrmOpportunityFilterController* controller() const { return m_options; }
    const CrmOpportunityFilterPtr& workingFilter() const { return m_filter; }
    const crm_domain::CrmPipelineEntity& chosenPipeline() const { return m_pipeline; }
    bool changed() const;

    // The field boxes by caption ("Pipeline", "Stage", "Source", ...).
    CrmFilterField* field(const QString& caption) const { return m_fields.value(caption); }
    CrmIconButton* closeButton() const { return m_close; }
    QPushButton* clearAllButton() const { return m_clearAll; }
    QPushButton* saveViewButton() const { return m_saveView; }
    QPushButton* applyButton() const { return m_apply; }
    QWidget* viewsRow() const { return m_viewsRow; }
    CrmViewChips* viewChips() const { return m_viewChips; }
    CrmValueSlider* slider() const { return m_slider; }
    QStringList sliderNumbers() const;
    QAbstractButton* createdBox() const { return m_created; }
    // The calendar icon while no bound is set, else the clear icon.
    CrmIconButton* createdIcon() const;
    QString createdText() const;
    CrmSmallButton* addCustomFieldButton() const { return m_addCustom; }
    QScrollArea* scroll() const { return m_scroll; }

    void applyView(const crm_domain::CrmSavedViewEntity& view);
    void apply();

private:
    QWidget* buildTopBar();
    QWidget* buildCreated();
    QWidget* buildValue();
    QWidget* buildCustomFields();
    QWidget* buildBottomBar();
    CrmFilterField* addField(const QString& caption, QWidget* parent);
    void setFilter(CrmOpportunityFilterPtr filter);
    void refresh();
    void refreshOptions();
    void refreshViews();
    void refreshCreated();
    void pickMany(const QString& caption, QList<CrmPickOption> options, QList<QString> picked,
                  std::function<CrmOpportunityFilterChange(const QList<QString>&)> change);
    void tapOptionField(crm_domain::CrmFilterOptionKind kind, const QString& caption);
    void tapSourceAssets();
    void pickPipeline();
    void pickStages();
    void pickCreated();
    void saveView();
    std::optional<crm_domain::CrmLifecycleDomainEntity> domainOf(qint64 pipelineId) const;

    QList<crm_domain::CrmLifecycleDomainEntity> m_domains;  // the pipeline page's list as it last changed
    CrmOpportunityFilterPtr m_opening;
    qint64 m_openingPipelineId;
    QString m_tag;
    CrmOpportunityFilterController* m_options = nullptr;
    crm_domain::CrmPipelineEntity m_pipeline;
    CrmOpportunityFilterPtr m_filter;

    QHash<QString, CrmFilterField*> m_fields;
    CrmIconButton* m_close = nullptr;
    QPushButton* m_clearAll = nullptr;
    QPushButton* m_saveView = nullptr;
    QPushButton* m_apply = nullptr;
    QWidget* m_viewsRow = nullptr;
    CrmViewChips* m_viewChips = nullptr;
    CrmValueSlider* m_slider = nullptr;
    QLabel* m_sliderFrom = nullptr;
    QLabel* m_sliderTo = nullptr;
    QAbstractButton* m_created = nullptr;
    CrmIconButton* m_createdPick = nullptr;
    CrmIconButton* m_createdClear = nullptr;
    CrmSmallButton* m_addCustom = nullptr;
    QScrollArea* m_scroll = nullptr;
    std::vector<common::Subscription> m_watching;
};

}  // namespace crm
