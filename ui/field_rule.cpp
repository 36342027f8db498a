#include "ui/field_rule.h"

#include <QLineEdit>
#include <algorithm>

FieldRule::FieldRule(int maxLength, CharacterRule allowed, QLineEdit *edit)
    : QValidator(edit)
    , m_edit(edit)
    , m_maxLength(maxLength)
    , m_allowed(std::move(allowed))
    , m_before(edit->text())
{
    edit->setMaxLength(maxLength);
    edit->setValidator(this);
    // The text before an edit: while validating, the line edit already holds the new one.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_before = text; });
}

QValidator::State FieldRule::validate(QString &input, int &position) const
{
    Q_UNUSED(position);
    const qsizetype shorter = std::min(input.size(), m_before.size());
    qsizetype prefix = 0;
    while (prefix < shorter && input.at(prefix) == m_before.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix
           && input.at(input.size() - 1 - suffix) == m_before.at(m_before.size() - 1 - suffix))
        ++suffix;
    const QStringView inserted = QStringView(input).mid(prefix, input.size() - prefix - suffix);
    if (inserted.isEmpty())
        return Acceptable;
    if (input.size() > m_maxLength)
        return Invalid;
    return std::all_of(inserted.begin(), inserted.end(), m_allowed) ? Acceptable : Invalid;
}

void FieldRule::setLoadedText(const QString &text)
{
    // Without the validator the line edit neither checks the text nor marks it invalid, which
    // would stop it from undoing a refused edit later.
    m_edit->setValidator(nullptr);
    m_edit->setMaxLength(std::max<int>(m_maxLength, int(text.size())));
    m_edit->setText(text);
    m_edit->setValidator(this);
}
