#include "models/transfer/TransferFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Whole files read within a limit: the bytes as they are, nothing when the file is larger than the
// limit, and a block no larger than the file.
class TestTransferFile : public QObject {
    Q_OBJECT

private slots:
    void readAtMost_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<bool>("read");
        QTest::newRow("empty") << qsizetype(0) << qsizetype(100) << true;
        QTest::newRow("small, large limit") << qsizetype(10) << qsizetype(8 << 20) << true;
        QTest::newRow("at the limit") << qsizetype(4096) << qsizetype(4096) << true;
        QTest::newRow("one byte over") << qsizetype(4097) << qsizetype(4096) << false;
        QTest::newRow("far over") << qsizetype(100000) << qsizetype(10) << false;
    }
    void readAtMost() {
        QFETCH(qsizetype, size);
        QFETCH(qsizetype, limit);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.csv"));
        QByteArray content(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            content[i] = char('a' + i % 26);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(size));
        file.close();

        const std::optional<QByteArray> bytes = TransferFile::readAtMost(path, limit);
        QCOMPARE(bytes.has_value(), read);
        if (!read)
            return;
        QCOMPARE(*bytes, content);
        // The block is about the file's size, not the limit's: all of it is zeroed when it is freed.
        QVERIFY2(bytes->capacity() <= 2 * size + 4096, qPrintable(QString::number(bytes->capacity())));
    }
};

QTEST_GUILESS_MAIN(TestTransferFile)
#include "tst_transfer_file.moc"
