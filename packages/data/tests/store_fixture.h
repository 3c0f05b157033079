#pragma once

#include <memory>

#include <QTemporaryDir>

#include "data/data_module.h"
#include "data/modules/contacts/local/contact_local_source.h"
#include "data/modules/groups/local/group_local_source.h"
#include "relationship_fixture.h"
#include "testing/await.h"

// A stand-in for the phone-number library: "+" and digits is E.164 already,
// a Romanian national "07…" gains "+40", anything else cannot be read.
inline std::optional<QString> fakeE164(const QString& number) {
    QString digits;
    for (QChar c : number)
        if (c.isDigit()) digits += c;
    if (number.trimmed().startsWith(u'+') && digits.size() >= 8) return u'+' + digits;
    if (digits.startsWith(QLatin1String("07")) && digits.size() == 10) return QStringLiteral("+40") + digits.mid(1);
    return std::nullopt;
}

// The relationship store in a temporary folder with its contact and group
// sources, beside the fake service of RelationshipFixture.
struct RelationshipStoreFixture : RelationshipFixture {
    // Waits until every write posted to the store so far has committed and
    // its watches have delivered.
    void settle() {
        testing_support::await(store->read([](store::Transaction&) {}));
        testing_support::flushEvents();
    }

    QTemporaryDir dir;
    std::shared_ptr<store::Store> store =
        testing_support::await(data::DataModule::asyncCreateStore(dir.filePath(data::kNetworkingAppStoreName)));
    std::shared_ptr<data::ContactLocalSourceImpl> contactSource =
        std::make_shared<data::ContactLocalSourceImpl>(store, &fakeE164);
    std::shared_ptr<data::GroupLocalSourceImpl> groupSource = std::make_shared<data::GroupLocalSourceImpl>(store);
};

// Collects every value a stream delivers.
template <class T>
struct Recorder {
    explicit Recorder(common::Stream<T> stream) : subscription(stream.listen([this](const T& v) { values << v; })) {}
    bool waitFor(qsizetype count) {
        return testing_support::processEventsUntil([&] { return values.size() >= count; });
    }
    QList<T> values;
    common::Subscription subscription;
};
