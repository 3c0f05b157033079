#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <QDir>
#include <QTest>

#include "shared/widgets/chat/chat_row_store.h"
#include "shared/widgets/chat/chat_widget.h"
#include "testing/await.h"
#include "widgets/painted_card.h"

// A chat list shown offscreen over a store of rows whose system and custom
// rows are drawn by the builders a test gives. The last card each builder
// made is kept, so a test can press one of its places with a real click.
class CardViewHost {
public:
    using CardBuilder = std::function<std::optional<conversation::cards::PaintedCard>(const shared::ChatRow&, qreal)>;

    // Narrower than the desktop width on phones, wider on the desktop.
    void show(bool desktop, CardBuilder systemCards, CardBuilder customCards, const QList<shared::ChatRow>& rows,
              shared::ChatWidget::RowBuilder otherCustomRows = {}) {
        store.setRows(rows);
        shared::ChatWidget::Options options;
        options.rowStore = &store;
        options.currentUserId = QStringLiteral("me");
        options.isDesktop = desktop;
        // Rows without a card go to `fallback`: views that are painted elements without named places.
        const auto wrap = [this](CardBuilder build,
                                 shared::ChatWidget::RowBuilder fallback = {}) -> shared::ChatWidget::RowBuilder {
            if (!build) return {};
            return
                [this, build, fallback](const shared::ChatRow& row, qreal width) -> std::optional<shared::ChatElement> {
                    auto card = build(row, width);
                    if (!card) return fallback ? fallback(row, width) : std::nullopt;
                    cards.insert_or_assign(row.id, *card);
                    return card->element();
                };
        };
        options.systemRowBuilder = wrap(std::move(systemCards));
        options.customRowBuilder = wrap(std::move(customCards), std::move(otherCustomRows));
        widget = std::make_unique<shared::ChatWidget>(std::move(options));
        widget->resize(desktop ? 1100 : 420, 900);
        widget->show();
        redraw();
    }

    // Lays the row out again and paints, as the page does when a card changes.
    void redraw(const QString& rowId = {}) {
        if (!rowId.isEmpty()) widget->relayoutRow(rowId);
        widget->repaint();
    }

    const conversation::cards::PaintedCard& card(const QString& rowId) {
        redraw();
        return cards.at(rowId);
    }

    // Clicks the middle of a named place of the row's card; false when the card has no such place.
    bool click(const QString& rowId, const QString& area) {
        const auto place = card(rowId).areaRect(area);
        auto element = widget->elementRect(rowId);
        if (!place || !element) return false;
        QPointF point = element->topLeft() + place->center();
        if (!widget->rect().contains(point.toPoint())) {
            // Scrolled into the middle of the view first, as a person would.
            widget->scrollBy(point.y() - widget->height() / 2.0);
            redraw();
            element = widget->elementRect(rowId);
            if (!element) return false;
            point = element->topLeft() + place->center();
        }
        QTest::mouseClick(widget.get(), Qt::LeftButton, {}, point.toPoint());
        return true;
    }

    void screenshot(const QString& name) {
        redraw();
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        widget->grab().save(QDir(dir).filePath(name + ".png"));
    }

    shared::ChatRowStore store;
    std::unique_ptr<shared::ChatWidget> widget;
    std::map<QString, conversation::cards::PaintedCard> cards;
};

// An operation a test finishes by hand: awaiting it waits until the test
// gives the result.
struct Pending {
    std::optional<bool> result;
    int calls = 0;
    int returned = 0;

    QCoro::Task<bool> wait() {
        ++calls;
        result.reset();
        while (!result) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        ++returned;
        co_return *result;
    }
};
