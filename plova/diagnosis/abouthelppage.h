#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

class QLabel;

namespace plova {

// "About": the controller's software version (from the answers to
// "system.controller.get_params" that the controller settings page asks for), what the
// station does, and the maker's information and rights notice.
class PLOVA_EXPORT AboutHelpPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    AboutHelpPage(QWidget *parentWidget, QObject *parent);
    ~AboutHelpPage() override;

    QLabel *versionLabel() const { return m_version; }

protected:
    void init() override;
    void render() override;

private:
    QLabel *m_version = nullptr;
};

} // namespace plova
