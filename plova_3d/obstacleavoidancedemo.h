#pragma once

#include "plova3dglobal.h"

#include <diagnosis/basedemopage.h>

class QLabel;
class QMovie;

namespace plova_3d {

class OsgContainer;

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

    OsgContainer *view() const;
    QLabel *movieLabel() const;

private:
    struct Form;
    void onRunState(const QVariant &value);

    Form *m_form;
    QMovie *m_movie1;
    QMovie *m_movie2;
    int m_currentMovie = 0;
};

} // namespace plova_3d
