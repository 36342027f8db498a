#pragma once

#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"
#include "core/store/listing_store.h"

#include <QComboBox>
#include <QStringList>

// A pulse text as the device lists it: the generator's curve in the given colour.
inline QByteArray PulseText(const QByteArray &name, int red = 255, int green = 128, int blue = 0,
                            int kind = kSquare, int duration = 3)
{
    const int maxLevel = Luminance(red, green, blue);
    const ColorValue color = RGBToColor(red, green, blue);
    std::vector<ColorValue> bars;
    for (const ChartPoint &point : GenerateWave(kind, duration, maxLevel, red, green, blue, color))
        bars.push_back(point.color);
    return ComposePulseText(name, QByteArray::number(duration), QByteArray::number(maxLevel), kind,
                            color, bars);
}

// The event SEQ1 of the worked example, firing the given pulse.
inline QByteArray EventText(const QByteArray &pulse, const QByteArray &repeat = "0")
{
    return ComposeEventText("SEQ1", QDate(2013, 2, 18), QTime(16, 38, 42), pulse, "10", repeat);
}

// The names a list model shows in its rows.
inline QStringList Rows(const QAbstractItemModel *model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

inline QStringList Items(const QComboBox *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    return names;
}

// The store as a listing of these texts leaves it.
inline ListingStore ListedStore(const QList<QByteArray> &texts)
{
    ListingStore store;
    for (const QByteArray &text : texts)
        store.append(text);
    store.compact();
    return store;
}
