#pragma once

#include <ctime>

#include <QByteArray>
#include <QtGlobal>

namespace testing_support {

// Sets the time zone (TZ) for the life of the object, so that local times
// have a known offset, and puts the old one back.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_previous(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope() {
        if (m_had)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    bool m_had;
    QByteArray m_previous;
};

}  // namespace testing_support
