#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basepage.h>

namespace plova {

// The project module: root of the project pages and owner of the record tree
// "plova.project" (which project is current, and per record kind its template, records, the
// record under edit and the build flag).
class PLOVA_EXPORT GuideProject : public mestra::BasePage
{
    Q_OBJECT
public:
    explicit GuideProject(QObject *parent = nullptr);

public slots:
    void setup() override;
};

} // namespace plova
