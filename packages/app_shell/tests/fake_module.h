#pragma once

#include <functional>
#include <memory>
#include <stdexcept>

#include <qcoro/qcorotimer.h>
#include <QStringList>
#include <QTimer>

#include "shared/framework/app_module.h"

// A module that records its calls into a shared journal. Its init waits
// `initDelayMs` (so callers can overlap) and throws when `failInit` is set.
class FakeModule : public shared::AppModule {
public:
    FakeModule(QString tag, std::shared_ptr<QStringList> journal)
        : m_tag(std::move(tag)), m_journal(std::move(journal)) {}

    QString eventTag() const override { return m_tag; }
    QCoro::Task<> init(common::ServiceLocator&) override {
        m_journal->append(QStringLiteral("init ") + m_tag);
        if (initDelayMs > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(initDelayMs);
            co_await timer;
        }
        if (failInit) throw std::runtime_error("module wiring failed");
        m_journal->append(QStringLiteral("ready ") + m_tag);
    }
    void open() override { m_journal->append(QStringLiteral("open ") + m_tag); }

    int initDelayMs = 0;
    bool failInit = false;

private:
    QString m_tag;
    std::shared_ptr<QStringList> m_journal;
};
