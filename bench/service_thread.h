#pragma once

// A fake HTTP service on a thread of its own, so that the UI thread's figures
// hold only the program's own work.
#include <functional>
#include <memory>

#include <QSemaphore>
#include <QThread>

#include "testing/fake_http_server.h"

namespace bench_support {

class ServiceThread {
public:
    // `serve` sets the routes up, on the service's thread.
    explicit ServiceThread(const std::function<void(testing_support::FakeHttpServer&)>& serve) {
        m_thread.start();
        QSemaphore ready;
        QMetaObject::invokeMethod(
            m_anchor.get(),
            [this, &ready, &serve] {
                m_server = std::make_unique<testing_support::FakeHttpServer>();
                m_server->setRecording(false);
                serve(*m_server);
                m_base = m_server->baseUrl();
                ready.release();
            },
            Qt::QueuedConnection);
        ready.acquire();
    }
    ~ServiceThread() {
        QSemaphore done;
        QMetaObject::invokeMethod(
            m_anchor.get(),
            [this, &done] {
                m_server.reset();
                done.release();
            },
            Qt::QueuedConnection);
        done.acquire();
        m_thread.quit();
        m_thread.wait();
    }
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    QString baseUrl() const { return m_base; }

private:
    QThread m_thread;
    std::unique_ptr<QObject> m_anchor = [this] {
        auto anchor = std::make_unique<QObject>();
        anchor->moveToThread(&m_thread);
        return anchor;
    }();
    std::unique_ptr<testing_support::FakeHttpServer> m_server;
    QString m_base;
};

}  // namespace bench_support
