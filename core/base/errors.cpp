/*
 * Builds the messages of the error types, translated in the Errors context through Texts. It also
 * parses decimal text strictly into an int, throwing ConversionError with the original text on any
 * bad input.
 */
#include "core/base/errors.h"

#include <QCoreApplication>
#include <limits>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Errors)
};
} // namespace

LuxoraError::LuxoraError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

ConversionError::ConversionError(const QByteArray &text)
    : LuxoraError(Texts::tr("\"%1\" is not a valid integer value").arg(QString::fromUtf8(text)))
{
}

DivisionByZeroError::DivisionByZeroError()
    : LuxoraError(Texts::tr("Division by zero"))
{
}

int decimalToInt(const QByteArray &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text and a sign with no digits are refused.
    if (i == text.size())
        throw ConversionError(text);
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            throw ConversionError(text);
        value = value * 10 + (c - '0');
        // Accumulation stops once past 2147483648, so the qint64 never overflows. One more than
        // int's maximum is let through for "-2147483648"; a positive 2147483648 is refused once
        // the sign has been applied.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            throw ConversionError(text);
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        throw ConversionError(text);
    return int(value);
}

int decimalToInt(const QString &text)
{
    return decimalToInt(text.toUtf8());
}
