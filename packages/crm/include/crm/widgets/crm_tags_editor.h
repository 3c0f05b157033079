#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QWidget>

#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"

namespace crm {

// A record's tags as chips in their colours, then a dashed "+ Tag" button
// (a spinner while a save runs). A tap on any of them loads the options and
// opens the tag picker; the chosen tags go to the owner as the kept ones in
// their order, then the new ones in the options' order. The owner saves them
// and passes the tags it then holds.
class CrmTagsEditor : public QWidget {
    Q_OBJECT
public:
    using Load = std::function<QCoro::Task<QList<crm_domain::CrmFilterOptionEntity>>()>;
    using Change = std::function<QCoro::Task<>(QList<crm_domain::CrmOpportunityTagRef>)>;

    CrmTagsEditor(QList<crm_domain::CrmOpportunityTagRef> tags, bool busy, Load loadOptions, Change onChanged,
                  QWidget* parent = nullptr);

    void setTags(QList<crm_domain::CrmOpportunityTagRef> tags);
    void setBusy(bool busy);
    const QList<crm_domain::CrmOpportunityTagRef>& tags() const { return m_tags; }
    bool isBusy() const { return m_busy; }

    // The tag list after a pick: the kept tags in their order, then the
    // newly chosen options in the options' order.
    static QList<crm_domain::CrmOpportunityTagRef> picked(const QList<crm_domain::CrmOpportunityTagRef>& present,
                                                          const QList<crm_domain::CrmFilterOptionEntity>& options,
                                                          const QList<QString>& chosen);
    // A chip's background and text: the tag's colour at 14 % and the colour,
    // else the default purple.
    static std::pair<QColor, QColor> chipColors(const std::optional<QString>& color);

    // The chips' boxes and, last, the button's (or the spinner's), at the widget's width.
    QList<QRectF> boxes() const;
    QWidget* spinner() const { return m_spinner; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QRectF> boxesAt(int width) const;
    void placeSpinner();
    static QCoro::Task<> pick(QPointer<CrmTagsEditor> self);

    QList<crm_domain::CrmOpportunityTagRef> m_tags;
    bool m_busy;
    Load m_load;
    Change m_onChanged;
    QWidget* m_spinner = nullptr;
    // The chips' text widths, measured for `m_widthsFont`; empty until asked.
    mutable QList<qreal> m_textWidths;
    mutable QFont m_widthsFont;
};

}  // namespace crm
