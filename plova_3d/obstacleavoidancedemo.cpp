/*
 * Builds the demonstration page by hand into the base page's widget and puts the 3-D view slot in
 * place of a placeholder widget. It also holds two animations for the comparison panel. setDemo
 * picks the introduction text and an obstacle number from digits and words in the demonstration
 * name, shows or hides the comparison panel, and leaves the chosen animation still. onRunState,
 * connected in init to the run-state module, starts and stops that animation. m_currentMovie is
 * the state the two share: 0 means no animation, 1 selects m_movie1 and 2 selects m_movie2.
 */
#include "obstacleavoidancedemo.h"

#include "viewslot.h"

#include <core/doral.h>
#include <core/resourcemanager.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

namespace plova_3d {

namespace {

// The page registers under this name in the constructor and cancels with it in the destructor;
// name() also returns it.
const char *const PageName = "demo_obstacle_avoidance";
// The animation frames are scaled to this size before the label shows them.
const QSize MovieSize(410, 346);

} // namespace

// The page's widget tree: a column with the running-state caption above the view placeholder,
// beside a column with the comparison caption above the animation label.
struct ObstacleAvoidanceDemo::Form {
    QLabel *label;
    // The stand-in of the 3-D view until it is made.
    QWidget *widget;
    QLabel *label_2;
    QLabel *lblMovie;

    void setupUi(QWidget *page)
    {
        page->resize(606, 356);
        page->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        auto *verticalLayout_3 = new QVBoxLayout(page);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        auto *horizontalLayout = new QHBoxLayout;
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

        auto *verticalLayout = new QVBoxLayout;
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSizeConstraint(QLayout::SetFixedSize);
        label = new QLabel(page);
        label->setObjectName(QStringLiteral("label"));
        verticalLayout->addWidget(label);
        widget = new QWidget(page);
        widget->setObjectName(QStringLiteral("widget"));
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        verticalLayout->addWidget(widget);
        horizontalLayout->addLayout(verticalLayout);

        auto *verticalLayout_2 = new QVBoxLayout;
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(6);
        verticalLayout_2->setSizeConstraint(QLayout::SetFixedSize);
        label_2 = new QLabel(page);
        label_2->setObjectName(QStringLiteral("label_2"));
        verticalLayout_2->addWidget(label_2);
        lblMovie = new QLabel(page);
        lblMovie->setObjectName(QStringLiteral("lblMovie"));
        lblMovie->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        lblMovie->setMinimumSize(0, 0);
        // Scaled contents stretch the scaled movie frames again to whatever size the label gets.
        lblMovie->setScaledContents(true);
        lblMovie->setAlignment(Qt::AlignCenter);
        lblMovie->setWordWrap(false);
        verticalLayout_2->addWidget(lblMovie);
        horizontalLayout->addLayout(verticalLayout_2);
        verticalLayout_3->addLayout(horizontalLayout);

        label->setText(QCoreApplication::translate("ObstacleAvoidanceDemo", "7 axis running state"));
        label_2->setText(
                QCoreApplication::translate("ObstacleAvoidanceDemo", "6 axis comparison diagram"));
        lblMovie->setText(QCoreApplication::translate("ObstacleAvoidanceDemo", "TextLabel"));
    }
};

ObstacleAvoidanceDemo::ObstacleAvoidanceDemo(QObject *parent)
    : plova::BaseDemoPage(parent)
    , m_form(new Form)
{
    // Registered before the form fills wgt(); the destructor cancels with the same name as its
    // last step.
    doral::resource()->regist(this, QLatin1String(PageName), true);
    m_form->setupUi(wgt());
    // The slot gets the joint module path and the placeholder it stands in for; view() hands out
    // what the slot makes.
    m_view = new ViewSlot(QStringLiteral("mestra.r.joint"), m_form->widget, this);
    // Neither movie is given a parent, which is why the destructor deletes both itself.
    m_movie1 = new QMovie(QStringLiteral(":/plova_3d/images/timg.gif"));
    m_movie2 = new QMovie(QStringLiteral(":/plova_3d/images/timg2.gif"));
}

ObstacleAvoidanceDemo::~ObstacleAvoidanceDemo()
{
    delete m_form;
    delete m_movie1;
    delete m_movie2;
    doral::resource()->cancel(this, QLatin1String(PageName));
}

QString ObstacleAvoidanceDemo::name() const
{
    return QLatin1String(PageName);
}

QWidget *ObstacleAvoidanceDemo::view()
{
    return m_view->view();
}

QLabel *ObstacleAvoidanceDemo::movieLabel() const
{
    return m_form->lblMovie;
}

void ObstacleAvoidanceDemo::init()
{
    // Ends with the page.
    connect(doral::m(QStringLiteral("plova.demo.state")), &doral::ModuleObject::changed, this,
            &ObstacleAvoidanceDemo::onRunState, Qt::DirectConnection);
}

void ObstacleAvoidanceDemo::setDemo(const QString &demo)
{
    // Resets to no obstacle and no movie first, so a name that matches nothing leaves the view
    // bare and the panel hidden.
    m_view->showObstacle(0);
    m_form->lblMovie->clear();

    struct Choice {
        QString introduction;
        int obstacle;
    };
    // Case-insensitive substring test on the demonstration name.
    auto contains = [&demo](const char *word) {
        return demo.contains(QLatin1String(word), Qt::CaseInsensitive);
    };
    const bool compare = contains("compare");
    Choice choice{QString(), 0};
    // Digits are tested before words. A name with "1" and "compare" gets the first comparison text
    // and obstacle 0, and a name with "2" and no "compare" gets obstacle 2. A name holding both
    // digits takes the "1" branch.
    if (demo.contains(QLatin1Char('1'))) {
        choice = compare
                ? Choice{tr("Simulated six-axis manipulator, the Cartesian path of the end flange is same as \"Obstacle Avoidance 1\", however the unchangable arm angle will collide the manipulator with the lower desktop, so that the task can never be successfully accomplished."), 0}
                : Choice{tr("The path in the vertical direction, the end flange gradually changes the arm angle in the process of moving up and down, and the lower edge of the robot arm basically remains unchanged, avoiding the collision with the table below."), 1};
    } else if (demo.contains(QLatin1Char('2'))) {
        choice = compare
                ? Choice{tr("Simulated six-axis manipulator, the Cartesian path of the end flange is same as \"Obstacle Avoidance 2\", however the attitude can not be adjusted by zero-space self-motion, the manipulator will contact the box body in the process of entering the deep box, so that the task can not be completed smoothly."), 0}
                : Choice{tr("In the Demo of taking and putting objects, the claw of the mechanical arm needs to enter the inside of the narrow deep box, and adjust the posture of the mechanical arm through the null space self-motion, so that it will not interfere with the structure of the box in the process of entering the deep box, and successfully complete the taking and putting task."), 2};
    } else if (contains("redundant")) {
        choice.introduction = tr("General motion examples of seven-axis redundant manipulator, including arc, line, turning zone, null space self-motion, etc.");
    } else if (contains("multiple")) {
        choice.introduction = tr("Seven-axis motion multi-solution Demo, Each Cartesian path has infinite realizations in the axis space, which is the unique feature of the seven-axis redundant manipulator.");
    } else if (contains("collision")) {
        choice.introduction = tr("Collision detection can stop in time after accidentally touching people or objects.");
    }

    // The obstacle number is also the movie number. Only the two non-compare obstacle-avoidance
    // choices give 1 or 2, so only they show the comparison panel.
    m_currentMovie = choice.obstacle;
    const bool withMovie = m_currentMovie != 0;
    // Both captions and the animation label are shown or hidden together, so the view's caption
    // goes away with the comparison panel.
    for (QWidget *widget : {static_cast<QWidget *>(m_form->label),
                            static_cast<QWidget *>(m_form->label_2),
                            static_cast<QWidget *>(m_form->lblMovie)})
        widget->setVisible(withMovie);
    m_introduction = choice.introduction;
    if (!withMovie)
        return;
    m_view->showObstacle(m_currentMovie);
    // m_currentMovie can only be 1 or 2 here, so this picks one of the two movies.
    QMovie *movie = m_currentMovie == 1 ? m_movie1 : m_movie2;
    movie->setScaledSize(MovieSize);
    m_form->lblMovie->setMovie(movie);
    // The first frame at rest until a demonstration runs.
    movie->start();
    // start followed by stop leaves the movie on its first frame instead of blank; onRunState
    // plays it later.
    movie->stop();
}

void ObstacleAvoidanceDemo::onRunState(const QVariant &value)
{
    // The same number-to-movie mapping as setDemo; with 0 there is nothing to play or stop.
    QMovie *movie = m_currentMovie == 1 ? m_movie1 : m_currentMovie == 2 ? m_movie2 : nullptr;
    if (!movie)
        return;
    const QString state = value.toString();
    // Only "start" and "continue" play the movie. Any other value, including one that converts to
    // an empty string, stops it on its current frame.
    if (state == QLatin1String("start") || state == QLatin1String("continue"))
        movie->start();
    else
        movie->stop();
}

} // namespace plova_3d
