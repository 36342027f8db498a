#pragma once

#include <QCoreApplication>

class BarSeries;
class DeviceLink;
class FieldRule;
class FlashLamp;
class PulseChart;
class QAction;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSize;
class QToolButton;
class QWidget;

// The pulse design window's controls, as designed, built in one place: each one a child of the
// window under its designed object name, so the window owns them all.
class PulseDesignControls
{
    // Their texts are the window's, translated as such.
    Q_DECLARE_TR_FUNCTIONS(TForm_PulseDesign)

public:
    // Builds them on the window, at its designed size and face; the duplicate action joins its
    // context menu.
    PulseDesignControls(QWidget *window, DeviceLink *link, QAction *duplicate);

    // Places them for the window's new size.
    void fit(const QSize &windowSize) const;

    QGroupBox *GroupBox_PulseDefinition = nullptr;
    QLabel *Label_PulseName = nullptr;
    QComboBox *ComboBox_FichiersImp = nullptr;
    QToolButton *SpeedButton_Test = nullptr;
    QLabel *Label_Color = nullptr;
    FlashLamp *uELED_FlashColor = nullptr;
    QLabel *Label_RedLevel = nullptr;
    QLabel *Label_GreenLevel = nullptr;
    QLabel *Label_BlueLevel = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit_ImpulseDuration = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label_ImpulseMaxLevel = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QToolButton *SpeedButton_Square = nullptr;
    QToolButton *SpeedButton_Sinus = nullptr;
    QToolButton *SpeedButton_Triangle = nullptr;
    QToolButton *SpeedButton_RampUp = nullptr;
    QToolButton *SpeedButton_RampDown = nullptr;
    QToolButton *SpeedButton_New = nullptr;
    QToolButton *SpeedButton_Send = nullptr;
    QToolButton *SpeedButton_Rename = nullptr;
    QToolButton *SpeedButton_Delete = nullptr;
    QLabel *Label_Comment = nullptr;
    PulseChart *Chart_Impulse = nullptr;
    QColorDialog *ColorDialog = nullptr;
    // Beside the designed controls.
    FieldRule *m_durationRule = nullptr;
    BarSeries *m_series = nullptr;
    QLabel *m_notSent = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_previewAction = nullptr;
    QComboBox *m_previewSpeed = nullptr;
    QCheckBox *m_previewLoop = nullptr;

private:
    void createControls(QWidget *window, DeviceLink *link);
    void createEditControls(QWidget *window, QAction *duplicate);
    void setTabOrder(QWidget *window);
};
