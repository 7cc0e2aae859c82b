#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basepage.h>

class QTimer;

namespace plova {

// The project module: root of the project pages and owner of the record tree
// "plova.project" (which project is current, and per record kind its template, records, the
// record under edit and the build flag).
//
// It creates the language helper first of its submodules, and from init on it keeps the
// workspace in step with the controller: each write of "mestra.r.id" (a controller has
// connected) pulls the controller's files, updating only; each connection asks for the run
// parameters.
class PLOVA_EXPORT GuideProject : public mestra::BasePage
{
    Q_OBJECT
public:
    explicit GuideProject(QObject *parent = nullptr);

    static QString defaultWorkspace() { return QStringLiteral("./workspace"); }

public slots:
    void setup() override;
    void init() override;

private:
    void pullWorkspace();
    void askRunParams();

    QTimer *m_pullTimer = nullptr;
};

} // namespace plova
