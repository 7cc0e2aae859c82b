// The name rules the wizards share: the next free name after a clash, module
// names and project names with their folders.

#include "controllerfixture.h"

#include "language/knhelper.h"
#include "wizards/projectfolders.h"
#include "wizards/wizardnames.h"

#include <mestra/settingmanager.h>

#include <QDir>
#include <QSet>
#include <QtTest>

#include <memory>

using plova::ProjectFolders;
using plova::WizardNames;

class TestWizardNames : public QObject
{
    Q_OBJECT

private slots:
    // The helper is made once here and kept for every case. The unique_ptr frees it in
    // cleanupTestCase.
    void initTestCase();
    void cleanupTestCase();

    void nextNameCountsTrailingDigitsAsText_data();
    void nextNameCountsTrailingDigitsAsText();
    void freeNameSkipsEveryTakenName();
    void moduleNames_data();
    void moduleNames();
    void projectNames_data();
    void projectNames();
    void projectFolderOfAnEmptyWorkspaceIsRelative();

private:
    std::unique_ptr<KNHelper> m_helper;
};

void TestWizardNames::initTestCase()
{
    fixture::prepareSettings();
    m_helper.reset(new KNHelper);
}

void TestWizardNames::cleanupTestCase()
{
    m_helper.reset();
}

// The trailing digits are read as text, not as an integer. Leading zeros are lost ("p007" becomes
// "p8", "p000" becomes "p1"). Twenty nines, above the 64-bit limit of about 1.8e19, still carry
// into "a1" followed by twenty zeros. Digits that are not at the end count as no digits, so "a1b"
// gets a "1" added.
void TestWizardNames::nextNameCountsTrailingDigitsAsText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("next");
    QTest::newRow("no digits") << "tool"
                               << "tool1";
    QTest::newRow("digits") << "tool1"
                            << "tool2";
    QTest::newRow("carry") << "p9"
                           << "p10";
    QTest::newRow("leading zeros") << "p007"
                                   << "p8";
    QTest::newRow("all zeros") << "p000"
                               << "p1";
    QTest::newRow("longer than any integer") << "a99999999999999999999"
                                             << "a100000000000000000000";
    QTest::newRow("only digits") << "41"
                                 << "42";
    QTest::newRow("empty") << ""
                           << "1";
    QTest::newRow("digits inside") << "a1b"
                                   << "a1b1";
}

void TestWizardNames::nextNameCountsTrailingDigitsAsText()
{
    QFETCH(QString, name);
    QFETCH(QString, next);
    QCOMPARE(WizardNames::nextName(name), next);
}

// "tool" is taken, so the search goes on through tool1 and tool2, both taken, and stops at tool3.
// A name that is not taken comes back unchanged.
void TestWizardNames::freeNameSkipsEveryTakenName()
{
    const QSet<QString> taken{"tool", "tool1", "tool2", "x"};
    const auto isTaken = [&taken](const QString &name) { return taken.contains(name); };
    QCOMPARE(WizardNames::freeName(QStringLiteral("tool"), isTaken), QStringLiteral("tool3"));
    QCOMPARE(WizardNames::freeName(QStringLiteral("free"), isTaken), QStringLiteral("free"));
}

// A module name starts with a letter or an underscore and uses no blanks, brackets or dots.
// Keywords are refused in any case ("IF" and "if"), as is the routine word "proc", while the type
// word "a" is allowed.
void TestWizardNames::moduleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "main" << true;
    QTest::newRow("underscore first") << "_aux2" << true;
    QTest::newRow("blank before") << " main" << false;
    QTest::newRow("index") << "a[1]" << false;
    QTest::newRow("digit first") << "1a" << false;
    QTest::newRow("keyword") << "IF" << false;
    QTest::newRow("keyword in other case") << "if" << false;
    QTest::newRow("default module") << "main" << true;
    QTest::newRow("type word") << "a" << true;
    QTest::newRow("routine word") << "proc" << false;
    QTest::newRow("dot") << "a.b" << false;
    QTest::newRow("empty") << "" << false;
}

void TestWizardNames::moduleNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(WizardNames::isModuleName(name), valid);
}

// A closed index such as "cell[2]" is allowed, but "cell[" is not. A leading underscore, a path
// separator, "..", blanks around the name and a 65-character name are refused.
void TestWizardNames::projectNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "cell" << true;
    QTest::newRow("indexed") << "cell[2]" << true;
    QTest::newRow("blank around") << " cell " << false;
    QTest::newRow("mere beginning") << "cell[" << false;
    QTest::newRow("scratch") << "_temp" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("separator") << "a/b" << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("too long") << QString(65, QLatin1Char('a')) << false;
}

void TestWizardNames::projectNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(ProjectFolders::isValidName(name), valid);
}

// With an empty workspace the folder is relative, so it is compared after cleanPath. With "/w/ws"
// both the project folder and the projects folder are joined under it, giving "/w/ws/RC1/cell" and
// "/w/ws/RC1".
void TestWizardNames::projectFolderOfAnEmptyWorkspaceIsRelative()
{
    mestra::SettingManager::set(QStringLiteral("workspace"), QString());
    QCOMPARE(QDir::cleanPath(
                 ProjectFolders::projectFolder(QStringLiteral("RC1"), QStringLiteral("cell"))),
        QStringLiteral("RC1/cell"));
    mestra::SettingManager::set(QStringLiteral("workspace"), QStringLiteral("/w/ws"));
    QCOMPARE(ProjectFolders::projectFolder(QStringLiteral("RC1"), QStringLiteral("cell")),
        QStringLiteral("/w/ws/RC1/cell"));
    QCOMPARE(ProjectFolders::projectsFolder(QStringLiteral("RC1")), QStringLiteral("/w/ws/RC1"));
}

QTEST_MAIN(TestWizardNames)
#include "tst_wizardnames.moc"
