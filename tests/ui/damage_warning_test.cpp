// The wording of the warning after a run that met damaged records.

#include <QTest>

#include "ui/damage_warning.h"

class DamageWarningTest : public QObject {
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void earlyEnd();
};

// Rows give the line numbers added, in order, and the full text; up to five lines are listed and
// the rest are counted as "and N more".
void DamageWarningTest::text_data() {
    QTest::addColumn<QList<qint64>>("lines");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one") << QList<qint64>{3}
                         << QStringLiteral(
                                "1 record could not be read and got no plane copies.  "
                                "Line: 3.");
    QTest::newRow("five, all listed")
        << QList<qint64>{3, 9, 27, 81, 243}
        << QStringLiteral(
               "5 records could not be read and got no plane copies.  "
               "Lines: 3, 9, 27, 81, 243.");
    // 3000000000 does not fit in a 32-bit int; as the sixth line it is not listed, only counted as
    // "1 more".
    QTest::newRow("six") << QList<qint64>{2, 4, 6, 8, 10, 3000000000}
                         << QStringLiteral(
                                "6 records could not be read and got no plane copies.  "
                                "Lines: 2, 4, 6, 8, 10 and 1 more.");
}

void DamageWarningTest::text() {
    QFETCH(QList<qint64>, lines);
    QFETCH(QString, expected);
    DamageWarning warning;
    for (qint64 line : lines) {
        warning.add(line);
    }
    QCOMPARE(QString::fromStdString(warning.text()), expected);
}

void DamageWarningTest::earlyEnd() {
    DamageWarning warning;
    // An end at the ENDPCB marker is a normal end and leaves the warning empty.
    warning.setEnd({DesignEndKind::endMarker, 40});
    QVERIFY(warning.empty());
    // A later setEnd replaces the earlier one, and a NUL byte before ENDPCB is an early end that
    // is warned about.
    warning.setEnd({DesignEndKind::nul, 2207});
    QVERIFY(!warning.empty());
    QCOMPARE(QString::fromStdString(warning.text()),
             QStringLiteral("The design ends at line 2207, before its ENDPCB line (a NUL byte); "
                            "nothing after it was copied."));
    // Damaged records and an early end share one text, with the records first and two spaces
    // between the parts.
    warning.add(12);
    warning.setEnd({DesignEndKind::endOfFile, 30});
    QCOMPARE(QString::fromStdString(warning.text()),
             QStringLiteral("1 record could not be read and got no plane copies.  Line: 12.  "
                            "The design ends at line 30, before its ENDPCB line (the end of the "
                            "file): it may have been cut short."));
}

QTEST_MAIN(DamageWarningTest)
#include "damage_warning_test.moc"
