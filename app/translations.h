#pragma once

class QCoreApplication;
class QLocale;

// The program's texts, and Qt's own (its buttons and dialogs), in the first of the locale's
// languages that has a catalogue; English, the source texts with their plural forms, when none
// has. Returns whether
// the program's catalogue was found.
bool InstallTranslations(QCoreApplication *application, const QLocale &locale);
