#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

// An error that ends a handler and reaches the general error report.
class LuxoraError : public std::runtime_error
{
public:
    explicit LuxoraError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// A text that should be a decimal integer and is not.
class ConversionError : public LuxoraError
{
public:
    explicit ConversionError(const QByteArray &text);
};

// A curve whose divisor (duration or maximum level) is zero.
class DivisionByZeroError : public LuxoraError
{
public:
    DivisionByZeroError();
};

// Decimal text to a 32-bit integer: an optional sign and digits, nothing else.
int decimalToInt(const QByteArray &text);
int decimalToInt(const QString &text);
