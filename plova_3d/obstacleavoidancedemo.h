#pragma once

#include "plova3dglobal.h"

#include <diagnosis/basedemopage.h>

class QLabel;
class QMovie;

namespace plova_3d {

class ViewSlot;

// The page of the demonstrations other than impedance: the arm following the controller's
// joints with the demonstration's obstacle, an introduction per demonstration, and for the
// two obstacle-avoidance demonstrations the six-axis comparison animation, which plays while
// a demonstration runs.
class PLOVA3D_EXPORT ObstacleAvoidanceDemo : public plova::BaseDemoPage
{
    Q_OBJECT
public:
    explicit ObstacleAvoidanceDemo(QObject *parent = nullptr);
    ~ObstacleAvoidanceDemo() override;

    QString name() const override;
    void init() override;
    void setDemo(const QString &demo) override;

    // The 3-D view, made now unless the page has been shown; null without the view library.
    QWidget *view();
    QLabel *movieLabel() const;

private:
    struct Form;
    void onRunState(const QVariant &value);

    Form *m_form;
    ViewSlot *m_view;
    QMovie *m_movie1;
    QMovie *m_movie2;
    int m_currentMovie = 0;
};

} // namespace plova_3d
