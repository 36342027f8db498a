#pragma once

#include <QString>
#include <exception>
#include <functional>

// The application's general error report: a message box with the error's text. Tests may
// install a hook that receives the text instead.
void ShowErrorReport(const QString &message);

using ErrorReportHook = std::function<void(const QString &)>;
void SetErrorReportHook(ErrorReportHook hook);

// Object name of the report's message box.
inline constexpr const char *kErrorReportBoxName = "ErrorReport";

void ReportCurrentException();

// Wraps a handler so that no exception crosses Qt's event loop: every handler connected to a
// signal is entered through this guard.
template<typename Handler>
auto Guarded(Handler handler)
{
    return [handler]() {
        try {
            handler();
        } catch (...) {
            ReportCurrentException();
        }
    };
}
