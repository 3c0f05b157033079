#pragma once

#include <functional>

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include "hrm_domain/entities/hrm_candidate_entity.h"

namespace hrm {

// A candidate's documents as rows of one list.
class HrmDocumentListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces the rows; the same documents again change nothing.
    void setDocuments(QList<hrm_domain::HrmDocumentEntity> documents);
    const QList<hrm_domain::HrmDocumentEntity>& documents() const { return m_documents; }
    const hrm_domain::HrmDocumentEntity* documentAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<hrm_domain::HrmDocumentEntity> m_documents;
};

// One painted document row: a tinted document icon, the name on one line
// and under it the day it was added, and an open-in-new icon when the
// document has an address.
class HrmDocumentRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    HrmDocumentRowDelegate(HrmDocumentListModel* model, QObject* parent = nullptr);
    static int rowHeight();
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    HrmDocumentListModel* m_model;
};

// The documents as one white card of painted rows, as tall as its rows (it
// sits in a scrolling page). A click, or Enter, on a row with an address
// hands the address on; the others are inert.
class HrmDocumentListView : public QListView {
    Q_OBJECT
public:
    explicit HrmDocumentListView(QWidget* parent = nullptr);

    HrmDocumentListModel* documentModel() const { return m_model; }
    void setOnOpen(std::function<void(const QString& url)> onOpen) { m_onOpen = std::move(onOpen); }
    QRect rowRect(int row) const { return visualRect(m_model->index(row)); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void fitHeight();
    void open(const QModelIndex& index);

    HrmDocumentListModel* m_model;
    std::function<void(const QString& url)> m_onOpen;
};

}  // namespace hrm
