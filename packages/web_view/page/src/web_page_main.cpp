// The in-app web page's own process. The program starts it when a screen
// opens a web page (WebPageProcess), so that Qt WebEngine, and the shared GL
// contexts it needs before the application object exists, load here and never
// in the program. It shows one WebViewPage as a window and ends when the
// window closes or its back button is pressed.
//
//     quorvel-webpage --title <title> [--allow-loopback-http] -- <address>
#include <QApplication>
#include <QCommandLineParser>

#include "web_view/web_address_policy.h"
#include "web_view/web_view_page.h"

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setDesktopFileName(QStringLiteral("Quorvel"));

    QCommandLineParser parser;
    const QCommandLineOption title(QStringLiteral("title"), QStringLiteral("The title of the page."),
                                   QStringLiteral("title"));
    const QCommandLineOption loopback(QStringLiteral("allow-loopback-http"),
                                      QStringLiteral("Allow http addresses on loopback hosts."));
    parser.addOptions({title, loopback});
    parser.addPositionalArgument(QStringLiteral("address"), QStringLiteral("The address to show."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1) parser.showHelp(2);

    web_view::WebAddressPolicy::setAllowLoopbackHttp(parser.isSet(loopback));
    web_view::WebViewPage* page = nullptr;
    page = new web_view::WebViewPage(parser.value(title), parser.positionalArguments().first(), nullptr,
                                     [&page] { page->close(); });
    if (!page->isLoading()) {
        delete page;
        return 2;
    }
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->setWindowTitle(parser.value(title));
    page->resize(1000, 760);
    page->show();
    return app.exec();
}
