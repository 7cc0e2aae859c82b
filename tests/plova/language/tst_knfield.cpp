/*
 * Checks how KNField::fromText splits a field description of the form label#kind#arguments#flag,
 * keeps the original text, and derives the caption position, the generic-editor flag and the
 * true/false choice from the parts. The rows cover missing and empty parts, unknown kinds, and a
 * label holding a line break.
 */
#include "language/knfield.h"

#include <QtTest>

class TestKNField : public QObject
{
    Q_OBJECT

private slots:
    void fromText_data();
    void fromText();
    void truthChoice_data();
    void truthChoice();
};

void TestKNField::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("captionLeft");
    QTest::addColumn<bool>("generic");
    // The arguments split on commas, while slashes stay inside one argument, as in
    // NULL/\Stop/\PStop. The caption goes left only when the flag contains "true": "istrue" puts
    // it left, while "fals", "0" and "false" leave it above.
    QTest::newRow("combo with new-variable button, caption above")
        << "Speed:#cmb#SPEED,true#false" << "Speed:" << "cmb" << QStringList{"SPEED", "true"}
        << "false" << false << true;
    QTest::newRow("spin box, caption left")
        << "index:#spn#0,255#true" << "index:" << "spn" << QStringList{"0", "255"} << "true"
        << true << true;
    // Text without # is all label. Kind, arguments and flag are then empty, and an empty kind has
    // no generic editor.
    QTest::newRow("label only") << "name" << "name" << "" << QStringList() << "" << false
                                << false;
    QTest::newRow("check box") << "\\High#chb#true" << "\\High" << "chb"
                               << QStringList{"true"} << "" << false << true;
    QTest::newRow("empty flag") << "optionals:#cmb#NULL/\\Stop/\\PStop#" << "optionals:"
                                << "cmb" << QStringList{"NULL/\\Stop/\\PStop"} << "" << false
                                << true;
    QTest::newRow("a flag without true puts the caption above")
        << "DI:#cmb#IO_DI#fals" << "DI:" << "cmb" << QStringList{"IO_DI"} << "fals" << false
        << true;
    QTest::newRow("a flag holding true puts it left")
        << "Kp:#dspn#0,10#istrue" << "Kp:" << "dspn" << QStringList{"0", "10"} << "istrue"
        << true << true;
    QTest::newRow("flag 0") << "length:#dspn#0.001,2000#0" << "length:" << "dspn"
                            << QStringList{"0.001", "2000"} << "0" << false << true;
    // A missing arguments part gives an empty list, as does the empty part between ## in the
    // robtarget row, not a list holding one empty string.
    QTest::newRow("no arguments") << "X#dspn" << "X" << "dspn" << QStringList() << "" << false
                                  << true;
    QTest::newRow("constant or variable")
        << "Byte:#ce#BYTE,p_INT" << "Byte:" << "ce" << QStringList{"BYTE", "p_INT"} << ""
        << false << true;
    // cmb, spn, dspn, chb, ce and edt get a generic editor in these rows; robtarget and the
    // unknown slider do not.
    QTest::newRow("point of the instruction's own editor")
        << "Target point:#robtarget##false" << "Target point:" << "robtarget" << QStringList()
        << "false" << false << false;
    QTest::newRow("unknown kind") << "a#slider#1" << "a" << "slider" << QStringList{"1"} << ""
                                  << false << false;
    QTest::newRow("empty label") << "#edt#p_hex" << "" << "edt" << QStringList{"p_hex"} << ""
                                 << false << true;
    QTest::newRow("line break in the label")
        << "From map\nstring:#ce#STRING" << "From map\nstring:" << "ce"
        << QStringList{"STRING"} << "" << false << true;
}

void TestKNField::fromText()
{
    QFETCH(QString, text);
    QFETCH(QString, label);
    QFETCH(QString, kind);
    QFETCH(QStringList, arguments);
    QFETCH(QString, flag);
    QFETCH(bool, captionLeft);
    QFETCH(bool, generic);
    const KNField field = KNField::fromText(text);
    QCOMPARE(field.text, text);
    QCOMPARE(field.label, label);
    QCOMPARE(field.kind, kind);
    QCOMPARE(field.argumentList(), arguments);
    QCOMPARE(field.flag, flag);
    QCOMPARE(field.captionLeft(), captionLeft);
    QCOMPARE(field.hasGenericEditor(), generic);
}

// Only a cmb field counts. Its first argument must be exactly the two items true and false, in
// either order and any letter case, even with a second argument after a comma. XYZ/ZYX, a plain
// type list such as BOOL, and an edt field with true/false are not truth choices.
void TestKNField::truthChoice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("truth");
    QTest::newRow("true/false") << "robhold#cmb#true/false" << true;
    QTest::newRow("false/true, caption left") << "bool:#cmb#false/true#true" << true;
    QTest::newRow("with a button") << "b#cmb#TRUE/False,true" << true;
    QTest::newRow("other items") << "order#cmb#XYZ/ZYX" << false;
    QTest::newRow("a variable list") << "b#cmb#BOOL" << false;
    QTest::newRow("a line edit") << "b#edt#true/false" << false;
}

void TestKNField::truthChoice()
{
    QFETCH(QString, text);
    QFETCH(bool, truth);
    QCOMPARE(KNField::fromText(text).isTruthChoice(), truth);
}

// No QApplication is needed, because KNField is only parsed here.
QTEST_APPLESS_MAIN(TestKNField)
#include "tst_knfield.moc"
