/*
 * Checks PulseListModel, a list model holding a ListingStore whose rows are its pulse names. Each
 * data row applies one step through the model and expects exactly one item-model signal, or none,
 * naming the row that changed. QAbstractItemModelTester watches every signal. After the step, the
 * rows, the store's pulse names and each row's TextRole must agree.
 */
#include "core/store/pulse_list_model.h"
#include "listing_texts.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The rows follow every change of the store they hold, each told by the signal a list needs to
// follow it without being rebuilt.
class PulseListModelTest : public QObject
{
    Q_OBJECT
private slots:
    void rowsFollowTheStore_data();
    void rowsFollowTheStore();
    void aFullStoreAddsNoRow();
};

void PulseListModelTest::rowsFollowTheStore_data()
{
    const QList<QByteArray> listed {EventText("A"), PulseText("A"), PulseText("B")};
    QTest::addColumn<QList<QByteArray>>("listing");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("rows");
    // The row column is the entry the signal must name, or -1 when it names none or no signal is
    // due.
    QTest::newRow("listing") << listed << "list"
                             << "reset" << -1 << QStringList {"A", "B"};
    QTest::newRow("added") << listed << "add"
                           << "inserted" << 2 << QStringList {"A", "B", "NEW"};
    QTest::newRow("added as the first pulse") << QList<QByteArray> {EventText("A")} << "add"
                                              << "inserted" << 0 << QStringList {"NEW"};
    QTest::newRow("renamed") << listed << "rename"
                             << "changed" << 1 << QStringList {"A", "NEW"};
    QTest::newRow("removed") << listed << "remove"
                             << "removed" << 0 << QStringList {"B"};
    // Setting the event text leaves every pulse entry in place, so no row signal is expected.
    QTest::newRow("sequence changes no row") << listed << "event"
                                             << "" << -1 << QStringList {"A", "B"};
}

void PulseListModelTest::rowsFollowTheStore()
{
    QFETCH(QList<QByteArray>, listing);
    QFETCH(QString, step);
    QFETCH(QString, signal);
    QFETCH(int, row);
    QFETCH(QStringList, rows);
    PulseListModel model;
    // Fails the test on any signal that does not match the rows before and after it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const ListingStore store = ListedStore(listing);
    // Except in the list step, the listing is set before the spies exist, so its reset is not
    // counted.
    if (step != "list")
        model.setListing(store);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    const QByteArray added = PulseText("NEW", 0, 0, 255);
    if (step == "list")
        model.setListing(store);
    else if (step == "add")
        QCOMPARE(model.addPulse(added), row);
    else if (step == "rename")
        model.setPulseText(row, added);
    else if (step == "remove")
        model.removePulse(row);
    else
        model.setEventText(EventText("B", "5"));

    QCOMPARE(reset.count(), signal == "reset" ? 1 : 0);
    for (auto [spy, name] : {std::pair {&inserted, "inserted"}, std::pair {&changed, "changed"},
                             std::pair {&removed, "removed"}}) {
        QCOMPARE(spy->count(), signal == name ? 1 : 0);
        if (signal != name)
            continue;
        // dataChanged tells its first index; the row signals their parent, then the first row.
        const QVariantList told = spy->constFirst();
        QCOMPARE(signal == "changed" ? told.at(0).toModelIndex().row() : told.at(1).toInt(), row);
    }
    QCOMPARE(Rows(&model), rows);
    // The model's rows and its store must list the same pulse names in the same order.
    QCOMPARE(model.store().pulseNames(), rows);
    // The pictures beside the names are drawn from the row's own text.
    for (int entry = 0; entry < model.rowCount(); ++entry)
        QCOMPARE(model.index(entry).data(PulseListModel::TextRole).toByteArray(),
                 model.store().pulseText(entry).value_or(QByteArray()));
    // The added or renamed row must carry the new text itself, not only a matching name.
    if (step == "add" || step == "rename")
        QCOMPARE(model.index(row).data(PulseListModel::TextRole).toByteArray(), added);
}

// A full store makes addPulse throw, and the model must throw before announcing an insert, so no
// rowsAboutToBeInserted is seen and the row count stays kCount.
void PulseListModelTest::aFullStoreAddsNoRow()
{
    QList<QByteArray> full;
    for (int i = 0; i < ListingStore::kCount; ++i)
        full << PulseText("P" + QByteArray::number(i));
    PulseListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setListing(ListedStore(full));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsAboutToBeInserted);
    QVERIFY_THROWS_EXCEPTION(std::exception, model.addPulse(PulseText("NEW")));
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(model.rowCount(), ListingStore::kCount);
    // No entry, no row and no signal.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
    // Unlike ListingStore::removePulse, this call past the last entry is expected to return
    // without throwing.
    model.removePulse(ListingStore::kCount);
    QCOMPARE(removed.count(), 0);
}

QTEST_MAIN(PulseListModelTest)
#include "tst_pulse_list_model.moc"
