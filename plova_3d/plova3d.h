#pragma once

#include "plova3dglobal.h"

#include <senk/bmodule.h>

namespace plova_3d {

// The module of the 3-D view library. It shows nothing itself: its setup creates the 3-D
// pages without a parent, each registering itself by name, and the main library's modules
// adopt them in their init.
class PLOVA3D_EXPORT Plova3D : public senk::BModule
{
    Q_OBJECT
public:
    explicit Plova3D(QObject *parent = nullptr);
    ~Plova3D() override;

    QString name() const override;
    void setup() override;
};

} // namespace plova_3d

// The entry point the host resolves by this exact name.
extern "C" PLOVA3D_EXPORT senk::BModule *newModule(QObject *parent);
