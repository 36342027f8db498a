#pragma once

#include "core/sequence/sequence_planning.h"

#include <QGroupBox>
#include <optional>

class QCheckBox;
class QDateTimeEdit;
class QSpinBox;

// Planning for a camera beside the sequence: a moment to keep dark (an event's predicted UTC
// and a margin) and the exposure to advise a pulse for; the read-out checks and advises.
class PlanningBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit PlanningBox(QWidget *parent = nullptr);

    [[nodiscard]] std::optional<DarkMoment> keepDark() const;
    // None while the exposure reads "none".
    [[nodiscard]] std::optional<double> exposureMs() const;

signals:
    void changed();

private:
    QCheckBox *CheckBox_KeepDark;
    QDateTimeEdit *DateTime_KeepDark;
    QSpinBox *Spin_DarkMargin;
    QSpinBox *Spin_Exposure;
};
