#pragma once

#include "core/store/listing_store.h"

#include <QAbstractListModel>

// The device's pulses as a list, one row per pulse entry of the listing store it holds: the one
// source of pulse names for every list that shows them. The store changes only through it, so
// each list follows every change, row by row.
class PulseListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // A row's pulse text, for what is drawn from it beside the name.
    static constexpr int TextRole = Qt::UserRole;

    explicit PulseListModel(QObject *parent = nullptr);

    const ListingStore &store() const { return m_store; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // A complete listing in place of the store.
    void setListing(const ListingStore &listing);
    // The store's changes by entry, each told as the rows it moves.
    int addPulse(const QByteArray &text);
    void setPulseText(int entry, const QByteArray &text);
    void removePulse(int entry);
    // The sequence changes no row.
    void setEventText(const QByteArray &text) { m_store.setEventText(text); }

private:
    ListingStore m_store;
};
