#pragma once

#include <QString>
#include <QStringList>

class QProcess;

namespace web_view {

// Opens the in-app web page (WebViewPage) in a process of its own, the page
// program `quorvel-webpage` beside this program, shown as its own window. Qt
// WebEngine and the shared GL contexts it needs are loaded there, when a page
// is opened, and never in the program: its start-up stays free of both.
class WebPageProcess {
public:
    // Checks the address against WebAddressPolicy and starts the page
    // program on it. The process belongs to the application object and ends
    // with it, or with its window. Null when the address is refused: nothing
    // starts. A page program that fails to start is logged.
    static QProcess* open(const QString& title, const QString& url);

    // The page program: quorvel-webpage in this program's folder.
    static QString program();
    // What the page program is started with: the title, whether loopback http
    // is allowed, and the address last.
    static QStringList arguments(const QString& title, const QString& url);
};

}  // namespace web_view
