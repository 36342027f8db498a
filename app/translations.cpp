/*
 * Loads up to three Qt translators. Each is parented to the application and installed only when
 * its catalogue loads. Qt asks the translator installed last first.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace {
bool install(QCoreApplication *application, const QLocale &locale, const QString &name,
             const QString &folder)
{
    // If loading fails, the unique_ptr deletes the translator; on success, the application becomes
    // its owner as parent.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, name, QStringLiteral("_"), folder))
        return false;
    translator->setParent(application);
    QCoreApplication::installTranslator(translator.release());
    return true;
}
} // namespace

bool InstallTranslations(QCoreApplication *application, const QLocale &locale)
{
    // Qt's first, then the sources' own plural forms, so that the program's catalogue,
    // installed last, is asked first.
    install(application, locale, QStringLiteral("qtbase"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // The plural forms are always loaded for English, whatever the locale.
    install(application, QLocale(QLocale::English), QStringLiteral("plural_forms"),
            QStringLiteral(":/i18n"));
    return install(application, locale, QStringLiteral("luxora"), QStringLiteral(":/i18n"));
}
