#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

class QTableWidget;

namespace plova {

// The predefined parameters every project has without defining them: the user frame
// "userframe0", the tool "tool0", the work object "wobj0", and the predefined speed and zone
// variables of "plova.project.var.system_list", each value split into its fields with their
// units. Nothing on the page can be edited.
class PLOVA_EXPORT StandardProjectPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    StandardProjectPage(QWidget *parentWidget, QObject *parent = nullptr);

    QTableWidget *speedTable() const { return m_speeds; }
    QTableWidget *zoneTable() const { return m_zones; }

public slots:
    void idle() override;
    void render() override;

private:
    void buildForm();
    void fillTables();
    void resizeTables();

    QTableWidget *m_speeds = nullptr;
    QTableWidget *m_zones = nullptr;
    bool m_filled = false;
};

} // namespace plova
