/*
 * Gives failures a text form and equality by value.
 */
#include "common/failure.h"

namespace common {

QString ServerFailure::toString() const {
    return QStringLiteral("ServerFailure{errorObject: ") + jsonTextForm(m_errorObject) +
           QStringLiteral(", statusCode: ") + QString::number(m_statusCode) + u'}';
}

bool ServerFailure::equals(const Failure& other) const {
    const auto* o = dynamic_cast<const ServerFailure*>(&other);
    // The cast alone would also accept a subclass of this object's type, so equality could depend
    // on which side was asked.
    return o && typeid(*o) == typeid(*this) && o->m_statusCode == m_statusCode && o->m_errorObject == m_errorObject;
}

bool OtherFailure::equals(const Failure& other) const {
    const auto* o = dynamic_cast<const OtherFailure*>(&other);
    return o && o->m_message == m_message;
}

}  // namespace common
