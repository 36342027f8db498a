#include "windows/new_pulse/new_pulse.h"

#include "ui/error_report.h"
#include "ui/field_rule.h"
#include "ui/window_style.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm_NewPulse *Form_NewPulse = nullptr;

TForm_NewPulse::TForm_NewPulse(QWidget *parent)
    : QDialog(parent, Qt::Dialog | kCloseBoxOnly)
{
    setObjectName(QStringLiteral("Form_NewPulse"));
    setWindowTitle(tr("New Pulse"));
    // Taller than designed, for the limit's notice and the buttons beneath the name.
    setFixedSize(204, 92);
    move(763, 679);

    Label_PulseName = new QLabel(tr("&Name:"), this);
    Label_PulseName->setObjectName(QStringLiteral("Label_PulseName"));
    Label_PulseName->move(16, 12);

    Edit_Name = new QLineEdit(this);
    Edit_Name->setObjectName(QStringLiteral("Edit_Name"));
    Edit_Name->setGeometry(60, 8, 108, 21);
    // Any character may be typed; its callers check the name.
    m_nameRule = new FieldRule(
        kNameLimit, [](QChar) { return true; }, Edit_Name);
    Edit_Name->installEventFilter(this);
    Label_PulseName->setBuddy(Edit_Name);

    Label_NameLimit = new QLabel(tr("%n characters at most", nullptr, kNameLimit), this);
    Label_NameLimit->setObjectName(QStringLiteral("Label_NameLimit"));
    Label_NameLimit->setGeometry(16, 32, 180, 16);
    Label_NameLimit->setVisible(false);
    SetTextColor(Label_NameLimit, Qt::red);
    connect(Edit_Name, &QLineEdit::textChanged, Label_NameLimit, [this](const QString &text) {
        Label_NameLimit->setVisible(text.size() >= kNameLimit);
    });

    ButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ButtonBox->setObjectName(QStringLiteral("ButtonBox"));
    ButtonBox->setGeometry(8, 54, 188, 30);
    // Enter in the field is its own; the buttons are for the mouse and Tab.
    ButtonBox->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    ButtonBox->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    // Named here so that their letters are known not to clash with the name's.
    ButtonBox->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
    ButtonBox->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
    connect(ButtonBox, &QDialogButtonBox::accepted, this,
            Guarded([this] { Edit_NameKeyPress(Qt::Key_Return); }));
    connect(ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TForm_NewPulse::event(QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        FormActivate();
    const bool result = QDialog::event(event);
    if (event->type() == QEvent::Show) {
        KeepOnScreen(this);
        // A name shown again (a refused one, or the pulse's own) is replaced by typing.
        Edit_Name->setFocus();
        Edit_Name->selectAll();
    }
    return result;
}

bool TForm_NewPulse::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit_Name && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        Guarded([this, key] { Edit_NameKeyPress(key); })();
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_NewPulse::FormActivate()
{
    NameAccepted = false;
}

void TForm_NewPulse::Edit_NameKeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    NameAccepted = true;
    EnteredName = Edit_Name->text();
    accept();
}

void TForm_NewPulse::setName(const QString &name)
{
    m_nameRule->setLoadedText(name);
}

void TForm_NewPulse::FormClose()
{
    if (NameAccepted)
        return;
    EnteredName.clear();
    Edit_Name->clear();
}

void TForm_NewPulse::done(int result)
{
    // Every way of closing (Enter, the close box, Escape) passes here.
    FormClose();
    QDialog::done(result);
}
