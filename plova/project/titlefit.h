#pragma once

#include "frame/plovaglobal.h"

#include <QHeaderView>
#include <QObject>
#include <QVector>

namespace plova {

// Keeps every title of a list's header whole. The sections that stretch share the room the
// others leave while it holds their titles; when it does not (a large font zoom, a narrow
// page), each takes its title's width and the list scrolls sideways. The sections' modes
// are taken as the page set them when the header first needs fitting.
class PLOVA_EXPORT TitleFit : public QObject
{
    Q_OBJECT
public:
    // Fits header from now on (once per header); the fit goes with it.
    static void attach(QHeaderView *header);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TitleFit(QHeaderView *header);
    void schedule();
    void fit();
    bool stretches(int section) const;

    QHeaderView *m_header;
    QVector<QHeaderView::ResizeMode> m_modes;
    bool m_stretchLast = false;
    bool m_narrow = false;
    bool m_scheduled = false;
    bool m_fitting = false;
};

} // namespace plova
