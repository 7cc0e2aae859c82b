// make_arm_models <folder>: writes the part models the 3-D view reads (binary STL) and the
// corner axes model (osgt) into folder. Simple closed solids sized from the arm's joint
// offsets; every part lies in its own link's frame with the joint axis through the origin,
// z for odd links and y for even ones. The output depends on nothing but this program, so
// two runs write the same bytes.

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineWidth>
#include <osgDB/WriteFile>

#include <core/savefile.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Vec {
    double x, y, z;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec cross(Vec a, Vec b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct Triangle {
    Vec a, b, c;
};

// A list of triangles, counter-clockwise seen from outside.
class Mesh
{
public:
    void triangle(Vec a, Vec b, Vec c) { m_triangles.push_back({a, b, c}); }
    // Corners counter-clockwise seen from outside.
    void quad(Vec a, Vec b, Vec c, Vec d)
    {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // An axis-aligned box from lo to hi.
    void box(Vec lo, Vec hi)
    {
        const Vec p000{lo.x, lo.y, lo.z}, p100{hi.x, lo.y, lo.z}, p110{hi.x, hi.y, lo.z},
                p010{lo.x, hi.y, lo.z}, p001{lo.x, lo.y, hi.z}, p101{hi.x, lo.y, hi.z},
                p111{hi.x, hi.y, hi.z}, p011{lo.x, hi.y, hi.z};
        quad(p000, p010, p110, p100); // bottom
        quad(p001, p101, p111, p011); // top
        quad(p000, p100, p101, p001); // front (-y)
        quad(p010, p011, p111, p110); // back (+y)
        quad(p000, p001, p011, p010); // left (-x)
        quad(p100, p110, p111, p101); // right (+x)
    }

    // A closed cylinder of the radius from start along axis (a unit vector along y or z)
    // for length.
    void cylinder(Vec start, Vec axis, double radius, double length, int segments = 24)
    {
        // u x v = axis, so the caps and the side face outwards.
        const Vec u = axis.z != 0 ? Vec{1, 0, 0} : Vec{0, 0, 1};
        const Vec v = cross(axis, u);
        const Vec end = start + axis * length;
        for (int k = 0; k < segments; ++k) {
            const double t0 = 2 * M_PI * k / segments;
            // The last segment closes on the first point exactly.
            const double t1 = 2 * M_PI * ((k + 1) % segments) / segments;
            const Vec r0 = u * (radius * std::cos(t0)) + v * (radius * std::sin(t0));
            const Vec r1 = u * (radius * std::cos(t1)) + v * (radius * std::sin(t1));
            quad(start + r0, start + r1, end + r1, end + r0);
            triangle(start, start + r1, start + r0);
            triangle(end, end + r0, end + r1);
        }
    }

    // Binary STL: an 80-byte header, the count, then per triangle the normal, the corners
    // and a zero attribute word.
    QByteArray stl(const char *name) const
    {
        QByteArray data(80, ' ');
        const QByteArray title = QByteArray("doral arm part ") + name;
        data.replace(0, title.size(), title);
        appendUInt32(data, quint32(m_triangles.size()));
        for (const Triangle &t : m_triangles) {
            Vec n = cross(t.b - t.a, t.c - t.a);
            const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            if (length > 0)
                n = n * (1 / length);
            for (Vec p : {n, t.a, t.b, t.c}) {
                appendFloat(data, p.x);
                appendFloat(data, p.y);
                appendFloat(data, p.z);
            }
            data.append(2, '\0');
        }
        return data;
    }

private:
    static void appendUInt32(QByteArray &data, quint32 value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        data.append(bytes, 4);
    }
    static void appendFloat(QByteArray &data, double value)
    {
        const float f = float(value);
        quint32 word;
        std::memcpy(&word, &f, 4);
        appendUInt32(data, word);
    }

    std::vector<Triangle> m_triangles;
};

const Vec Z{0, 0, 1};
const Vec Y{0, 1, 0};

// Where each link's next joint lies along its z axis: link 1 rises to the shoulder, links
// 2, 4 and 6 reach the next joint, links 3, 5 and 7 end at their own origin.
const double Shoulder = 342.6061;
const double UpperArm = 392.9384;
const double Forearm = 365.5707;
const double Hand = 250.8904;

struct Part {
    QString name;
    Mesh mesh;
};

// The white body ("-1") and the grey housing ("-0") of link i.
void link(int i, Mesh &body, Mesh &housing)
{
    const double radius = 80 - 5 * i; // 75 at the base down to 45 at the flange
    switch (i) {
    case 1: // a column from the base to the shoulder, a grey collar at its foot
        body.cylinder({0, 0, 0}, Z, radius, Shoulder);
        housing.cylinder({0, 0, 0}, Z, radius + 6, 36);
        break;
    case 2:
    case 4:
    case 6: { // a pitch joint: the housing across y, the arm from it up to the next joint
        const double reach = i == 2 ? UpperArm : i == 4 ? Forearm : Hand;
        const double width = 2 * radius + 40;
        housing.cylinder({0, -width / 2, 0}, Y, radius + 8, width);
        body.cylinder({0, 0, radius}, Z, radius, reach - radius);
        break;
    }
    case 3:
    case 5: { // a roll sleeve over the arm below, ending at the next pitch joint, with a
              // grey ring at its end
        const double length = i == 3 ? 150 : 130;
        body.cylinder({0, 0, -length}, Z, radius + 10, length - 70);
        housing.cylinder({0, 0, -70}, Z, radius + 12, 70);
        break;
    }
    case 7: // the flange cover over the hand, the grey flange with its face at z = 0
        body.cylinder({0, 0, -60}, Z, radius + 10, 45);
        housing.cylinder({0, 0, -15}, Z, radius - 5, 15);
        break;
    }
}

std::vector<Part> parts()
{
    std::vector<Part> result;
    for (int i = 1; i <= 7; ++i) {
        Part body{QStringLiteral("Plova_3_4-%1-1.stl").arg(11 * i), {}};
        Part housing{QStringLiteral("Plova_3_4-%1-0.stl").arg(11 * i), {}};
        link(i, body.mesh, housing.mesh);
        result.push_back(body);
        result.push_back(housing);
    }

    Part foot{QStringLiteral("Plova_3_4-base-0.stl"), {}};
    foot.mesh.box({-160, -160, 0}, {160, 160, 20});
    Part pedestal{QStringLiteral("Plova_3_4-base-1.stl"), {}};
    pedestal.mesh.cylinder({0, 0, 20}, Z, 95, 100);
    Part connector{QStringLiteral("Plova_3_4-base-2.stl"), {}};
    connector.mesh.box({-40, -150, 20}, {40, -95, 90});
    Part ring{QStringLiteral("Plova_3_4-base-3.stl"), {}};
    ring.mesh.cylinder({0, 0, 120}, Z, 88, 14);
    result.push_back(foot);
    result.push_back(pedestal);
    result.push_back(connector);
    result.push_back(ring);

    // The desk: its feet at z = 100, which the scene puts on the floor; top at 400.
    Part desk{QStringLiteral("desk.stl"), {}};
    desk.mesh.box({-400, -250, 370}, {400, 250, 400});
    for (double x : {-370.0, 330.0}) {
        for (double y : {-220.0, 180.0})
            desk.mesh.box({x, y, 100}, {x + 40, y + 40, 370});
    }
    result.push_back(desk);

    // The drawer: an open box, 400 wide, 300 deep and 500 high, standing on z = 0.
    Part drawer{QStringLiteral("drawer.stl"), {}};
    const double wall = 15;
    drawer.mesh.box({-200, -150, 0}, {200, 150, wall});
    drawer.mesh.box({-200, -150, wall}, {200, -150 + wall, 500});
    drawer.mesh.box({-200, 150 - wall, wall}, {200, 150, 500});
    drawer.mesh.box({-200, -150 + wall, wall}, {-200 + wall, 150 - wall, 500});
    drawer.mesh.box({200 - wall, -150 + wall, wall}, {200, 150 - wall, 500});
    result.push_back(drawer);
    return result;
}

// Three lines from the origin, x red, y green, z blue, sized for the corner box.
osg::ref_ptr<osg::Node> axes()
{
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    const osg::Vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    for (const auto &[end, colour] : {std::pair{osg::Vec3(1.2f, 0, 0), red},
                                      std::pair{osg::Vec3(0, 1.2f, 0), green},
                                      std::pair{osg::Vec3(0, 0, 1.2f), blue}}) {
        vertices->push_back(osg::Vec3());
        vertices->push_back(end);
        colours->push_back(colour);
        colours->push_back(colour);
    }
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    geometry->setColorArray(colours, osg::Array::BIND_PER_VERTEX);
    geometry->addPrimitiveSet(new osg::DrawArrays(osg::PrimitiveSet::LINES, 0, 6));
    geometry->getOrCreateStateSet()->setAttributeAndModes(new osg::LineWidth(2));
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->setName("axes");
    geode->addDrawable(geometry);
    return geode;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_arm_models <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "make_arm_models: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const Part &part : parts()) {
        const QString path = folder.filePath(part.name);
        QString why;
        if (!doral::saveWhole(path, part.mesh.stl(qPrintable(part.name)), &why)) {
            std::fprintf(stderr, "make_arm_models: cannot write %s: %s\n", qPrintable(path),
                         qPrintable(why));
            return 1;
        }
    }
    const QString axesPath = folder.filePath(QStringLiteral("axes.osgt"));
    if (!osgDB::writeNodeFile(*axes(), axesPath.toStdString())) {
        std::fprintf(stderr, "make_arm_models: cannot write %s\n", qPrintable(axesPath));
        return 1;
    }
    return 0;
}
