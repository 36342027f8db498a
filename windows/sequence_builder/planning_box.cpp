/*
 * Builds a group box of planning controls: a check box that enables a UTC date-time and a margin
 * in seconds, and a camera exposure in milliseconds. Every edit of any control emits changed.
 * keepDark and exposureMs read the controls afresh on each call, giving no value while the box is
 * unchecked or the exposure is 0.
 */
#include "windows/sequence_builder/planning_box.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

PlanningBox::PlanningBox(QWidget *parent)
    : QGroupBox(tr("Planning"), parent)
{
    setObjectName(QStringLiteral("GroupBox_Planning"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 2, 8, 4);
    layout->setVerticalSpacing(2);

    CheckBox_KeepDark = new QCheckBox(tr("&Keep dark at"), this);
    CheckBox_KeepDark->setObjectName(QStringLiteral("CheckBox_KeepDark"));
    layout->addWidget(CheckBox_KeepDark, 0, 0);
    DateTime_KeepDark = new QDateTimeEdit(this);
    DateTime_KeepDark->setObjectName(QStringLiteral("DateTime_KeepDark"));
    // The edited moment is held in UTC, matching the "UTC ±" label beside it.
    DateTime_KeepDark->setTimeSpec(Qt::UTC);
    DateTime_KeepDark->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Today, in UTC as the moment is.
    DateTime_KeepDark->setDateTime(
        QDateTime(QDateTime::currentDateTimeUtc().date(), QTime(16, 40, 0), Qt::UTC));
    // Starts disabled because the check box starts unchecked; the toggled connections below keep
    // both in step.
    DateTime_KeepDark->setEnabled(false);
    layout->addWidget(DateTime_KeepDark, 0, 1);
    layout->addWidget(new QLabel(tr("UTC \u00b1"), this), 0, 2);
    Spin_DarkMargin = new QSpinBox(this);
    Spin_DarkMargin->setObjectName(QStringLiteral("Spin_DarkMargin"));
    // The margin goes from 0 up to one day in seconds.
    Spin_DarkMargin->setRange(0, 86400);
    Spin_DarkMargin->setValue(30);
    Spin_DarkMargin->setSuffix(tr(" s"));
    Spin_DarkMargin->setEnabled(false);
    layout->addWidget(Spin_DarkMargin, 0, 3);

    auto *exposureLabel = new QLabel(tr("&Camera exposure:"), this);
    layout->addWidget(exposureLabel, 1, 0);
    Spin_Exposure = new QSpinBox(this);
    exposureLabel->setBuddy(Spin_Exposure);
    Spin_Exposure->setObjectName(QStringLiteral("Spin_Exposure"));
    Spin_Exposure->setRange(0, 10000);
    // The minimum, 0, shows as "none", and exposureMs reports no value for it.
    Spin_Exposure->setSpecialValueText(tr("none"));
    Spin_Exposure->setSuffix(tr(" ms"));
    layout->addWidget(Spin_Exposure, 1, 1);

    connect(CheckBox_KeepDark, &QCheckBox::toggled, DateTime_KeepDark, &QWidget::setEnabled);
    connect(CheckBox_KeepDark, &QCheckBox::toggled, Spin_DarkMargin, &QWidget::setEnabled);
    // Toggling alone must signal a change, since keepDark switches between no value and a moment
    // even when the fields stay the same.
    connect(CheckBox_KeepDark, &QCheckBox::toggled, this, &PlanningBox::changed);
    connect(DateTime_KeepDark, &QDateTimeEdit::dateTimeChanged, this, &PlanningBox::changed);
    connect(Spin_DarkMargin, &QSpinBox::valueChanged, this, &PlanningBox::changed);
    connect(Spin_Exposure, &QSpinBox::valueChanged, this, &PlanningBox::changed);
}

std::optional<DarkMoment> PlanningBox::keepDark() const
{
    if (!CheckBox_KeepDark->isChecked())
        return std::nullopt;
    return DarkMoment {DateTime_KeepDark->dateTime().toUTC(), Spin_DarkMargin->value()};
}

std::optional<double> PlanningBox::exposureMs() const
{
    if (Spin_Exposure->value() == 0)
        return std::nullopt;
    // The whole milliseconds widen to double, so 250 becomes 250.0.
    return Spin_Exposure->value();
}
