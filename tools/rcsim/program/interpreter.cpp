/*
 * Executes a loaded project's routines statement by statement against the controller model, driven
 * by three timers: m_next runs the next statement from the event loop, m_tick moves the arm during
 * a motion, and m_wait ends a Wait. A stack of frames, each a routine place and a statement index,
 * is the program pointer, and every change of it is reported. fault() judges each statement with
 * the same readers execution uses. Stepping differs from running only by halting after each
 * finished statement; a failure raises alarms and halts.
 */
#include "rcsim/program/interpreter.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/commands/pointercommands.h"
#include "rcsim/commands/projectstatecommands.h"
#include "rcsim/commands/safetycommands.h"
#include "rcsim/rcsimlog.h"

#include <core/finitenumber.h>

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rcsim {

namespace {

// The robot states the interpreter sets; halt turns only kRunning back to idle.
const QString kRunning = QStringLiteral("program_running");
const QString kIdle = QStringLiteral("idle");
const QString kMain = QStringLiteral("main");
const QString kAlarmTitle = QStringLiteral("Program error");
const QString kNoMain = QStringLiteral("Routine main not found");
// The longest a Wait or a motion takes: a timer's range, some 24 days.
constexpr qint64 kLongestMs = std::numeric_limits<int>::max();

// Fewest arguments: target(s), speed, zone, tool; the work object may follow.
int targetCount(Statement::Kind kind)
{
    // MoveC reads a via point and a target, the others a single target. readMotion then expects
    // speed, zone and tool, plus one optional argument. Example: MoveL takes 4 or 5 arguments,
    // MoveC 5 or 6.
    return kind == Statement::MoveC ? 2 : 1;
}

// The literals a motion reads, as the station's build writes them after the type's mark:
// each "#" is one number, a blank stands for one or more; blanks may stand around braces.
struct LiteralForm
{
    const char *type;
    const char *mark;
    const char *shape;
};

// A robtarget has 22 fields, a jointtarget 13 and a speed 5; readPose and readMotion use them by
// position.
const LiteralForm kLiteralForms[] = {
    {"robtarget", "p:", "{{#,#,#},{#,#,#,#},#}{cfg #,#,#,#,#,#,#,#}{EJ #,#,#,#,#,#}"},
    {"jointtarget", "j:", "{#,#,#,#,#,#,#}{EJ #,#,#,#,#,#}"},
    {"speed", "v:", "{#,#,#,#,#}"},
};

// Callers pass only the three type names of the table.
const LiteralForm &literalForm(const QString &type)
{
    for (const LiteralForm &form : kLiteralForms) {
        if (type == QLatin1String(form.type))
            return form;
    }
    Q_UNREACHABLE();
    return kLiteralForms[0];
}

// Each field is captured whole, whatever it holds, so that the number reader judges it: a
// pattern of numbers would skip a word, or read "0x1p3" as three numbers.
QRegularExpression shapePattern(const char *shape)
{
    // Each shape character becomes part of an anchored pattern. Example: "{#,#}" captures "1" and
    // "2" from "{1,2}", while "{1,2}x" fails at the end anchor.
    QString pattern = QStringLiteral("^");
    for (const char *c = shape; *c; ++c) {
        if (*c == '#')
            pattern += QStringLiteral("([^,{}]*)");
        else if (*c == '{' || *c == '}')
            pattern += QStringLiteral("\\s*\\%1\\s*").arg(QLatin1Char(*c));
        else if (*c == ' ')
            pattern += QStringLiteral("\\s+");
        else
            pattern += QRegularExpression::escape(QString(QLatin1Char(*c)));
    }
    return QRegularExpression(pattern + QLatin1Char('$'));
}

const QRegularExpression &literalPattern(const LiteralForm &form)
{
    // The patterns are compiled once, in table order, so a form's position in kLiteralForms is its
    // pattern's index.
    static const QVector<QRegularExpression> patterns = [] {
        QVector<QRegularExpression> made;
        for (const LiteralForm &each : kLiteralForms)
            made.append(shapePattern(each.shape));
        return made;
    }();
    // form must refer to an element of kLiteralForms, as literalForm returns.
    return patterns.at(int(&form - kLiteralForms));
}

// The literal's fields in order, or false unless every field is a finite number and the
// text holds nothing besides them.
bool readFields(const QString &text, const LiteralForm &form, QVector<double> *numbers)
{
    const QRegularExpressionMatch match = literalPattern(form).match(text);
    if (!match.hasMatch())
        return false;
    // When a field fails, the vector keeps the numbers read so far; callers use it only when true
    // is returned.
    numbers->clear();
    for (int i = 1; i <= match.lastCapturedIndex(); ++i) {
        bool ok = false;
        numbers->append(doral::finiteNumber(match.capturedView(i), &ok));
        if (!ok)
            return false;
    }
    return true;
}

bool isNumber(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

bool isText(const QString &text)
{
    // The quotes must be two separate characters, so a lone quote is not a text.
    return text.size() >= 2 && text.startsWith('"') && text.endsWith('"');
}

bool isName(const QString &text)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return name.match(text).hasMatch();
}

QString notA(const QString &type, const QString &argument)
{
    return QStringLiteral("Not a %1: %2").arg(type, argument);
}

QString noSolution()
{
    return QStringLiteral("no joint solution within tolerance");
}

} // namespace

Interpreter::Interpreter(ControllerModel *model, Notifier notify, AlarmReporter alarm,
                         QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_notify(std::move(notify))
    , m_alarm(std::move(alarm))
{
    // m_next and m_wait fire once per statement. m_tick repeats every kTickMs during a motion
    // until motionTick stops it.
    m_next.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, &Interpreter::executeNext);
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &Interpreter::motionTick);
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &Interpreter::finishStatement);
    // Motor power off, a safety stop or any other state than running ends the run.
    connect(m_model, &ControllerModel::stateChanged, this, [this] {
        // The handler runs after every change made through setState, including the interpreter's
        // own; it acts only during a run.
        if (m_mode != Mode::Idle
            && (m_model->robotState() != kRunning || m_model->power() != QLatin1String("on")
                || m_model->safetyStop() != QLatin1String("NStop")))
            halt();
    });
}

bool Interpreter::loadProject(const QString &prjFile, const QStringList &tasks, QString *error)
{
    // Unloading first halts any run and clears the project, so a failed load leaves nothing
    // loaded.
    unloadProject();
    LoadedProgram project;
    if (!project.load(prjFile, tasks, error))
        return false;
    m_project = project;
    // The first task becomes current; the pointer is reported only if that task has a main
    // routine.
    m_task = m_project.tasks().value(0);
    m_stack.clear();
    if (resetToMain())
        reportPointer();
    qCInfo(lcRcsim).noquote() << "loaded" << prjFile << "tasks" << m_project.tasks().join(' ');
    return true;
}

void Interpreter::unloadProject()
{
    halt();
    m_project.clear();
    m_task.clear();
    m_stack.clear();
}

bool Interpreter::selectTask(const QStringList &tasks)
{
    QString task;
    // The first listed name the project knows wins. Example: ["X", "T2"] with tasks T1 and T2
    // selects T2.
    for (const QString &name : tasks) {
        if (m_project.tasks().contains(name)) {
            task = name;
            break;
        }
    }
    // An empty list means the project's first task; a list of only unknown names is refused.
    if (tasks.isEmpty())
        task = m_project.tasks().value(0);
    if (task.isEmpty())
        return false;
    // A new task empties the stack, so the next run or step starts at that task's main.
    if (task != m_task) {
        m_task = task;
        m_stack.clear();
    }
    return true;
}

bool Interpreter::resetToMain()
{
    const RoutinePlace main = m_project.routine(m_task, kMain);
    // The stack is emptied even when main is missing, leaving no pointer.
    m_stack.clear();
    if (!main.isValid())
        return false;
    m_stack.append({main, 0});
    return true;
}

int Interpreter::run(const QStringList &tasks)
{
    return begin(tasks, Mode::Running);
}

int Interpreter::stop()
{
    halt();
    return NoError;
}

int Interpreter::stepForward(const QStringList &tasks)
{
    return begin(tasks, Mode::Stepping);
}

int Interpreter::stepBack(const QStringList &tasks)
{
    if (!selectTask(tasks))
        return RobotStateError;
    // With no pointer yet, the pointer goes to main, and at a later statement it goes one back. At
    // the first statement of a called routine it returns to the Call in the caller, whose index
    // was never advanced past it. At main's first statement the pointer stays and is reported
    // again.
    if (m_stack.isEmpty()) {
        if (!resetToMain())
            return RobotStateError;
    } else if (m_stack.last().index > 0) {
        --m_stack.last().index;
    } else if (m_stack.size() > 1) {
        // Back out of the routine: onto the call that entered it.
        m_stack.removeLast();
    }
    reportPointer();
    return NoError;
}

int Interpreter::pointerToMain(const QStringList &tasks)
{
    if (!selectTask(tasks) || !resetToMain())
        return PackageParsingError;
    reportPointer();
    return NoError;
}

int Interpreter::pointerToLine(const QString &task, const QString &fileName, int line)
{
    if (!m_project.tasks().contains(task))
        return PackageParsingError;
    const RoutinePlace place = m_project.routineAt(task, fileName, line);
    if (!place.isValid())
        return PackageParsingError;
    // The first statement at or after the line; past the last one: the routine's end.
    const QVector<Statement> &statements = place.routine->statements;
    const auto at = std::find_if(statements.cbegin(), statements.cend(),
                                 [line](const Statement &s) { return s.line >= line; });
    m_task = task;
    // The chosen routine becomes the only frame, so reaching its end behaves as the end of main.
    m_stack = {{place, int(at - statements.cbegin())}};
    reportPointer();
    return NoError;
}

int Interpreter::begin(const QStringList &tasks, Mode mode)
{
    if (!selectTask(tasks))
        return RobotStateError;
    // With no pointer and no main, failAt reports the fault, and a run not yet started is not
    // halted.
    if (m_stack.isEmpty() && !resetToMain()) {
        failAt(QString(), 0, QString(), kNoMain);
        return PackageParsingError;
    }
    start(mode);
    return NoError;
}

int Interpreter::check()
{
    // The readers resolve names in the task m_task names: each task is read as its own run
    // would read it, and the motion task is back before anything else can ask for it.
    const QString motion = m_task;
    // faults counts a missing main once per task and each refused statement once; all are
    // reported, not only the first.
    int faults = 0;
    for (const QString &task : m_project.tasks()) {
        m_task = task;
        if (!m_project.routine(task, kMain).isValid()) {
            // These alarms go to the station as program alarms only; no controller alarm is raised
            // and nothing halts.
            notifyAlarm(QString(), 0, QString(), kNoMain);
            ++faults;
        }
        for (const ModuleText &module : m_project.modules(task)) {
            for (const Routine &routine : module.routines) {
                for (const Statement &statement : routine.statements) {
                    const QString why = fault(statement);
                    if (why.isEmpty())
                        continue;
                    notifyAlarm(module.fileName, statement.line, statement.text, why);
                    ++faults;
                }
            }
        }
    }
    m_task = motion;
    qCInfo(lcRcsim).noquote() << "checked" << m_project.tasks().join(' ') << "faults" << faults;
    return faults == 0 ? NoError : PackageParsingError;
}

void Interpreter::start(Mode mode)
{
    // m_mode is set before the robot state, so the stateChanged handler already sees a run in
    // progress. It then halts at once if motor power or the safety stop forbid running.
    m_mode = mode;
    setRobotState(kRunning);
    notifyRunningTasks(true);
    // The first statement runs from the event loop, after begin has returned.
    scheduleNext();
}

void Interpreter::scheduleNext(int delayMs)
{
    // Statements run from the timer, never by direct recursion, so a long run of statements that
    // finish at once does not deepen the call stack.
    m_next.start(delayMs);
}

void Interpreter::executeNext()
{
    if (m_mode == Mode::Idle || m_stack.isEmpty())
        return;
    const Frame &top = m_stack.last();
    // An index past the last statement means the routine has ended. This is also the case right
    // after pointerToLine set the pointer past a routine's last line.
    if (top.index >= top.place.routine->statements.size()) {
        returnFromRoutine();
        return;
    }
    // A copy is taken because a Call appends to m_stack and may move the frames that top refers
    // to.
    const Statement statement = top.place.routine->statements.at(top.index);
    if (execute(statement))
        finishStatement();
}

bool Interpreter::execute(const Statement &statement)
{
    // Each statement is judged again right before it runs, with routines and declarations looked
    // up in the current task.
    const QString why = fault(statement);
    if (!why.isEmpty()) {
        fail(statement, why);
        return false;
    }
    // Returns true only for statements that finish at once; the others finish through a timer or
    // move the pointer themselves.
    switch (statement.kind) {
    case Statement::Call: {
        // The depth counts frames, main included.
        if (m_stack.size() >= kMaxCallDepth) {
            fail(statement, QStringLiteral("Calls nested deeper than %1 routines: %2")
                                .arg(kMaxCallDepth)
                                .arg(statement.word));
            return false;
        }
        m_stack.append({m_project.routine(m_task, statement.word), 0});
        reportPointer();
        // Stepping into a call stops at the routine's first statement.
        if (m_mode == Mode::Stepping)
            halt();
        else
            scheduleNext();
        return false;
    }
    case Statement::MoveAbsJ:
    case Statement::MoveJ:
    case Statement::MoveL:
    case Statement::MoveC:
        startMotion(statement);
        return false;
    case Statement::Wait:
        startWait(statement);
        return false;
    case Statement::Print:
        printLine(statement);
        return true;
    case Statement::Return:
        returnFromRoutine();
        return false;
    case Statement::Exit:
        // Exit leaves the pointer on main's first statement.
        resetToMain();
        reportPointer();
        halt();
        return false;
    case Statement::Unknown:
        break; // fault() refused it
    }
    return false;
}

QString Interpreter::fault(const Statement &statement) const
{
    switch (statement.kind) {
    case Statement::Call:
        // A call is refused when the routine is not in the current task.
        if (!m_project.routine(m_task, statement.word).isValid())
            return QStringLiteral("Unknown routine: %1").arg(statement.word);
        return QString();
    case Statement::MoveAbsJ:
    case Statement::MoveJ:
    case Statement::MoveL:
    case Statement::MoveC: {
        MotionArguments arguments;
        // The arguments are read and discarded; only the refusal text counts.
        return readMotion(statement, &arguments);
    }
    case Statement::Wait: {
        double seconds = 0;
        return waitTime(statement, &seconds);
    }
    case Statement::Print: {
        QString why;
        printText(statement, &why);
        return why;
    }
    case Statement::Return:
    case Statement::Exit:
        return QString();
    case Statement::Unknown:
        break;
    }
    return QStringLiteral("Unknown instruction: %1").arg(statement.text);
}

QString Interpreter::readMotion(const Statement &statement, MotionArguments *arguments) const
{
    const int targets = targetCount(statement.kind);
    // Example: MoveL with 3 arguments or MoveC with 7 is refused before anything is read.
    if (statement.args.size() < targets + 3 || statement.args.size() > targets + 4)
        return QStringLiteral("Wrong number of arguments: %1").arg(statement.text);
    QString error;
    const QString speed = statement.args.at(targets);
    // The speed comes right after the targets, and its first two fields must be positive.
    // startMotion uses the first as a percentage of the joint speed and the second as the linear
    // speed.
    if (!readLiteral(speed, QStringLiteral("speed"), &arguments->speed, &error))
        return error;
    if (arguments->speed.at(0) <= 0 || arguments->speed.at(1) <= 0)
        return notA(QStringLiteral("speed"), speed);
    const QString target = statement.args.at(targets - 1);
    if (turnsJoints(statement)) {
        if (!readLiteral(target, QStringLiteral("jointtarget"), &arguments->joints, &error))
            return error;
        // The external axes stay where they are: the arm has none.
        arguments->joints.resize(ControllerModel::kJoints);
        return QString();
    }
    if (!readPose(target, &arguments->to, &error))
        return error;
    // MoveC's via point is its first argument and is read after the target.
    if (statement.kind == Statement::MoveC
        && !readPose(statement.args.at(0), &arguments->via, &error))
        return error;
    return QString();
}

bool Interpreter::turnsJoints(const Statement &statement) const
{
    if (statement.kind == Statement::MoveAbsJ)
        return true;
    if (statement.kind != Statement::MoveJ)
        return false;
    // MoveJ turns the joints directly when its target is written in place with "j:" or names a
    // declared jointtarget, compared without case.
    const QString target = statement.args.value(0);
    if (target.startsWith(QLatin1String("j:")))
        return true;
    const Declaration *declared = isName(target) ? m_project.declaration(m_task, target) : nullptr;
    return declared
           && declared->type.compare(QLatin1String("jointtarget"), Qt::CaseInsensitive) == 0;
}

void Interpreter::finishStatement()
{
    // Does nothing once halted, so a timer that fires late cannot move the pointer.
    if (m_mode == Mode::Idle)
        return;
    advance();
    if (m_mode == Mode::Stepping)
        halt();
    else
        scheduleNext();
}

void Interpreter::advance()
{
    // A frame must exist; callers reach this only with a non-empty stack.
    ++m_stack.last().index;
    reportPointer();
}

void Interpreter::returnFromRoutine()
{
    // Leaving the bottom frame is the end of the program.
    if (m_stack.size() <= 1) {
        endOfMain();
        return;
    }
    // Popping leaves the caller on its Call, and advance moves it past the call.
    m_stack.removeLast();
    advance();
    if (m_mode == Mode::Stepping)
        halt();
    else
        scheduleNext();
}

void Interpreter::endOfMain()
{
    // loop_mode is read from the stored run parameters at the end of each pass, so a change
    // applies at the next end.
    const bool cycle = m_model->stored(QStringLiteral("project.kn_task.get_run_params"))
                           .value(QLatin1String("loop_mode"))
                           .toBool();
    // The pointer returns to main in every case. Only a running program with loop_mode true starts
    // again; stepping never loops.
    resetToMain();
    reportPointer();
    // A cycle starts again after a pause of one tick, so that a program without motion does
    // not flood the station.
    if (m_mode == Mode::Running && cycle)
        scheduleNext(kTickMs);
    else
        halt();
}

void Interpreter::halt()
{
    // The timers stop even when already idle, so a halt always cancels pending statements.
    m_next.stop();
    m_tick.stop();
    m_wait.stop();
    if (m_mode == Mode::Idle)
        return;
    m_mode = Mode::Idle;
    // Only a running state is turned back to idle; a state set from outside, such as error, stays.
    if (m_model->robotState() == kRunning)
        setRobotState(kIdle);
    notifyRunningTasks(false);
    // A final monitor sample gives the station the pose at which the arm stopped.
    m_notify(QStringLiteral("motion.move.monitor"), m_model->monitorData());
    emit halted();
}

void Interpreter::fail(const Statement &statement, const QString &message)
{
    // The alarm names the file of the routine on top of the stack, where the statement lives.
    const Frame &top = m_stack.last();
    failAt(top.place.module->fileName, statement.line, statement.text, message);
}

void Interpreter::notifyAlarm(const QString &fileName, int line, const QString &text,
                              const QString &message)
{
    // line is sent as text, and the alarm is an array of one object keyed by the title.
    QJsonObject where{{QStringLiteral("task_name"), m_task},
                      {QStringLiteral("file_name"), fileName},
                      {QStringLiteral("line"), QString::number(line)},
                      {QStringLiteral("content"), message}};
    if (!text.isEmpty())
        where.insert(QStringLiteral("statement"), text);
    m_notify(QStringLiteral("project.kn_program.alarm"),
             {{QStringLiteral("kn_alarm"), QJsonArray{QJsonObject{{kAlarmTitle, where}}}}});
}

void Interpreter::failAt(const QString &fileName, int line, const QString &text,
                         const QString &message)
{
    notifyAlarm(fileName, line, text, message);
    const QString place = fileName.isEmpty()
                              ? m_task
                              : QStringLiteral("%1 %2 line %3").arg(m_task, fileName).arg(line);
    m_alarm({{QStringLiteral("level"), QStringLiteral("error")},
             {QStringLiteral("title"), kAlarmTitle},
             {QStringLiteral("content"), QStringLiteral("%1: %2").arg(place, message)}});
    qCInfo(lcRcsim).noquote() << "program stopped:" << place << message;
    // After reporting, a run that had started is halted.
    if (m_mode == Mode::Idle) {
        // Nothing ran yet (no main): the task never started.
        return;
    }
    halt();
}

bool Interpreter::startMotion(const Statement &statement)
{
    MotionArguments arguments;
    // The arguments are read again, because the fault check kept nothing.
    const QString why = readMotion(statement, &arguments);
    if (!why.isEmpty()) {
        fail(statement, why);
        return false;
    }
    const QVector<double> &speed = arguments.speed;
    // The override from the run parameters scales both the joint and the linear speed.
    const double override = runOverride();
    Motion motion;
    motion.statement = statement;
    motion.fromJoints = m_model->joints();
    const Pose from = Arm::forward(motion.fromJoints);
    const QString target = statement.args.at(targetCount(statement.kind) - 1);
    motion.target = target;

    // MoveJ to a jointtarget turns the joints as MoveAbsJ does.
    if (!arguments.joints.isEmpty()) {
        motion.toJoints = arguments.joints;
    } else {
        const Pose &to = arguments.to;
        const Pose &via = arguments.via;
        // The joints at the target: those the point was taught with where they give its
        // pose, else a solution of the inverse kinematics.
        const QVector<double> taught = isName(target) ? m_project.taughtJoints(target)
                                                      : QVector<double>();
        // Taught joints are used only when they give exactly the target's pose, which keeps the
        // posture the point was taught with.
        if (!taught.isEmpty() && Arm::samePose(Arm::forward(taught), to))
            motion.toJoints = taught;
        // The loop checks the target, and for MoveC also the via point. Each must be within reach
        // and, unless taught joints cover the target, solvable from the current joints.
        for (const Pose *pose : {&to, &via}) {
            const QString name = pose == &to ? target : statement.args.at(0);
            if (!Arm::withinReach(pose->pos)) {
                fail(statement, QStringLiteral("Cannot reach %1: farther than %2 mm from the "
                                               "shoulder")
                                    .arg(name)
                                    .arg(formatNumber(Arm::Reach)));
                return false;
            }
            QVector<double> solved;
            if ((pose != &to || motion.toJoints.isEmpty())
                && !Arm::solveTarget(*pose, motion.fromJoints, &solved)) {
                fail(statement, QStringLiteral("Cannot reach %1: %2").arg(name, noSolution()));
                return false;
            }
            // MoveJ turns the joints to the target's; a path finds its own on the way.
            if (pose == &to && statement.kind == Statement::MoveJ && motion.toJoints.isEmpty())
                motion.toJoints = solved;
            // For anything but MoveC, the loop stops after the target.
            if (statement.kind != Statement::MoveC)
                break;
        }
        // MoveL and MoveC move the tool along a line or an arc from the current pose; planPath
        // then finds the joints along it.
        if (statement.kind != Statement::MoveJ) {
            motion.followsPath = true;
            motion.path = statement.kind == Statement::MoveC ? ToolPath::arc(from, via.pos, to)
                                                             : ToolPath::line(from, to);
        }
    }
    // The target joints, taught or solved, must lie within the soft limits before anything moves.
    if (!motion.toJoints.isEmpty()) {
        const QString refusal = cannotReach(m_model, target, motion.toJoints);
        if (!refusal.isEmpty()) {
            fail(statement, refusal);
            return false;
        }
    }

    // MoveJ's joint speed bounds every joint of a path motion too.
    const double jointSpeed = Arm::JointSpeed * speed.at(0) / 100.0 * override;
    double seconds = 0;
    if (!motion.followsPath) {
        // A joint motion lasts as long as its largest turn takes at the joint speed.
        seconds = Arm::largestTurn(motion.fromJoints, motion.toJoints) / jointSpeed;
    } else {
        const QString why = planPath(&motion, speed.at(1) * override, jointSpeed);
        if (!why.isEmpty()) {
            fail(statement, why);
            return false;
        }
        seconds = motion.joints.duration();
    }
    // A speed near 0 gives a time beyond any timer (or none: no distance at no speed).
    const double ms = std::ceil(seconds * 1000.0);
    // Anything not above one tick, NaN included, lasts one tick; longer times are capped at
    // kLongestMs.
    motion.durationMs = !(ms > kTickMs) ? kTickMs
                                        : qint64(std::min(ms, double(kLongestMs)));
    m_motion = motion;
    // The clock and the tick timer start together, and motionTick measures time from m_clock.
    m_clock.start();
    m_tick.start();
    return true;
}

QString Interpreter::planPath(Motion *motion, double linearSpeed, double jointSpeed) const
{
    const QString &target = motion->target;
    // Joints are solved along the whole path before moving, starting from the current joints.
    motion->joints = JointPath::solve(motion->path, motion->fromJoints);
    const JointPath &joints = motion->joints;
    // The target was solved: a pose on the way with no solution near its neighbour's is a
    // jump of the joints as well.
    if (joints.fault() != JointPath::Fault::None) {
        // faultAt is a fraction of the way, shown as a percentage with one decimal: 0.4567 becomes
        // 45.7.
        return QStringLiteral("Cannot reach %1: the path crosses a singular posture or changes "
                              "the arm's configuration at %2 % of its way")
            .arg(target, formatNumber(std::round(joints.faultAt() * 1000) / 10));
    }
    // The lowest and highest value of each joint over the path are checked against the soft
    // limits, so a path that leaves them midway is refused before moving.
    for (const QVector<double> &extreme : {joints.lowest(), joints.highest()}) {
        const QString refusal = cannotReach(m_model, target, extreme);
        if (!refusal.isEmpty())
            return refusal;
    }
    // The timing uses both the linear speed along the path and the joint speed. The target joints
    // are then kept only if they lie within one tick's turning at that joint speed of the path's
    // last joints.
    motion->joints.time(motion->path.length(), linearSpeed, jointSpeed);
    // The taught joints end the motion only where the last tick can reach them; where the
    // path ends in another of the arm's postures for the same pose, it ends there.
    if (Arm::largestTurn(motion->toJoints, joints.lastJoints()) > jointSpeed * kTickMs / 1000.0)
        motion->toJoints.clear();
    return QString();
}

bool Interpreter::jointsAt(double t, QVector<double> *joints) const
{
    // Joint motions, and path motions at their end while target joints remain, move each joint
    // linearly. Example: from 10 to 30 degrees at t = 0.5 gives 20.
    if (!m_motion.followsPath || (t >= 1.0 && !m_motion.toJoints.isEmpty())) {
        *joints = m_motion.fromJoints;
        for (int i = 0; i < joints->size() && i < m_motion.toJoints.size(); ++i)
            (*joints)[i] += (m_motion.toJoints.at(i) - joints->at(i)) * t;
        return true;
    }
    // Without target joints, a path ends on the joints solved for its last pose.
    if (t >= 1.0) {
        *joints = m_motion.joints.lastJoints();
        return true;
    }
    QVector<double> seed;
    // The elapsed time gives how far along the path the tool is and joints near that point. These
    // seed a short inverse solve, which returns false when it finds no solution.
    const double along = m_motion.joints.fractionAt(t * m_motion.joints.duration(), &seed);
    return Arm::inverse(m_motion.path.at(along), seed, Arm::TickIterations, joints);
}

void Interpreter::motionTick()
{
    const qint64 now = m_clock.elapsed();
    // Each tick adds at most kTickMs, so after a stall of the event loop the arm resumes where it
    // was instead of jumping ahead.
    m_motion.elapsedMs += std::min<qint64>(now - m_motion.clockMs, kTickMs);
    m_motion.clockMs = now;
    // t stops at 1, and the tick that reaches the duration ends the motion.
    const double t = std::min(1.0, double(m_motion.elapsedMs) / double(m_motion.durationMs));
    QVector<double> joints;
    if (!jointsAt(t, &joints)) {
        fail(m_motion.statement, QStringLiteral("Cannot reach %1: %2")
                                     .arg(m_motion.target, noSolution()));
        return;
    }
    // Path poses are checked against the soft limits on every tick; joint motions were checked at
    // their target before starting.
    if (m_motion.followsPath) {
        const QString outside = outsideSoftLimits(m_model, joints);
        if (!outside.isEmpty()) {
            fail(m_motion.statement,
                 QStringLiteral("Cannot reach %1: %2").arg(m_motion.target, outside));
            return;
        }
    }
    // On every tick the arm moves and the station gets a monitor sample.
    m_model->setJoints(joints);
    m_notify(QStringLiteral("motion.move.monitor"), m_model->monitorData());
    if (t >= 1.0) {
        m_tick.stop();
        finishStatement();
    }
}

void Interpreter::printLine(const Statement &statement)
{
    // fault already refused unknown data, so the reason is not used here.
    QString why;
    m_notify(QStringLiteral("project.kn_program.print"),
             {{QStringLiteral("info"), printText(statement, &why)}});
}

void Interpreter::startWait(const Statement &statement)
{
    double seconds = 0;
    // fault already checked the time; the cap at kLongestMs keeps the int conversion in range.
    waitTime(statement, &seconds);
    m_wait.start(int(std::min(seconds * 1000.0, double(kLongestMs))));
}

QString Interpreter::printText(const Statement &statement, QString *fault) const
{
    QStringList parts;
    // Each argument becomes its value text, and the parts are joined by one space. Example: "x ="
    // and n declared as 5 give "x = 5".
    for (const QString &argument : statement.args) {
        const QString value = valueText(argument);
        if (value.isNull()) {
            *fault = QStringLiteral("Unknown data: %1").arg(argument);
            return QString();
        }
        parts.append(value);
    }
    return parts.join(QLatin1Char(' '));
}

QString Interpreter::waitTime(const Statement &statement, double *seconds) const
{
    // Wait needs exactly one argument, either a number or a declared name whose value is one. A
    // zero wait is allowed; a negative one is refused.
    const QString value = statement.args.size() == 1 ? valueText(statement.args.at(0)) : QString();
    bool ok = false;
    *seconds = doral::finiteNumber(value, &ok);
    if (!ok || *seconds < 0)
        return QStringLiteral("Wait needs a time in seconds: %1").arg(statement.text);
    return QString();
}

QString Interpreter::valueText(const QString &argument) const
{
    // The tries run in order: quoted text without its quotes, a number as written, true or false
    // in lower case, then a declared name. A null result means unknown data.
    if (isText(argument))
        return argument.mid(1, argument.size() - 2);
    if (isNumber(argument))
        return argument;
    if (argument.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || argument.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return argument.toLower();
    if (!isName(argument))
        return QString();
    const Declaration *declaration = m_project.declaration(m_task, argument);
    if (!declaration)
        return QString();
    // A declared text value is also returned without its quotes.
    return isText(declaration->value) ? declaration->value.mid(1, declaration->value.size() - 2)
                                      : declaration->value;
}

bool Interpreter::readLiteral(const QString &argument, const QString &type,
                              QVector<double> *numbers, QString *error) const
{
    const LiteralForm &form = literalForm(type);
    // A value written in place starts with its kind's mark.
    const QString prefix = QLatin1String(form.mark);
    QString text = argument;
    // Without the mark, the argument must name a declaration of exactly this type, compared
    // without case, and that declaration's value must carry the mark.
    if (!argument.startsWith(prefix)) {
        const Declaration *declaration = isName(argument) ? m_project.declaration(m_task, argument)
                                                          : nullptr;
        if (!declaration || declaration->type.compare(type, Qt::CaseInsensitive) != 0) {
            *error = QStringLiteral("Unknown %1: %2").arg(type, argument);
            return false;
        }
        text = declaration->value;
    }
    // Only the part after the mark is matched against the form.
    if (!text.startsWith(prefix) || !readFields(text.mid(prefix.size()), form, numbers)) {
        *error = notA(type, argument);
        return false;
    }
    return true;
}

bool Interpreter::readPose(const QString &argument, Pose *pose, QString *error) const
{
    static const QRegularExpression offs(QStringLiteral(R"(^Offs\s*\((.*)\)$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch shifted = offs.match(argument);
    // Offs(point, dx, dy, dz) shifts a point's position and keeps its orientation. The point may
    // itself be an Offs, which is read recursively.
    if (shifted.hasMatch()) {
        const QStringList parts = StatementReader::splitArguments(shifted.captured(1));
        bool ok = parts.size() == 4;
        double shift[3] = {};
        for (int i = 0; ok && i < 3; ++i)
            shift[i] = doral::finiteNumber(parts.at(i + 1), &ok);
        if (!ok) {
            *error = QStringLiteral("Offs needs a point and three numbers: %1").arg(argument);
            return false;
        }
        if (!readPose(parts.at(0), pose, error))
            return false;
        pose->pos = pose->pos + Vec3{shift[0], shift[1], shift[2]};
        return true;
    }
    QVector<double> numbers;
    if (!readLiteral(argument, QStringLiteral("robtarget"), &numbers, error))
        return false;
    // The quaternion fields 3 to 6 are normalised. Example: [0, 0, 0, 2] becomes [0, 0, 0, 1].
    double norm = 0;
    for (int i = 3; i < 7; ++i)
        norm += numbers.at(i) * numbers.at(i);
    norm = std::sqrt(norm);
    // A sum of squares may overflow where its numbers do not.
    if (!(norm > 0) || !std::isfinite(norm)) {
        *error = notA(QStringLiteral("robtarget"), argument);
        return false;
    }
    pose->pos = {numbers.at(0), numbers.at(1), numbers.at(2)};
    pose->quat = {{numbers.at(3) / norm, numbers.at(4) / norm, numbers.at(5) / norm,
                   numbers.at(6) / norm}};
    // Field 7 is the elbow value; the cfg and EJ fields are checked as numbers but not used.
    pose->elb = numbers.at(7);
    return true;
}

double Interpreter::runOverride() const
{
    // A missing override means full speed.
    const double value = m_model->stored(QStringLiteral("project.kn_task.get_run_params"))
                             .value(QLatin1String("override"))
                             .toDouble(1.0);
    // Example: 0 becomes 0.01, and 1.5 becomes 1.
    return qBound(0.01, value, 1.0);
}

void Interpreter::reportPointer()
{
    const QJsonObject at = place();
    // The execution and advance pointers are always the same here.
    const QJsonObject report{{QStringLiteral("exe_pointer"), at},
                             {QStringLiteral("adv_pointer"), at}};
    // Besides the notification, the model keeps the last pointer through setPointer.
    setPointer(m_model, report);
    m_notify(QStringLiteral("project.kn_program.pointer"), report);
}

QJsonObject Interpreter::place() const
{
    QString fileName;
    int line = 0;
    if (!m_stack.isEmpty()) {
        const Frame &top = m_stack.last();
        fileName = top.place.module->fileName;
        const QVector<Statement> &statements = top.place.routine->statements;
        // A pointer past the last statement shows the routine's end line. With no frame, the file
        // is empty and the line is 0.
        line = top.index < statements.size() ? statements.at(top.index).line
                                             : top.place.routine->endLine;
    }
    return {{QStringLiteral("task_name"), m_task},
            {QStringLiteral("file_name"), fileName},
            {QStringLiteral("line"), line}};
}

void Interpreter::setRobotState(const QString &state)
{
    // This goes through setState, so stateChanged fires and the constructor's handler sees the
    // change.
    m_model->setState({{QStringLiteral("robot_state"), state}});
}

void Interpreter::notifyRunningTasks(bool running)
{
    // While running, only the current task is listed; stopping sends an empty list.
    const QStringList tasks = running ? QStringList{m_task} : QStringList();
    setRunningTasks(m_model, tasks);
    m_notify(QStringLiteral("project.kn_task.running_tasks"),
             {{QStringLiteral("task_name"), QJsonArray::fromStringList(tasks)}});
}

} // namespace rcsim
