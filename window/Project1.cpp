// The program's entry: application object, title, style, main window, event loop.
#include "DarkFrame.h"
#include "DisplayPlatform.h"
#include "FormFonts.h"
#include "QtTranslations.h"
#include "StyleManager.h"
#include "Unit1.h"
#include "tavelnor_config.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    // The window system, or one line on why there is none to use.
    if (const auto exitCode = DisplayPlatform::prepare(argc, argv))
        return *exitCode;
    QApplication application(argc, argv);
    if (const auto exitCode = DisplayPlatform::settle())
        return *exitCode;
    // Qt's own texts (context menus, message box buttons) in the desktop's language.
    QtTranslations::install(QLocale::system());
    // Every top-level window has its own taskbar entry here, so the main window owns it.
    // The title is the application name: a display name would be appended to window captions.
    QApplication::setApplicationName(QStringLiteral(TAVELNOR_PRODUCT_NAME));
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVELNOR_APP_ID));
    // The form's typeface for every window, dialogs included. Set before any control exists,
    // so that none first lays its text out in another face.
    QApplication::setFont(FormFonts::songFont(13));
    StyleManager::setStyle(QStringLiteral("TabletDark"));

    TForm1 Form1;
    // The style is dark, so is the frame the window system draws around it.
    DarkFrame::keep(&Form1);
    Form1.show();
    // Closing the main window (the last one) ends the loop with 0.
    return application.exec();
}
