#pragma once

#include "core/sequence/sequence_draft.h"

#include <QString>
#include <QWidget>

class Clock;
class DeviceLink;
class QAbstractItemModel;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTextEdit;
class QTimeEdit;
class QToolButton;
class FieldRule;
class PlanningBox;
class ReadoutView;
class UploadNotice;
struct EventReading;

// The sequence builder window: loads the device's event into its controls and uploads the
// event composed from them. Its controls are its own; tests find them by object name.
class TForm_BuildSequence : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_BuildSequence(DeviceLink *link, QWidget *parent = nullptr);

    // The device's listing: its event names, and its pulse names, which replace the start
    // entries of the pulse list.
    void showListing(const QStringList &eventNames, QAbstractItemModel *pulseNames);
    // Selects an event of the list and loads it; an entry the list does not have leaves it
    // without selection.
    void loadListedEvent(int entry);
    // No pulse is chosen for the sequence.
    void clearPulseChoice();
    void clearUploadNotice();
    // The fields set differ from the sequence the listed device holds.
    [[nodiscard]] bool hasUnsentWork() const;
    // Where the read-out takes the time from; the computer's clock until set.
    void setClock(const Clock &clock);
    // The sequence as the fields hold it now: the one place the fields are read.
    [[nodiscard]] SequenceDraft draft() const;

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
    void keepPulseChoiceAcrossListChanges();
    void captionRepeatCount();
    // A listing that would replace fields the device did not hold keeps them and asks whether
    // to keep them or take the device's sequence; false when there is nothing to keep.
    bool keepUnsentAcrossListing(int entry);
    // Every change of a field or of the device's copy: the captions and the read-out follow.
    void followDraft();
    // The captions of the fields that differ from the device's sequence in the warning colour,
    // with a tip that says so; none while no listed device answers.
    void markUnsentFields(const SequenceDraft &draft);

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
    PlanningBox *GroupBox_Planning;

    // The repeat text of the event last loaded.
    QString LoadedRepeat;
    // Store line of the selected event, 1-based; 0 when no event is listed.
    int SelectedEvent = 0;

    DeviceLink *m_link;
    UploadNotice *m_notice;
    // The pulse chosen before rows of the shared pulse list were inserted or removed.
    int m_choiceBeforeChange = -1;
    FieldRule *m_periodRule;
    FieldRule *m_repeatRule;
    ReadoutView *m_readout;
    // The device's sequence the fields were loaded from or last sent as, answered; empty for
    // none.
    QByteArray m_shownEventText;
    // Taken when the device went away: the fields held what it did not, and the pulse they
    // named.
    bool m_unsentBeforeListing = false;
    QString m_pulseBeforeListing;
};

extern TForm_BuildSequence *Form_BuildSequence;
