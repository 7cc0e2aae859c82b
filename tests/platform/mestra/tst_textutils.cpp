/*
 * Checks varDoubleToString and errorStr. Numbers must come out as plain decimals, with at most
 * nine decimal places, no exponent and no negative zero. Numeric text is parsed, and anything that
 * is not a finite number gives 0. Each error kind must produce a sentence that contains its
 * arguments, leaves no % placeholder and ends with the optional extra text, and the kinds tried
 * must all give different sentences.
 */
#include <mestra/textutils.h>

#include <QRegularExpression>
#include <QtTest>

#include <limits>

using namespace mestra;

class TestTextUtils : public QObject
{
    Q_OBJECT
private slots:
    void numbersBecomePlainDecimals_data();
    void numbersBecomePlainDecimals();
    void errorSentencesNameTheirSubject_data();
    void errorSentencesNameTheirSubject();
    void eachKindHasItsOwnSentence();
};

void TestTextUtils::numbersBecomePlainDecimals_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer zero") << QVariant(0) << "0";
    QTest::newRow("tenth") << QVariant(0.1) << "0.1";
    QTest::newRow("negative") << QVariant(-12.5) << "-12.5";
    QTest::newRow("nine decimals") << QVariant(0.123456789) << "0.123456789";
    // 1e-10 lies past the ninth decimal place and rounds to 0.
    QTest::newRow("beyond nine decimals") << QVariant(1e-10) << "0";
    // Negative zero loses its sign.
    QTest::newRow("negative zero") << QVariant(-0.0) << "0";
    QTest::newRow("large, no exponent") << QVariant(1e12) << "1000000000000";
    // Text is read as a number, so the trailing zero of 2.50 goes.
    QTest::newRow("number as text") << QVariant(QStringLiteral("2.50")) << "2.5";
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << "0";
    QTest::newRow("invalid") << QVariant() << "0";
    QTest::newRow("infinite") << QVariant(std::numeric_limits<double>::infinity()) << "0";
}

void TestTextUtils::numbersBecomePlainDecimals()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(varDoubleToString(value), text);
    // Always something the number patterns of the language accept.
    QVERIFY(QRegularExpression(QStringLiteral("^-?\\d+(\\.\\d+)?$")).match(text).hasMatch());
}

void TestTextUtils::errorSentencesNameTheirSubject_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("invalid value") << int(ErrorInvalidValue) << QStringList{"Speed"};
    QTest::newRow("nothing chosen") << int(ErrorNothingChosen) << QStringList{"Signal"};
    QTest::newRow("name used") << int(ErrorNameUsedBy) << QStringList{"task", "a task"};
    QTest::newRow("name defined") << int(ErrorNameDefinedAs)
                                  << QStringList{"variable", "a keyword"};
    QTest::newRow("file write") << int(ErrorCannotWrite)
                                << QStringList{"/ws/p/t/main.mod"};
}

void TestTextUtils::errorSentencesNameTheirSubject()
{
    QFETCH(int, kind);
    QFETCH(QStringList, args);
    // The extra text is empty here; the second call adds (more) to check where it lands.
    const QString text = errorStr(kind, args.value(0), args.value(1), QString());
    for (const QString &arg : args)
        QVERIFY2(text.contains(arg), qPrintable(text));
    // A % left in the text would mean an argument was not filled in.
    QVERIFY(!text.contains(QLatin1Char('%')));
    QVERIFY(errorStr(kind, args.value(0), args.value(1), QStringLiteral("(more)"))
                .endsWith(QStringLiteral("(more)")));
}

void TestTextUtils::eachKindHasItsOwnSentence()
{
    QStringList sentences;
    for (int kind : {0, 1, 6, 7, 12})
        sentences.append(errorStr(kind, QStringLiteral("x"), QStringLiteral("y")));
    sentences.removeDuplicates();
    // Five different sentences left after removing duplicates means each kind has its own wording.
    QCOMPARE(sentences.size(), 5);
    // A kind outside those tried still names its subject.
    QVERIFY(errorStr(99, QStringLiteral("thing")).contains(QStringLiteral("thing")));
}

QTEST_GUILESS_MAIN(TestTextUtils)
#include "tst_textutils.moc"
