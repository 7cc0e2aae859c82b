<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>KNGrammar</name>
    <message>
        <source>Int info.

Min: -2,147,483,647
Max: 2,147,483,647.</source>
        <translation>整数。

最小值：-2,147,483,647
最大值：2,147,483,647。</translation>
    </message>
    <message>
        <source>Byte info.

Min: 0
Max:255.</source>
        <translation>字节。

最小值：0
最大值：255。</translation>
    </message>
    <message>
        <source>Double info.

Decimal: 9
Min: -1000000
Max:1000000.</source>
        <translation>浮点数。

小数位：9
最小值：-1000000
最大值：1000000。</translation>
    </message>
    <message>
        <source>Bool info.

Value: true/false.</source>
        <translation>布尔值。

取值：true/false。</translation>
    </message>
    <message>
        <source>String info.

Max length: 256.</source>
        <translation>字符串。

最大长度：256。</translation>
    </message>
    <message>
        <source>Cartesian positions and poses for storing 3D space.

(X,Y,Z):The position offset stored.
Q1~Q4:The orientation.
cf1~cfx:To save the configuration data of the robot.
ext_joint[0~5](rotation axis-Degree,line axis-mm):External Axes.</source>
        <translation>存储三维空间中的笛卡尔位置和姿态。

(X,Y,Z)：位置偏移。
Q1~Q4：姿态。
cf1~cfx：机器人的构型数据。
ext_joint[0~5]（旋转轴-度，直线轴-mm）：外部轴。</translation>
    </message>
    <message>
        <source>Store robot&apos;s joint angle and the positions of external axes.

robot_joint[0~6]:Robot axes.
ext_joint[0~5](rotating axis-degree,line axis-mm):External Axes.
</source>
        <translation>存储机器人的关节角和外部轴的位置。

robot_joint[0~6]：机器人轴。
ext_joint[0~5]（旋转轴-度，直线轴-mm）：外部轴。
</translation>
    </message>
    <message>
        <source>Store location information in 3D space.

XYZ:Coordinate of the position.
Q1~Q4:The orientation.</source>
        <translation>存储三维空间中的位置信息。

XYZ：位置坐标。
Q1~Q4：姿态。</translation>
    </message>
    <message>
        <source>Speed info

per range: 1%~100%
tcp range:0.001~7000mm/s
ori range:0.001~500°/s
exj_l range:0~2000mm°/s
exj_r range:0~300°/s.</source>
        <translation>速度

per 范围：1%~100%
tcp 范围：0.001~7000mm/s
ori 范围：0.001~500°/s
exj_l 范围：0~2000mm°/s
exj_r 范围：0~300°/s。</translation>
    </message>
    <message>
        <source>Defines how a certain movement ends or defines the size of the turning zone between two motion trajectories.

distance(0~200mm):Size of turning zone in Cartesian space.
percent:Turning percentage.</source>
        <translation>定义一段运动如何结束，或两段运动轨迹之间转弯区的大小。

distance(0~200mm)：笛卡尔空间中转弯区的大小。
percent：转弯百分比。</translation>
    </message>
    <message>
        <source>Store the dynamic parameters of the robot load.

mass(kg).
cog(mm): Center of Gravity
rot:Quaternion.
ix~iy:Inertia.</source>
        <translation>存储机器人负载的动力学参数。

mass(kg)：质量。
cog(mm)：重心
rot：四元数。
ix~iy：惯量。</translation>
    </message>
    <message>
        <source>Defines a cube for monitoring or termination condition.

X(Y/Z)(mm):The maximum and minimum values in the X, Y, Z directions.</source>
        <translation>定义用于监控或终止条件的长方体。

X(Y/Z)(mm)：X、Y、Z 方向上的最大值和最小值。</translation>
    </message>
    <message>
        <source>Defines a spatial sphere for monitoring or termination condition.

(xc,yc,zc)(mm):Coordinates of the sphere center.
radius(mm):Radius of sphere.</source>
        <translation>定义用于监控或终止条件的空间球体。

(xc,yc,zc)(mm)：球心坐标。
radius(mm)：球半径。</translation>
    </message>
    <message>
        <source>Defines a cylinder for monitoring or termination condition.

(xcbottom,ycbottom,zcbottom)(mm):Coordinates of bottom center.
height(mm):Height of the cylinder.
radius(mm):Radius of the cylinder.</source>
        <translation>定义用于监控或终止条件的圆柱体。

(xcbottom,ycbottom,zcbottom)(mm)：底面中心坐标。
height(mm)：圆柱高度。
radius(mm)：圆柱半径。</translation>
    </message>
    <message>
        <source>The magnitude and period of the force or torque change in directions of XYZ.

X(Y/Z):Force or torque in directions of XYZ.</source>
        <translation>XYZ 方向上力或力矩变化的幅值和周期。

X(Y/Z)：XYZ 方向上的力或力矩。</translation>
    </message>
    <message>
        <source>Used in the FCSetSDPara instruction to specify the same type of parameters in the 6-DOF freedom directions ofXYZABC.

num1~3:The parameter value in X~Y direction.
num4~6:The parameter value in A~C direction.</source>
        <translation>用于 FCSetSDPara 指令，指定 XYZABC 六个自由度方向上的同类参数。

num1~3：X~Z 方向上的参数值。
num4~6：A~C 方向上的参数值。</translation>
    </message>
    <message>
        <source>Store the positioning event of the robot.
</source>
        <translation>存储机器人的定位事件。
</translation>
    </message>
    <message>
        <source>Used for timing, and the clock instruction is just like a stopwatch used for timing.
</source>
        <translation>用于计时，时钟指令如同秒表。
</translation>
    </message>
    <message>
        <source>Identify the interrupt.
When an intnum variable is associated with TRAP, it is assigned an integer to identify the interrupt.</source>
        <translation>标识中断。
当 intnum 变量与 TRAP 关联时，它被赋予一个整数以标识该中断。</translation>
    </message>
    <message>
        <source>The waiting points for cooperation between tasks. Used in conjunction with the instruction WaitSyncTask.</source>
        <translation>任务之间协作的等待点，与 WaitSyncTask 指令配合使用。</translation>
    </message>
    <message>
        <source>In multitasking, thevariable tasks is used to specify the names of tasks that need to be synchronized.
</source>
        <translation>在多任务中，tasks 变量用于指定需要同步的任务名称。
</translation>
    </message>
    <message>
        <source>int</source>
        <translation>int</translation>
    </message>
    <message>
        <source>double</source>
        <translation>double</translation>
    </message>
    <message>
        <source>bool</source>
        <translation>bool</translation>
    </message>
    <message>
        <source>byte</source>
        <translation>byte</translation>
    </message>
    <message>
        <source>string</source>
        <translation>string</translation>
    </message>
    <message>
        <source>v_percent</source>
        <translation>v_percent</translation>
    </message>
    <message>
        <source>v_tcp</source>
        <translation>v_tcp</translation>
    </message>
    <message>
        <source>v_ori</source>
        <translation>v_ori</translation>
    </message>
    <message>
        <source>v_exl</source>
        <translation>v_exl</translation>
    </message>
    <message>
        <source>v_exj</source>
        <translation>v_exj</translation>
    </message>
    <message>
        <source>distance</source>
        <translation>distance</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>percent</translation>
    </message>
    <message>
        <source>height</source>
        <translation>height</translation>
    </message>
    <message>
        <source>radius</source>
        <translation>radius</translation>
    </message>
    <message>
        <source>task</source>
        <translation>task</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>运动</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>触发</translation>
    </message>
    <message>
        <source>IO</source>
        <translation>IO</translation>
    </message>
    <message>
        <source>MemIO</source>
        <translation>内存 IO</translation>
    </message>
    <message>
        <source>Motion Adv</source>
        <translation>高级运动</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Bit</source>
        <translation>位运算</translation>
    </message>
    <message>
        <source>String</source>
        <translation>字符串</translation>
    </message>
    <message>
        <source>Math</source>
        <translation>数学</translation>
    </message>
    <message>
        <source>Logic</source>
        <translation>逻辑</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>函数</translation>
    </message>
    <message>
        <source>Element</source>
        <translation>元素</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>时钟</translation>
    </message>
    <message>
        <source>Interrupts</source>
        <translation>中断</translation>
    </message>
    <message>
        <source>Type Cast</source>
        <translation>类型转换</translation>
    </message>
    <message>
        <source>Force Control</source>
        <translation>力控制</translation>
    </message>
    <message>
        <source>Conveyor</source>
        <translation>传送带</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>回原点</translation>
    </message>
    <message>
        <source>IDisable: It is used to disable all interrupts temporarily.</source>
        <translation>IDisable：暂时禁用所有中断。</translation>
    </message>
    <message>
        <source>IEnable: It is used to enable interrupts during program execution.</source>
        <translation>IEnable：在程序执行期间启用中断。</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>速度：</translation>
    </message>
    <message>
        <source>Zone:</source>
        <translation>转弯区：</translation>
    </message>
    <message>
        <source>Tool:</source>
        <translation>工具：</translation>
    </message>
    <message>
        <source>Wobj:</source>
        <translation>工件：</translation>
    </message>
    <message>
        <source>Target point:</source>
        <translation>目标点：</translation>
    </message>
    <message>
        <source>TriggData:</source>
        <translation>TriggData：</translation>
    </message>
    <message>
        <source>Number of data(1-1000):</source>
        <translation>数据个数(1-1000)：</translation>
    </message>
    <message>
        <source>Time out(s):</source>
        <translation>超时(s)：</translation>
    </message>
    <message>
        <source>Socket:</source>
        <translation>套接字：</translation>
    </message>
    <message>
        <source>Is inside:</source>
        <translation>是否在内部：</translation>
    </message>
    <message>
        <source>Amplitude:</source>
        <translation>幅值：</translation>
    </message>
    <message>
        <source>Cycle:</source>
        <translation>周期：</translation>
    </message>
    <message>
        <source>Auxiliary point:</source>
        <translation>辅助点：</translation>
    </message>
    <message>
        <source>Spiral parameters r(mm):</source>
        <translation>螺旋参数 r(mm)：</translation>
    </message>
    <message>
        <source>Spiral parameters d(mm):</source>
        <translation>螺旋参数 d(mm)：</translation>
    </message>
    <message>
        <source>optionals:</source>
        <translation>可选项：</translation>
    </message>
    <message>
        <source>NULL</source>
        <translation>NULL</translation>
    </message>
    <message>
        <source>Search point name:</source>
        <translation>搜索点名称：</translation>
    </message>
    <message>
        <source>Target point name:</source>
        <translation>目标点名称：</translation>
    </message>
    <message>
        <source>Tools:</source>
        <translation>工具：</translation>
    </message>
    <message>
        <source>Wobjs:</source>
        <translation>工件：</translation>
    </message>
    <message>
        <source>length(0.001s-2000s):</source>
        <translation>时长(0.001s-2000s)：</translation>
    </message>
    <message>
        <source>Speed_min:</source>
        <translation>最小速度：</translation>
    </message>
    <message>
        <source>Voltage_min:</source>
        <translation>最小电压：</translation>
    </message>
    <message>
        <source>Speed_max:</source>
        <translation>最大速度：</translation>
    </message>
    <message>
        <source>Voltage_max:</source>
        <translation>最大电压：</translation>
    </message>
    <message>
        <source>Max acc:</source>
        <translation>最大加速度：</translation>
    </message>
    <message>
        <source>Max ramp:</source>
        <translation>最大斜坡：</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP：</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Byte:</source>
        <translation>字节：</translation>
    </message>
    <message>
        <source>String:</source>
        <translation>字符串：</translation>
    </message>
    <message>
        <source>Byte index:</source>
        <translation>字节序号：</translation>
    </message>
    <message>
        <source>Byte1:</source>
        <translation>字节 1：</translation>
    </message>
    <message>
        <source>Byte2:</source>
        <translation>字节 2：</translation>
    </message>
    <message>
        <source>Transform type:</source>
        <translation>转换类型：</translation>
    </message>
    <message>
        <source>Pos:</source>
        <translation>位置：</translation>
    </message>
    <message>
        <source>Range
string:</source>
        <translation>范围
字符串：</translation>
    </message>
    <message>
        <source>String to
find:</source>
        <translation>要查找的
字符串：</translation>
    </message>
    <message>
        <source>String to
backup:</source>
        <translation>要备份的
字符串：</translation>
    </message>
    <message>
        <source>From map
string:</source>
        <translation>映射源
字符串：</translation>
    </message>
    <message>
        <source>To map
string:</source>
        <translation>映射目标
字符串：</translation>
    </message>
    <message>
        <source>String to
search:</source>
        <translation>要搜索的
字符串：</translation>
    </message>
    <message>
        <source>String to
match:</source>
        <translation>要匹配的
字符串：</translation>
    </message>
    <message>
        <source>String to
check:</source>
        <translation>要检查的
字符串：</translation>
    </message>
    <message>
        <source>String 1:</source>
        <translation>字符串 1：</translation>
    </message>
    <message>
        <source>String 2:</source>
        <translation>字符串 2：</translation>
    </message>
    <message>
        <source>String to
cut:</source>
        <translation>要截取的
字符串：</translation>
    </message>
    <message>
        <source>str length:</source>
        <translation>字符串长度：</translation>
    </message>
    <message>
        <source>Interrupt num:</source>
        <translation>中断号：</translation>
    </message>
    <message>
        <source>Trap:</source>
        <translation>中断程序：</translation>
    </message>
    <message>
        <source>Optional:</source>
        <translation>可选：</translation>
    </message>
    <message>
        <source>DI value:</source>
        <translation>DI 值：</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>类型：</translation>
    </message>
    <message>
        <source>Offset angle:</source>
        <translation>偏移角：</translation>
    </message>
    <message>
        <source>Maximum rotation:</source>
        <translation>最大旋转：</translation>
    </message>
    <message>
        <source>Is single:</source>
        <translation>是否单次：</translation>
    </message>
    <message>
        <source>Plane:</source>
        <translation>平面：</translation>
    </message>
    <message>
        <source>Radius:</source>
        <translation>半径：</translation>
    </message>
    <message>
        <source>Line type:</source>
        <translation>直线类型：</translation>
    </message>
    <message>
        <source>Max speed(mm/s):</source>
        <translation>最大速度(mm/s)：</translation>
    </message>
    <message>
        <source>Distance(mm):</source>
        <translation>距离(mm)：</translation>
    </message>
    <message>
        <source>Direction:</source>
        <translation>方向：</translation>
    </message>
    <message>
        <source>Max speed(°/s):</source>
        <translation>最大速度(°/s)：</translation>
    </message>
    <message>
        <source>Distance(°):</source>
        <translation>距离(°)：</translation>
    </message>
    <message>
        <source>Plane type:</source>
        <translation>平面类型：</translation>
    </message>
    <message>
        <source>Spin velocity(°/s):</source>
        <translation>旋转速度(°/s)：</translation>
    </message>
    <message>
        <source>Max radius(mm):</source>
        <translation>最大半径(mm)：</translation>
    </message>
    <message>
        <source>Turn num:</source>
        <translation>圈数：</translation>
    </message>
    <message>
        <source>Matrix:</source>
        <translation>矩阵：</translation>
    </message>
    <message>
        <source>Conveyor:</source>
        <translation>传送带：</translation>
    </message>
    <message>
        <source>WobJ:</source>
        <translation>工件：</translation>
    </message>
    <message>
        <source>State:</source>
        <translation>状态：</translation>
    </message>
    <message>
        <source>%1 has no type of the language.</source>
        <translation>%1 的类型不是本语言的类型。</translation>
    </message>
    <message>
        <source>The array %1 has a negative dimension.</source>
        <translation>数组 %1 的维数为负。</translation>
    </message>
    <message>
        <source>The array %1 has more than %2 elements in three dimensions; the language cannot read such a declaration.</source>
        <translation>三维数组 %1 的元素超过 %2 个；本语言无法读取这样的声明。</translation>
    </message>
    <message>
        <source>The array %1 has more than %2 elements.</source>
        <translation>数组 %1 的元素超过 %2 个。</translation>
    </message>
    <message>
        <source>The variable name holds a line break or another control character (%1); a declaration cannot carry it.</source>
        <translation>变量名含有换行符或其他控制字符（%1）；声明中不能包含它。</translation>
    </message>
    <message>
        <source>The initial value of %1 holds a line break or another control character (%2); a declaration cannot carry it.</source>
        <translation>%1 的初始值含有换行符或其他控制字符（%2）；声明中不能包含它。</translation>
    </message>
    <message>
        <source>The value of &quot;%1&quot; holds a line break or another control character (%2); a program line cannot carry it.</source>
        <translation>“%1”的值含有换行符或其他控制字符（%2）；程序行中不能包含它。</translation>
    </message>
</context>
<context>
    <name>KNHelper</name>
    <message>
        <source>Precompiling...</source>
        <translation>正在预编译……</translation>
    </message>
    <message>
        <source>The workspace of %1 has not been synchronized from the controller yet: nothing was sent.</source>
        <translation>%1 的工作区尚未从控制器同步：未发送任何内容。</translation>
    </message>
    <message>
        <source>Synchronizing...</source>
        <translation>正在同步……</translation>
    </message>
    <message>
        <source>Files that the synchronization deleted or replaced were kept in %1</source>
        <translation>同步删除或替换的文件已保留在 %1</translation>
    </message>
    <message>
        <source>a tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>a predefined tool</source>
        <translation>预定义工具</translation>
    </message>
    <message>
        <source>a work object</source>
        <translation>工件</translation>
    </message>
    <message>
        <source>a predefined work object</source>
        <translation>预定义工件</translation>
    </message>
    <message>
        <source>a user frame</source>
        <translation>用户坐标系</translation>
    </message>
    <message>
        <source>a predefined user frame</source>
        <translation>预定义用户坐标系</translation>
    </message>
    <message>
        <source>an IO signal</source>
        <translation>IO 信号</translation>
    </message>
    <message>
        <source>a predefined IO signal</source>
        <translation>预定义 IO 信号</translation>
    </message>
    <message>
        <source>a variable</source>
        <translation>变量</translation>
    </message>
    <message>
        <source>a predefined variable</source>
        <translation>预定义变量</translation>
    </message>
    <message>
        <source>a task</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>a predefined task</source>
        <translation>预定义任务</translation>
    </message>
    <message>
        <source>a point</source>
        <translation>点位</translation>
    </message>
    <message>
        <source>a predefined point</source>
        <translation>预定义点位</translation>
    </message>
    <message>
        <source>Cannot write file: %1</source>
        <translation>无法写入文件：%1</translation>
    </message>
    <message>
        <source>%1 is left out of %2: %3</source>
        <translation>%1 未写入 %2：%3</translation>
    </message>
    <message>
        <source>Cannot create folder: %1</source>
        <translation>无法创建文件夹：%1</translation>
    </message>
    <message>
        <source>Module file is missing: %1</source>
        <translation>模块文件缺失：%1</translation>
    </message>
    <message>
        <source>Cannot read module file: %1</source>
        <translation>无法读取模块文件：%1</translation>
    </message>
</context>
<context>
    <name>NameRules</name>
    <message>
        <source>The %1 name is empty!</source>
        <translation>%1 名称为空！</translation>
    </message>
    <message>
        <source>The length of %1 is longer than %2 characters!</source>
        <translation>%1 的长度超过 %2 个字符！</translation>
    </message>
    <message>
        <source>The %1 name does not match the naming conventions!</source>
        <translation>%1 名称不符合命名规则！</translation>
    </message>
    <message>
        <source>a standard IO signal</source>
        <translation>标准 IO 信号</translation>
    </message>
    <message>
        <source>an IO signal</source>
        <translation>IO 信号</translation>
    </message>
    <message>
        <source>a keyword</source>
        <translation>关键字</translation>
    </message>
    <message>
        <source>a variable!</source>
        <translation>变量！</translation>
    </message>
    <message>
        <source>a function!</source>
        <translation>函数！</translation>
    </message>
    <message>
        <source>The %1 name is already defined in instructions!</source>
        <translation>%1 名称已在指令中定义！</translation>
    </message>
</context>
<context>
    <name>ProjectItems</name>
    <message>
        <source>Cannot get the current robot position: point %1 was not changed!</source>
        <translation>无法获取机器人当前位置：点位 %1 未更改！</translation>
    </message>
    <message>
        <source>yyyy/MM/dd hh:mm:ss</source>
        <translation>yyyy/MM/dd hh:mm:ss</translation>
    </message>
    <message>
        <source>Auto generate at: %1</source>
        <translation>自动生成于：%1</translation>
    </message>
    <message>
        <source>Cannot write to file %1!</source>
        <translation>无法写入文件 %1！</translation>
    </message>
    <message>
        <source>File %1 already exists!</source>
        <translation>文件 %1 已存在！</translation>
    </message>
    <message>
        <source>Cannot create task folder: %1</source>
        <translation>无法创建任务文件夹：%1</translation>
    </message>
</context>
<context>
    <name>WorkspaceSync</name>
    <message>
        <source>A synchronization is already running.</source>
        <translation>同步正在进行中。</translation>
    </message>
    <message>
        <source>The controller id &quot;%1&quot; is no valid folder name; the workspace was not synchronized.</source>
        <translation>控制器标识“%1”不是有效的文件夹名称；工作区未同步。</translation>
    </message>
    <message>
        <source>The controller address &quot;%1&quot; is no valid host; the workspace was not synchronized.</source>
        <translation>控制器地址“%1”不是有效的主机；工作区未同步。</translation>
    </message>
    <message>
        <source>No synchronization password is set.</source>
        <translation>未设置同步密码。</translation>
    </message>
    <message>
        <source>Cannot create path: %1</source>
        <translation>无法创建路径：%1</translation>
    </message>
    <message>
        <source>Synchronization failed</source>
        <translation>同步失败</translation>
    </message>
    <message>
        <source>Synchronization failed: the program %1 could not be started (%2).</source>
        <translation>同步失败：无法启动程序 %1（%2）。</translation>
    </message>
</context>
</TS>
