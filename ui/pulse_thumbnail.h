#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QStyledItemDelegate>

class QComboBox;

// The small picture of a pulse text's curve in its colours, on the chart's grey within a dark
// frame, so that a white and a black pulse both show on any list's background. A null pixmap for
// a text that cannot be read.
QPixmap PulseThumbnail(const QByteArray &pulseText, QSize size);

// Entries of a list of pulse names drawn with the picture of each pulse's curve before its name,
// from the text the list's model gives each row as PulseListModel::TextRole.
class PulseThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr QSize kSize {48, 18};

    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// The drop-down list of the device's pulse names shows the picture of each pulse, drawn from
// the text the device listed (or answered) for it.
void ShowPulseThumbnails(QComboBox *list);
