/*
 * Loads scene parts through a process-wide cache keyed by absolute path, and makes the three
 * shared colour state sets. read and readAxes differ only in reader options, and both go through
 * cached. cached reuses a node while the file's size and modification time are unchanged and
 * rereads it otherwise. colour builds its state sets once, on its first call.
 */
#include "partmodels.h"

#include <osg/Image>
#include <osg/Material>
#include <osg/TexGen>
#include <osg/Texture2D>
#include <osgDB/Options>
#include <osgDB/ReadFile>

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <cstring>

namespace plova_3d {

namespace {

// size starts at -1, which no file reports, so a new entry is always read on first use.
struct Entry {
    QDateTime modified;
    qint64 size = -1;
    osg::ref_ptr<osg::Node> node;
};

QHash<QString, Entry> &cache()
{
    // Function-local static made on first use, shared by every caller with no locking.
    static QHash<QString, Entry> entries;
    return entries;
}

osg::ref_ptr<osg::StateSet> makeColour(float r, float g, float b)
{
    // A 256 by 256 image of one colour. Each channel is scaled to 0 to 255 and truncated, e.g.
    // 0.4117 gives 104.
    const int side = 256;
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(side, side, 1, GL_RGB, GL_UNSIGNED_BYTE, 1);
    const unsigned char rgb[3] = {static_cast<unsigned char>(r * 255),
                                  static_cast<unsigned char>(g * 255),
                                  static_cast<unsigned char>(b * 255)};
    unsigned char *data = image->data();
    for (int i = 0; i < side * side; ++i)
        std::memcpy(data + 3 * i, rgb, 3);

    osg::ref_ptr<osg::StateSet> state = new osg::StateSet;
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image);
    osg::ref_ptr<osg::TexGen> texGen = new osg::TexGen;
    // Sphere mapping generates the texture coordinates on unit 1, so the parts need none of their
    // own.
    texGen->setMode(osg::TexGen::SPHERE_MAP);
    state->setTextureAttributeAndModes(1, texture, osg::StateAttribute::ON);
    state->setTextureAttributeAndModes(1, texGen, osg::StateAttribute::ON);
    osg::ref_ptr<osg::Material> material = new osg::Material;
    const osg::Vec4 white(1, 1, 1, 1);
    material->setAmbient(osg::Material::FRONT_AND_BACK, white);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, white);
    material->setSpecular(osg::Material::FRONT_AND_BACK, white);
    material->setShininess(osg::Material::FRONT_AND_BACK, 30);
    state->setAttributeAndModes(material, osg::StateAttribute::ON);
    state->setMode(GL_RESCALE_NORMAL, osg::StateAttribute::ON);
    return state;
}

} // namespace

osg::ref_ptr<osg::Node> PartModels::read(const QString &path)
{
    return cached(path, false);
}

osg::ref_ptr<osg::Node> PartModels::readAxes(const QString &path)
{
    return cached(path, true);
}

osg::ref_ptr<osg::Node> PartModels::cached(const QString &path, bool defaultOptions)
{
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath();
    Entry &entry = cache()[key];
    // A failed read is cached too: the null node comes back until the file's size or time changes.
    if (entry.size == info.size() && entry.modified == info.lastModified())
        return entry.node;
    entry.modified = info.lastModified();
    entry.size = info.size();
    if (defaultOptions) {
        entry.node = osgDB::readRefNodeFile(path.toStdString());
    } else {
        // Parts are read with the "noTriStripPolygons" option string, while the axes model gets no
        // options.
        osg::ref_ptr<osgDB::Options> options = new osgDB::Options("noTriStripPolygons");
        entry.node = osgDB::readRefNodeFile(path.toStdString(), options.get());
    }
    return entry.node;
}

osg::StateSet *PartModels::colour(Colour colour)
{
    // Indexed in the enum's order White, Grey, DarkRed. As a static local the array is built once
    // and kept for the process.
    static const osg::ref_ptr<osg::StateSet> states[] = {
        makeColour(1, 1, 1), makeColour(0.4117f, 0.4117f, 0.4117f),
        makeColour(0.54509f, 0, 0)};
    return states[colour].get();
}

} // namespace plova_3d
