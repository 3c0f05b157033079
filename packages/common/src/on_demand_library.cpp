/*
 * Opens a shared library from the program's data/modules folder when a symbol is first asked for.
 * One mutex guards the library, so that loading, looking up a symbol and asking whether it is
 * loaded do not overlap.
 */
#include "common/on_demand_library.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QDir>

namespace common {

OnDemandLibrary::OnDemandLibrary(QString name) : m_name(std::move(name)) {
    // Built from m_name because the parameter has already been moved from.
    m_library.setFileName(QDir(folder()).filePath(m_name + QStringLiteral(".so")));
}

bool OnDemandLibrary::isLoaded() {
    QMutexLocker lock(&m_mutex);
    return m_library.isLoaded();
}

QString OnDemandLibrary::folder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/modules"));
}

QFunctionPointer OnDemandLibrary::resolve(const char* symbol) {
    QMutexLocker lock(&m_mutex);
    // A failed load is not remembered, so the next call tries again.
    if (!m_library.isLoaded() && !m_library.load())
        throw std::runtime_error("the " + m_name.toStdString() +
                                 " module cannot be opened: " + m_library.errorString().toStdString());
    QFunctionPointer function = m_library.resolve(symbol);
    if (!function) throw std::runtime_error("the " + m_name.toStdString() + " module has no " + std::string(symbol));
    return function;
}

}  // namespace common
