#pragma once

#include "mestra_global.h"

#include <QWidget>

namespace mestra {

// The outermost widget of a page whose looks wait for its first show: it says so
// (aboutToShow) before it shows, before anything below it is polished, laid out or shown.
// A Show event of its own would come too late: Qt shows the children first.
class MESTRA_EXPORT PageFrame : public QWidget
{
    Q_OBJECT
public:
    explicit PageFrame(QWidget *parent = nullptr);

    void setVisible(bool visible) override;

signals:
    void aboutToShow();
};

} // namespace mestra
