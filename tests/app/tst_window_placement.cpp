// Where the bar and a tab's window go on a screen's available area.
#include "app/window_placement.h"

#include <QTest>

using namespace WindowPlacement;

namespace {
// Available areas: a plain 1280x1024 screen and a 1024x768 laptop screen.
const QRect kLarge(0, 0, 1280, 1024);
const QRect kLaptop(0, 0, 1024, 768);
// 2560 x 1600 at scale 2, less a top panel.
const QRect kScaled(0, 27, 1280, 773);
} // namespace

class WindowPlacementTest : public QObject
{
    Q_OBJECT
private slots:
    void barKeepsItsPlaceWhereItFitsAndIsMovedInOtherwise_data();
    void barKeepsItsPlaceWhereItFitsAndIsMovedInOtherwise();
    void childGoesBeneathTheBarOrBesideItNeverOverIt_data();
    void childGoesBeneathTheBarOrBesideItNeverOverIt();
};

void WindowPlacementTest::barKeepsItsPlaceWhereItFitsAndIsMovedInOtherwise_data()
{
    QTest::addColumn<QRect>("bar");
    QTest::addColumn<int>("childHeight");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    // The bar's designed place, which a screen with enough room keeps unchanged.
    const QRect design(370, 150, 844, 85);
    QTest::newRow("designed place on 1280x1024") << design << 600 << kLarge << design;
    // x moves to 1024 - 844 = 180 and y to 768 - 600 - 117 = 51, so that a child placed 117 below
    // the bar's top still fits.
    QTest::newRow("1024x768: left and up as far as needed")
        << design << 600 << kLaptop << QRect(180, 51, 844, 85);
    // 27 + 117 + 630 = 800 is the bottom of the area, so y becomes 800 - 630 - 117 = 53.
    QTest::newRow("scale 2: below the panel, room for the tallest window")
        << design << 630 << kScaled << QRect(370, 53, 844, 85);
    // With a bar 140 high the child goes right under it, so y becomes 768 - 600 - 140 = 28.
    QTest::newRow("a tall title bar needs more room beneath")
        << QRect(370, 150, 844, 140) << 600 << kLaptop << QRect(180, 28, 844, 140);
    QTest::newRow("narrower screen: narrowed to it")
        << design << 400 << QRect(0, 0, 700, 768) << QRect(0, 150, 700, 85);
    // The 500 passed to fitBar is the bar's minimum width, so the bar stays 500 wide even on a
    // 400-wide area.
    QTest::newRow("never narrower than the minimum")
        << design << 400 << QRect(0, 0, 400, 768) << QRect(0, 150, 500, 85);
    // 27 + 117 + 900 is beyond 800, so y stops at the area's top, 27.
    QTest::newRow("never above the area, even when the window cannot fit")
        << design << 900 << kScaled << QRect(370, 27, 844, 85);
    // x is brought back to 0, and y becomes 1024 - 491 - 117 = 416.
    QTest::newRow("dragged off the left and bottom: moved back")
        << QRect(-300, 1000, 844, 85) << 491 << kLarge << QRect(0, 416, 844, 85);
}

void WindowPlacementTest::barKeepsItsPlaceWhereItFitsAndIsMovedInOtherwise()
{
    QFETCH(QRect, bar);
    QFETCH(int, childHeight);
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    QCOMPARE(fitBar(bar, 500, childHeight, area), expected);
}

void WindowPlacementTest::childGoesBeneathTheBarOrBesideItNeverOverIt_data()
{
    QTest::addColumn<QRect>("bar");
    QTest::addColumn<QSize>("child");
    QTest::addColumn<int>("minimumHeight");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    // 150 + 117 = 267: the child starts 32 below the bar's 85-pixel height.
    QTest::newRow("117 below, same left and width") << QRect(370, 150, 844, 85) << QSize(844, 491)
                                                    << 491 << kLarge << QRect(370, 267, 844, 491);
    // With a bar 137 high the child starts at 150 + 137 = 287 rather than 117 below.
    QTest::newRow("a title bar taller than 32: right under the bar's frame")
        << QRect(370, 150, 844, 137) << QSize(844, 491) << 491 << kLarge
        << QRect(370, 287, 844, 491);
    // Below the bar there is no room, since 900 + 117 + 491 is past 1024, so the child ends at the
    // bar's top: 900 - 491 = 409.
    QTest::newRow("bar dragged to the bottom: above it")
        << QRect(100, 900, 844, 85) << QSize(844, 491) << 491 << kLarge
        << QRect(100, 409, 844, 491);
    // Below the bar there is 768 - 417 = 351 of room and above it 300; both are under 600, so the
    // child takes the larger room, shortened to 351, which is still above the minimum of 200.
    QTest::newRow("room on neither side: the larger, shortened")
        << QRect(0, 300, 844, 85) << QSize(844, 600) << 200 << kLaptop << QRect(0, 417, 844, 351);
    // Below the bar there is 768 - 537 = 231 and above it 420, so the child fills the room above.
    QTest::newRow("larger room above: shortened above")
        << QRect(0, 420, 844, 85) << QSize(844, 600) << 200 << kLaptop << QRect(0, 0, 844, 420);
    QTest::newRow("bar partly off the left: the window comes in")
        << QRect(-200, 150, 844, 85) << QSize(844, 491) << 491 << kLarge << QRect(0, 267, 844, 491);
    // x comes in to 1024 - 844 = 180.
    QTest::newRow("bar partly off the right: the window comes in")
        << QRect(700, 150, 844, 85) << QSize(844, 491) << 491 << kLaptop
        << QRect(180, 267, 844, 491);
}

void WindowPlacementTest::childGoesBeneathTheBarOrBesideItNeverOverIt()
{
    QFETCH(QRect, bar);
    QFETCH(QSize, child);
    QFETCH(int, minimumHeight);
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    // Besides matching the expected rect, every placement must not overlap the bar and must lie
    // inside the area, and childFits must agree on whether the full height was kept.
    const QRect place = childBeside(bar, child, minimumHeight, area);
    QCOMPARE(place, expected);
    QVERIFY(!place.intersects(bar));
    QVERIFY(area.contains(place));
    QCOMPARE(childFits(bar, child.height(), area), place.height() == child.height());
}

QTEST_GUILESS_MAIN(WindowPlacementTest)
#include "tst_window_placement.moc"
