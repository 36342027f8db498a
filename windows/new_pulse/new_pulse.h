#pragma once

#include <QDialog>

class FieldRule;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

// The name dialog of New and Rename. It only collects the name; its callers check it.
class TForm_NewPulse : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kNameLimit = 8;

    explicit TForm_NewPulse(QWidget *parent = nullptr);

    QLabel *Label_PulseName;
    QLineEdit *Edit_Name;
    // Says that the name is as long as a name can be, once it is.
    QLabel *Label_NameLimit;
    // OK does what Enter does; Cancel what Escape does.
    QDialogButtonBox *ButtonBox;

    bool NameAccepted = false;
    QString EnteredName;

    void FormActivate();
    // Enter accepts the name and closes the dialog.
    void Edit_NameKeyPress(int key);
    void FormClose();

    // Puts a name into the field whole, even one longer than a typed name may be.
    void setName(const QString &name);

    void done(int result) override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FieldRule *m_nameRule;
};

extern TForm_NewPulse *Form_NewPulse;
