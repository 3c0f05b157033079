/*
 * Gives the session tests a complete set of services that talk to a fake server and keep their
 * data in temporary places. SetUp redirects the hosts, registers the packages and stores a pair of
 * tokens; tests then resolve what they need through get. TearDown empties the locator while the
 * server and the folder still exist.
 */
#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/http/api_hosts.h"
#include "common/service_locator.h"
#include "common/storage/secure_storage.h"
#include "super_data/data_module.h"
#include "super_data/super_data_dependencies.h"
#include "super_domain/super_domain_dependencies.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"

// The session packages wired as at start-up, against a fake server on
// 127.0.0.1, a store in a temporary folder and an in-memory credential store.
class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        common::ApiHosts hosts = common::ApiHosts::defaults();
        hosts.core = m_server.baseUrl();
        // Only this prefix separates CRM calls from core calls, since both hosts are the same fake
        // server.
        hosts.crm = m_server.baseUrl() + QStringLiteral("crm/");
        // The hosts are static state, so each test points them at its own server, and does so
        // before the packages are registered.
        common::ApiUrl::setHosts(hosts);
        m_storage = std::make_shared<common::InMemorySecureStorage>();
        super_data::registerNetworkDependencies(m_locator, m_storage);
        testing_support::await(super_data::configureSuperDataDependencies(m_locator, storeDirectory()));
        super_domain::configureSuperDomainDependencies(m_locator);
        m_storage->write(QStringLiteral("access"), QStringLiteral("acc"));
        // With tokens in place, a request without an authorization header shows that the call
        // leaves it out, not that there was nothing to send.
        testing_support::await(m_storage->write(QStringLiteral("refresh"), QStringLiteral("ref")));
    }
    // Releases the services, and with them the open store, before the members are destroyed.
    void TearDown() override { m_locator.reset(); }

    QString storeDirectory() const { return m_dir.filePath(super_data::kSuperAppStoreName); }
    // The raw bytes of the store's files, for checks that a secret is not there.
    QByteArray storeBytes() const {
        QByteArray all;
        // Files only, without subfolders; one that cannot be opened adds nothing to the result.
        for (const QString& name : QDir(storeDirectory()).entryList(QDir::Files)) {
            QFile f(QDir(storeDirectory()).filePath(name));
            if (f.open(QIODevice::ReadOnly)) all += f.readAll();
        }
        return all;
    }
    template <class T>
    std::shared_ptr<T> get(const QString& name = {}) {
        // An empty name asks for the registration without an instance name.
        return m_locator.get<T>(name);
    }

    QTemporaryDir m_dir;
    testing_support::FakeHttpServer m_server;
    common::ServiceLocator m_locator;
    std::shared_ptr<common::InMemorySecureStorage> m_storage;
};
