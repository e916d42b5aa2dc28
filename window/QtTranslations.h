#pragma once

class QLocale;
class QTranslator;

// Qt's own texts (the text boxes' context menu, the standard buttons of message boxes) in the
// user's language, so that they match a window that is all Chinese on a Chinese desktop.
namespace QtTranslations {

// Loads Qt's translation for the locale's UI languages from where Qt's library info says its
// translations are, and installs it on the application (which owns it). Call it once the
// application object exists and before any window does. Null, and Qt's English texts, when
// there is nothing to translate into: no file for the locale, or an empty one (English).
QTranslator *install(const QLocale &locale);

} // namespace QtTranslations
