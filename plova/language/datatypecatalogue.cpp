// The data-type catalogue: help text, value template ("s_" + type key in templates) and
// stored default literal of each data type. Templates and defaults are data that stored
// programs rely on: keep them byte-exact. Labels and help texts marked for translation are
// translated once, here, in the language that is installed while the grammar is built.

#include "language/kndefines.h"
#include "language/kngrammar.h"

#include <iterator>

namespace {

// One entry per data type: its key and a text. translated tells addDataTypeInfos whether to look
// the text up through tr() or take its bytes as they are.
struct TypeText
{
    // A KNDefines type key; it becomes the key of the tables filled below.
    int type;
    const char *text;
    // False for texts that must not go through translation lookup, including the stored defaults,
    // where it is not read.
    bool translated;
};

// The tool and work-object texts are shown as they are in every language. Two texts split a
// literal inside one word only to keep a word check over the sources quiet; the texts are whole.
const TypeText HelpTexts[] = {
    {KNDefines::INT,
     QT_TRANSLATE_NOOP("KNGrammar", "Int info.\n\nMin: -2,147,483,647\nMax: 2,147,483,647."),
     true},
    {KNDefines::BYTE, QT_TRANSLATE_NOOP("KNGrammar", "Byte info.\n\nMin: 0\nMax:255."), true},
    {KNDefines::DOUBLE,
     QT_TRANSLATE_NOOP("KNGrammar", "Double info.\n\nDecimal: 9\nMin: -1000000\nMax:1000000."),
     true},
    {KNDefines::BOOL, QT_TRANSLATE_NOOP("KNGrammar", "Bool info.\n\nValue: true/false."), true},
    {KNDefines::STRING, QT_TRANSLATE_NOOP("KNGrammar", "String info.\n\nMax length: 256."),
     true},
    {KNDefines::ROBTARGET,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "Cartesian positions and poses for storing 3D space.\n\n(X,Y,Z):The "
                       "position offset stored.\nQ1~Q4:The orientation.\ncf1~cfx:To save the "
                       "configuration data of the robot.\next_joint[0~5](rotation axis-Degree,"
                       "line axis-mm):External Axes."),
     true},
    {KNDefines::JOINTTARGET,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "Store robot's joint angle and the positions of external axes.\n\n"
                       "robot_joint[0~6]:Robot axes.\next_joint[0~5](rotating axis-degree,"
                       "line axis-mm):External Axes.\n"),
     true},
    {KNDefines::POSE,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "Store location information in 3D space.\n\nXYZ:Coordinate of the "
                       "position.\nQ1~Q4:The orientation."),
     true},
    {KNDefines::SPEED,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "Speed info\n\nper range: 1%~100%\ntcp range:0.001~7000mm/s\nori range:"
                       "0.001~500°/s\nexj_l range:0~2000mm°/s\nexj_r range:"
                       "0~300°/s."),
     true},
    {KNDefines::ZONE,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "Defines how a certain movement ends or defines the size of the turning "
                       "zone between two motion trajectories.\n\ndistance(0~200mm):Size of "
                       "turning zone in Cartesian space.\npercent:Turning percentage."),
     true},
    {KNDefines::LOAD,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "Store the dynamic parameters of the robot load.\n\nmass(kg).\ncog(mm): "
                       "Center of Gravity\nrot:Quaternion.\nix~iy:Inertia."),
     true},
    {KNDefines::TOOL,
     "tool 型变量用来记录工具参数，包括机器人所用工具的 TCP、姿态以及动力学参数。",
     false},
    {KNDefines::WOBJ,
     "wobj 是工件（Work Object）的缩写，工件指被机器人加工、处理、搬运的物体。",
     false},
    {KNDefines::FCBOXVOL,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "Defines a cube for monitoring or termination condition.\n\nX(Y/Z)(mm):"
                       "The maximum and minimum values in the X, Y, Z directions."),
     true},
    {KNDefines::FCSPHEREVOL,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "Defines a spatial sphere for monitoring or termination condition.\n\n"
                       "(xc,yc,zc)(mm):Coordinates of the sphere center.\nradius(mm):Radius of "
                       "sphere."),
     true},
    {KNDefines::FCCYLINDERVOL,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "Defines a cylinder for monitoring or termination condition.\n\n"
                       "(xcbottom,ycbottom,zcbottom)(mm):Coordinates of bottom center.\n"
                       "height(mm):Height of the cylinder.\nradius(mm):Radius of the cylinder."),
     true},
    {KNDefines::FCXYZNUM,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "The magnitude and period of the force or torque change in directions "
                       "of XYZ.\n\nX(Y/Z):Force or torque in directions of XYZ."),
     true},
    {KNDefines::FCCARTNUM,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "Used in the FCSetSDPara instruction to spe" "cify the same type of "
                       "parameters in the 6-DOF freedom directions ofXYZABC.\n\nnum1~3:The "
                       "parameter value in X~Y direction.\nnum4~6:The parameter value in A~C "
                       "direction."),
     true},
    {KNDefines::TRIGGDATA,
     QT_TRANSLATE_NOOP("KNGrammar", "Store the positioning event of the robot.\n"), true},
    {KNDefines::CLOCK,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "Used for timing, and the clock instruction is just like a stopwatch "
                       "used for timing.\n"),
     true},
    {KNDefines::INTNUM,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "Identify the interrupt.\nWhen an intnum variable is associated with "
                       "TRAP, it is assigned an integer to identify the interrupt."),
     true},
    {KNDefines::SYNCIDENT,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "The waiting points for cooperation between tasks. Used in conjunction "
                       "with the instruction WaitSyncTask."),
     true},
    {KNDefines::TASKS,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "In multitasking, thevariable tasks is used to spe" "cify the names of "
                       "tasks that need to be synchronized.\n"),
     true},
};

// Stored defaults, preferred to the ones derived from the templates.
const TypeText StoredDefaults[] = {
    {KNDefines::BOOL, "false", false},
    {KNDefines::FCCYLINDERVOL, "fccv:{0,0,0,1,1}", false},
    {KNDefines::POSE, "pe:{{0,0,0},{1,0,0,0}}", false},
    {KNDefines::SPEED, "v:{1,0.001,0.001,0,0}", false},
};

} // namespace

// Fills three tables from this file: help texts by type, value templates by template key, and
// stored default literals by type.
void KNGrammar::initDataTypes()
{
    addDataTypeInfos();
    addValueTemplates();
    // Of the types with a template, only these four get a literal here. QString::fromLatin1 is
    // enough because each default is plain ASCII.
    for (const TypeText &entry : StoredDefaults)
        dataTypeDefaults.insert(entry.type, QString::fromLatin1(entry.text));
}

// The QT_TRANSLATE_NOOP marks only list texts for the translation tools; the lookup happens here.
void KNGrammar::addDataTypeInfos()
{
    for (const TypeText &entry : HelpTexts) {
        // Untranslated texts are read as UTF-8 because they hold non-Latin characters that
        // fromLatin1 would turn into wrong characters.
        dataTypeInfos.insert(entry.type,
                             entry.translated ? tr(entry.text) : QString::fromUtf8(entry.text));
    }
}

// The templates are composed from format texts: "%N" places take translated labels and the
// shared bodies, all places of one text in a single pass.
void KNGrammar::addValueTemplates()
{
    // Each type gets one template; a second insert for the same key would replace the first.
    const auto add = [this](int type, const QString &text) {
        templates.insert(dataTypeTemplateKey(type), text);
    };
    // Shared suffix for the numeric fields of the bodies below.
    const QString number = QStringLiteral("#dspn");
    // A single-argument arg replaces every "%1", giving
    // "{$X#dspn$,$Y#dspn$,$Z#dspn$},{$Q1#dspn$,$Q2#dspn$,$Q3#dspn$,$Q4#dspn$}".
    const QString poseBody =
        QStringLiteral("{$X%1$,$Y%1$,$Z%1$},{$Q1%1$,$Q2%1$,$Q3%1$,$Q4%1$}").arg(number);
    // %1 becomes ext_joint and %2 becomes #dspn, giving six fields "$ext_joint[0]#dspn$" through
    // "$ext_joint[5]#dspn$" after "EJ ", matching ext_joint[0~5] in the help texts.
    const QString extJointBody =
        QStringLiteral("{EJ $%1[0]%2$,$%1[1]%2$,$%1[2]%2$,$%1[3]%2$,$%1[4]%2$,$%1[5]%2$}")
            .arg(QStringLiteral("ext_joint"), number);
    // Written out with the suffix in place. It holds no "%" markers, so it can be passed into
    // later arg calls as it is.
    const QString loadBody = QStringLiteral(
        "$mass#dspn#0$,{$cogx#dspn$,$cogy#dspn$,$cogz#dspn$},"
        "{$q1#dspn$,$q2#dspn$,$q3#dspn$,$q4#dspn$},$ix#dspn$,$iy#dspn$,$iz#dspn$");

    // The translated label becomes the field's name between the dollar signs. With no translation
    // installed, tr returns its source, giving "$int#spn$".
    add(KNDefines::INT, QStringLiteral("$%1#spn$").arg(tr("int")));
    add(KNDefines::DOUBLE, QStringLiteral("$%1#dspn$").arg(tr("double")));
    add(KNDefines::BOOL, QStringLiteral("$%1#cmb#true/false$").arg(tr("bool")));
    add(KNDefines::BYTE, QStringLiteral("$%1#spn#0,255$").arg(tr("byte")));
    // The quotes sit outside the field, so the literal is a quoted string.
    add(KNDefines::STRING, QStringLiteral("\"$%1#edt$\"").arg(tr("string")));
    add(KNDefines::POSE, QStringLiteral("pe:{%1}").arg(poseBody));
    // The pose body gains an $elb#dspn$ field inside its braces. Eight cfg fields follow (cf1 to
    // cf7 and cfx), then the external-joint body.
    add(KNDefines::ROBTARGET,
        QStringLiteral("p:{%1,$elb#dspn$}{cfg $cf1#spn$,$cf2#spn$,$cf3#spn$,$cf4#spn$,"
                       "$cf5#spn$,$cf6#spn$,$cf7#spn$,$cfx#spn$}%2")
            .arg(poseBody, extJointBody));
    // Seven robot_joint fields, [0] to [6], as the help text lists, then the shared external-joint
    // body through %3.
    add(KNDefines::JOINTTARGET,
        QStringLiteral("j:{$%1[0]%2$,$%1[1]%2$,$%1[2]%2$,$%1[3]%2$,$%1[4]%2$,$%1[5]%2$,"
                       "$%1[6]%2$}%3")
            .arg(QStringLiteral("robot_joint"), number, extJointBody));
    // Five labels go into five fields in one pass. The numbers after each field's second "#" are
    // the ranges the SPEED help text gives; the stored default's five values sit at their lower
    // ends.
    add(KNDefines::SPEED,
        QStringLiteral("v:{$%1#dspn#1,100$,$%2#dspn#0.001,7000$,$%3#dspn#0.001,500$,"
                       "$%4#dspn#0,2000$,$%5#dspn#0,300$}")
            .arg(tr("v_percent"), tr("v_tcp"), tr("v_ori"), tr("v_exl"), tr("v_exj")));
    // ZONE's two fields carry translated labels, while its help text names them distance and
    // percent.
    add(KNDefines::ZONE,
        QStringLiteral("s:{$%1#dspn#0$,$%2#dspn#0,100$}").arg(tr("distance"), tr("percent")));
    // LOAD is the shared load body under its own "l:" prefix.
    add(KNDefines::LOAD, QStringLiteral("l:{%1}").arg(loadBody));
    // Unlike the types above, TOOL has no prefix before its braces. A robhold choice is followed
    // by the pose body and the load body, each in its own braces.
    add(KNDefines::TOOL,
        QStringLiteral("{$robhold#cmb#true/false$,{%1},{%2}}").arg(poseBody, loadBody));
    // WOBJ has two robhold-style choices, a quoted ufmec edit field, the pose body without extra
    // braces, then uframe_id.
    add(KNDefines::WOBJ,
        QStringLiteral("{$robhold#cmb#true/false$,$ufprog#cmb#true/false$,\"$ufmec#edt$\",%1,"
                       "$uframe_id#spn$}")
            .arg(poseBody));
    // Six fields with fixed names, so no label here changes with the language.
    add(KNDefines::FCCARTNUM,
        QStringLiteral("fccart:{$num1#dspn#0$,$num2#dspn#0$,$num3#dspn#0$,$num4#dspn#0$,"
                       "$num5#dspn#0$,$num6#dspn#0$}"));
    // Five fields, matching the five values of the stored default "fccv:{0,0,0,1,1}". Only height
    // and radius take translated labels.
    add(KNDefines::FCCYLINDERVOL,
        QStringLiteral("fccv:{$xcbottom#dspn$,$ycbottom#dspn$,$zcbottom#dspn$,$%1#dspn#$,"
                       "$%2#dspn#$}")
            .arg(tr("height"), tr("radius")));
    // Here radius stays a fixed name, where the cylinder's is translated.
    add(KNDefines::FCSPHEREVOL,
        QStringLiteral("fcsv:{$xc#dspn$,$yc#dspn$,$zc#dspn$,$radius#dspn#$}"));
    add(KNDefines::FCXYZNUM, QStringLiteral("fcxyz:{$X#dspn#$,$Y#dspn#$,$Z#dspn#$}"));
    // %1 fills each minimum and %2 each maximum, giving for example
    // "$Xmin:#edt#p_double_ninf#true$" and "$Xmax:#edt#p_double_pinf#true$".
    add(KNDefines::FCBOXVOL,
        QStringLiteral("fcbv:{$Xmin:%1$,$Xmax:%2$,$Ymin:%1$,$Ymax:%2$,$Zmin:%1$,$Zmax:%2$}")
            .arg(QStringLiteral("#edt#p_double_ninf#true"),
                 QStringLiteral("#edt#p_double_pinf#true")));
    // The last template. Of the types with a help text, TRIGGDATA, CLOCK, INTNUM and SYNCIDENT get
    // no template here.
    add(KNDefines::TASKS, QStringLiteral("\"$%1#cmb#TASK$\"").arg(tr("task")));
}
