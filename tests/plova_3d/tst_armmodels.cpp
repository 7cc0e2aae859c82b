// The arm's part models as the generator writes them: the names the 3-D view reads, solid
// closed parts facing outwards, sized to the joints they join, within the drawing budget, and
// the same bytes on every run.

#include <osg/ComputeBoundsVisitor>
#include <osg/Node>
#include <osgDB/Options>
#include <osgDB/ReadFile>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace {

using Point = std::array<float, 3>;

// One binary STL facet: its normal, then three corners, twelve floats in all.
struct Facet {
    Point normal;
    Point corner[3];
};

// Links 1 to 7 use 11 times their number (11, 22, … 77), with a "-1" and a "-0" part each.
// Fourteen link parts, four base parts, desk, drawer and axes come to 21 names, the file count
// checked later.
QStringList modelNames()
{
    QStringList names;
    for (int link = 1; link <= 7; ++link) {
        names << QStringLiteral("Plova_3_4-%1-1.stl").arg(11 * link)
              << QStringLiteral("Plova_3_4-%1-0.stl").arg(11 * link);
    }
    for (int part = 0; part < 4; ++part)
        names << QStringLiteral("Plova_3_4-base-%1.stl").arg(part);
    names << QStringLiteral("desk.stl") << QStringLiteral("drawer.stl")
          << QStringLiteral("axes.osgt");
    return names;
}

// The model generator runs with the folder as its argument. It passes only if it ends normally
// with code 0 within 60 s.
bool generate(const QString &folder)
{
    QProcess process;
    process.start(QStringLiteral(MAKE_ARM_MODELS), {folder});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

// A binary STL file's facets; empty when the file is not one.
QVector<Facet> readStl(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    // A binary STL file has an 80-byte header, a little-endian facet count at offset 80, and then
    // 50 bytes per facet: 48 for twelve floats and 2 attribute bytes.
    if (data.size() < 84)
        return {};
    const quint32 count = qFromLittleEndian<quint32>(data.constData() + 80);
    // The size must match exactly, so 100 facets need 84 + 5000 = 5084 bytes. A text STL file or a
    // cut-off file gives an empty result. The count is widened to 64 bits so that count × 50
    // cannot overflow.
    if (quint64(data.size()) != 84 + quint64(count) * 50)
        return {};
    QVector<Facet> facets;
    facets.resize(int(count));
    const char *p = data.constData() + 84;
    // Each float is read as a little-endian word and its bits are copied into a float with memcpy.
    // This works on any host byte order and avoids an unaligned float read.
    auto readFloat = [&p]() {
        const quint32 word = qFromLittleEndian<quint32>(p);
        p += 4;
        float value;
        std::memcpy(&value, &word, 4);
        return value;
    };
    for (Facet &facet : facets) {
        for (float &v : facet.normal)
            v = readFloat();
        for (Point &corner : facet.corner) {
            for (float &v : corner)
                v = readFloat();
        }
        // This skips the 2 attribute bytes that end each facet.
        p += 2;
    }
    return facets;
}

Point sub(const Point &a, const Point &b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point cross(const Point &a, const Point &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Point &a, const Point &b)
{
    // The products are summed in double, so a large volume and the edge and normal checks keep
    // their precision.
    return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

struct Range {
    // The start values are inverted, so the first corner sets both ends. With no facets, low stays
    // above high.
    double low = 1e9;
    double high = -1e9;
};

Range zRange(const QVector<Facet> &facets)
{
    Range range;
    for (const Facet &facet : facets) {
        for (const Point &corner : facet.corner) {
            range.low = std::min(range.low, double(corner[2]));
            range.high = std::max(range.high, double(corner[2]));
        }
    }
    return range;
}

} // namespace

class TestArmModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void everyNameReadsThroughTheViewsReaders();
    void partsAreClosedSolidsFacingOutwards_data();
    void partsAreClosedSolidsFacingOutwards();
    void partsStayWithinTheDrawingBudget();
    void linksReachTheirJoints_data();
    void linksReachTheirJoints();
    void obstaclesStandOnTheFloor_data();
    void obstaclesStandOnTheFloor();
    void twoRunsWriteTheSameBytes();

private:
    QTemporaryDir m_dir;
};

// The models are generated once into m_dir, and every test reads those same files.
void TestArmModels::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(generate(m_dir.path()));
}

void TestArmModels::everyNameReadsThroughTheViewsReaders()
{
    QDir folder(m_dir.path());
    QCOMPARE(folder.entryList(QDir::Files, QDir::Name).size(), 21);
    // STL parts are read with "noTriStripPolygons". The .osgt axes are read with default options.
    // Each name must give a node with valid bounds.
    osg::ref_ptr<osgDB::Options> options = new osgDB::Options("noTriStripPolygons");
    for (const QString &name : modelNames()) {
        const std::string path = folder.filePath(name).toStdString();
        osg::ref_ptr<osg::Node> node = name.endsWith(QLatin1String(".stl"))
                ? osgDB::readRefNodeFile(path, options.get())
                : osgDB::readRefNodeFile(path);
        QVERIFY2(node, qPrintable(name));
        osg::ComputeBoundsVisitor bounds;
        node->accept(bounds);
        QVERIFY2(bounds.getBoundingBox().valid(), qPrintable(name));
    }
}

// Only the STL names become rows, 18 of them.
void TestArmModels::partsAreClosedSolidsFacingOutwards_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : modelNames()) {
        if (name.endsWith(QLatin1String(".stl")))
            QTest::newRow(qPrintable(name)) << name;
    }
}

// An open or inward part shows holes or renders black under the view's lighting.
void TestArmModels::partsAreClosedSolidsFacingOutwards()
{
    QFETCH(QString, name);
    const QVector<Facet> facets = readStl(QDir(m_dir.path()).filePath(name));
    QVERIFY(!facets.isEmpty());
    std::map<std::pair<Point, Point>, int> edges;
    double volume = 0;
    for (const Facet &facet : facets) {
        const Point &a = facet.corner[0], &b = facet.corner[1], &c = facet.corner[2];
        const Point winding = cross(sub(b, a), sub(c, a));
        // A zero cross product means a facet with no area, which is refused.
        QVERIFY(dot(winding, winding) > 0);
        // The stored normal must lie on the same side as the right-hand winding of the corners.
        QVERIFY2(dot(winding, facet.normal) > 0, "normal against the winding");
        // The signed tetrahedra from the origin add up to the enclosed volume (divergence
        // theorem). The total is positive only when the windings face outwards.
        volume += dot(a, cross(b, c)) / 6;
        for (int i = 0; i < 3; ++i) {
            // Edge a→b adds 1 to (a,b) and subtracts 1 from (b,a). A neighbour that crosses the
            // edge as b→a cancels both. A flipped neighbour gives (a,b) a count of 2. Corners are
            // map keys compared exactly, so shared corners must be bit-identical.
            ++edges[{facet.corner[i], facet.corner[(i + 1) % 3]}];
            --edges[{facet.corner[(i + 1) % 3], facet.corner[i]}];
        }
    }
    // Each edge is crossed as often one way as the other: no hole, no flipped facet.
    for (const auto &edge : edges)
        QVERIFY2(edge.second == 0, "open edge");
    QVERIFY2(volume > 0, qPrintable(QString::number(volume)));
}

// Under llvmpipe a frame takes about 8 ms at 3 400 triangles and 16 ms at 17 000.
void TestArmModels::partsStayWithinTheDrawingBudget()
{
    int triangles = 0;
    for (const QString &name : modelNames()) {
        if (name.endsWith(QLatin1String(".stl")))
            triangles += readStl(QDir(m_dir.path()).filePath(name)).size();
    }
    // The triangles of all 18 STL parts are added together. The total must be above zero and below
    // 5000.
    QVERIFY2(triangles > 0 && triangles < 5000, qPrintable(QString::number(triangles)));
}

void TestArmModels::linksReachTheirJoints_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<double>("top");
    // Each link's top along its own z: the next joint's offset for links 1, 2, 4 and 6; the
    // link's own origin (elbow, wrist, flange face) for links 3, 5 and 7.
    QTest::newRow("1 to the shoulder") << 1 << 342.6061;
    QTest::newRow("2 to the elbow roll") << 2 << 392.9384;
    QTest::newRow("3 ends at the elbow") << 3 << 0.0;
    QTest::newRow("4 to the wrist roll") << 4 << 365.5707;
    QTest::newRow("5 ends at the wrist") << 5 << 0.0;
    QTest::newRow("6 to the flange roll") << 6 << 250.8904;
    QTest::newRow("7 ends at the flange face") << 7 << 0.0;
}

void TestArmModels::linksReachTheirJoints()
{
    QFETCH(int, link);
    QFETCH(double, top);
    const QDir folder(m_dir.path());
    // Both parts of a link are joined before the range is taken, because the top may lie in either
    // part.
    QVector<Facet> facets = readStl(folder.filePath(QStringLiteral("Plova_3_4-%1-1.stl").arg(11 * link)));
    facets += readStl(folder.filePath(QStringLiteral("Plova_3_4-%1-0.stl").arg(11 * link)));
    const Range range = zRange(facets);
    QVERIFY2(std::abs(range.high - top) < 0.01, qPrintable(QString::number(range.high)));
    // The link must also reach more than 10 below its top, so a flat or empty part fails.
    QVERIFY(range.low < range.high - 10);
}

void TestArmModels::obstaclesStandOnTheFloor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("lift");
    QTest::addColumn<double>("height");
    // The scene lowers the desk by 100.
    QTest::newRow("desk") << "desk.stl" << -100.0 << 300.0;
    QTest::newRow("drawer") << "drawer.stl" << 0.0 << 500.0;
}

void TestArmModels::obstaclesStandOnTheFloor()
{
    QFETCH(QString, name);
    QFETCH(double, lift);
    QFETCH(double, height);
    const Range range = zRange(readStl(QDir(m_dir.path()).filePath(name)));
    // The desk's lowest z plus −100 must be 0, so its base is at 100 and its height is 300. The
    // drawer's base is at 0 and its height is 500.
    QCOMPARE(range.low + lift, 0.0);
    QCOMPARE(range.high - range.low, height);
}

void TestArmModels::twoRunsWriteTheSameBytes()
{
    QTemporaryDir again;
    // A second run into another temporary folder must give byte-identical files for all 21 names.
    QVERIFY(generate(again.path()));
    for (const QString &name : modelNames()) {
        QFile first(QDir(m_dir.path()).filePath(name));
        QFile second(QDir(again.path()).filePath(name));
        QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
        QVERIFY2(first.readAll() == second.readAll(), qPrintable(name));
    }
}

// No window is opened, so a core application is enough.
QTEST_GUILESS_MAIN(TestArmModels)
#include "tst_armmodels.moc"
