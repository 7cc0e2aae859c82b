<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plova::Demo</name>
    <message>
        <source>Multiple Solution Demo</source>
        <translation>多解演示</translation>
    </message>
    <message>
        <source>Obstacle Avoidance 1</source>
        <translation>避障 1</translation>
    </message>
    <message>
        <source>Obstacle Avoidance 2</source>
        <translation>避障 2</translation>
    </message>
    <message>
        <source>Ordinary Redundant Motion</source>
        <translation>普通冗余运动</translation>
    </message>
    <message>
        <source>Collision Detection Demo</source>
        <translation>碰撞检测演示</translation>
    </message>
    <message>
        <source>High Impedance</source>
        <translation>高阻抗</translation>
    </message>
    <message>
        <source>Low Impedance</source>
        <translation>低阻抗</translation>
    </message>
    <message>
        <source>Demo</source>
        <translation>演示</translation>
    </message>
</context>
<context>
    <name>plova::GuideProject</name>
    <message>
        <source>Project</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>Workspace has been synchronized.</source>
        <translation>工作区已同步。</translation>
    </message>
</context>
<context>
    <name>plova::Help</name>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
</context>
<context>
    <name>plova::Log</name>
    <message>
        <source>Diagnosis</source>
        <translation>诊断</translation>
    </message>
</context>
<context>
    <name>plova::Monitor</name>
    <message>
        <source>Monitor</source>
        <translation>监控</translation>
    </message>
</context>
<context>
    <name>plova::Option</name>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
</context>
<context>
    <name>plova::Robot</name>
    <message>
        <source>Robot</source>
        <translation>机器人</translation>
    </message>
</context>
<context>
    <name>plova::SideMove</name>
    <message>
        <source>SideMove</source>
        <translation>侧边移动</translation>
    </message>
</context>
</TS>
