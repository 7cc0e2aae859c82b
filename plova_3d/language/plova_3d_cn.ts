<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ObstacleAvoidanceDemo</name>
    <message>
        <location filename="../obstacleavoidancedemo.cpp" line="69"/>
        <source>7 axis running state</source>
        <translation>七轴运行状态</translation>
    </message>
    <message>
        <location filename="../obstacleavoidancedemo.cpp" line="71"/>
        <source>6 axis comparison diagram</source>
        <translation>六轴对比示意图</translation>
    </message>
    <message>
        <location filename="../obstacleavoidancedemo.cpp" line="72"/>
        <source>TextLabel</source>
        <translation>文本标签</translation>
    </message>
</context>
<context>
    <name>OsgMonitor</name>
    <message>
        <location filename="../osgmonitor.cpp" line="92"/>
        <source>X:</source>
        <translation>X：</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="93"/>
        <source>Y:</source>
        <translation>Y：</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="94"/>
        <source>Z:</source>
        <translation>Z：</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="95"/>
        <source>A:</source>
        <translation>A：</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="96"/>
        <source>B:</source>
        <translation>B：</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="97"/>
        <source>C:</source>
        <translation>C：</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="98"/>
        <source>Elb:</source>
        <translation>臂角：</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="99"/>
        <source>Q1:</source>
        <translation>Q1：</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="100"/>
        <source>Q2:</source>
        <translation>Q2：</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="101"/>
        <source>Q3:</source>
        <translation>Q3：</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="102"/>
        <source>Q4:</source>
        <translation>Q4：</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="129"/>
        <source>Joint(°):</source>
        <translation>关节（°）：</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="138"/>
        <source>Torque(Nm):</source>
        <translation>力矩（Nm）：</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="148"/>
        <source>Base Coordinate</source>
        <translation>基坐标系</translation>
    </message>
</context>
<context>
    <name>plova_3d::ObstacleAvoidanceDemo</name>
    <message>
        <location filename="../obstacleavoidancedemo.cpp" line="132"/>
        <source>Simulated six-axis manipulator, the Cartesian path of the end flange is same as &quot;Obstacle Avoidance 1&quot;, however the unchangable arm angle will collide the manipulator with the lower desktop, so that the task can never be successfully accomplished.</source>
        <translation>模拟的六轴机械臂，末端法兰的笛卡尔路径与“避障 1”相同，但臂角无法改变，机械臂会与下方桌面发生碰撞，因此任务始终无法成功完成。</translation>
    </message>
    <message>
        <location filename="../obstacleavoidancedemo.cpp" line="133"/>
        <source>The path in the vertical direction, the end flange gradually changes the arm angle in the process of moving up and down, and the lower edge of the robot arm basically remains unchanged, avoiding the collision with the table below.</source>
        <translation>沿竖直方向的路径：末端法兰在上下运动的过程中逐渐改变臂角，机械臂下沿基本保持不变，从而避免与下方桌子发生碰撞。</translation>
    </message>
    <message>
        <location filename="../obstacleavoidancedemo.cpp" line="136"/>
        <source>Simulated six-axis manipulator, the Cartesian path of the end flange is same as &quot;Obstacle Avoidance 2&quot;, however the attitude can not be adjusted by zero-space self-motion, the manipulator will contact the box body in the process of entering the deep box, so that the task can not be completed smoothly.</source>
        <translation>模拟的六轴机械臂，末端法兰的笛卡尔路径与“避障 2”相同，但无法通过零空间自运动调整姿态，机械臂在进入深箱的过程中会接触箱体，因此任务无法顺利完成。</translation>
    </message>
    <message>
        <location filename="../obstacleavoidancedemo.cpp" line="137"/>
        <source>In the Demo of taking and putting objects, the claw of the mechanical arm needs to enter the inside of the narrow deep box, and adjust the posture of the mechanical arm through the null space self-motion, so that it will not interfere with the structure of the box in the process of entering the deep box, and successfully complete the taking and putting task.</source>
        <translation>在取放物体的演示中，机械臂的夹爪需要进入狭窄的深箱内部，并通过零空间自运动调整机械臂的姿态，使其在进入深箱的过程中不与箱体结构发生干涉，顺利完成取放任务。</translation>
    </message>
    <message>
        <location filename="../obstacleavoidancedemo.cpp" line="139"/>
        <source>General motion examples of seven-axis redundant manipulator, including arc, line, turning zone, null space self-motion, etc.</source>
        <translation>七轴冗余机械臂的常规运动示例，包括圆弧、直线、转弯区、零空间自运动等。</translation>
    </message>
    <message>
        <location filename="../obstacleavoidancedemo.cpp" line="141"/>
        <source>Seven-axis motion multi-solution Demo, Each Cartesian path has infinite realizations in the axis space, which is the unique feature of the seven-axis redundant manipulator.</source>
        <translation>七轴运动多解演示：每条笛卡尔路径在轴空间中都有无穷多种实现方式，这是七轴冗余机械臂独有的特性。</translation>
    </message>
    <message>
        <location filename="../obstacleavoidancedemo.cpp" line="143"/>
        <source>Collision detection can stop in time after accidentally touching people or objects.</source>
        <translation>碰撞检测：意外碰到人或物体后能够及时停止。</translation>
    </message>
</context>
<context>
    <name>plova_3d::OsgMonitor</name>
    <message>
        <location filename="../osgmonitor.cpp" line="153"/>
        <source>3D Model</source>
        <translation>三维模型</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="207"/>
        <source>(%1)</source>
        <translation>(%1)</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="207"/>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="216"/>
        <location filename="../osgmonitor.cpp" line="228"/>
        <source>Base Coordinate</source>
        <translation>基坐标系</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="216"/>
        <location filename="../osgmonitor.cpp" line="228"/>
        <source>World Coordinate</source>
        <translation>世界坐标系</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="216"/>
        <location filename="../osgmonitor.cpp" line="228"/>
        <source>Wobj Coordinate</source>
        <translation>工件坐标系</translation>
    </message>
    <message>
        <location filename="../osgmonitor.cpp" line="229"/>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
</context>
</TS>
