#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <utility>

// A caption as it is drawn: its mnemonic mark gone, "&&" drawn as "&".
inline QString WithoutMnemonic(QString caption)
{
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

// The letter a caption's single "&" marks, lower-cased; empty when it marks none.
inline QString MnemonicLetter(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

struct Caption
{
    const QWidget *control;
    QString text;
};

// The captions of a window's own buttons, labels and group boxes (not those of the windows it
// owns), hidden ones included.
inline QList<Caption> CaptionsOf(const QWidget *window)
{
    QList<Caption> captions;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() != window)
            continue;
        QString text;
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            text = button->text();
        else if (const auto *label = qobject_cast<const QLabel *>(widget))
            text = label->text();
        else if (const auto *box = qobject_cast<const QGroupBox *>(widget))
            text = box->title();
        if (!text.isEmpty())
            captions.append({widget, text});
    }
    return captions;
}

// The faults of a window's mnemonics, one line each: a letter marked twice, and a label's mark
// with no field to go to (the label would draw the "&" itself).
inline QStringList MnemonicFaults(const QWidget *window)
{
    QStringList faults;
    QList<Caption> seen;
    for (const Caption &caption : CaptionsOf(window)) {
        const QString letter = MnemonicLetter(caption.text);
        if (letter.isEmpty())
            continue;
        const auto *label = qobject_cast<const QLabel *>(caption.control);
        if (label != nullptr && label->buddy() == nullptr)
            faults << QStringLiteral("\"%1\" marks a letter but has no field").arg(caption.text);
        for (const Caption &other : seen) {
            if (MnemonicLetter(other.text) == letter)
                faults << QStringLiteral("Alt+%1: \"%2\" and \"%3\"")
                              .arg(letter.toUpper(), other.text, caption.text);
        }
        seen.append(caption);
    }
    return faults;
}
