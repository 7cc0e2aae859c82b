<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>SoftLimitRobotPage</name>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="75"/>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="82"/>
        <source>Open</source>
        <translation>开启</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="96"/>
        <location filename="../softlimitrobotpage.cpp" line="123"/>
        <source>Joint Coefficients</source>
        <translation>关节限位</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="97"/>
        <source>The software limit is a function to set the maximummovement range of each axis from the software level.Theuser can set the software limit according to the siteconditions.</source>
        <translation>软限位是在软件层面设定各轴最大运动范围的功能，用户可根据现场情况设置软限位。</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="102"/>
        <source>Avoid interference or collision between the robot andsurrounding equipment.</source>
        <translation>避免机器人与周边设备发生干涉或碰撞。</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="106"/>
        <source>Attentions:</source>
        <translation>注意：</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="107"/>
        <source>The soft limit range cannot exceed the mechanical hard limitrange allowed by the robot body.</source>
        <translation>软限位范围不能超出机器人本体允许的机械硬限位范围。</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="131"/>
        <source>Axis %1</source>
        <translation>轴 %1</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="139"/>
        <source>°</source>
        <translation>°</translation>
    </message>
</context>
<context>
    <name>plova::SoftLimitRobotPage</name>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="56"/>
        <source>Soft Limit</source>
        <translation>软限位</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="177"/>
        <source>Max value must be greater than min value.</source>
        <translation>最大值必须大于最小值。</translation>
    </message>
</context>
</TS>
