#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>

class DeviceLink;
class QComboBox;

// The small picture of a pulse text's curve in its colours, on the chart's grey within a dark
// frame, so that a white and a black pulse both show on any list's background. A null pixmap for
// a text that cannot be read.
QPixmap PulseThumbnail(const QByteArray &pulseText, QSize size);

// Entries of a list of pulse names drawn with the picture of each pulse's curve before its name.
class PulseThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr QSize kSize {48, 18};

    // The text of the pulse of a row, empty when there is none.
    using TextOfRow = std::function<QByteArray(int row)>;

    PulseThumbnailDelegate(TextOfRow textOf, QObject *parent);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    TextOfRow m_textOf;
};

// The drop-down list of the device's pulse names shows the picture of each pulse, drawn from
// the text the device listed (or answered) for it.
void ShowPulseThumbnails(QComboBox *list, const DeviceLink *link);
