/*
 * Paints small pictures of one list row in memory and checks the verdict PictureCompare gives on
 * pairs of them. A data table pairs rows that differ in text smoothing or in a faint tint with the
 * verdict expected; a second test covers pictures of unequal size and null ones.
 */
#include "PictureCompare.h"
#include "TestEnv.h"

#include <QFont>
#include <QPainter>
#include <QtTest>

// The screen tour's comparison of the pictures two scene graphs drew: text antialiased another way
// passes; a hover tint missing, or drawn somewhere else, fails.
class TestPictureCompare : public QObject {
    Q_OBJECT

    // A row of a list on the light page, with its title, and optionally a tint over `tint`.
    static QImage row(bool antialiasedText, const QRect& tint = {}) {
        QImage image(300, 60, QImage::Format_RGB32);
        image.fill(QColor(0xFA, 0xF8, 0xFF));
        QPainter painter(&image);
        if (!tint.isNull()) {
            QColor layer(0x1A, 0x1B, 0x21);
            // At 8 % over the page colour the tint moves each channel by only about 18 levels: red
            // goes from 250 to roughly 232. The comparison has to notice so small a step when it
            // covers an area, yet accept changed glyph edges.
            layer.setAlphaF(0.08f);
            painter.fillRect(tint, layer);
        }
        QFont font;
        font.setPixelSize(16);
        font.setStyleStrategy(antialiasedText ? QFont::PreferAntialias : QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(QColor(0x1A, 0x1B, 0x21));
        painter.drawText(QRect(16, 10, 260, 40), Qt::AlignVCenter, QStringLiteral("Tile Icons"));
        return image;
    }

private slots:
    void verdicts_data() {
        QTest::addColumn<QImage>("first");
        QTest::addColumn<QImage>("second");
        QTest::addColumn<bool>("same");
        const QRect whole(0, 0, 300, 60);
        QTest::addRow("identical") << row(true, whole) << row(true, whole) << true;
        QTest::addRow("text antialiased otherwise") << row(true, whole) << row(false, whole) << true;
        QTest::addRow("hover tint missing") << row(true, whole) << row(true) << false;
        QTest::addRow("tint in a corner instead")
            << row(true, whole) << row(true, QRect(0, 0, 40, 40)) << false;
    }
    void verdicts() {
        QFETCH(QImage, first);
        QFETCH(QImage, second);
        QFETCH(bool, same);
        const PictureCompare::Result result = PictureCompare::compare(first, second);
        qInfo("%s", qPrintable(PictureCompare::describe(result)));
        // Checked before the verdict, so that a row expecting a difference cannot pass merely
        // because the comparison was refused.
        QVERIFY(result.comparable);
        QCOMPARE(result.same(), same);
    }

    void otherSizesDoNotCompare() {
        const PictureCompare::Result result =
            PictureCompare::compare(row(true), row(true).copy(0, 0, 200, 60));
        QVERIFY(!result.comparable);
        QVERIFY(!result.same());
        // Two null pictures equal each other, but must not count as the same: there is nothing to
        // compare.
        QVERIFY(!PictureCompare::compare(QImage(), QImage()).same());
    }
};

TESSELY_TEST_MAIN(TestPictureCompare)
#include "tst_picture_compare.moc"
