#pragma once

#include "plova3dglobal.h"

#include <QWidget>

class QVBoxLayout;

namespace plova_3d {

// A plain widget with one 3-D view of the arm following "plova.project._joint", the joints of
// a point list. Registered as "point_list_exhibitor" for a page that wants to show it; the
// station itself shows it nowhere, and it lives until the process ends. The view (a GL widget,
// its scene and the part models) is built when the widget is first shown or the view first
// asked for: a start never pays for a view nobody looks at.
class PLOVA3D_EXPORT PointListExhibitor : public QWidget
{
    Q_OBJECT
public:
    explicit PointListExhibitor(QWidget *parent = nullptr);
    ~PointListExhibitor() override;

    // Null without the view library.
    QWidget *view();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QVBoxLayout *m_vLayout;
    QWidget *m_view = nullptr;
    bool m_failed = false;
};

} // namespace plova_3d
