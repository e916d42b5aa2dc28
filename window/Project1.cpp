// The program's entry: application object, title, style, main window, event loop.
#include "StyleManager.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Every top-level window has its own taskbar entry here, so the main window owns it.
    // The title is the application name: a display name would be appended to window captions.
    QApplication::setApplicationName(QStringLiteral("Tavelnor"));
    StyleManager::setStyle(QStringLiteral("TabletDark"));

    TForm1 Form1;
    Form1.show();
    // Closing the main window (the last one) ends the loop with 0.
    return application.exec();
}
