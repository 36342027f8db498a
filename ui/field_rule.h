#pragma once

#include <QString>
#include <QValidator>
#include <functional>

class QLineEdit;

// The typing rule of a one-line field: what an edit inserts (typed, pasted or dropped) must be
// characters the rule allows and may not leave the field longer than its limit. Only the
// inserted part is checked, so a loaded text that breaks the rule can still be shortened.
class FieldRule : public QValidator
{
    Q_OBJECT
public:
    using CharacterRule = std::function<bool(QChar)>;

    FieldRule(int maxLength, CharacterRule allowed, QLineEdit *edit);

    State validate(QString &input, int &position) const override;

    // Puts a loaded text into the field whole, neither filtered nor cut.
    void setLoadedText(const QString &text);

private:
    QLineEdit *m_edit;
    int m_maxLength;
    CharacterRule m_allowed;
    QString m_before;
};
