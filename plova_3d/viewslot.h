#pragma once

#include "plova3dglobal.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace plova_3d {

// A page's place for its 3-D view. Until the view is made a plain stand-in widget holds the
// place: its name, size policy, sheet and whatever is laid out over it (the monitor's
// readouts), all of which the view takes over when it is made, in the same place of the same
// layout. The view is made when the stand-in is first shown or when the page asks for it:
// a page nobody looks at never builds a scene or reads a part model, and the station starts
// without the view library.
class PLOVA3D_EXPORT ViewSlot : public QObject
{
    Q_OBJECT
public:
    ViewSlot(const QString &jointNode, QWidget *standIn, QObject *parent);

    // The stand-in until the view is made, then the view.
    QWidget *widget() const;
    // Makes the view now unless made; null when the view library cannot be loaded, and the
    // stand-in stays with what is laid over it.
    QWidget *view();
    // 0 hides both obstacles, 1 shows the desk, 2 the drawer; kept for a view made later.
    void showObstacle(int kind);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_jointNode;
    QPointer<QWidget> m_standIn;
    QPointer<QWidget> m_view;
    int m_obstacle = 0;
    bool m_failed = false;
};

} // namespace plova_3d
