#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTextEdit;
class QTimeEdit;
class QToolButton;
class SequenceFieldValidator;
struct EventReading;

// The sequence builder window: loads the device's event into its controls and uploads the
// event composed from them.
class TForm_BuildSequence : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_BuildSequence(QWidget *parent = nullptr);

    QGroupBox *GroupBox_Start;
    QLabel *Label_TitreDate;
    QDateEdit *ZVDatePicker_Sequence;
    QLabel *Label_TitreHeure;
    QTimeEdit *ZVTimePicker_Sequence;
    QGroupBox *GroupBox_Event;
    QLabel *Label_FlashName;
    QComboBox *ComboBox_ImpulseFiles;
    QGroupBox *GroupBox_Repeat;
    QLabel *Label_Period;
    QLineEdit *Edit_Period;
    QRadioButton *RadioButton_Endless;
    QRadioButton *RadioButton_Repeat;
    QLineEdit *Edit_Repeat;
    QComboBox *ComboBox_FichiersEve;
    QToolButton *SpeedButton_Send;
    QLabel *Label_Valider;
    QLabel *Label_Comment;
    QTextEdit *RichMemo_Events;

    // The repeat text of the event last loaded.
    QString LoadedRepeat;
    // Store line of the selected event, 1-based; 0 when no event is listed.
    int SelectedEvent = 0;

    void ComboBox_FichiersEveChange();
    void Edit_PeriodKeyPress(QChar &Key);
    void Edit_RepeatKeyPress(QChar &Key);
    void RadioButton_EndlessClick();
    void RadioButton_RepeatClick();
    void SpeedButton_SendClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void showReading(const EventReading &reading);

    SequenceFieldValidator *m_periodRule;
    SequenceFieldValidator *m_repeatRule;
};

extern TForm_BuildSequence *Form_BuildSequence;
