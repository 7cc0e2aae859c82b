#pragma once

#include "plova3dglobal.h"

#include <senk/bmodule.h>

namespace plova_3d {

// The module of the 3-D view library. It shows nothing itself: its setup creates the 3-D
// pages without a parent, each registering itself by name, and the main library's modules
// adopt them in their init. The pages make their 3-D views on first show, from a library
// of their own (OpenSceneGraph) that this module has loaded in the background after idle.
class PLOVA3D_EXPORT Plova3D : public senk::BModule
{
    Q_OBJECT
public:
    explicit Plova3D(QObject *parent = nullptr);
    ~Plova3D() override;

    QString name() const override;
    void setup() override;
    // Has the view library loaded on a thread of its own a moment after the start.
    void afterIdle() override;
};

} // namespace plova_3d

// The entry point the host resolves by this exact name.
extern "C" PLOVA3D_EXPORT senk::BModule *newModule(QObject *parent);
