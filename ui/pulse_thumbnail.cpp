#include "ui/pulse_thumbnail.h"

#include "core/pulse/pulse_draft.h"
#include "core/pulse/pulse_thumbnail.h"
#include "core/store/pulse_list_model.h"
#include "ui/night_vision.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>

namespace {
// The chart's own plot grey and outline: white and black bars alike stand out on it.
const QColor kPlotColor(0x8C, 0x8C, 0x8C);
const QColor kOutlineColor(0x20, 0x20, 0x20);
} // namespace

QPixmap PulseThumbnail(const QByteArray &pulseText, QSize size)
{
    std::vector<ColorValue> samples;
    try {
        samples = PulseDraft::fromText(pulseText).samples();
    } catch (const LuxoraError &) {
        return {};
    }
    // At night dark, with dim red lines, as the chart.
    const bool night = NightVisionOn();
    const QPalette colours = QApplication::palette();
    const QColor outline = night ? colours.color(QPalette::Light) : kOutlineColor;
    QPixmap picture(size);
    picture.fill(outline);
    QPainter painter(&picture);
    const QRect plot = QRect(QPoint(0, 0), size).adjusted(1, 1, -1, -1);
    painter.fillRect(plot, night ? colours.color(QPalette::Base) : kPlotColor);
    painter.translate(plot.topLeft());
    // Room above the highest level, as on the chart: a full-level curve still shows its top.
    const int room = plot.height() / 6;
    painter.translate(0, room);
    for (const ThumbnailBar &bar : ThumbnailBars(samples, plot.size() - QSize(0, room))) {
        if (!bar.rect.isEmpty()) {
            painter.fillRect(
                bar.rect,
                ShownColour(QColor(Red(bar.colour), Green(bar.colour), Blue(bar.colour))));
        }
        // The curve's line along the tops, dark on any bar: a black pulse is a line at the base.
        const int top = std::min(bar.rect.top(), plot.height() - room - 1);
        painter.fillRect(QRect(bar.rect.left(), top, bar.rect.width(), 1), outline);
    }
    return picture;
}

void PulseThumbnailDelegate::initStyleOption(QStyleOptionViewItem *option,
                                             const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QPixmap picture =
        PulseThumbnail(index.data(PulseListModel::TextRole).toByteArray(), kSize);
    if (picture.isNull())
        return;
    // The same picture when chosen: a tinted one would show other colours than the pulse's.
    QIcon icon(picture);
    icon.addPixmap(picture, QIcon::Selected);
    option->icon = icon;
    option->decorationSize = kSize;
    option->features |= QStyleOptionViewItem::HasDecoration;
}

void ShowPulseThumbnails(QComboBox *list)
{
    list->setItemDelegate(new PulseThumbnailDelegate(list));
    // The pictures and the names side by side, wider than the closed list.
    list->view()->setMinimumWidth(PulseThumbnailDelegate::kSize.width() + 120);
}
