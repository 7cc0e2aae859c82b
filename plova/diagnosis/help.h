#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basepage.h>

namespace plova {

// The help module: root of the instruction, about and controller upgrade pages, with the
// small node "plova.help" (template, then the copy cached at the last detach).
class PLOVA_EXPORT Help : public mestra::BasePage
{
    Q_OBJECT
public:
    explicit Help(QObject *parent = nullptr);

protected:
    void setup() override;
    void init() override;
    void afterInit() override;
    void detach() override;
};

} // namespace plova
