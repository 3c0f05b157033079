#pragma once

#include <functional>
#include <optional>

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

#include "common/date_time.h"
#include "crm/widgets/crm_rows_model.h"
#include "crm_domain/modules/lifecycle/entities/crm_lifecycle_entities.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_entity.h"

namespace shared {
class ChatPictures;
}

namespace crm {

// The texts and colours of an opportunity card.
struct CrmCardTexts {
    // "today", then days ("13d"), weeks ("2w"), months ("2mo") and years ("2y")
    // in the stage; none without a time.
    static std::optional<QString> age(const std::optional<common::DateTime>& enteredAt, const common::DateTime& now);
    // The value in the locale's grouped form with up to three decimals and the
    // currency; none for a missing, unreadable or zero value.
    static std::optional<QString> amount(const std::optional<QString>& value, const std::optional<QString>& currency);
    // A number in the locale's grouped form with up to three decimals.
    static QString decimal(double number);
    // The first characters of the name's first two words, upper-cased.
    static QString initials(const QString& name);
    // One of six colours, by the owner id's stable text hash.
    static QColor ownerColor(const QString& ownerId);
    // The owner's round avatar in `box`: the photo, else (and while it loads
    // or when it fails) the white initials at `fontSize` on the owner's colour.
    static void paintOwner(QPainter& p, const QRectF& box, const QString& name, const QString& id,
                           const std::optional<QString>& photoUrl, qreal fontSize, shared::ChatPictures* pictures);
};

// The rows of one column or of the list.
class CrmPipelineCardModel : public CrmCardsModel<crm_domain::CrmOpportunityEntity> {
    Q_OBJECT
public:
    using CrmCardsModel::CrmCardsModel;
    // The cards, then the trailing add item when there is one.
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // A column's last item: "Add " and the record name, after its cards.
    void setTrailer(const QString& label);
    const QString& trailer() const { return m_trailer; }
    bool isTrailer(int row) const { return !m_trailer.isEmpty() && row == m_rows.size(); }
    // The stages shown on the cards (the list form); none on the board.
    void setStages(QHash<qint64, crm_domain::CrmStageEntity> stages);
    const crm_domain::CrmStageEntity* stageOf(const crm_domain::CrmOpportunityEntity& row) const;
    bool showsStages() const { return m_showStages; }

private:
    QHash<qint64, crm_domain::CrmStageEntity> m_stages;
    QString m_trailer;
    bool m_showStages = false;
};

// Paints an opportunity card: its name and amount, the contact and company,
// the stage, the time in stage, the creation day and the owner's avatar.
class CrmPipelineCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CrmPipelineCardDelegate(shared::ChatPictures* pictures, std::function<common::DateTime()> now, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The card alone, in `rect` (no gap around it); `faint` at 30 %.
    void paintCard(QPainter& p, const QRectF& rect, const crm_domain::CrmOpportunityEntity& row,
                   const crm_domain::CrmStageEntity* stage, bool showStage) const;
    static qreal cardHeight(const crm_domain::CrmOpportunityEntity& row);
    static qreal trailerHeight();
    static qreal gap();

private:
    // A text as a card shows it (cut to `room` with an ellipsis), laid out
    // once and kept while cards show it: painting a card shapes no text again.
    struct ShownText {
        QStaticText text;
        qreal width = 0;
        qreal height = 0;
    };
    const ShownText& shown(const QFont& font, const QString& text, qreal room) const;
    // Draws it at `x`, centred in the line from `top`; returns its width.
    qreal drawShown(QPainter& p, const QFont& font, const QString& text, qreal x, qreal top, qreal lineHeight,
                    qreal room) const;
    void paintTrailer(QPainter& p, const QStyleOptionViewItem& option, const QString& label) const;

    mutable QHash<QString, ShownText> m_texts;

    shared::ChatPictures* m_pictures;
    std::function<common::DateTime()> m_now;
};

}  // namespace crm
