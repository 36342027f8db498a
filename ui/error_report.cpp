/*
 * Routes error texts to an installed hook, or else to a modal critical box over the active window;
 * ReportCurrentException turns the exception being handled into such a text.
 */
#include "ui/error_report.h"

#include <QApplication>
#include <QMessageBox>

namespace {
ErrorReportHook &hook()
{
    // A function-local static, built on first use and shared by the setter and the report.
    static ErrorReportHook instance;
    return instance;
}
} // namespace

void SetErrorReportHook(ErrorReportHook newHook)
{
    hook() = std::move(newHook);
}

void ShowErrorReport(const QString &message)
{
    if (hook()) {
        hook()(message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("LUXORA"), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QString::fromLatin1(kErrorReportBoxName));
    box.exec();
}

void ReportCurrentException()
{
    try {
        // Rethrows the active exception to sort it by type, so this must be called only inside a
        // catch handler.
        throw;
    } catch (const std::exception &e) {
        ShowErrorReport(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowErrorReport(QCoreApplication::translate("ErrorReport", "Unknown error"));
    }
}
