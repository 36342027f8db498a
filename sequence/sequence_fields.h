#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// The typing rule of the period and repeat fields: character codes 48 to 58 (the digits and
// ":"), backspace and Enter; any other character becomes the null character and is dropped.
QChar FilterSequenceKey(QChar key);

// Keeps pasted and dropped text to the typing rule: what an edit inserts must be digits or ":"
// and may not leave the field longer than its limit. Only the inserted part is checked, so a
// loaded text that breaks the rule can still be shortened.
class SequenceFieldValidator : public QValidator
{
    Q_OBJECT
public:
    SequenceFieldValidator(int maxLength, QLineEdit *edit);

    State validate(QString &input, int &position) const override;

    // Puts a loaded text into the field whole, neither filtered nor cut.
    void setLoadedText(const QString &text);

private:
    QLineEdit *m_edit;
    int m_maxLength;
    QString m_before;
};
