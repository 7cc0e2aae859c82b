#pragma once

#include <osg/Node>
#include <osg/StateSet>
#include <osg/ref_ptr>

#include <QString>

namespace plova_3d {

// The model files of the 3-D views: each read once per process (again only when the file
// changes), and the three colour state sets shared by every view. GUI thread only.
class PartModels
{
public:
    enum Colour { White, Grey, DarkRed };

    // The part read with the view's reader options, null when it cannot be read.
    static osg::ref_ptr<osg::Node> read(const QString &path);
    // The axes model, read with the registry's default options.
    static osg::ref_ptr<osg::Node> readAxes(const QString &path);
    // A sphere-mapped texture of the colour on unit 1 and a white material.
    static osg::StateSet *colour(Colour colour);

private:
    static osg::ref_ptr<osg::Node> cached(const QString &path, bool defaultOptions);
    PartModels() = delete;
};

} // namespace plova_3d
