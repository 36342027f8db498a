/*
 * Shows a ListingStore's pulse entries as the rows of a flat Qt list model: row r is pulse entry
 * r, displayed by name, with the raw text under TextRole. Each edit is applied to the store inside
 * the matching begin/end or dataChanged notification, so attached views update row by row, while
 * setListing resets the whole model.
 */
#include "core/store/pulse_list_model.h"

#include "core/pulse/pulse_text.h"

PulseListModel::PulseListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int PulseListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : m_store.pulseCount();
}

QVariant PulseListModel::data(const QModelIndex &index, int role) const
{
    // A row outside the store gives no data for any role.
    const std::optional<QByteArray> text =
        index.isValid() ? m_store.pulseText(index.row()) : std::nullopt;
    if (!text)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromUtf8(PulseNameFromText(*text));
    case TextRole:
        return *text;
    default:
        return {};
    }
}

void PulseListModel::setListing(const ListingStore &listing)
{
    beginResetModel();
    // The model keeps its own copy of the listing.
    m_store = listing;
    endResetModel();
}

int PulseListModel::addPulse(const QByteArray &text)
{
    // Added to a copy first: a full store throws before any row is announced.
    ListingStore added = m_store;
    const int entry = added.addPulse(text);
    // The new entry is always the last row.
    beginInsertRows({}, entry, entry);
    m_store = added;
    endInsertRows();
    return entry;
}

void PulseListModel::setPulseText(int entry, const QByteArray &text)
{
    // An unknown entry throws from the store before dataChanged is emitted.
    m_store.setPulseText(entry, text);
    const QModelIndex changed = index(entry);
    emit dataChanged(changed, changed);
}

void PulseListModel::removePulse(int entry)
{
    // An unknown entry is ignored, so the begin/end calls never bracket a row that does not exist.
    if (!m_store.pulseText(entry))
        return;
    beginRemoveRows({}, entry, entry);
    m_store.removePulse(entry);
    endRemoveRows();
}
