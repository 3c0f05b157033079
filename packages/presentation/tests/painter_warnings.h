#pragma once

#include <QStringList>
#include <QtGlobal>

namespace sign_in_test {

// Collects the painter's complaints ("A paint device can only be painted by
// one painter at a time", "QPainter::begin: ...") while installed; every
// message still reaches the handler before it.
class PainterWarnings {
public:
    PainterWarnings() {
        s_messages.clear();
        s_previous = qInstallMessageHandler(&PainterWarnings::handle);
    }
    ~PainterWarnings() { qInstallMessageHandler(s_previous); }
    static const QStringList& messages() { return s_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.contains(QLatin1String("QPainter")) || message.contains(QLatin1String("paint device")) ||
            message.contains(QLatin1String("Painter not active")))
            s_messages << message;
        if (s_previous) s_previous(type, context, message);
    }
    static inline QStringList s_messages;
    static inline QtMessageHandler s_previous = nullptr;
};

}  // namespace sign_in_test
